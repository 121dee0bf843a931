#include "garage/UICarPosition.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/Feedback.h"
#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "core/TableColumns.h"
#include "core/TextIds.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/base/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/SellBin.h"
#include "garage/SellPanel.h"

engine::UiSprite* UICarPosition::cameraDropItem = nullptr;
UICarPosition* UICarPosition::ghostOwner_ = nullptr;

namespace {

constexpr int kGhostDepth = 81;
constexpr float kDraggedAlpha = 0.5f;
// Where the ghost shows in the frame the drag starts, before it follows the pointer.
constexpr engine::Vec3 kGhostOffset{100, 100, 0};

float Now() { return static_cast<float>(engine::Time::time); }

// A tick's gold: the single-precision product, truncated toward zero.
int64_t Income(int64_t value) {
  // A value of 15 at a multiplier of 1.5 gives 22.5 and pays 22.
  return static_cast<int64_t>(std::trunc(static_cast<float>(value) * GameData::instance().GetGoldModulus()));
}

// A level without a Shop row reads as an empty row (no price, no income) instead of aborting.
const Row& ShopRow(int level) {
  static const Row kNone;
  const auto it = GameData::shopData.find(level);
  return it == GameData::shopData.end() ? kNone : it->second;
}

}  // namespace

UICarPosition::UICarPosition() {
  RegisterMethod("OnDragCarItemStart", [this] { OnDragCarItemStart(); });
  RegisterMethod("OnDragCarItemEnd", [this] { OnDragCarItemEnd(); });
  RegisterMethod("upgrapeFinish", [this] { upgrapeFinish(); });
}

void UICarPosition::LoadFields(const engine::LayoutFields& fields) {
  if (engine::GameObject* o = fields.Object("level")) level = o->GetComponent<engine::UiLabel>();
  if (engine::GameObject* o = fields.Object("car")) car = o->GetComponent<engine::UiSprite>();
  if (engine::GameObject* o = fields.Object("show")) show = o->GetComponent<engine::UiLabel>();
}

void UICarPosition::Awake() {
  if (!show) return;
  // The payment hangs on this callback: the end of the label's rise is what adds the gold, not the
  // tick itself.
  if (auto* rise = show->gameObject().GetComponent<engine::TweenPosition>()) {
    rise->onFinished.Add([this] { IncomeRiseEnd(); });
  }
}

void UICarPosition::OnDestroy() {
  // The ghost hangs under the owner's car parent, so the shared pointer is dropped with the owner
  // and the next drag, from whichever slot, makes a new ghost.
  if (ghostOwner_ != this) return;
  cameraDropItem = nullptr;
  ghostOwner_ = nullptr;
}

std::string UICarPosition::StoreKey() const { return StoredKey::Slot(gameObject().name()); }

void UICarPosition::Init() {
  const std::string key = StoreKey();
  // A merge cut short by a closed screen ends now, before its slot is read again.
  FinishMerge();
  // A slot with no stored level reads as 0, which means empty.
  currentLevel = GameData::KeepSlotLevel(key, SaveManager::LoadInt(key, 0));
  // The timer starts afresh here, so time spent away from the garage earns nothing in this slot.
  _lastTime = Now();
  shanshuo = gameObject().FindChild("shanshuo");
  if (shanshuo) shanshuo->SetActive(false);
  Refresh();
}

void UICarPosition::Refresh() {
  Show();
  SaveManager::Save(StoreKey(), currentLevel);
}

void UICarPosition::Show() {
  if (show) show->gameObject().SetActive(false);
  const bool occupied = currentLevel != 0;
  if (car) car->gameObject().SetActive(occupied);
  if (level) level->gameObject().SetActive(occupied);
  if (occupied) {
    // Short decimal texts stay inside the string itself: no heap.
    const std::string name = std::to_string(currentLevel);
    if (level) level->SetText(name);
    if (car) car->SetSpriteName(name);
    const Row& row = ShopRow(currentLevel);
    // A payout of 10 at 4 gold per second makes a tick every 2.5 seconds. An empty slot keeps its
    // old values, which Update does not reach at level 0.
    getGoldValue = FieldInt64(row, ShopCol::payout);
    // A level without income per second never ticks: the interval is infinite.
    intervalTime =
        static_cast<float>(getGoldValue) / static_cast<float>(FieldInt64(row, ShopCol::goldPerSecond));
  }
}

