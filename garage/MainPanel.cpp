/*
 * Runs the idle economy loop: gold buys cars into free slots, and each placed car changes the
 * income and perhaps the next price. Awake looks up objects, reads limits from the tables, starts
 * the timers and hides the screen; ButtonOpen creates a missing save, shows the screen, loads the
 * slots and refreshes. Changes of gold arrive in updateResouce and changes of cars in
 * RefrehGoldSecond, and both end in RefreshAddCarLook, so the buy button follows either. StartGame
 * hides the garage and hands over to the race screen by operation names, after which secondGetGold
 * pays the income.
 */
#include "garage/MainPanel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/AudioManager.h"
#include "core/Feedback.h"
#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/LanguageText.h"
#include "core/ObjectPool.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "core/TableColumns.h"
#include "core/TextIds.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "data/ShopData.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/CarUpdatePanel.h"
#include "garage/NewCarPanel.h"
#include "garage/ShopPanel.h"
#include "garage/UICarPosition.h"
#include "services/SDKManager.h"

namespace {

constexpr const char* kRaceScreen = "GamePanel";
// Where the model stands in front of its anchor's parent.
constexpr float kAvatarDepth = -400.0f;

const EventArgs kNoArgs;

// A level without a Shop row reads as an empty row instead of aborting.
const Row& ShopRow(int level) {
  // Static because a reference to it is returned: a local row would be gone before the caller
  // reads it.
  static const Row kNone;
  const auto it = GameData::shopData.find(level);
  return it == GameData::shopData.end() ? kNone : it->second;
}

// Drops the fraction toward zero: 7 at a modulus of 1.5 is 10.5 and gives 10.
int64_t Truncated(int64_t value, float modulus) {
  return static_cast<int64_t>(std::trunc(static_cast<float>(value) * modulus));
}

}  // namespace

MainPanel::MainPanel() {
  RegisterEconomyOperations();
  RegisterDropOperations();
  RegisterSettingsOperations();
  RegisterMenuOperations();
}

void MainPanel::RegisterEconomyOperations() {
  // The start-up sequencer opens the garage by this name.
  RegisterMethod("ButtonOpen", [this] { ButtonOpen(); });
  RegisterMethod("secondGetGold", [this] { secondGetGold(); });
  RegisterMethod("Button_GetCar", [this] { Button_GetCar(); });
  RegisterMethod("StartGame", [this] { StartGame(); });
  RegisterMethod("GrowDeleteButton", [this] { GrowDeleteButton(); });
}

void MainPanel::LoadFields(const engine::LayoutFields& fields) {
  Avatar = fields.Object("Avatar");
  levelLabel = fields.ComponentAt<engine::UiLabel>("levelLabel");
  goldLabel = fields.ComponentAt<engine::UiLabel>("goldLabel");
  secondGoldLabel = fields.ComponentAt<engine::UiLabel>("secondGoldLabel");
  upGoldLabel = fields.ComponentAt<engine::UiLabel>("upGoldLabel");
  if (engine::GameObject* o = fields.Object("addCarButton"))
    addCarButton = o->GetComponent<engine::UiButton>();
  // Emptied first, so loading the fields again does not list a slot twice.
  postionList.clear();
  for (engine::GameObject* o : fields.Objects("postionList")) {
    // Entries without a slot component are left out here, which lets every later loop use the
    // pointers without a null check.
    if (auto* slot = o ? o->GetComponent<UICarPosition>() : nullptr) postionList.push_back(slot);
  }
  deleteButton = fields.ComponentAt<engine::UiSprite>("deleteButton");
  mergeEffect = fields.Object("mergeEffect");
  smokeEffectTimer = fields.Float("smokeEffectTimer", smokeEffectTimer);
  leftCar = fields.ComponentAt<engine::UiSprite>("leftCar");
  rightCar = fields.ComponentAt<engine::UiSprite>("rightCar");
  playGoldTrans = fields.Object("playGoldTrans");
}

