/*
 * Drives the player's car: each frame Update either runs or brakes it, and both move it along its
 * own forward axis by currentSpeed. Init puts the car in its waiting state, and StartGame must
 * follow before Update moves it. Running fills nuqiValue; past 500, OpenPower switches to the
 * power speed limit, DoPow drains the meter, and ClosePower ends the mode at zero. PlayBigPower
 * blows nearby traffic away and leaves the list for ShowZuanshi to hand to the panel.
 */
#include "race/Car.h"

#include <algorithm>

#include "core/Feedback.h"
#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/ObjectPool.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "race/CameraControl.h"
#include "race/DestoySelf.h"
#include "race/GamePanel.h"
#include "race/NPC.h"

namespace {

bool CameraHeld() { return CameraControl::instance && CameraControl::instance->stop; }

// Scratch list for the smash's sphere query, kept so a smash allocates nothing.
std::vector<engine::Collider*>& OverlapScratch() {
  static std::vector<engine::Collider*> hits = [] {
    std::vector<engine::Collider*> v;
    v.reserve(64);
    return v;
  }();
  return hits;
}

}  // namespace

Car::Car() {
  blowListTrans.reserve(32);
  // Invoke finds these methods by name, so the strings must match those used in StartGame and
  // PlayBigPower.
  RegisterMethod("CloseRid", [this] { CloseRid(); });
  RegisterMethod("ShowZuanshi", [this] { ShowZuanshi(); });
}

Car::~Car() { instance.Release(this); }

void Car::LoadFields(const engine::LayoutFields& fields) {
  speedUpTime = fields.Float("speedUpTime", speedUpTime);
  initSpeed = fields.Float("initSpeed", initSpeed);
  maxSpeed = fields.Float("maxSpeed", maxSpeed);
  powerMaxSpeed = fields.Float("powerMaxSpeed", powerMaxSpeed);
  nomarlMaxSpeed = fields.Float("nomarlMaxSpeed", nomarlMaxSpeed);
  brakeSpeed = fields.Float("brakeSpeed", brakeSpeed);
  showEmojiSpeed = fields.Float("showEmojiSpeed", showEmojiSpeed);
  powerObj = fields.Object("powerObj");
  blowObj = fields.Object("blowObj");
  diamondEffect = fields.Object("diamondEffect");
}

void Car::Awake() { instance.Claim(this); }

void Car::Start() { Init(); }

void Car::Init() {
  nuqiValue = 0;
  status = kNotStarted;
  win = false;
  power = false;
  currentSpeed = initSpeed;
  maxSpeed = nomarlMaxSpeed;
  if (powerObj) powerObj->SetActive(false);
  if (blowObj) blowObj->SetActive(false);
  if (brakeLight) brakeLight->SetActive(false);
}

void Car::StartGame() {
  status = kRacing;
  const float p = static_cast<float>(
      FieldPercent(GameData::shopData.at(GameData::instance().selectCar()), ShopCol::speedBonus));
  const float s = FieldFloat(GameData::configData.value(), ConfigCol::sprintSeconds);
  // The seconds a full meter lasts, lengthened by the selected car's bonus: 20 percent on 2
  // seconds gives 2.4. DoPow divides by it.
  sprintTimer = (p * 0.01f + 1.0f) * s;
  maxSpeed = nomarlMaxSpeed;
  engine::GameObject* position = gameObject().FindChild("Position");
  rd = position && position->childCount() > 0 ? position->child(0)->GetComponent<engine::Rigidbody>()
                                              : nullptr;
  // A fresh model settles under physics for a second before it turns kinematic; a revived
  // one is already standing.
  const GamePanel* panel = GamePanel::instance();
  if (rd && !(panel && panel->isRelive)) {
    rd->SetKinematic(false);
    Invoke("CloseRid", 1.0f);
  }
}

void Car::CloseRid() {
  if (rd) rd->SetKinematic(true);
}

void Car::Update() {
  GameControl* control = GameControl::GetInstance();
  // Returning before the status check leaves the speed untouched, so the car resumes at the pace
  // it had.
  if (control && control->gameState == GameState::Pause) return;
  if (status != kRacing) {
    currentSpeed = 0;
    return;
  }
  const engine::Input& input = engine::Engine::Current().input();
  // After a win the pointer is ignored and the car keeps running.
  if (win || !input.pointerHeld()) {
    Run();
    return;
  }
  Brake();
  if (currentSpeed > 0) LeaveSkidMark();
  // Only the frame of the press plays the sound; the skid marks above repeat for as long as the
  // car still moves.
  if (input.pointerPressed()) PlayEffect("Music/shache");
}

void Car::MoveForward(float distance) {
  transform().localPosition += transform().localRotation * engine::Vec3{0, 0, distance};
}