void UICarPosition::Set(int newLevel) {
  currentLevel = newLevel;
  _lastTime = Now();
  Refresh();
}

void UICarPosition::clear() {
  currentLevel = 0;
  Refresh();
}

void UICarPosition::Play() {
  if (!car) return;
  engine::GameObject& sprite = car->gameObject();
  if (auto* fall = sprite.GetComponent<engine::TweenPosition>()) {
    sprite.transform().localPosition = fall->from;
    // The sprite is put at the start of its fall by hand first, so it is not left at its resting
    // place until the tween moves it.
    engine::Replay(fall);
  }
  if (auto* fade = sprite.GetComponent<engine::TweenAlpha>()) {
    car->alpha = fade->from;
    engine::Replay(fade);
  }
}

void UICarPosition::Update() {
  if (drag) MoveGhost();
  if (currentLevel < 1) return;
  // A speed modulus of 1 or more halves the wait, so 2.5 seconds become 1.25; anything below 1
  // leaves it unchanged.
  const float factor = GameData::instance().GetGoldSpeedModulus() < 1 ? 1.0f : 0.5f;
  const float now = Now();
  // Written as a negated >= so that an interval that is not a number, from 0 payout over 0 per
  // second, also returns here, just as an infinite one does.
  if (!(now - _lastTime >= intervalTime * factor)) return;
  _lastTime = now;
  GetGold();
  if (engine::GameObject* bounce = gameObject().FindChild("Car")) {
    if (auto* tween = bounce->GetComponent<engine::TweenScale>()) {
      tween->ResetToBeginning();
      tween->SetEnabled(true);
    }
  }
}

void UICarPosition::GetGold() {
  if (!show) return;
  const int64_t income = Income(getGoldValue);
  // shownIncome_ starts at -1, so the first tick builds the text even for an income of 0.
  if (income != shownIncome_) {
    shownIncome_ = income;
    // Gold like every other amount: the coin beside the label, no dollar sign.
    // Built by append: GCC 12 at -O3 warns falsely on "+" + string (-Wrestrict).
    std::string text = "+";
    text += ValueTools::long2show(income);
    show->SetText(text);
  }
  engine::GameObject& label = show->gameObject();
  label.SetActive(true);
  show->alpha = 1.0f;
  engine::Replay(label.GetComponent<engine::TweenPosition>());
  engine::Replay(label.GetComponent<engine::TweenAlpha>());
}

void UICarPosition::IncomeRiseEnd() {
  if (show) show->gameObject().SetActive(false);
  GameData& data = GameData::instance();
  // The multiplier is read again now: a change during the rise counts.
  data.setGold(data.gold() + Income(getGoldValue));
}

void UICarPosition::MoveGhost() {
  const engine::UiCamera* camera = engine::UiCamera::Current();
  if (!cameraDropItem || !camera) return;
  const engine::Vec2 pointer = engine::Engine::Current().input().pointerPosition();
  cameraDropItem->transform().SetPosition(camera->ScreenToWorld(pointer));
}

// Needs a non-null car, which the caller checks. The clone is made once and then reused; each drag
// only changes its sprite, puts it near the pointer and shows it.
void UICarPosition::StartGhost() {
  if (!cameraDropItem) {
    engine::GameObject* parent = car->gameObject().parent();
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* copy = engine.resources().Clone(car->gameObject(), engine.scene(), parent);
    if (!copy) return;
    copy->transform().localScale = {1, 1, 1};
    cameraDropItem = copy->GetComponent<engine::UiSprite>();
    if (!cameraDropItem) return;
    cameraDropItem->depth = kGhostDepth;
    ghostOwner_ = this;
  }
  cameraDropItem->SetSpriteName(car->spriteName());
  cameraDropItem->transform().SetPosition(engine::UiCamera::lastWorldPosition() + kGhostOffset);
  cameraDropItem->gameObject().SetActive(true);
}

