#pragma once
// The garage screen and owner of the idle economy: the yard of slots, the gold and income
// labels, car buying, the background income while it is hidden, the selected car's model on
// its stand, and the counters that open upgrade offers and make advert requests.
// One class over several files, one concern each, each registering its own named operations:
// MainPanel.cpp (the economy loop and the race start), MainPanelDrops.cpp (gifts, the air
// drop, the video car, the reward coins), MainPanelGuide.cpp (the first-run guide),
// MainPanelSettings.cpp (the settings panel) and MainPanelMenu.cpp (the panels it opens).
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Panel.h"
#include "engine/base/CallbackList.h"
#include "engine/base/Math.h"
#include "services/ReceiveVideoType.h"

namespace engine {
class UiButton;
}

class UICarPosition;

// Its instance is set when the screen is created, before any other object's first frame.
class MainPanel : public Panel<MainPanel> {
 public:
  MainPanel();

  // Parent of the selected car's model, its only child.
  engine::GameObject* Avatar = nullptr;
  engine::UiLabel* levelLabel = nullptr;
  // Pulses (its scale tween) whenever the gold changes.
  engine::UiLabel* goldLabel = nullptr;
  engine::UiLabel* secondGoldLabel = nullptr;
  engine::UiLabel* upGoldLabel = nullptr;
  // The quick-buy button; children "Sprite" (car picture) and "Label" (price).
  engine::UiButton* addCarButton = nullptr;
  // The yard's slots in the order purchases look for a free one.
  std::vector<UICarPosition*> postionList;
  // The bin that sells a dropped car; carries a scale tween.
  engine::UiSprite* deleteButton = nullptr;
  engine::GameObject* mergeEffect = nullptr;
  // Seconds between two exhaust puffs of the car model.
  float smokeEffectTimer = 3.0f;
  float timer = 0.0f;
  // The car model's child "lights"; unbound until a model was shown.
  engine::GameObject* lights = nullptr;
  engine::GameObject* newCarEffect = nullptr;
  engine::UiSprite* leftCar = nullptr;
  engine::UiSprite* rightCar = nullptr;
  // Parent of the reward coins "1", "2", …
  engine::GameObject* playGoldTrans = nullptr;
  int64_t lastGoldValue = 0;
  // Income per second, the unit of most rewards.
  int64_t secondGold = 0;
  int64_t getCarNeedGold = 0;
  int32_t firstcarId = 1;
  float CloseNewCarEffectTimer = 0.0f;
  int32_t merge = 0;
  int32_t mergeADlimit = 0;
  int32_t BuyCarNum = 0;
  int32_t BuyCarAdLimit = 0;
  bool NoviceGuide = false;
  int32_t guideStep = 0;
  engine::GameObject* Finger = nullptr;
  engine::GameObject* grid = nullptr;
  // The car offered for a video in the shop: offered while `videoCar` is set; the next offer
  // counts down only while the screen is shown and once the highest car reaches level 8.
  bool videoCar = false;
  int32_t videoCarId = 0;
  float GetCarADTimer = 0.0f;
  // Start positions of the reward coins.
  std::vector<engine::Vec3> posList;
  // The reward coins still flying, and those arrived.
  int32_t golds = 0;
  int32_t index = 0;
  // The air drop over the yard: waits `AirdropTimer` of shown-screen time, then stays out for
  // `AirdropHideTimer` while `airdrop` is set.
  float AirdropTimer = 0.0f;
  float AirdropHideTimer = 0.0f;
  bool airdrop = false;
  engine::GameObject* AirDrop = nullptr;
  // The gift period, seconds; 0 or less: no gifts.
  float dropPackageTime = 0.0f;
  ReceiveVideoType receiveVideoType = ReceiveVideoType::AirDrop;