void MainPanel::Awake() {
  Panel::Awake();
  if (playGoldTrans) {
    for (size_t i = 1; i <= playGoldTrans->childCount(); ++i) {
      // Looked up by number, not by child order, so the first entry belongs to coin "1" however
      // the layout sorts them. A missing number is skipped and the later ones move up.
      if (engine::GameObject* coin = playGoldTrans->FindChild(std::to_string(i))) {
        posList.push_back(coin->transform().localPosition);
      }
    }
  }
  if (leftCar) leftCar->gameObject().SetActive(false);
  if (rightCar) rightCar->gameObject().SetActive(false);
  if (GameControl* control = GameControl::GetInstance()) {
    control->AddEvent(IEventType::updateResouce, eventHandlerObj::Bind<&MainPanel::updateResouce>(this),
                      true);
  }
  // The listener captures this object, so its handle is kept for OnDestroy to remove it.
  newCarHandle_ = GameData::newCarListeners.Add([this](int level) { CelebrateNewCar(level); });
  grid = gameObject().Find("Buttons/MergeCar/Grid");
  InvokeRepeating("secondGetGold", 1.0f, 1.0f);
  if (GameData::configData) {
    // A missing or broken period would drop a gift every frame: no gifts then.
    dropPackageTime = static_cast<float>(FieldInt(*GameData::configData, ConfigCol::giftDropSeconds));
    if (dropPackageTime > 0.0f) InvokeRepeating("DropGift", dropPackageTime, dropPackageTime);
  }
  if (GameData::Basic) AirdropTimer = FieldFloat(*GameData::Basic, BasicCol::airDropWaitSeconds);
  AirDrop = gameObject().FindChild("AirDrop");
  // A tap on the air drop asks for its video, once per tap; the drop stays out and keeps
  // counting while the video plays. Bound once here: every drop shows the same object.
  if (auto* trigger = AirDrop ? AirDrop->GetComponent<engine::UiEventTrigger>() : nullptr) {
    trigger->onClick.Add([this] {
      receiveVideoType = ReceiveVideoType::AirDrop;
      AskForVideo();
    });
  }
  ReadyAirDrop();
  if (GameData::Basic) {
    BuyCarAdLimit = FieldInt(*GameData::Basic, BasicCol::buyCarAdLimit);
    mergeADlimit = FieldInt(*GameData::Basic, BasicCol::mergeAdLimit);
    GetCarADTimer = FieldFloat(*GameData::Basic, BasicCol::videoCarSeconds);
  }
  newCarEffect = gameObject().Find("Top/Car/effect");
  // Hidden last, when lookups, listeners and timers are in place; ButtonOpen shows the screen
  // again.
  gameObject().SetActive(false);
}

// Undoes what Awake registered outside this object, so neither the game controller nor the player
// data calls into a destroyed screen. The handle is zeroed as it is taken.
void MainPanel::OnDestroy() {
  if (GameControl* control = GameControl::GetInstance()) {
    control->RemoveEvent(IEventType::updateResouce, eventHandlerObj::Bind<&MainPanel::updateResouce>(this));
  }
  GameData::newCarListeners.Remove(std::exchange(newCarHandle_, 0));
  ShopData::videoCarOffered = 0;
  Panel::OnDestroy();
}

// Runs inside the transaction ButtonOpen has opened. The wipe comes before the mark and the
// starting gold, since it would otherwise erase both; without the mark the next start would count
// as the first again.
void MainPanel::FirstRun() {
  SaveManager::DeleteAll();
  SaveManager::Save(StoredKey::firstOpen, int32_t{1});
  if (GameData::configData)
    GameData::instance().setGold(FieldInt(*GameData::configData, ConfigCol::startGold));
  GameData::Init();
  GuideBuyCar();
}

void MainPanel::ButtonOpen() {
  // What opening stores is one commit: the first start's new save (killed halfway, a save
  // marked as opened could lack its first car), the slots' repairs, the install mark.
  const auto transaction = SaveManager::Transaction();
  if (!SaveManager::ContainInt(StoredKey::firstOpen)) FirstRun();
  gameObject().SetActive(true);
  if (mergeEffect) mergeEffect->SetActive(false);
  if (engine::GameObject* bin = gameObject().Find("Buttons/Delete"); bin && bin->childCount() > 0) {
    bin->child(0)->SetActive(false);
  }
  if (engine::GameObject* settings = gameObject().FindChild("SetPanel")) settings->SetActive(false);
  // Every slot stores what it read, repaired where it had to be; the waiting gifts come back.
  for (UICarPosition* slot : postionList) slot->Init();
  RestoreGifts();
  Refresh();
  if (AudioManager* audio = AudioManager::instance()) audio->PlayMusic("Music/bgm1");
  lastGoldValue = GameData::instance().gold();
  if (SDKManager* sdk = SDKManager::instance()) sdk->Init();
  if (const int level = std::exchange(pendingNewCar_, 0); level != 0) GameData::CelebrateNewCar(level);
}

