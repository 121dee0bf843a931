/*
 * Grows a list screen by cloning a template row until the parent has enough children, then leaves
 * visibility to one pass that also hides any surplus from a longer earlier list.
 */
#include "core/TransformHelper.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

void TransformHelper::AddChild(engine::GameObject* parent, engine::GameObject* child, int Count) {
  if (!parent || !child) return;
  engine::Engine& engine = engine::Engine::Current();
  while (static_cast<int>(parent->childCount()) < Count) {
    engine::GameObject* copy = engine.resources().Clone(*child, engine.scene(), parent);
    if (!copy) break;
    copy->transform().localPosition = {};
    copy->transform().localScale = child->transform().localScale;
    copy->SetName(std::to_string(copy->GetSiblingIndex()));
    // Copies start hidden; the HideChild call at the end shows those within Count.
    copy->SetActive(false);
  }
  HideChild(parent, Count);
}

void TransformHelper::HideChild(engine::GameObject* parent, int Count) {
  if (!parent) return;
  for (size_t i = 0; i < parent->childCount(); ++i) parent->child(i)->SetActive(static_cast<int>(i) < Count);
}