void UICarPosition::OnDragCarItemStart() {
  // A slot still merging keeps its car until the halves have met.
  if (currentLevel == 0 || merging()) {
    // With drag false the matching OnDragCarItemEnd returns at once, so a refused drag can drop
    // nothing.
    drag = false;
    return;
  }
  drag = true;
  if (car) {
    StartGhost();
    car->alpha = kDraggedAlpha;
  }
  MainPanel* panel = MainPanel::instance();
  if (!panel) return;
  for (UICarPosition* slot : panel->postionList) {
    // Only other slots with the same level light up: dragging a level 3 car marks the other 3s.
    // Empty slots cannot match, since the dragged level is not 0 here.
    if (slot == this || slot->currentLevel != currentLevel || !slot->shanshuo) continue;
    slot->shanshuo->SetActive(true);
    if (auto* flash = slot->shanshuo->GetComponent<engine::TweenAlpha>()) flash->ResetToBeginning();
  }
}

void UICarPosition::OnDragCarItemEnd() {
  if (!drag) return;
  MainPanel* panel = MainPanel::instance();
  if (panel) {
    for (UICarPosition* slot : panel->postionList) {
      if (slot->shanshuo) slot->shanshuo->SetActive(false);
    }
    if (panel->deleteButton) {
      if (auto* grow = panel->deleteButton->gameObject().GetComponent<engine::TweenScale>())
        grow->PlayReverse();
      if (auto* bin = panel->deleteButton->gameObject().GetComponent<SellBin>()) bin->HideSale();
    }
  }
  drag = false;
  if (cameraDropItem) cameraDropItem->gameObject().SetActive(false);
  if (car) car->alpha = 1.0f;

  engine::GameObject* target = engine::UiCamera::lastHit();
  if (!target || !panel) return;
  // The only move the guide's merge step allows: from slot "1" onto a slot.
  const bool guideMove = panel->guideStep == 1 && gameObject().name() == "1";

  if (target->name() == "Delete") {
    if (auto* pop = target->GetComponent<engine::TweenScale>()) {
      pop->ResetToBeginning();
      pop->SetEnabled(true);
    }
    if (panel->RefusedDuringGuide()) return;
    // The yard's best car is never sold by a slip of the finger: the player is asked first.
    if (SellPanel* ask = SellPanel::instance(); ask && SellPanel::AsksFor(*this)) {
      ask->ButtonOpen(this, target);
      return;
    }
    Sell(*target);
    return;
  }
  if (target->name() == "Car") {
    if (panel->RefusedDuringGuide()) return;
    GameData::instance().setSelectCar(currentLevel);
    panel->SetAvatar();
    return;
  }
  UICarPosition* other = target->GetComponent<UICarPosition>();
  if (!other || other->isdrop || other->merging()) return;
  if (other == this) {
    if (!guideMove) panel->RefusedDuringGuide();
    return;
  }
  if (!guideMove && panel->RefusedDuringGuide()) return;
  Change(other);
}

void UICarPosition::Sell(engine::GameObject& bin) {
  if (currentLevel == 0 || merging()) return;
  PlayEffect("Music/BuyCar");
  GameData& data = GameData::instance();
  {
    const auto transaction = SaveManager::Transaction();
    // The price is looked up by currentLevel, so the gold must be added before the slot is
    // emptied. Both changes sit in one transaction, which keeps the sale whole in the save.
    data.setGold(data.gold() + FieldInt64(ShopRow(currentLevel), ShopCol::sellGold));
    currentLevel = 0;
    Refresh();
  }
  if (MainPanel* panel = MainPanel::instance()) panel->RefrehGoldSecond();
  // Showing the effect again restarts it.
  if (bin.childCount() > 0) {
    bin.child(0)->SetActive(false);
    bin.child(0)->SetActive(true);
  }
}