// Only the latest level waits: if 9 and then 10 are reached while the screen is hidden, the next
// opening celebrates 10 alone. ButtonOpen clears the value as it takes it.
void MainPanel::NewHighestCar(int level) {
  // Never over the race: the panel waits for the garage to be shown again.
  if (gameObject().activeInHierarchy()) {
    GameData::CelebrateNewCar(level);
  } else {
    pendingNewCar_ = level;
  }
}

void MainPanel::Refresh() {
  if (levelLabel) {
    levelLabel->SetText(LanguageText(TextId::levelCaption, std::to_string(GameData::instance().level())));
  }
  updateResouce(kNoArgs);
  SetAvatar();
  RefreshAddCarButton();
  RefrehGoldSecond();
  RefreshGoldSpeed();
}

void MainPanel::updateResouce(const EventArgs&) {
  const int64_t gold = GameData::instance().gold();
  // Compared with the last amount seen, so a refresh that leaves the gold as it was does not pulse
  // the label.
  if (lastGoldValue != gold) {
    lastGoldValue = gold;
    if (goldLabel) engine::Replay(goldLabel->gameObject().GetComponent<engine::TweenScale>());
  }
  if (goldLabel) goldLabel->SetText(ValueTools::long2show(gold));
  RefreshAddCarLook();
}

void MainPanel::RefreshAddCarLook() {
  if (!addCarButton) return;
  // Two questions with separate answers. At a price of 100, 150 gold and a free slot enable the
  // button; 150 gold and a full yard grey it but keep the tap; 50 gold grey it and ignore the tap.
  // A slot reserved by a gift is not free, even though its level is 0.
  const bool affordable = GameData::instance().gold() >= getCarNeedGold;
  const bool room = std::any_of(postionList.begin(), postionList.end(), [](const UICarPosition* slot) {
    return slot->currentLevel == 0 && !slot->isdrop;
  });
  addCarButton->SetIsEnabled(affordable && room);
  // Greyed by a full yard only: a tap still buys, which tells the player there is no room.
  addCarButton->clicksWhenDisabled = affordable;
}

void MainPanel::RefrehGoldSecond() {
  int64_t sum = 0;
  for (const UICarPosition* slot : postionList) {
    if (slot->currentLevel > 0) sum += FieldInt64(ShopRow(slot->currentLevel), ShopCol::goldPerSecond);
  }
  GameData& data = GameData::instance();
  secondGold = Truncated(sum, data.GetGoldModulus());
  if (data.GetGoldSpeedModulus() >= 1) secondGold *= 2;
  // Every change to the set of cars comes here: the quick-buy button greys on a full yard.
  RefreshAddCarLook();
  if (secondGoldLabel && secondGold != shownSecondGold_) {
    shownSecondGold_ = secondGold;
    secondGoldLabel->SetText(ValueTools::long2show(secondGold));
  }
}

// The label shows the modulus as a percentage and only when it raises the income: 1.5 reads as
// 150%, while 1.0 hides it.
void MainPanel::RefreshGoldSpeed() {
  if (!upGoldLabel) return;
  const float modulus = GameData::instance().GetGoldModulus();
  upGoldLabel->gameObject().SetActive(modulus > 1.0f);
  if (modulus > 1.0f) {
    upGoldLabel->SetText("收益X" + std::to_string(static_cast<int>(std::trunc(modulus * 100.0f))) + "%");
  }
}

// Called every second by the timer Awake started. It steps aside while the yard is visible, since
// paying here too would count the same income twice.
void MainPanel::secondGetGold() {
  // While the screen is shown the slots pay instead, unless the car view hides the yard.
  if (gameObject().activeInHierarchy() && (!grid || grid->activeInHierarchy())) return;
  GameData& data = GameData::instance();
  data.setGold(data.gold() + Truncated(secondGold, data.GetGoldModulus()));
}

