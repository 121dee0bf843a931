/*
 * Brings rewards into the garage: gifts that fall on free slots and open into cars, an air drop
 * that comes and goes on countdowns, a car offered for a video, and coins that fly to the gold
 * counter. A gift passes from DropGift or RestoreGifts through PlaceGift and GiftLanded to
 * OpenGift. While it waits, the slot's isdrop flag and an entry in gifts_ both stand for it, so
 * the two must change together. The countdowns subtract the fixed time step, so they have to be
 * called once per fixed step.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Feedback.h"
#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "data/ShopData.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiGrid.h"
#include "garage/MainPanel.h"
#include "garage/UICarPosition.h"

void MainPanel::RegisterDropOperations() {
  RegisterMethod("DropGift", [this] { DropGift(); });
  RegisterMethod("PlayReward", [this] { PlayReward(); });
}

void MainPanel::DropGift() {
  if (!gameObject().activeInHierarchy() || NoviceGuide || !grid) return;
  std::vector<UICarPosition*> candidates;
  for (UICarPosition* slot : postionList) {
    // isdrop is set as soon as a fall begins, so a slot whose gift is still in the air is not
    // drawn a second time.
    if (slot->currentLevel == 0 && !slot->isdrop) candidates.push_back(slot);
  }
  if (candidates.empty()) return;
  // The integer Range leaves out its upper bound, hence the + 1. A new player can fall below the
  // first level: top level 3 with a drawn offset of 5 gives -2, which becomes 1.
  int level = GameData::instance().maxCarLevel() - engine::Random().Range(kGiftOffsetMin, kGiftOffsetMax + 1);
  if (level <= 0) level = 1;
  UICarPosition* slot =
      candidates[static_cast<size_t>(engine::Random().Range(0, static_cast<int>(candidates.size())))];
  PlaceGift(*slot, level);
}

void MainPanel::PlaceGift(UICarPosition& slot, int level) {
  engine::GameObject* model = gameObject().FindChild("Gift");
  if (!model || !grid) return;
  engine::Engine& engine = engine::Engine::Current();
  engine::GameObject* gift = engine.resources().Clone(*model, engine.scene(), &gameObject());
  if (!gift) return;
  // The slot is reserved and the gift stored before the fall starts, so a gift is not lost when
  // the game ends in mid-air; RestoreGifts drops it again.
  slot.isdrop = true;
  gifts_.emplace_back(&slot, level);
  StoreGifts();
  gift->SetActive(true);
  gift->SetParent(grid, true);
  engine::Transform& t = gift->transform();
  const engine::Vec3 target = slot.transform().localPosition;
  t.localScale = {0.5f, 1, 1};
  // Set after the move under the grid, because a local position is measured from the current
  // parent.
  t.localPosition = target + engine::Vec3{0, kGiftFallHeight, 0};
  engine::TweenPosition& fall = engine::TweenPosition::Begin(*gift, kGiftFallSeconds, target);
  // The callback runs after this call has returned. It takes a pointer, since capturing the
  // reference by value would copy the slot itself.
  UICarPosition* reserved = &slot;
  fall.onFinished.Add([this, gift, reserved, level] { GiftLanded(*gift, reserved, level); });
}

void MainPanel::StoreGifts() {
  // The same form as the purchase counts: "slot,level,slot,level".
  std::string text;
  // Level 5 on slot 3 and level 2 on slot 7 give "3,5,7,2". With no gift waiting the text is
  // empty, which RestoreGifts takes as nothing to do.
  for (const auto& [slot, level] : gifts_) {
    if (!text.empty()) text.push_back(',');
    text += slot->gameObject().name();
    text.push_back(',');
    text += std::to_string(level);
  }
  SaveManager::Save(StoredKey::yardGifts, text);
}

void MainPanel::RestoreGifts() {
  const std::string text = SaveManager::LoadString(StoredKey::yardGifts, "");
  if (text.empty() || !grid) return;
  // The slots' places, before the grid's first frame lays them out.
  if (auto* layout = grid->GetComponent<engine::UiGrid>()) layout->Reposition();
  size_t badPairs = 0;
  // The whole text is parsed before the loop, because each PlaceGift stores the list again with
  // just the gifts placed so far.
  const ShopData::LevelCounts stored = ShopData::ParseCounts(text, badPairs);
  bool refused = badPairs > 0;
  if (badPairs > 0) {
    engine::LogError("stored \"" + std::string(StoredKey::yardGifts) + "\" is damaged: \"" + text +
                     "\"; skipped " + std::to_string(badPairs) + " bad pair(s)");
  }
  for (const auto& [slotNumber, level] : stored) {
    const std::string name = std::to_string(slotNumber);
    const auto slot = std::find_if(postionList.begin(), postionList.end(),
                                   [&](const UICarPosition* s) { return s->gameObject().name() == name; });
    // The order matters: the slot is read only after the first test has ruled out end(). The first
    // fault found is the one reported.
    const char* fault = slot == postionList.end()               ? "names no slot of the yard"
                        : GameData::FitCarLevel(level) != level ? "holds no car level of the Shop table"
                        : (*slot)->currentLevel != 0            ? "is on an occupied slot"
                                                                : nullptr;
    if (fault) {
      refused = true;
      engine::LogError("stored gift of slot " + name + " and level " + std::to_string(level) + " " + fault +
                       "; refused");
      continue;
    }
    // Already waiting there: the garage was opened again in this run.
    if (!(*slot)->isdrop) PlaceGift(**slot, level);
  }
  // Writes the list without the refused entries, so the same errors are not logged at the next
  // start.
  if (refused) StoreGifts();
}

void MainPanel::GiftLanded(engine::GameObject& gift, UICarPosition* slot, int level) {
  gift.transform().localScale = {1, 1, 1};
  engine::Sequence* wobble = nullptr;
  if (gift.childCount() > 0) {
    engine::GameObject& box = *gift.child(0);
    // One round lasts 2.0 + 0.3 + 0.5 + 0.8 = 3.6 seconds and ends upright, so the next begins
    // without a jump.
    wobble = &engine::Sequence::Create(box)
                  .AppendInterval(2.0f)
                  .Append(engine::LocalRotateTo(box, {0, 0, 30}, 0.3f))
                  .Append(engine::LocalRotateTo(box, {0, 0, -15}, 0.5f))
                  .Append(engine::LocalRotateTo(box, {0, 0, 0}, 0.8f))
                  .SetLoops(-1)
                  .Play();
  }
  auto* trigger = gift.GetComponent<engine::UiEventTrigger>();
  if (!trigger) trigger = &gift.AddComponent<engine::UiEventTrigger>();
  // Landing again (a replayed fall) must not stack a second opening.
  trigger->onClick.Clear();
  trigger->onClick.Add([this, &gift, slot, level, wobble] {
    if (wobble) wobble->Kill(true);
    OpenGift(gift, slot, level);
  });
}

void MainPanel::OpenGift(engine::GameObject& gift, UICarPosition* slot, int level) {
  // A second tap before the gift is gone opens nothing.
  if (!slot->isdrop) return;
  slot->isdrop = false;
  {
    // The car and the gift's end are stored together: a gift is opened exactly once.
    const auto transaction = SaveManager::Transaction();
    slot->Set(level);
    // The entry must leave the list before StoreGifts, which writes the list as it stands.
    std::erase_if(gifts_, [slot](const auto& gift) { return gift.first == slot; });
    StoreGifts();
  }
  RefrehGoldSecond();
  RefreshAddCarButton();
  PlayEffect("Music/Merge");
  if (mergeEffect) {
    mergeEffect->SetParent(&slot->gameObject(), false);
    mergeEffect->transform().localPosition = {0, 0, 0};
    // Switching off first makes the effect start again even if it is still showing from an earlier
    // merge.
    mergeEffect->SetActive(false);
    mergeEffect->SetActive(true);
  }
  // Last, because the click handler now running belongs to this gift's trigger.
  gift.scene().Destroy(&gift);
}

// Begins the wait for the next air drop. The flag has to be cleared, since CountDownAirDrop
// shortens the wait only while airdrop is false. Without the Basic table the wait is 0, and a
// countdown at 0 does not run.
void MainPanel::ReadyAirDrop() {
  airdrop = false;
  AirdropTimer = GameData::Basic ? FieldFloat(*GameData::Basic, BasicCol::airDropWaitSeconds) : 0.0f;
}

void MainPanel::CountDownAirDrop() {
  const float step = engine::Time::fixedDeltaTime;
  // The airdrop flag picks which of the two countdowns runs: true for the stay, false for the
  // wait. When the stay ends, ReadyAirDrop clears the flag, so the new wait already loses its
  // first step in this same call.
  if (AirdropHideTimer > 0.0f && airdrop) {
    AirdropHideTimer -= step;
    if (AirdropHideTimer <= 0.0f) {
      AirdropHideTimer = 0.0f;
      if (AirDrop) AirDrop->SetActive(false);
      ReadyAirDrop();
    }
  }
  if (AirdropTimer > 0.0f && !airdrop) {
    AirdropTimer -= step;
    if (AirdropTimer <= 0.0f) {
      AirdropTimer = 0.0f;
      // Set before the call, because DropAirDrop may refuse and clear it again through
      // ReadyAirDrop. The other order would leave the flag set with no countdown running.
      airdrop = true;
      DropAirDrop();
    }
  }
}

void MainPanel::DropAirDrop() {
  if (!gameObject().activeInHierarchy() || NoviceGuide || !AirDrop) {
    // Skipped, it would stay due with no countdown left running: it waits its delay again.
    ReadyAirDrop();
    return;
  }
  AirDrop->transform().localPosition = kAirDropPosition;
  AirDrop->SetActive(true);
  AirdropHideTimer = GameData::Basic ? FieldFloat(*GameData::Basic, BasicCol::airDropStaySeconds) : 0.0f;
  engine::Replay(AirDrop->GetComponent<engine::TweenPosition>());
}

void MainPanel::ReceiveVideoInfo(const EventArgs& objs) {
  if (!VideoEarned(objs)) return;
  if (receiveVideoType == ReceiveVideoType::AirDrop) OpenAirDropView();
}

void MainPanel::CountDownVideoCar() {
  if (GetCarADTimer <= 0.0f || videoCar || GameData::instance().maxCarLevel() < kVideoCarFromLevel) return;
  GetCarADTimer -= engine::Time::fixedDeltaTime;
  // On expiry the timer is refilled at once, but it stands still until BackTagVideoCar clears
  // videoCar.
  if (GetCarADTimer > 0.0f) return;
  videoCar = true;
  GetCarADTimer = GameData::Basic ? FieldFloat(*GameData::Basic, BasicCol::videoCarSeconds) : 0.0f;
  TagVideoCar();
}

void MainPanel::TagVideoCar() {
  videoCarId = GameData::instance().maxCarLevel() - kVideoCarBelowTop;
  // The quick buy never offers the car the shop gives for a video.
  ShopData::videoCarOffered = videoCarId;
  if (engine::GameObject* red = gameObject().Find("Buttons/shop/red")) red->SetActive(true);
  // Refreshed after videoCarOffered is set, so the quick buy button is worked out with the new
  // offer in place.
  RefreshAddCarButton();
}

void MainPanel::BackTagVideoCar() {
  videoCar = false;
  ShopData::videoCarOffered = 0;
  if (engine::GameObject* red = gameObject().Find("Buttons/shop/red")) red->SetActive(false);
  RefreshAddCarButton();
}

void MainPanel::PlayReward() {
  if (!playGoldTrans) return;
  // index counts the coins that have arrived and golds those still to come; CoinArrived moves
  // both.
  index = 0;
  playGoldTrans->SetActive(true);
  // The coins that fly: a child that is no numbered coin would keep the icon pulsing.
  golds = static_cast<int32_t>(posList.size());
  engine::RandomSource& random = engine::Random();
  for (size_t i = 0; i < posList.size(); ++i) {
    engine::GameObject* coin = playGoldTrans->FindChild(std::to_string(i + 1));
    if (!coin) continue;
    coin->transform().localPosition = posList[i];
    if (auto* pop = coin->GetComponent<engine::TweenScale>()) {
      // Keeps the delay strictly below the maximum, even if the draw returns the maximum itself.
      pop->delay = std::min(random.Range(0.0f, kCoinPopDelayMax), std::nextafter(kCoinPopDelayMax, 0.0f));
      engine::Replay(pop);
    }
    engine::TweenPosition& flight =
        engine::TweenPosition::Begin(*coin, kCoinStepSeconds, posList[i] + kCoinStep);
    // A flight started over replaces the one under way: each coin arrives once.
    flight.onFinished.Clear();
    // The first leg is a short step from the start place; its end sends the coin on to the gold
    // icon.
    flight.onFinished.Add([this, coin] { CoinToIcon(*coin); });
  }
}

void MainPanel::CoinToIcon(engine::GameObject& coin) {
  const float seconds = engine::Random().Range(kCoinFlightMin, kCoinFlightMax);
  engine::TweenPosition& flight = engine::TweenPosition::Begin(coin, seconds, kCoinTarget);
  // The first leg's callback must go, or the end of this leg would send the coin off again instead
  // of counting it.
  flight.onFinished.Clear();
  flight.onFinished.Add([this, &flight] {
    flight.onFinished.Clear();
    flight.SetEnabled(false);
    CoinArrived();
  });
}

void MainPanel::CoinArrived() {
  engine::GameObject* icon = gameObject().Find("Top/Gold/Sprite");
  auto* pulse = icon ? icon->GetComponent<engine::TweenScale>() : nullptr;
  // With 3 coins, the arrivals find golds at 3, 2 and 1. The first starts the pulse; the third
  // brings index to 3, hides the coins and stops the pulse.
  if (golds == static_cast<int32_t>(posList.size()) && pulse) pulse->SetEnabled(true);
  if (++index == static_cast<int32_t>(posList.size()) && playGoldTrans) playGoldTrans->SetActive(false);
  if (golds-- == 1 && icon) {
    if (pulse) pulse->SetEnabled(false);
    // The pulse may stop at any size, so the icon is put back to its normal one.
    icon->transform().localScale = {1, 1, 1};
  }
}
