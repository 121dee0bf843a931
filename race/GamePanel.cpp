/*
 * Takes one race from the mounting of the car to the return to the garage. ButtonOpen prepares the
 * car and the gift card chance, StartGame sets the car off, and Update redraws the meter and
 * progress bar from the car's state. GameEnd fixes the result and the reward, which the end
 * panel's buttons then pay out or drop before EndPanelButton and ButtonClose reset the screen;
 * Relive goes back into the same run instead. Traffic cars ask here for their bubbles, which move
 * between a map of cars in use and a list of idle clones.
 */
#include "race/GamePanel.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/LanguageText.h"
#include "core/ObjectPool.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "core/TextIds.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIFollowTarget.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "race/CameraControl.h"
#include "race/Car.h"
#include "race/CarMove.h"
#include "race/CrossData.h"
#include "race/CrossWin.h"
#include "race/Emoji.h"
#include "race/NPC.h"
#include "race/ResumeCountdown.h"
#include "rewards/GarageReward.h"
#include "rewards/GetBonusPanel.h"
#include "rewards/GiftCardSprite.h"
#include "services/JavaGuard.h"
#include "services/SDKManager.h"
#include "services/publisher/TallyhopAPI.h"

namespace {

// Language text 3000 + City column 1 is the city's name.
// The race car's layer, apart from the garage's interface layer.
constexpr int kRaceCarLayer = 9;
// Compared with the gift money already held: at 84 a city can still offer a card, at 85
// RefreshGiftCard withholds it.
constexpr int kCashCardLimit = 85;

// Accepts null, so the result of a failed child lookup can be passed straight in.
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Passes null through, which lets callers chain it onto a child lookup without a check between the
// two.
template <class T>
T* ComponentOn(engine::GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

void CallUpAd(int type) {
  if (SDKManager* sdk = SDKManager::instance()) sdk->CallUpAd(type);
}

void RaiseRefreshVideo() {
  if (GameControl* control = GameControl::GetInstance()) control->SendEvent(IEventType::refeshVideo, {});
}

// Hides every child of `effects` from `first` on, then shows the one called `name`.
void ShowVariant(engine::GameObject* effects, size_t first, std::string_view name) {
  // If no child has the given name, everything from `first` on stays hidden. Children before
  // `first` keep the state they had.
  if (!effects) return;
  for (size_t i = first; i < effects->childCount(); ++i) effects->child(i)->SetActive(false);
  if (engine::GameObject* chosen = effects->FindChild(name)) chosen->SetActive(true);
}

// A level number drawn with digit sprites; groups "level_ge", "level_shi", "level_bai" hold
// one, two and three digits, "…/0" the units.
void ShowNumber(engine::GameObject* number, int level) {
  if (!number) return;
  static constexpr const char* kGroups[] = {"level_ge", "level_shi", "level_bai"};
  // All groups go dark first. Otherwise going from level 9 to 10 would leave the one-digit group
  // lit beside the two-digit one.
  for (const char* group : kGroups) SetActive(number->FindChild(group), false);
  // The digit count picks the group: 7 gives 1, 42 gives 2, 305 gives 3. From 1000 on it gives 0
  // and the number stays hidden.
  const int digits = level < 10 ? 1 : level < 100 ? 2 : level <= 999 ? 3 : 0;
  if (digits == 0) return;
  engine::GameObject* group = number->FindChild(kGroups[digits - 1]);
  if (!group) return;
  group->SetActive(true);
  int rest = level;
  // Digits are taken from the right. For 305, child "0" gets 5, child "1" gets 0 and child "2"
  // gets 3.
  for (int place = 0; place < digits; ++place, rest /= 10) {
    engine::GameObject* digit = group->FindChild(std::to_string(place));
    auto* sprite = digit ? digit->GetComponent<engine::UiSprite>() : nullptr;
    if (sprite) sprite->SetSpriteName("saiche_shuzi_" + std::to_string(rest % 10));
  }
}

}  // namespace

GamePanel::GamePanel() {
  // The garage starts a race through these three, by name.
  RegisterMethod("SetCityName", [this] { SetCityName(); });
  RegisterMethod("ButtonOpen", [this] { ButtonOpen(); });
  RegisterMethod("ClearLastWin", [this] { ClearLastWin(); });
  RegisterMethod("StartGame", [this] { StartGame(); });
  RegisterMethod("GameRunning", [this] { GameRunning(); });
  RegisterMethod("ButtonGetRewardDiamond", [this] { ButtonGetRewardDiamond(); });
  RegisterMethod("ButtonGetRewardDiamond_Video", [this] { ButtonGetRewardDiamond_Video(); });
  RegisterMethod("PlayRewardVideoAd", [this] { PlayRewardVideoAd(); });
  RegisterMethod("ButtonFailReturn", [this] { ButtonFailReturn(); });
  // GameEnd delays the fail panel through this name, and Relive and ButtonClose cancel it by the
  // same name, so the strings must stay equal.
  RegisterMethod("ShowFailPanel", [this] { ShowFailPanel(); });
  RegisterMethod("PauseButton", [] {
    if (GameControl* control = GameControl::GetInstance()) control->Pause();
  });
}

void GamePanel::LoadFields(const engine::LayoutFields& fields) {
  startPanel = fields.Object("startPanel");
  endPanel = fields.Object("endPanel");
  nuqiSprite = fields.ComponentAt<engine::UiSprite>("nuqiSprite");
  currentLevelObj = fields.Object("currentLevelObj");
  nextLevelObj = fields.Object("nextLevelObj");
  currentSchedule = fields.ComponentAt<engine::UiSprite>("currentSchedule");
  winGoldLab = fields.ComponentAt<engine::UiLabel>("winGoldLab");
  winShowlevelLab = fields.ComponentAt<engine::UiLabel>("winShowlevelLab");
  rewardDiamondCountLab = fields.ComponentAt<engine::UiLabel>("rewardDiamondCountLab");
  emoji = fields.Object("emoji");
  effect = fields.Object("effect");
  flog = fields.Object("flog");
  nuqiHint = fields.Object("nuqiHint");
}

// The screen sets itself up and then hides its own object; ButtonOpen shows it again. The level
// numbers and the empty bar are therefore in place before the first opening.
void GamePanel::Start() {
  SetLevel();
  SetFill(currentSchedule, 0);
  SetActive(startPanel, true);
  SetActive(endPanel, false);
  scatterFlwersModel = false;
  gameObject().SetActive(false);
  // The listener is a static function, so it carries no object and finds the panel through
  // _instance.
  OnGameEndEvent.Add(&GamePanel::OnGameEventEvent);
}

void GamePanel::SetFill(engine::UiSprite* sprite, float amount) {
  if (sprite) sprite->fill.amount = amount;
}

// --- Opening and starting ---

void GamePanel::ButtonOpen() {
  RefreshGiftCard();
  if (nuqiSprite) nuqiSprite->gameObject().SetActive(true);

  // Kept in a member because StartGame hides the same finger when the run begins.
  finger = gameObject().FindChild("TeachFingerTouch");
  // The four animated parts are addressed by index 0 to 3, so a finger with fewer children is
  // shown without being replayed.
  if (finger && finger->childCount() >= 4) {
    engine::Replay(ComponentOn<engine::TweenScale>(finger->child(0)));
    engine::Replay(ComponentOn<engine::TweenScale>(finger->child(1)));
    engine::Replay(ComponentOn<engine::TweenAlpha>(finger->child(1)));
    engine::Replay(ComponentOn<engine::TweenColor>(finger->child(2)));
    engine::Replay(ComponentOn<engine::TweenColor>(finger->child(3)));
    if (auto* caption = finger->child(2)->GetComponentInChildren<engine::UiLabel>(true))
      caption->color = {1, 1, 1, 1};
    finger->child(0)->transform().localScale = {1, 1, 1};
  }
  SetActive(finger, true);

  CallUpAd(2);
  gameObject().SetActive(true);

  Car* car = Car::instance;
  // With no car the opening ends here: the model, its effects and the music below are all left
  // out.
  if (!car) return;
  if (engine::GameObject* position = car->gameObject().FindChild("Position")) {
    engine::Scene& scene = gameObject().scene();
    // The loop ends when the child count reaches zero. Detaching each model first is what lowers
    // the count, so the loop does not depend on when Destroy takes effect.
    while (position->childCount() > 0) {
      engine::GameObject* old = position->child(0);
      old->SetParent(nullptr);
      scene.Destroy(old);
    }
    MainPanel* garage = MainPanel::instance();
    // The garage's displayed model is moved over, not copied, when there is one. Otherwise the
    // pool supplies an object named after the selected car's number, so car 3 asks for "3".
    engine::GameObject* model =
        garage && garage->Avatar && garage->Avatar->childCount() > 0
            ? garage->Avatar->child(0)
            : ObjectPool::GetInstance().GetObj(std::to_string(GameData::instance().selectCar()));
    if (model) {
      model->SetParent(position, false);
      model->SetLayerBelow(kRaceCarLayer);
      // Must follow the model swap: the previous light belonged to a model destroyed above. It
      // becomes null if this model has no such child.
      car->brakeLight = model->FindChild("weideng");
      SetActive(model->FindChild("lights"), false);
      engine::Transform& t = model->transform();
      // The whole local pose is written, so nothing remains of the pose the model had under its
      // former parent.
      t.localPosition = {0, 0, 0};
      t.localScale = {1, 1, 1};
      t.SetLocalEulerAngles({-90, -90, 0});
      model->AddComponent<CarMove>();
    }
  }
  const Row& shop = GameData::shopData.at(GameData::instance().selectCar());
  // The two effect sets start at different indices: every blow child is a variant, while child 0
  // of the power effects is left as it is whichever variant is chosen.
  ShowVariant(car->blowObj, 0, Field(shop, ShopCol::blowVariant));
  ShowVariant(car->powerObj, 1, Field(shop, ShopCol::powerVariant));

  if (AudioManager* audio = AudioManager::instance()) audio->PlayMusic("Music/bgm2");
}

// Draws the stored level and the one after it. At level 9 the first number uses the one-digit
// group and the second the two-digit group; at 999 the second number stays hidden.
void GamePanel::SetLevel() {
  const int level = GameData::instance().level();
  ShowNumber(currentLevelObj, level);
  ShowNumber(nextLevelObj, level + 1);
}

void GamePanel::ClearLastWin() {
  if (CrossWin::_instance && CrossWin::_instance->winEffect) CrossWin::_instance->winEffect->SetActive(false);
  if (CameraControl::instance) CameraControl::instance->stop = false;
}

void GamePanel::SetCityName() {
  const Row& city = GameData::CitysData.at(GameData::instance().level());
  engine::GameObject* header = gameObject().FindChild("level");
  // The flag lies outside this header but is set after this check, so without a header it keeps
  // its sprite too.
  if (!header) return;
  if (auto* name = ComponentOn<engine::UiLabel>(header->FindChild("cityname"))) {
    name->SetText(LanguageText(TextId::cityNameBase + FieldInt(city, CityCol::city)));
    // The label's own outline width is handed back to it, so the city changes just the colour.
    name->SetOutline(name->outlineWidth(), HtmlColourOrBlack(Field(city, CityCol::nameOutline)));
  }
  if (auto* title = ComponentOn<engine::UiSprite>(header->FindChild("titlebg")))
    title->SetSpriteName(Field(city, CityCol::titleSprite));
  if (auto* flag = ComponentOn<engine::UiSprite>(flog)) flag->SetSpriteName(Field(city, CityCol::flagSprite));
}

void GamePanel::StartGame() {
  SetActive(finger, false);
  SetActive(startPanel, false);
  Car* car = Car::instance;
  if (car) car->StartGame();
  if (nuqiSprite) {
    // Camera and car are looked up anew at each start, so the meter follows the current ones.
    // Without a car the target is null.
    if (auto* follow = nuqiSprite->gameObject().GetComponent<engine::UIFollowTarget>()) {
      follow->gameCamera = engine::Camera::main;
      follow->target = car ? &car->gameObject() : nullptr;
    }
    nuqiSprite->gameObject().SetActive(true);
  }
  RaiseRefreshVideo();
}

// Outside racing the meter is held at empty each frame, while the progress bar keeps its last
// length until something else sets it.
void GamePanel::Update() {
  const Car* car = Car::instance;
  if (!car || car->status != Car::kRacing) {
    SetFill(nuqiSprite, 0);
    return;
  }
  if (nuqiSprite) {
    nuqiSprite->SetSpriteName(car->power ? "sc_frame_13" : "sc_frame_14");
    // A value of 500 fills the meter, so 250 shows it half full.
    nuqiSprite->fill.amount = car->nuqiValue / 500.0f;
  }
  const GameControl* control = GameControl::GetInstance();
  // Once the car has won, the bar is no longer moved from here. The check on maxDistance keeps the
  // division below from dividing by zero before a road length is known.
  if (!car->win && control && maxDistance > 0) {
    // The bar shows the share already driven: with a full length of 200 and 50 left to the gate,
    // (200 - 50) / 200 fills it to 0.75.
    SetFill(currentSchedule, (maxDistance - control->GetEndDistance()) / maxDistance);
  }
}

// --- Rage hint, gift card, pause ---

void GamePanel::OpenNuQi() {
  if (!nuqiHint) return;
  nuqiHint->SetActive(true);
  std::vector<engine::TweenScale*> tweens;
  nuqiHint->GetComponents(tweens);
  // Both tweens sit on the same object and are told apart by component order: the first is the
  // pop, the second the pulse. Swapping them in the layout would swap their roles here.
  if (tweens.size() < 2) return;
  engine::TweenScale* pop = tweens[0];
  engine::TweenScale* pulse = tweens[1];
  // Drops the handler that the previous opening added below. Without this the handlers would pile
  // up, one more for each opening.
  if (pop->onFinished.size() == 1) pop->onFinished.RemoveFirst();
  engine::Replay(pop);
  // The pulse waits for the pop to finish because both drive the scale of the same object.
  pop->onFinished.Add([pulse] {
    pulse->SetEnabled(true);
    pulse->ResetToBeginning();
  });
}

void GamePanel::CloseNuqi() {
  if (!nuqiHint) return;
  std::vector<engine::TweenScale*> tweens;
  nuqiHint->GetComponents(tweens);
  // The pulse is switched off before hiding, so the next opening does not start with it running
  // against the pop.
  if (tweens.size() >= 2) tweens[1]->SetEnabled(false);
  nuqiHint->SetActive(false);
}

// Decides once per opening whether this run can give a card: the city's cell must be exactly "1"
// and the gift money below the limit.
void GamePanel::RefreshGiftCard() {
  havegift = Field(GameData::CitysData.at(GameData::instance().level()), CityCol::cashCard) == "1";
  if (GameData::instance().gitfMoney() >= kCashCardLimit) havegift = false;
}

void GamePanel::GetNewGiftCard(engine::GameObject* npc) {
  if (!havegift) return;
  // Cleared at once, so a run gives at most one card however many cars are passed in later. The
  // flag set in GameData outlasts the run: ButtonClose reads it to offer the bonus, and
  // ButtonFailReturn clears it.
  havegift = false;
  GameData::instance().setHaveGigt(true);
  engine::GameObject* card = gameObject().FindChild("GiftCard");
  if (GiftCardSprite* sprite = card ? card->GetComponent<GiftCardSprite>() : nullptr) sprite->Init(npc);
}

ResumeCountdown* GamePanel::countdown() const {
  return ComponentOn<ResumeCountdown>(gameObject().FindChild("Countdown"));
}

void GamePanel::GamePause() {
  // A resume count may still be running when the player pauses again. It is cancelled so that it
  // cannot set the road moving behind the overlay.
  if (ResumeCountdown* count = countdown()) count->Cancel();
  SetActive(gameObject().FindChild("Pause"), true);
}

bool GamePanel::OnBack() {
  GameControl* control = GameControl::GetInstance();
  // The button lies under "level", which OpenEndPanel hides, so the check on its visibility also
  // rules out pausing from the end panel.
  const engine::GameObject* pause = gameObject().Find("level/PauseButton");
  if (!control || control->gameState != GameState::Running || !pause || !pause->activeInHierarchy())
    return false;
  control->Pause();
  return true;
}

void GamePanel::GameRunning() {
  SetActive(gameObject().FindChild("Pause"), false);
  // The road moves again once the count has given the player a moment.
  if (ResumeCountdown* count = countdown()) return count->Begin();
  // Reached when the screen has no countdown: time and the running state are then restored here at
  // once.
  engine::Time::timeScale = 1.0f;
  if (GameControl* control = GameControl::GetInstance()) control->gameState = GameState::Running;
}

void GamePanel::ShowZuanshi(const std::vector<engine::GameObject*>&) {}

void GamePanel::refeshVideo() {}

// --- Traffic bubbles ---

engine::GameObject* GamePanel::NewBubble(NPC* npc, const char* sprite) {
  // Callers first make sure the car has no bubble, since the map entry written at the end would
  // replace an existing one and lose track of it. Null means that no bubble could be made.
  if (!emoji) return nullptr;
  engine::GameObject* bubble = nullptr;
  if (!idleBubbles.empty()) {
    bubble = idleBubbles.back();
    idleBubbles.pop_back();
    // Grown again from nothing, as a new one would be.
    if (auto* grow = bubble->GetComponent<engine::TweenScale>()) {
      // A retired bubble's tween stands where its shrink ended, so it is stopped and put back to
      // factor 0 before the bubble is used again.
      grow->SetEnabled(false);
      grow->SetTweenFactor(0.0f);
    }
  } else {
    bubble = engine::Engine::Current().resources().Clone(*emoji, gameObject().scene(), &gameObject());
    if (!bubble) return nullptr;
    // Once shrunk away, it waits for the next warning.
    if (auto* shrink = bubble->GetComponent<engine::TweenScale>()) {
      // The tween finishes once after growing and once after shrinking; the direction check
      // retires the bubble just for the second. Reused bubbles keep this handler, so it is added
      // for new clones alone.
      shrink->onFinished.Add([this, bubble, shrink] {
        if (!shrink->playingForward()) RetireBubble(bubble);
      });
    }
    idleBubbles.reserve(idleBubbles.size() + 1);
  }
  if (auto* e = bubble->GetComponent<Emoji>()) e->Init(sprite, &npc->gameObject(), npc->emojioffset);
  dic_npc_emoji[npc] = bubble;
  return bubble;
}

// True means a new bubble was made, and the car then schedules its removal. A car that already has
// one, was hit, or drives in finish mode gets false, so no second timer starts.
bool GamePanel::ShowEmoji(NPC* npc) {
  if (dic_npc_emoji.count(npc) > 0 || npc->status == NPC::kHit || scatterFlwersModel) return false;
  // The draw becomes part of the sprite's name: 22 gives "sc_icon_22". The range begins above 20,
  // the number used for flowers.
  const std::string sprite = "sc_icon_" + std::to_string(faces.Range(21, 24));
  return NewBubble(npc, sprite.c_str()) != nullptr;
}

void GamePanel::ShowFlowerEmoji(NPC* npc) {
  if (npc->status == NPC::kHit) return;
  // A warning already on show is turned into flowers in place, which keeps the car at one bubble.
  if (auto it = dic_npc_emoji.find(npc); it != dic_npc_emoji.end()) {
    if (auto* e = it->second->GetComponent<Emoji>()) e->ChangeFlower();
    return;
  }
  NewBubble(npc, "sc_icon_20");
}

void GamePanel::RetireBubble(engine::GameObject* bubble) {
  // The map is keyed by car but the tween's handler knows just the bubble, so the entry is
  // searched by value. Erasing invalidates the iterator, hence the break straight after it.
  for (auto it = dic_npc_emoji.begin(); it != dic_npc_emoji.end(); ++it) {
    if (it->second != bubble) continue;
    dic_npc_emoji.erase(it);
    break;
  }
  // A bubble listed twice would later be handed to two cars at the same time.
  if (std::find(idleBubbles.begin(), idleBubbles.end(), bubble) != idleBubbles.end()) return;
  bubble->SetActive(false);
  idleBubbles.push_back(bubble);
}

void GamePanel::DestroyEmoji(NPC* npc) {
  auto it = dic_npc_emoji.find(npc);
  if (it == dic_npc_emoji.end()) return;
  engine::GameObject* bubble = it->second;
  auto* shrink = bubble->GetComponent<engine::TweenScale>();
  // A bubble that cannot play its shrink (none, or hidden) goes at once.
  if (!shrink || !bubble->activeInHierarchy()) {
    RetireBubble(bubble);
    return;
  }
  // A second request while it shrinks changes nothing; at its end it is retired.
  if (!shrink->playingForward() && shrink->enabled()) return;
  // The handler added in NewBubble retires the bubble when this ends. Until then the map entry
  // stays, so the car cannot get a new bubble in the middle of the shrink.
  shrink->PlayReverse();
}

// --- End of the run ---

void GamePanel::GameEnd(bool won, int winLevel) {
  const auto transaction = SaveManager::Transaction();
  CloseNuqi();
  scatterFlwersModel = false;
  // Must be set before the event below is raised, because OnGameEventEvent reads it to tell a win
  // from a loss.
  win = won;
  // Read before anything shows, so a broken Config value stops the end here.
  const int64_t winSeconds = won ? FieldInt64(GameData::configData.value(), ConfigCol::winRewardSeconds) : 0;
  // Listeners receive one less than the stored level: with 4 stored they get 3, one of the values
  // at which OnGameEventEvent asks for a rating.
  OnGameEndEvent.Invoke(GameData::instance().level() - 1);
  engine::GameObject* winPart = endPanel ? endPanel->FindChild("Win") : nullptr;
  engine::GameObject* failPart = endPanel ? endPanel->FindChild("Fail") : nullptr;
  SetActive(winPart, won);
  SetActive(failPart, !won);

  if (won) {
    SetLevel();
    SetFill(currentSchedule, 0);
    if (winGoldLab) winGoldLab->SetText(ValueTools::long2show(GameData::instance().gold()));
    if (winShowlevelLab)
      winShowlevelLab->SetText(LanguageText(TextId::levelCaption, std::to_string(winLevel)));
    const MainPanel* garage = MainPanel::instance();
    // The garage's gold per second times the configured seconds: 20 a second over 60 seconds makes
    // 1200. It is just stored and shown here; the reward buttons pay it.
    rewardDiamond = (garage ? garage->secondGold : 0) * winSeconds;
    if (rewardDiamondCountLab) rewardDiamondCountLab->SetText("x " + ValueTools::long2show(rewardDiamond));

    auto* level = ComponentOn<engine::TweenPosition>(winPart ? winPart->Find("Center/level") : nullptr);
    auto* coin =
        ComponentOn<engine::TweenPosition>(winPart ? winPart->Find("Bottom/Reward/Sprite") : nullptr);
    auto* amount =
        ComponentOn<engine::TweenPosition>(winPart ? winPart->Find("Bottom/Reward/reward") : nullptr);
    // All three parts go to their starting places now. Coin and amount do not move until the level
    // caption has arrived, and would otherwise wait at the spot where the last win left them.
    for (engine::TweenPosition* part : {level, coin, amount}) {
      if (part) part->gameObject().transform().localPosition = part->from;
    }
    if (level) {
      // Removes the handler left by the previous win, so the coin and amount are replayed once and
      // not once per past win.
      if (level->onFinished.size() == 1) level->onFinished.RemoveFirst();
      engine::Replay(level);
      level->onFinished.Add([coin, amount] {
        engine::Replay(coin);
        engine::Replay(amount);
      });
    }
  } else {
    // Counts towards the ad in EndPanelButton; a revival sets it back to zero.
    ++failCount;
  }

  if (nuqiSprite) nuqiSprite->gameObject().SetActive(false);
  SetFill(currentSchedule, 0);
  // The crash stays in sight for a moment before the fail panel comes over it.
  if (won) {
    OpenEndPanel();
  } else {
    Invoke("ShowFailPanel", kCrashShownSeconds);
  }
}

void GamePanel::ShowFailPanel() {
  engine::GameObject* failPart = endPanel ? endPanel->FindChild("Fail") : nullptr;
  // One revival per run: the button is gone once Relive has set the flag, until EndPanelButton
  // clears it.
  SetActive(failPart ? failPart->FindChild("ReliveButton") : nullptr, !onceRelive);
  engine::Replay(ComponentOn<engine::TweenPosition>(failPart ? failPart->FindChild("top") : nullptr));
  OpenEndPanel();
}

void GamePanel::OpenEndPanel() {
  SetActive(endPanel, true);
  SetActive(startPanel, false);
  SetActive(gameObject().FindChild("level"), false);
}

void GamePanel::OnGameEventEvent(int level) {
  using TallyhopSDK::API::TallyhopAPI;
  // Does nothing after a loss, so the milestones below count for won levels alone.
  if (!_instance || !_instance->win) return;
  if (level == 1) {
    GuardJavaCall("SendActJsonDataEvent",
                  [] { TallyhopAPI::ReportActEvent(TallyhopAPI::actAction::validuser); });
  } else if (level == 3 || level == 7) {
    GuardJavaCall("RatingView", [] { TallyhopAPI::ToRatingView(); });
  }
}

void GamePanel::ButtonGetRewardDiamond() {
  // The reward and the way back to the garage: one commit.
  const auto transaction = SaveManager::Transaction();
  GameData& data = GameData::instance();
  // Paid before EndPanelButton, which reopens the garage, so the garage opens with the new total
  // already stored.
  data.setGold(data.gold() + rewardDiamond);
  EndPanelButton();
  // Back in the garage, the reward's coins fly to its gold.
  PlayGarageReward();
}

// Pays nothing by itself. The reward comes in ReceiveVideoRewardDiamondInfo, once the video's
// result is known.
void GamePanel::ButtonGetRewardDiamond_Video() {
  PlayClick();
  AskForVideo<&GamePanel::ReceiveVideoRewardDiamondInfo>();
}

void GamePanel::ReceiveVideoRewardDiamondInfo(const EventArgs& objs) {
  if (!VideoEarned(objs)) return;
  const auto transaction = SaveManager::Transaction();
  GameData& data = GameData::instance();
  // The doubled sum stands in place of the plain reward, not on top of it: a reward of 1200 pays
  // 2400, and the panel closes right after.
  data.setGold(data.gold() + 2 * rewardDiamond);
  EndPanelButton();
  PlayGarageReward();
}

void GamePanel::PlayRewardVideoAd() { AskForVideo(); }

void GamePanel::ReceiveVideoInfo(const EventArgs& objs) {
  if (VideoEarned(objs)) Relive();
}

void GamePanel::Relive() {
  // A fail panel still waiting for its delay would otherwise open over the revived run.
  CancelInvoke("ShowFailPanel");
  isRelive = true;
  failCount = 0;
  SetActive(endPanel, false);
  SetActive(startPanel, true);
  // The cars knocked about in the crash are hidden and then forgotten, so the list starts empty
  // for the next one.
  for (engine::GameObject* npc : NPC::collistionNPCs) npc->SetActive(false);
  NPC::collistionNPCs.clear();
  if (CameraControl::instance) CameraControl::instance->SetEnabled(true);
  Car* car = Car::instance;
  if (car) car->Init();
  GameControl* control = GameControl::GetInstance();
  if (control) {
    control->Init();
    // Read after the car's own Init, so the crossings are cleared around the place where the car
    // now stands.
    if (car) control->ClearCrossingsAt(car->transform().position().z);
  }
  SetActive(gameObject().FindChild("level"), true);
  if (control && control->reLiveEffect && car) {
    control->reLiveEffect->transform().SetPosition(car->transform().position());
    control->reLiveEffect->SetActive(true);
  }
  RaiseRefreshVideo();
  onceRelive = true;
}

void GamePanel::ButtonFailReturn() {
  const auto transaction = SaveManager::Transaction();
  // Giving up forfeits a card picked up in this run. It has to happen first, as ButtonClose,
  // reached through the next call, would offer its cash.
  GameData::instance().setHaveGigt(false);
  EndPanelButton();
}

void GamePanel::EndPanelButton() {
  PlayClick();
  while (!dic_npc_emoji.empty()) RetireBubble(dic_npc_emoji.begin()->second);
  // Every third loss brings the ad: counts 3 and 6 do, 1, 2, 4 and 5 do not. The result is read
  // here, before it is reset further down.
  if (!win && failCount % 3 == 0) CallUpAd(0);
  SetActive(endPanel, false);
  SetActive(startPanel, true);
  if (CameraControl* rig = CameraControl::instance) {
    rig->transform().SetPosition({0, 0, 5});
    rig->SetEnabled(true);
  }
  if (Car* car = Car::instance) {
    car->Init();
    // Written after Init, so this position holds whatever Init set. It is the same point the
    // camera rig was given above.
    car->transform().SetPosition({0, 0, 5});
  }
  SetActive(gameObject().FindChild("level"), true);
  if (MainPanel* garage = MainPanel::instance()) garage->ButtonOpen();
  // The run's flags are reset so that the next race begins as a fresh one, with its revival
  // available again.
  isRelive = false;
  win = false;
  ButtonClose();
  onceRelive = false;
}

void GamePanel::ButtonClose() {
  // Leaving the screen also drops a pending fail panel, which would otherwise open after the
  // return.
  CancelInvoke("ShowFailPanel");
  SetActive(effect, false);
  gameObject().SetActive(false);
  if (MainPanel* garage = MainPanel::instance()) garage->ButtonOpen();
  // A card picked up in a run that was not given up: its cash is offered over the garage.
  if (GameData::instance().haveGigt()) {
    if (GetBonusPanel* bonus = GetBonusPanel::instance()) bonus->ButtonOpen();
  }
  // Takes back the ad of type 2 that ButtonOpen called up.
  if (SDKManager* sdk = SDKManager::instance()) sdk->CloseAd(2);
  // The road is taken down behind the garage (its traffic would drive on unseen); the start
  // button builds it again and shows its camera.
  if (GameControl* control = GameControl::GetInstance()) {
    // Each crossing is hidden while its record still exists; clearing the list first would leave
    // nothing to hide them through.
    for (CrossData& cross : control->crossPoints) cross.Hide();
    control->crossPoints.clear();
  }
  if (engine::Camera* camera = engine::Camera::main) camera->gameObject().SetActive(false);
}