void MainPanel::SetAvatar() {
  if (!Avatar) return;
  const int select = GameData::instance().selectCar();
  // Short decimal texts stay inside the string itself: no heap.
  const std::string name = std::to_string(select);
  // The stand's child carries its car number as its name, so a match means the right model is
  // already there and the swap is skipped.
  if (Avatar->childCount() > 0 && Avatar->child(0)->name() == name) return;

  GameControl* control = GameControl::GetInstance();
  engine::GameObject* aside = control ? control->model : nullptr;
  ObjectPool& pool = ObjectPool::GetInstance();
  // Each pass moves the last child off the stand, which is what ends the loop. The model leaves
  // the stand before the pool gets it back, so the pool's object no longer hangs under Avatar.
  while (Avatar->childCount() > 0) {
    engine::GameObject* old = Avatar->child(Avatar->childCount() - 1);
    old->SetParent(aside, false);
    pool.RecycleObj(old);
  }
  Avatar->transform().localPosition = {0, FieldFloat(ShopRow(select), ShopCol::modelHeight), kAvatarDepth};

  engine::GameObject* model = pool.GetObj(name);
  if (!model) return;
  model->SetLayerBelow(kUiLayer);
  model->SetParent(Avatar, false);
  engine::Transform& t = model->transform();
  // A pooled model may still carry the pose of its last use, so position, scale and rotation are
  // all set anew relative to the stand.
  t.localPosition = {0, 0, 0};
  t.localScale = {1, 1, 1};
  t.SetLocalEulerAngles({-90, 90, 0});
  if (engine::GameObject* tail = model->FindChild("weideng")) tail->SetActive(false);
  lights = model->FindChild("lights");
  if (lights) lights->SetActive(true);
}

// Nothing here advances until the stand holds a model with "lights": the exhaust, the air drop,
// the video car and the new-car effect all wait for it. The lights go off while another panel is
// open and return when it closes.
void MainPanel::FixedUpdate() {
  if (!lights) return;
  const bool other = CheckOtherPanelActive();
  if (other) {
    lights->SetActive(false);
  } else if (!lights->activeSelf()) {
    lights->SetActive(true);
  }
  timer += engine::Time::fixedDeltaTime;
  if (timer >= smokeEffectTimer) {
    timer = 0.0f;
    if (engine::GameObject* smoke = lights->FindChild("BackSmokeEff")) {
      // Switching the object off and on again restarts its effect; setting an active object active
      // would change nothing.
      smoke->SetActive(false);
      smoke->SetActive(true);
    }
  }
  CountDownAirDrop();
  CountDownVideoCar();
  if (videoCar) {
    if (ShopPanel* shop = ShopPanel::instance(); shop && shop->gameObject().activeSelf()) shop->TagVideoCar();
  }
  CountDownNewCarEffect(other);
}

bool MainPanel::CheckOtherPanelActive() const {
  const engine::GameObject* parent = gameObject().parent();
  if (!parent) return false;
  // The screen is its parent's first child; every other panel is a later sibling.
  for (size_t i = static_cast<size_t>(gameObject().GetSiblingIndex()) + 1; i < parent->childCount(); ++i) {
    if (parent->child(i)->activeSelf()) return true;
  }
  return false;
}

void MainPanel::RefreshAddCarButton() {
  ShopData& shop = GameData::instance().GetShop();
  // Car and price are worked out before the button is checked, because Button_GetCar and
  // RefreshAddCarLook use both values.
  firstcarId = shop.getFirstCarId();
  getCarNeedGold = shop.getNeedGold(firstcarId);
  if (!addCarButton) return;
  engine::GameObject& button = addCarButton->gameObject();
  // The remembered price starts at -1, so the first one is written even if it is 0.
  if (getCarNeedGold != shownNeedGold_) {
    shownNeedGold_ = getCarNeedGold;
    if (engine::GameObject* price = button.FindChild("Label")) {
      if (auto* label = price->GetComponent<engine::UiLabel>())
        label->SetText(ValueTools::long2show(getCarNeedGold));
    }
  }
  if (engine::GameObject* picture = button.FindChild("Sprite")) {
    if (auto* sprite = picture->GetComponent<engine::UiSprite>())
      sprite->SetSpriteName(std::to_string(firstcarId));
  }
  RefreshAddCarLook();
}

void MainPanel::Button_GetCar() {
  // This test has to come before the step changes below: the tap that moves the guide from step 0
  // to 1 must still buy its car, and only later taps are refused until the guide ends.
  if (guideStep == 1 && RefusedDuringGuide()) return;
  if (NoviceGuide && guideStep == 0) {
    if (Finger) gameObject().scene().Destroy(Finger);
    Finger = nullptr;
    guideStep = 1;
    GuidMergeVar();
  }
  BuyCar(firstcarId, getCarNeedGold, 0);
}