void Car::LeaveSkidMark() {
  engine::GameObject* mark = ObjectPool::GetInstance().GetObj("Black");
  if (!mark) return;
  mark->transform().SetPosition({0, 0.3f, transform().position().z - 0.5f});
  if (auto* self = mark->GetComponent<DestoySelf>()) self->Init();
}

void Car::Run() {
  const float dt = engine::Time::deltaTime;
  if (brakeLight) brakeLight->SetActive(false);
  isRun = true;
  // Gains the whole range from initSpeed to maxSpeed in speedUpTime seconds. The lower clamp also
  // lifts a car that braked to zero or below straight back to initSpeed.
  currentSpeed = std::clamp(currentSpeed + dt * (maxSpeed - initSpeed) / speedUpTime, initSpeed, maxSpeed);
  // Overrides the clamped speed, so the car keeps a fixed crawl while the camera stands still.
  if (CameraHeld()) currentSpeed = 0.1f;
  MoveForward(currentSpeed);
  if (power) DoPow();
  if (win || power || CameraHeld()) return;
  // At 80 a second an empty meter needs about 6.25 seconds of running to fill; braking adds
  // nothing.
  nuqiValue += 80.0f * dt;
  // Strictly above: a meter standing at exactly 500 waits for the next frame.
  if (nuqiValue > 500.0f) {
    if (!win && !power) OpenPower();
    power = true;
    nuqiValue = 500.0f;
  }
}

void Car::Brake() {
  if (brakeLight) brakeLight->SetActive(true);
  isRun = false;
  // With the default of 3 and 60 frames a second this takes off 0.05 a frame, so 0.15 is gone in
  // about three frames.
  currentSpeed -= engine::Time::deltaTime * brakeSpeed;
  if (currentSpeed > 0) MoveForward(currentSpeed);
  // The meter drains while braking too, so holding the pointer does not stretch power mode.
  if (power) DoPow();
}

engine::GameObject* Car::trail() const { return powerObj ? powerObj->FindChild("shacheyin") : nullptr; }

void Car::OpenPower() {
  power = true;
  maxSpeed = powerMaxSpeed;
  PlayEffect("Music/power");
  Vibrate(3);
  if (powerObj) powerObj->SetActive(true);
  if (engine::GameObject* t = trail()) {
    t->transform().localPosition = {0, 0.7f, -1};
    t->transform().localScale = {1, 3, 1};
  }
  if (GamePanel* panel = GamePanel::instance()) panel->OpenNuQi();
}

void Car::DoPow() {
  // Lengthens the trail by a fixed amount per frame, not per second: from OpenPower's 3 it takes
  // about 385 steps of 0.2 to reach 80, where it stops growing.
  if (engine::GameObject* t = trail(); t && t->transform().localScale.y < 80) {
    engine::Transform& tt = t->transform();
    tt.localPosition = {0, 0.7f, tt.localPosition.z + 0.04f};
    tt.localScale = {1, tt.localScale.y + 0.2f, 1};
  }
  // Empties a full meter in sprintTimer seconds; at 2.4 that is about 208 a second.
  nuqiValue -= engine::Time::deltaTime * 500.0f / sprintTimer;
  if (nuqiValue <= 0) {
    nuqiValue = 0;
    ClosePower();
  }
}

// The finish gate calls this whether or not power mode is on, so it also discards a partly filled
// meter.
void Car::ClosePower() {
  power = false;
  nuqiValue = 0;
  maxSpeed = nomarlMaxSpeed;
  if (powerObj) powerObj->SetActive(false);
  if (GamePanel* panel = GamePanel::instance()) panel->CloseNuqi();
}

void Car::PlayBigPower() {
  if (blowObj) {
    blowObj->transform().SetPosition(transform().position());
    // Switching it off first makes an effect still active from an earlier smash go through
    // activation again.
    blowObj->SetActive(false);
    blowObj->SetActive(true);
  }
  PlayEffect("Music/dazhao");
  Vibrate(4);
  std::vector<engine::Collider*>& hits = OverlapScratch();
  engine::Physics::OverlapSphere(transform().position(), 5.0f, hits);
  for (engine::Collider* hit : hits) {
    NPC* npc = hit->gameObject().GetComponent<NPC>();
    // Cars already marked as hit are neither blown nor listed again.
    if (!npc || npc->status == NPC::kHit) continue;
    npc->blow(&gameObject());
    blowListTrans.push_back(&hit->gameObject());
  }
  // Smashes within this half second add to the same list, and the first call to ShowZuanshi takes
  // everything gathered so far.
  Invoke("ShowZuanshi", 0.5f);
}

void Car::ShowZuanshi() {
  if (GamePanel* panel = GamePanel::instance()) panel->ShowZuanshi(blowListTrans);
  blowListTrans.clear();
}