  void ButtonOpen();
  void Refresh();
  void updateResouce(const EventArgs& objs);
  void RefrehGoldSecond();
  void RefreshGoldSpeed();
  // The yard's income once a second, paid only while the screen is hidden.
  void secondGetGold();
  void SetAvatar();
  void RefreshAddCarButton();
  // The quick-buy button's look: off while the car is too dear or the yard is full (a tap on a
  // full yard still goes through and tells the player so).
  void RefreshAddCarLook();
  void Button_GetCar();
  // Places a bought car in the first free slot; false (notice 502) when the yard is full.
  // `needDiamond` is not charged.
  bool BuyCar(int carId, int64_t needGold, int64_t needDiamond);
  void SetCar(int carId, UICarPosition* ucp);
  void AddMerge();
  // Whether a panel after this screen under their common parent is shown.
  bool CheckOtherPanelActive() const;
  // A merge made a new highest car: celebrated now while the screen is shown, else at its
  // next opening.
  void NewHighestCar(int level);
  // Shows "Top/Car/effect" for 20 seconds after a new highest car.
  void OpenNewCarEffect();
  void CloseCarEffect();
  // The start button: builds the level's road and opens the race screen over it.
  void StartGame();
  // Grows the bin while a car is being dragged (wired to the slots' drag start).
  void GrowDeleteButton();
  void TagVideoCar();
  // The shop's video paid for the offered car: the offer ends and the next one counts down.
  void BackTagVideoCar();
  void ButtonOpenShop();
  // The gallery, centred on the selected car.
  void OpenShowCarPanel();
  // The settings panel "SetPanel": three switches for music, sound effects and vibration,
  // each stored at once as 1 (on) or 0 (off).
  void OpenSetPanel();
  void CloseSetPanel();
  void SetMusic(bool open);
  // Stores before its click, so switching sounds off is silent and switching them on is heard.
  void SetYinXiao(bool open);
  void SetZhendong(bool open);
  // The first-run guide: the hand on the quick-buy button (step 0), then the drag hint from
  // slot "1" looping until the first merge (step 1).
  void GuideBuyCar();
  void GuidMergeVar();
  void SlideToLeft();
  void SlideOut();
  // The first merge at step 1: the guide is over and its hint goes.
  void EndGuide();
  // The guide says in words what to do ("GuideWords"); empty hides them.
  void ShowGuideWords(std::string_view words);
  // While the guide runs: notice 504 and true, so the caller does nothing else.
  bool RefusedDuringGuide() const;
  // The air drop: armed, shown over the yard, and its video's answer.
  void ReadyAirDrop();
  void DropAirDrop();
  void OpenAirDropView();
  void ReceiveVideoInfo(const EventArgs& objs);
  // Navigation of the boost panel (the income box and the side menu), and of the turntable
  // and cash card panels from the side menu; each refused with notice 504 during the guide.
  void OpenTimePanel();
  // A click sound only: the turntable panel opens from the side menu.
  void OpenTurnTablePanel();
  void OpenTurntableReward();
  void OpenCardPanel();
  // The coin animation after a payout (the payout itself is the caller's): the coins under
  // `playGoldTrans` fly to the gold icon, which pulses until the last one arrives. A second
  // call while they fly starts them over.
  void PlayReward();
  void CoinArrived();
  // Every gift period: a free gift falls into a random empty slot, reserving it until opened.
  // Waiting gifts are stored with their slot and level and come back at the next start.
  void DropGift();

  // Calls `operation` of the screen named `screen` beside this one, by their names: the reward
  // panels and the race build on the garage, which reaches them only so. False when missing.
  bool CallScreen(std::string_view screen, std::string_view operation);
  // Switches on the frame-rate overlay on the game controller's object (a debug aid).
  void Test();
  // The back key closes what is open over the yard: the settings, the side menu, the car view.
  bool OnBack() override;

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  // Fields: the references above by their names (object paths; "postionList" a list) and
  // "smokeEffectTimer".
  void LoadFields(const engine::LayoutFields& fields) override;

  static constexpr float kNewCarEffectSeconds = 20.0f;
  static constexpr int kVideoCarFromLevel = 8;
  static constexpr int kVideoCarBelowTop = 4;
  // Gifts hold a car this many levels (one drawn) below the highest car, at least level 1.
  static constexpr int kGiftOffsetMin = 8;
  static constexpr int kGiftOffsetMax = 9;
  static constexpr float kGiftFallSeconds = 0.2f;
  static constexpr float kGiftFallHeight = 1500.0f;
  // The layer of the interface, seen by the garage's model camera.
  static constexpr int kUiLayer = 5;
  // Where the air drop shows, and the coins' flight: out by a step, then to the gold icon
  // (local to `playGoldTrans`).
  static constexpr engine::Vec3 kAirDropPosition{38, 959, -864};
  static constexpr engine::Vec3 kCoinStep{100, -100, 0};
  static constexpr engine::Vec3 kCoinTarget{61, -52, 0};
  static constexpr float kCoinStepSeconds = 0.35f;
  static constexpr float kCoinPopDelayMax = 0.4f;
  static constexpr float kCoinFlightMin = 0.05f;
  static constexpr float kCoinFlightMax = 0.3f;

 private:
  // Each file's named operations.
  void RegisterEconomyOperations();
  void RegisterDropOperations();
  void RegisterSettingsOperations();
  void RegisterMenuOperations();
  void FirstRun();
  void CountDownNewCarEffect(bool otherPanel);
  void CountDownVideoCar();
  void CountDownAirDrop();
  // A coin's flight has reached the corner near the gold icon: on to the icon.
  void CoinToIcon(engine::GameObject& coin);
  // What the player state tells the garage of a new highest car: the new-car panel and the
  // effect.
  void CelebrateNewCar(int level);
  // The gift has landed on `slot`: it wobbles and opens on a tap.
  void GiftLanded(engine::GameObject& gift, UICarPosition* slot, int level);
  void OpenGift(engine::GameObject& gift, UICarPosition* slot, int level);
  // A copy of the "Gift" template falls onto `slot` and reserves it; the gift is stored.
  void PlaceGift(UICarPosition& slot, int level);
  // Stores every waiting gift with its slot and level; part of the caller's transaction.
  void StoreGifts();
  // Drops the stored gifts again onto their empty slots; one that names no slot of the
  // yard, an occupied slot or a level outside the Shop table is refused with an error line.
  void RestoreGifts();

  // Texts last shown, so steady frames rebuild nothing.
  int64_t shownSecondGold_ = -1;
  int64_t shownNeedGold_ = -1;
  // The drag hint's ring, left under the grid where the drag begins while the hand slides.
  engine::GameObject* circle_ = nullptr;
  // A new highest car still to be celebrated, 0 when none.
  int pendingNewCar_ = 0;
  engine::CallbackHandle newCarHandle_ = 0;
  // The gifts waiting or falling, with the level each holds.
  std::vector<std::pair<UICarPosition*, int>> gifts_;
};