void UICarPosition::Change(UICarPosition* other) {
  MainPanel* panel = MainPanel::instance();
  if (merging() || other->merging()) return;
  const int l = currentLevel;
  const int m = other->currentLevel;
  // No merge past the top of the table, however the two cars got there.
  if (m == l && l >= GameData::TopCarLevel()) {
    ShowNotice(TextId::noticeNoFreeSlot);
    return;
  }
  if (m == l) {
    if (panel && panel->NoviceGuide && panel->guideStep == 1) panel->EndGuide();
    // A merge that makes a new highest car is celebrated by the new-car panel instead.
    if (GameData::instance().maxCarLevel() != l) PlayEffect("Music/Merge");
    {
      // Both slots, the counters and a new highest car are stored now, as one: a game
      // stopped during the animation keeps the merged car.
      const auto transaction = SaveManager::Transaction();
      other->upgrade();
      currentLevel = 0;
      Refresh();
    }
    return;
  }
  if (panel && panel->RefusedDuringGuide()) return;
  // A car keeps its production timing when it moves. Both slots in one commit: killed
  // between two, the save would hold the car twice or not at all.
  std::swap(currentLevel, other->currentLevel);
  std::swap(_lastTime, other->_lastTime);
  const auto transaction = SaveManager::Transaction();
  Refresh();
  other->Refresh();
}

void UICarPosition::upgrade() {
  const int next = currentLevel + 1;
  // currentLevel keeps the old value until the animation ends: a slot merging two 3s holds 3 in
  // currentLevel and 4 in mergingTo_ and in the save. Refresh would store the 3, so the new level
  // is saved directly.
  mergingTo_ = next;
  GameData& data = GameData::instance();
  SaveManager::Save(StoreKey(), next);
  data.AddTotalNumberCars_Merge(next);
  newHighest_ = data.RecordMaxCarLevel(next);
  MainPanel* panel = MainPanel::instance();
  if (!panel) return;
  panel->AddMerge();
  if (panel->mergeEffect) {
    // The panel has a single effect, so it is moved under the slot where the merge happens.
    panel->mergeEffect->SetParent(&gameObject(), false);
    panel->mergeEffect->transform().localPosition = {0, 0, 0};
    ShowMergeEffect();
  }
  float delay = 0.0f;
  for (engine::UiSprite* half : {panel->leftCar, panel->rightCar}) {
    if (!half) continue;
    engine::GameObject& object = half->gameObject();
    object.SetActive(true);
    if (car) half->SetSpriteName(car->spriteName());
    object.SetParent(&gameObject(), false);
    object.transform().localScale = {0.9f, 0.9f, 0.9f};
    if (auto* slide = object.GetComponent<engine::TweenPosition>()) {
      engine::Replay(slide);
      // The left half's slide sets the time until the result appears; without that tween the delay
      // stays 0.
      if (half == panel->leftCar) delay = slide->duration;
    }
  }
  Invoke("upgrapeFinish", delay);
}

void UICarPosition::FinishMerge() {
  if (!merging()) return;
  // The pending call is cancelled first, so it cannot arrive later and cut short another merge
  // begun on this slot.
  CancelInvoke("upgrapeFinish");
  upgrapeFinish();
}

void UICarPosition::ShowMergeEffect() {
  MainPanel* panel = MainPanel::instance();
  // The merge goes on without its effect while CheckOtherPanelActive answers true.
  if (!panel || !panel->mergeEffect || panel->CheckOtherPanelActive()) return;
  panel->mergeEffect->SetActive(false);
  panel->mergeEffect->SetActive(true);
}

void UICarPosition::upgrapeFinish() {
  // FinishMerge may already have ended the merge; a second call must not overwrite currentLevel
  // with 0.
  if (!merging()) return;
  MainPanel* panel = MainPanel::instance();
  if (panel) {
    for (engine::UiSprite* half : {panel->leftCar, panel->rightCar}) {
      if (half) half->gameObject().SetActive(false);
    }
  }
  // Everything was stored when the merge was decided; this only shows it.
  currentLevel = mergingTo_;
  mergingTo_ = 0;
  // Reading and clearing the flag together keeps a later merge from celebrating this one again.
  const bool newHighest = std::exchange(newHighest_, false);
  // The new car waits one full interval before its first tick.
  _lastTime = Now();
  Show();
  if (!panel) return;
  panel->SetAvatar();
  panel->RefrehGoldSecond();
  // Comes last, when the slot, the avatar and the gold rate already reflect the merged car.
  if (newHighest) panel->NewHighestCar(currentLevel);
}
