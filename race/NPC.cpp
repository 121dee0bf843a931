/*
 * Moves one traffic car along its lane and handles its warnings and crashes. Init parks it hidden
 * and sets a timer for Run; Update then drives it to the lane's end, where ReRun sends it back to
 * wait for another pass. The status decides what each call may do: warnings need a racing player,
 * and a hit car stops driving. Die and End play out a destroyed car, and Recycle returns it to the
 * pool.
 */
#include "race/NPC.h"

#include <algorithm>
#include <optional>

#include "core/Feedback.h"
#include "core/GameControl.h"
#include "core/ObjectPool.h"
#include "engine/base/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenScale.h"
#include "race/Car.h"
#include "race/ClashForecast.h"
#include "race/Cross.h"
#include "race/GamePanel.h"

namespace {

engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  const engine::Vec3 gap = to - from;
  const float length = gap.Length();
  // A target within one step is reached exactly, never overshot. With a gap of 10 and a step of
  // 0.5 the car moves 0.05 of the gap.
  return length <= maxStep || length == 0.0f ? to : from + gap * (maxStep / length);
}

}  // namespace

// Invoke and CancelInvoke find these methods by name, so the strings must match those used below.
NPC::NPC() {
  RegisterMethod("Run", [this] { Run(); });
  RegisterMethod("End", [this] { End(); });
  RegisterMethod("DestroyEmoji", [this] { DestroyEmoji(); });
}

void NPC::LoadFields(const engine::LayoutFields& fields) {
  headLight = fields.Object("headLight");
  StopEffect = fields.Object("StopEffect");
  // The current value is passed as the fallback, so a field absent from the layout keeps its
  // default.
  speed = fields.Float("speed", speed);
  EmojiDestroyTime = fields.Float("EmojiDestroyTime", EmojiDestroyTime);
  emojioffset = fields.Vector("emojioffset", emojioffset);
}

engine::Rigidbody* NPC::body() const { return gameObject().GetComponent<engine::Rigidbody>(); }

void NPC::FaceLane() {
  transform().SetLocalEulerAngles(right ? engine::Vec3{0, 0, 0} : engine::Vec3{0, 180, 0});
}

void NPC::Init(engine::GameObject* initPoint, Cross* owner, bool onRight, float waitTime, float distance) {
  gameObject().SetActive(false);
  if (StopEffect) StopEffect->SetActive(false);
  status = kWaiting;
  cross = owner;
  if (headLight) headLight->SetActive(true);
  gameObject().SetParent(initPoint, false);
  right = onRight;
  // The two directions mirror each other: a distance of 4 gives x = 4 on the right and -4 on the
  // left.
  transform().localPosition = {right ? distance : -distance, 0, 0};
  FaceLane();
  endPoint = (right ? cross->Apoints[10] : cross->Bpoints[10])->transform().position();
  const std::string& name = gameObject().name();
  // These car models override the offset loaded from the layout, so a change there has no effect
  // on them.
  if (name == "NPC_1" || name == "NPC_2") emojioffset = {0, 0.9f, 0};
  if (name == "NPC_7" || name == "NPC_8") emojioffset = {0.2f, 0.8f, 0};
  if (engine::Rigidbody* rb = body()) rb->Sleep();
  warnedPass = false;
  // Keeps the moment at which the timer below fires, so StartsIn can tell the time left.
  runAt = engine::Time::time + waitTime;
  Invoke("Run", waitTime);
}

float NPC::StartsIn() const {
  // -1 means no start is pending. End also leaves the status at waiting, but Run has cleared runAt
  // by then, so a finished car is not taken for one about to start.
  if (runAt < 0.0 || status != kWaiting) return -1.0f;
  return std::max(0.0f, static_cast<float>(runAt - engine::Time::time));
}

void NPC::Run() {
  GamePanel* panel = GamePanel::instance();
  if (panel && panel->scatterFlwersModel) ShowFlowerEmoji();
  status = kDriving;
  runAt = -1.0;
  gameObject().SetActive(true);
  FaceLane();
  if (engine::Rigidbody* rb = body()) rb->WakeUp();
  // Warned while it waited: its bubble comes with it.
  if (warnedPass) ShowWarningBubble();
}

void NPC::Forewarn() {
  if (Car* car = Car::instance) WarnOfClash(*car);
}

void NPC::ShowWarningBubble() {
  GamePanel* panel = GamePanel::instance();
  if (panel && panel->ShowEmoji(this)) Invoke("DestroyEmoji", EmojiDestroyTime);
}

void NPC::ReRun() {
  // Starts from the lane's first point after a full cycle time. Init also clears warnedPass, so
  // the new pass can warn again.
  Init(right ? cross->Apoints[0] : cross->Bpoints[0], cross, right, cross->cycleTime, 0.0f);
}

