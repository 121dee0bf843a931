/*
 * Projects a world point through the game camera once per LateUpdate and puts the widget at the
 * matching place on the interface. Awake stores the object whose children get switched, so it must
 * run before SetVisible. OnEnable hides the children, and the first pass that finds the target in
 * view shows them again.
 */
#include "engine/ui/UIFollowTarget.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiCamera.h"

#include <cmath>

namespace engine {

void UIFollowTarget::Awake() { mTrans = &gameObject(); }

void UIFollowTarget::OnEnable() {
  if (!target) gameObject().SetActive(false);
  if (!uiCamera) uiCamera = UiCamera::Current();
  SetVisible(false);
}

void UIFollowTarget::SetVisible(bool val) {
  mIsVisible = val;
  for (size_t i = 0; i < mTrans->childCount(); ++i) mTrans->child(i)->SetActive(val);
}

void UIFollowTarget::LateUpdate() {
  // This exit switches off the widget itself and skips OnUpdate, unlike the off-screen case below.
  if (!target || !mTrans->activeInHierarchy() || !gameCamera) {
    gameObject().SetActive(false);
    return;
  }
  const Vec3 pos = gameCamera->WorldToViewportPoint(target->transform().position() + offSet);
  // Our 3D cameras are all perspective, so only points in front of the camera count.
  bool isVisible = target->activeInHierarchy() && pos.z > 0;
  // The edges are exclusive: a point at exactly 0 or 1 counts as outside.
  if (disableIfInvisible) isVisible = isVisible && pos.x > 0 && pos.x < 1 && pos.y > 0 && pos.y < 1;

  if (!isVisible) {
    if (mIsVisible) SetVisible(false);
    OnUpdate(false);
    return;
  }
  if (!mIsVisible) SetVisible(true);
  if (uiCamera) {
    // Viewport y grows upwards and pixel y downwards, so 0.75 in a view 1000 pixels high becomes
    // row 250.
    const Vec2 pixels{pos.x * static_cast<float>(gameCamera->pixelWidth()),
                      (1.0f - pos.y) * static_cast<float>(gameCamera->pixelHeight())};
    Transform& t = mTrans->transform();
    t.SetPosition(uiCamera->ScreenToWorld(pixels));
    // Whole UI units keep the widget's edges sharp.
    t.localPosition = {std::floor(t.localPosition.x), std::floor(t.localPosition.y), 0};
  }
  OnUpdate(true);
}

void UIFollowTarget::LoadFields(const LayoutFields& fields) {
  target = fields.Object("target");
  offSet = fields.Vector("offSet", offSet);
  disableIfInvisible = fields.Bool("disableIfInvisible", disableIfInvisible);
}

}  // namespace engine
