/*
 * Passes the door's object to the NPC component of whatever hits it, provided the hitting object's
 * name starts with "NPC".
 */
#include "race/BlowDoor.h"

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "race/NPC.h"

void BlowDoor::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject->name().starts_with("NPC")) return;
  if (NPC* npc = collision.gameObject->GetComponent<NPC>()) npc->collisionReliveDoor(&gameObject());
}