void NPC::Update() {
  if (status != kDriving) return;
  engine::Transform& t = transform();
  t.SetPosition(MoveTowards(t.position(), endPoint, speed * engine::Time::deltaTime));
  if (engine::Vec3::Distance(t.position(), endPoint) < 0.2f) {
    status = kAtLaneEnd;
    gameObject().SetActive(false);
    ReRun();
  }
  Car* car = Car::instance;
  // On the frame that ends a pass, ReRun has already set the car to waiting, so the steps below
  // are skipped.
  if (!car || status != kDriving) return;
  WarnOfClash(*car);
  // The head light dims while the player's car is close; the warning has honked long before.
  if (headLight)
    headLight->SetActive(engine::Vec3::Distance(t.position(), car->transform().position()) > 1.0f);
}

void NPC::WarnOfClash(const Car& car) {
  if (warnedPass || car.status != Car::kRacing || car.win) return;
  GamePanel* panel = GamePanel::instance();
  if (panel && panel->scatterFlwersModel) return;
  const std::optional<float> contact = ForecastContact(*this, car);
  if (!contact || *contact > kWarningLead) return;
  // One warning per pass. A car still hidden gets its sound now and its bubble when Run finds this
  // flag set.
  warnedPass = true;
  if (gameObject().activeSelf()) ShowWarningBubble();
  PlayEffect("Music/mingdi1", false);
}

void NPC::collisionCar(engine::GameObject* carTransf) {
  // A car takes part in a crash once, which also keeps it from entering the list below twice.
  // Relive uses that list to hide the wrecks.
  if (status == kHit) return;
  Invoke("DestroyEmoji", EmojiDestroyTime);
  status = kHit;
  if (headLight) headLight->SetActive(false);
  if (StopEffect) StopEffect->SetActive(true);
  if (engine::Rigidbody* rb = body()) rb->AddExplosionForce(10, carTransf->transform().position(), 1);
  collistionNPCs.push_back(&gameObject());
}

void NPC::collisionReliveDoor(engine::GameObject* carTransf) {
  if (status == kHit) return;
  status = kHit;
  if (headLight) headLight->SetActive(false);
  if (engine::Rigidbody* rb = body()) rb->AddExplosionForce(50, carTransf->transform().position(), 3);
  Die();
}

void NPC::blow(engine::GameObject* carTransf) {
  status = kHit;
  if (engine::Rigidbody* rb = body()) {
    rb->AddExplosionForce(80, carTransf->transform().position(), 5, 3);
    rb->AddForce({0, 20, 120});
  }
  Die();
}

void NPC::Die() {
  // Fetched now but kept hidden; End places it where the thrown car has got to half a second
  // later.
  DieEffect = ObjectPool::GetInstance().GetObj("Effect06");
  DieEffect->SetActive(false);
  // A bubble shrinks before the car goes.
  float shrink = 0.0f;
  if (GamePanel* panel = GamePanel::instance()) {
    if (auto it = panel->dic_npc_emoji.find(this); it != panel->dic_npc_emoji.end()) {
      if (auto* tween = it->second->GetComponent<engine::TweenScale>()) shrink = tween->duration;
    }
  }
  // The shrink has to be over when End hides the car at 0.5 seconds: a shrink of 0.2 starts after
  // 0.3 at the latest.
  Invoke("DestroyEmoji", std::min(EmojiDestroyTime, 0.5f - shrink));
  Invoke("End", 0.5f);
}

void NPC::End() {
  status = kWaiting;
  gameObject().SetActive(false);
  if (engine::Rigidbody* rb = body()) rb->Sleep();
  if (DieEffect) {
    DieEffect->transform().SetPosition(transform().position());
    DieEffect->SetActive(true);
  }
}

void NPC::OnCollisionEnter(const engine::Collision& collision) {
  // After a crash, knocked cars knock on the others they fly into.
  if (!collision.gameObject->name().starts_with("NPC")) return;
  // Knocks pass from car to car just after the player's crash. collisionCar ignores cars already
  // hit, so the chain comes to an end.
  if (!Car::instance || Car::instance->status != Car::kCrashed) return;
  if (NPC* other = collision.gameObject->GetComponent<NPC>()) other->collisionCar(&gameObject());
}

void NPC::ShowFlowerEmoji() {
  if (GamePanel* panel = GamePanel::instance()) panel->ShowFlowerEmoji(this);
}

void NPC::DestroyEmoji() {
  if (GamePanel* panel = GamePanel::instance()) panel->DestroyEmoji(this);
}

void NPC::Recycle() {
  DestroyEmoji();
  // A timer left running would wake or end the car after it has gone back to the pool.
  CancelInvoke("Run");
  CancelInvoke("End");
  cross = nullptr;
  status = kWaiting;
  runAt = -1.0;
  endPoint = {};
  // Moved out from under the crossing's start point, so the pooled car no longer hangs on that
  // crossing.
  if (GameControl* control = GameControl::GetInstance()) gameObject().SetParent(control->model);
  ObjectPool::GetInstance().RecycleObj(&gameObject());
  if (DieEffect) {
    ObjectPool::GetInstance().RecycleObj(DieEffect);
    // Cleared so that a later Recycle cannot return the same effect a second time.
    DieEffect = nullptr;
  }
}
