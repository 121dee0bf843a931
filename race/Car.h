#pragma once
// The player's car: drives itself, brakes while the pointer is held, fills the rage meter
// while driving and runs power mode when it is full. Speeds are units per frame.
#include <vector>

#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

class Car : public engine::Component {
 public:
  static inline engine::StaticInstance<Car> instance;

  float speedUpTime = 1.2f;
  float initSpeed = 0.1f;
  float maxSpeed = 0.15f;
  float powerMaxSpeed = 0.15f;
  float nomarlMaxSpeed = 0.15f;
  float brakeSpeed = 3.0f;
  float sprintTimer = 2.0f;
  float nuqiValue = 0.0f;
  bool power = false;
  engine::GameObject* brakeLight = nullptr;
  engine::GameObject* powerObj = nullptr;
  engine::GameObject* blowObj = nullptr;
  // The values of `status`: an int, as the traffic and the road checker read it.
  static constexpr int kNotStarted = 0;
  static constexpr int kRacing = 1;  // also after a win, with `win` set
  static constexpr int kCrashed = 2;
  int status = kNotStarted;
  float showEmojiSpeed = 0.02f;
  bool win = false;
  engine::GameObject* diamondEffect = nullptr;
  engine::Rigidbody* rd = nullptr;
  float currentSpeed = 0.0f;
  bool isRun = false;
  std::vector<engine::GameObject*> blowListTrans;

  Car();
  ~Car() override;

  void Init();
  void StartGame();
  void CloseRid();
  void Run();
  void Brake();
  void DoPow();
  void OpenPower();
  void ClosePower();
  void PlayBigPower();
  void ShowZuanshi();

  void LoadFields(const engine::LayoutFields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void MoveForward(float distance);
  void LeaveSkidMark();
  engine::GameObject* trail() const;
};
