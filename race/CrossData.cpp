/*
 * Turns a road record into a live crossroad and back.
 */
#include "race/CrossData.h"

#include "core/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "race/Cross.h"

void CrossData::Show() {
  if (show) return;
  show = true;
  crossTrans = ObjectPool::GetInstance().GetObj("Cross");
  Cross* cross = crossTrans->GetComponent<Cross>();
  cross->Init(*this, groupId);
  if (showcoin) {
    // Cleared for good, so a crossroad hidden and shown again gets no second finish trigger.
    showcoin = false;
    cross->BuildingAndCoin();
  }
}

void CrossData::Hide() {
  if (show) crossTrans->GetComponent<Cross>()->Recycle();
  show = false;
  crossTrans = nullptr;
}