// Expects the caller to have made sure that the gold covers needGold; the quick-buy button does so
// by taking no tap while the car is too dear. With no free slot it returns before anything is
// charged or counted.
bool MainPanel::BuyCar(int carId, int64_t needGold, int64_t) {
  UICarPosition* slot = nullptr;
  for (UICarPosition* candidate : postionList) {
    if (candidate->currentLevel == 0 && !candidate->isdrop) {
      slot = candidate;
      break;
    }
  }
  if (!slot) {
    ShowNotice(TextId::noticeNoFreeSlot);
    return false;
  }
  PlayEffect("Music/BuyCar");
  GameData& data = GameData::instance();
  {
    // The gold, the car and the counters are stored together or not at all.
    const auto transaction = SaveManager::Transaction();
    // A price of 0 is a free car: nothing is charged and the price does not rise.
    if (needGold != 0) {
      data.setGold(data.gold() - needGold);
      data.GetShop().GoldBuyCar(carId);
    }
    SetCar(carId, slot);
    data.AddTotalNumberCars_Buy(carId);
  }
  // With a limit of 3 the third purchase opens the offer and the count starts over. A limit of 0
  // is never met, as the count is already 1 at the first test, so no offer comes. The purchase is
  // stored by then, and turning the offer down leaves the bought car in place.
  if (++BuyCarNum == BuyCarAdLimit) {
    if (CarUpdatePanel* offer = CarUpdatePanel::instance()) offer->ButtonOpen(carId, slot);
    BuyCarNum = 0;
  }
  return true;
}

// Shared by purchases and the upgrade offer. The slot is filled before the two refreshes, which
// read the slots and the shop to update income, price and button.
void MainPanel::SetCar(int carId, UICarPosition* ucp) {
  ucp->Set(carId);
  ucp->Play();
  RefrehGoldSecond();
  RefreshAddCarButton();
}

void MainPanel::AddMerge() {
  // Counts as purchases do: with a limit of 5 every fifth merge requests an advert, and a limit of
  // 0 requests none.
  if (++merge != mergeADlimit) return;
  merge = 0;
  if (SDKManager* sdk = SDKManager::instance()) sdk->CallUpAd(0);
}

void MainPanel::GrowDeleteButton() {
  if (!deleteButton) return;
  for (const UICarPosition* slot : postionList) {
    if (!slot->drag) continue;
    if (auto* grow = deleteButton->gameObject().GetComponent<engine::TweenScale>()) grow->PlayForward();
    return;
  }
}

// The time runs on while another panel covers the screen; only the effect is hidden. The step that
// crosses zero closes it once, and after that the first test returns at once.
void MainPanel::CountDownNewCarEffect(bool otherPanel) {
  if (CloseNewCarEffectTimer <= 0.0f) return;
  CloseNewCarEffectTimer -= engine::Time::fixedDeltaTime;
  if (CloseNewCarEffectTimer <= 0.0f) {
    CloseCarEffect();
  } else if (newCarEffect) {
    newCarEffect->SetActive(!otherPanel);
  }
}

// Reached through the listener Awake added: NewHighestCar tells the player data, which calls back
// here. The effect starts even when there is no new-car panel.
void MainPanel::CelebrateNewCar(int level) {
  if (NewCarPanel* panel = NewCarPanel::instance()) panel->ButtonOpen(level);
  OpenNewCarEffect();
}

void MainPanel::OpenNewCarEffect() {
  // Set, not added to, so a second new car during the effect restarts the full 20 seconds.
  CloseNewCarEffectTimer = kNewCarEffectSeconds;
  if (newCarEffect) newCarEffect->SetActive(true);
}

void MainPanel::CloseCarEffect() {
  // Zeroed together with hiding; a countdown still running would switch the effect on again at its
  // next step.
  CloseNewCarEffectTimer = 0.0f;
  if (newCarEffect) newCarEffect->SetActive(false);
}

// The effect ends even if the guide then refuses the start. The city name is set before the garage
// disappears, the merges end before the race screen opens, and the last win is cleared only after
// that screen has opened.
void MainPanel::StartGame() {
  CloseCarEffect();
  if (RefusedDuringGuide()) return;
  // The road's camera draws only while a race is on.
  if (engine::Camera* raceCamera = engine::Camera::main) raceCamera->gameObject().SetActive(true);
  CallScreen(kRaceScreen, "SetCityName");
  gameObject().SetActive(false);
  // A merge still playing ends before the race mounts the selected car from the stand.
  for (UICarPosition* slot : postionList) slot->FinishMerge();
  PlayEffect("Music/ButtonClick");
  CallScreen(kRaceScreen, "ButtonOpen");
  if (GameControl* control = GameControl::GetInstance()) control->Init();
  CallScreen(kRaceScreen, "ClearLastWin");
}
