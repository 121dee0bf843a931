/*
 * Boots the garage game headless and plays it as one scripted kind of player, recording what
 * happens along one time axis. Simulate builds a Player, whose Start must succeed before Play is
 * called. Play steps one game second at a time and between steps clears panels, opens gifts,
 * merges, buys and, as the policy asks, takes videos, races and leaves. Frames moves the game's
 * clock, now_ and played_ together, while Away moves the clock and now_ but not played_ for the
 * time spent away. The steps append to one Run; gold spent and air drops are counted in the Player
 * itself.
 */
#include "EconomySim.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/GameBoot.h"
#include "art/GameArt.h"
#include "core/GameControl.h"
#include "core/PopupPanel.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "data/ShopData.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Display.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiRoot.h"
#include "garage/CarUpdatePanel.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"
#include "garage/UICarPosition.h"
#include "race/CrossWin.h"
#include "race/GamePanel.h"
#include "rewards/AirDropPanel.h"
#include "rewards/OfflineRewardPanel.h"
#include "rewards/TimeSpeedPanel.h"
#include "services/SDKManager.h"

namespace economy {

namespace {

constexpr int kFramesPerSecond = 60;

// Built once, on first use. `daily` starts as a copy of `active`, so it also races every 180 s of
// play and takes videos, and a change to `active` above the copy reaches it too.
const std::vector<Policy>& Policies() {
  static const std::vector<Policy> policies = [] {
    Policy idle;
    idle.name = "idle";
    Policy active;
    active.name = "active";
    active.races = true;
    active.raceEverySeconds = 180;
    active.raceSeconds = 40;
    active.winRate = 0.7;
    active.videos = true;
    Policy returning;
    returning.name = "returning";
    returning.sessionSeconds = 600;
    returning.awaySeconds = 3 * 3600;
    // Morning, lunch and evening: away almost five hours, almost seven, then the night.
    Policy daily = active;
    daily.name = "daily";
    // Not read for this policy: with humanWinRate set, WinRate goes to the table instead.
    daily.winRate = 0;
    daily.humanWinRate = true;
    daily.sessionSeconds = 600;
    daily.sessionStarts = {0, 5 * 3600, 12 * 3600};
    return std::vector<Policy>{idle, active, returning, daily};
  }();
  return policies;
}

template <class T>
bool Shown(T* panel) {
  return panel && panel->gameObject().activeInHierarchy();
}

// The whole game headless with its services, as the test fixtures boot it.
class Player {
 public:
  // The boot options point at this object's own store, clock, display and random source, so those
  // members must stay declared before boot_ and outlive it. The race draws get the next seed, so
  // they don't repeat the game's own sequence.
  Player(const SimOptions& options, const Policy& policy)
      : options_(options), policy_(policy), random_(options.seed), draws_(options.seed + 1) {
    engine::SetAudio(&audio_);
    BootOptions boot;
    boot.assetRoot = options.assetRoot;
    boot.display = &display_;
    boot.store = &store_;
    boot.clock = &clock_;
    boot.random = &random_;
    boot_ = std::make_unique<GameBoot>(boot);
    runner_ = std::make_unique<engine::HeadlessRunner>(boot_->engine());
  }

  // The runner works on the engine inside boot_, so it goes first. The global audio pointer is
  // cleared last, once the game is gone and before audio_ itself is destroyed.
  ~Player() {
    runner_.reset();
    boot_.reset();
    engine::SetAudio(nullptr);
  }

  // The steps build on each other: layouts, controller, loaded tables, then services and panels.
  // The frames run here go straight to the runner, so they don't count on the time axis.
  bool Start() {
    if (!boot_->LoadLayouts()) return false;
    GameControl& control = boot_->CreateController();
    if (!boot_->RunUntilLoaded(control)) return false;
    // The mesh library is one shared instance, so the meshes are prepared only when the top car's
    // is not there yet.
    if (!engine::MeshLibrary::Instance().Find("car_" + std::to_string(GameData::TopCarLevel())))
      PrepareGameMeshes(GameData::TopCarLevel());
    engine::Engine& engine = boot_->engine();
    engine.scene().CreateObject("SDKManager").AddComponent<SDKManager>();
    const GameBoot::Ui ui = boot_->CreateUi(nullptr, {"ShowCarPanel"});
    if (!MainPanel::instance()) return false;
    // Race declares a win by handing this collider to this gate's trigger; no car has to be driven
    // there.
    gate_ = &engine.scene().CreateObject("EconomyGate").AddComponent<CrossWin>();
    racer_ = &engine.scene().CreateObject("EconomyRacer").AddComponent<engine::BoxCollider>();
    runner_->RunFrames(1);
    MainPanel::instance()->ButtonOpen();
    runner_->RunFrames(1);
    // The baseline of `earned`, taken once the garage is open so that the first sample starts from
    // 0.
    startGold_ = GameData::instance().gold();
    return true;
  }

  Run Play() {
    Run run;
    run.policy = policy_;
    run.topCarLevel = GameData::TopCarLevel();
    Note(run);
    Sample(run);
    // Samples are timed by now_, which includes time away; races and sessions are timed by
    // played_, which doesn't.
    double nextSample = options_.sampleSeconds;
    double nextRace = policy_.raceEverySeconds;
    double sessionEnd = policy_.sessionSeconds;
    while (now_ < options_.spanSeconds) {
      Second();
      HandlePanels();
      OpenGifts();
      MergeAll(run);
      BuyAll(run);
      if (policy_.videos) TakeBoostAndDrop();
      if (policy_.races && played_ >= nextRace) {
        Race(run);
        // Counted from the end of the race: one begun at 180 s that lasts about 40 s puts the next
        // near 400 s, not 360 s. A race that Race turned down also waits the full interval.
        nextRace = played_ + policy_.raceEverySeconds;
      }
      Note(run);
      if (now_ >= nextSample) {
        Sample(run);
        // Counted from now_, so a long race or absence leaves one late sample rather than a burst
        // of catch-up samples.
        nextSample = now_ + options_.sampleSeconds;
      }
      // A race running over the session's end finishes first.
      if (policy_.sessionSeconds > 0 && played_ >= sessionEnd) {
        Away(run);
        sessionEnd = played_ + policy_.sessionSeconds;
      }
    }
    Sample(run);
    run.airDrops = airDrops_;
    run.airDropGold = airDropGold_;
    return run;
  }

 private:
  MainPanel& garage() { return *MainPanel::instance(); }

  // Every frame the player plays goes through here, so the wall clock, the time axis and the
  // time played all move with game time.
  void Frames(int frames) {
    runner_->RunFrames(frames);
    frames_ += frames;
    // Taken from the total frame count, so the rounding never adds up: the first three frames
    // reach 16, 33 and 50 ms and advance the clock by 16, 17 and 17.
    const int64_t millis = frames_ * 1000 / kFramesPerSecond;
    clock_.AdvanceMillis(millis - clockMillis_);
    clockMillis_ = millis;
    const double seconds = static_cast<double>(frames) / kFramesPerSecond;
    now_ += seconds;
    played_ += seconds;
  }
  void Second() { Frames(kFramesPerSecond); }

  int64_t PerSecond() { return garage().secondGold; }

  void Sample(Run& run) {
    GameData& data = GameData::instance();
    // Spending is added back: starting with 100 gold, paying 90 and holding 40 now gives 40 + 90 -
    // 100 = 30 earned.
    const double earned = static_cast<double>(data.gold()) + spent_ - static_cast<double>(startGold_);
    run.samples.push_back(
        {now_, played_, earned, data.gold(), PerSecond(), data.maxCarLevel(), data.level()});
  }

  // emplace keeps the first time written, so calling this again is harmless. A jump from level 5
  // to 7 between calls gives 6 and 7 the same time.
  void Note(Run& run) {
    const int top = GameData::instance().maxCarLevel();
    for (int level = 1; level <= top; ++level) run.reached.emplace(level, now_);
    const int race = GameData::instance().level();
    for (int level = 1; level <= race; ++level) run.raceReached.emplace(level, now_);
  }

  // A rewarded video watched to its end, answered as the advert service answers.
  void Watch(PopupCore& panel) {
    // The button comes first, since it is what asks for the video; the answer then pays out
    // through the service, and one frame lets the panel act on it.
    panel.ButtonVideoGet();
    if (SDKManager* sdk = SDKManager::instance()) sdk->ReceiveVideoInfo("1");
    Frames(1);
  }

  void HandlePanels() {
    if (!Covered()) return;
    if (auto* panel = NewCarPanel::instance(); Shown(panel)) {
      // Watching may already have closed the panel, so each one is checked again before its plain
      // button is pressed.
      if (policy_.videos) Watch(*panel);
      if (Shown(panel)) panel->ButtonClose();
    }
    if (auto* panel = CarUpdatePanel::instance(); Shown(panel)) {
      if (policy_.videos) Watch(*panel);
      if (Shown(panel)) panel->ButtonFreeGet();
    }
    if (auto* panel = OfflineRewardPanel::instance(); Shown(panel)) {
      if (policy_.videos) Watch(*panel);
      if (Shown(panel)) panel->ButtonFreeGet();
    }
    // Its video was the tap on the drop: the panel has only its take button.
    if (auto* panel = AirDropPanel::instance(); Shown(panel)) {
      // A drop counts only when the gold really rose, and by the amount it rose.
      const int64_t gold = GameData::instance().gold();
      panel->ButtonFreeGet();
      if (GameData::instance().gold() > gold) {
        ++airDrops_;
        airDropGold_ += static_cast<double>(GameData::instance().gold() - gold);
      }
    }
    if (auto* panel = TimeSpeedPanel::instance(); Shown(panel)) panel->ButtonClose();
    // Whatever else covers the garage is closed unread.
    engine::GameObject* parent = garage().gameObject().parent();
    // Starts at 1, so the parent's first child is left alone whatever it is. Children without a
    // PopupCore stay open as well.
    for (size_t i = 1; parent && i < parent->childCount(); ++i) {
      engine::GameObject* child = parent->child(i);
      if (!child->activeSelf()) continue;
      if (auto* popup = child->GetComponent<PopupCore>()) popup->ButtonClose();
    }
    // Half a second passes after the presses, and it counts as played time.
    Frames(kFramesPerSecond / 2);
  }

  void OpenGifts() {
    if (!garage().grid) return;
    // Gifts are the grid's children that have a click handler but are no car slot. They are
    // gathered before the first click, because opening one may change the children being walked.
    std::vector<engine::UiEventTrigger*> gifts;
    for (size_t i = 0; i < garage().grid->childCount(); ++i) {
      engine::GameObject* child = garage().grid->child(i);
      auto* trigger = child->GetComponent<engine::UiEventTrigger>();
      if (trigger && trigger->onClick.size() > 0 && !child->GetComponent<UICarPosition>())
        gifts.push_back(trigger);
    }
    for (engine::UiEventTrigger* gift : gifts) gift->onClick.Invoke();
    if (!gifts.empty()) Frames(1);
  }

  // Lowest pair first, as a player tidies the yard from the bottom up.
  void MergeAll(Run& run) {
    const int top = GameData::TopCarLevel();
    // One merge per pass, and the pairs are found afresh each time because a merge and the panels
    // it opens change the yard. With levels 3, 1, 3, 1 the ones merge first and make a 2; the next
    // pass merges the threes.
    for (bool merged = true; merged;) {
      merged = false;
      std::map<int, UICarPosition*> seen;
      std::vector<std::pair<UICarPosition*, UICarPosition*>> pairs;
      for (UICarPosition* slot : garage().postionList) {
        const int level = slot->currentLevel;
        // Left out are empty slots, cars at the top level, slots still merging and those with
        // isdrop set.
        if (level <= 0 || level >= top || slot->merging() || slot->isdrop) continue;
        auto found = seen.find(level);
        if (found == seen.end()) {
          seen.emplace(level, slot);
        } else {
          pairs.emplace_back(slot, found->second);
          // Forgotten once paired, so a third car of the level waits for a fourth instead of being
          // used twice.
          seen.erase(found);
        }
      }
      if (pairs.empty()) return;
      std::sort(pairs.begin(), pairs.end(),
                [](const auto& a, const auto& b) { return a.first->currentLevel < b.first->currentLevel; });
      auto [from, to] = pairs.front();
      // The level and the income are read before the merge, since it changes both.
      const int made = to->currentLevel + 1;
      const int64_t before = PerSecond();
      // The later slot goes into the earlier one. FinishMerge completes it at once, so no game
      // time passes and the new level can be checked on the next line.
      from->Change(to);
      to->FinishMerge();
      // A refused merge (the game said no) ends the tidying rather than trying it forever.
      if (to->currentLevel != made) return;
      run.merges.push_back({now_, made, before, PerSecond()});
      merged = true;
      HandlePanels();
    }
  }

  bool FreeSlot() {
    const auto& slots = garage().postionList;
    return std::any_of(slots.begin(), slots.end(),
                       [](const UICarPosition* s) { return s->currentLevel == 0 && !s->isdrop; });
  }

  bool Covered() { return garage().CheckOtherPanelActive(); }

  void BuyAll(Run& run) {
    MainPanel& panel = garage();
    // Buys until a panel covers the garage, the gold runs short, the button is off or no room can
    // be made. Merging after each purchase is what frees slots for the next.
    while (!Covered()) {
      panel.RefreshAddCarButton();
      if (GameData::instance().gold() < panel.getCarNeedGold || !panel.addCarButton) return;
      // The button greys on a full yard: make room first, or the yard stays full for good.
      if (!FreeSlot() && !SellLowest(panel.firstcarId)) return;
      // Selling a car takes frames, in which the gold, the price and the car on offer may change,
      // so all are read again.
      panel.RefreshAddCarButton();
      const int64_t price = panel.getCarNeedGold;
      if (GameData::instance().gold() < price || !panel.addCarButton->isEnabled()) return;
      // Read before the press, which may already move the offer on to another car or price.
      const int level = panel.firstcarId;
      const int64_t gold = GameData::instance().gold();
      panel.Button_GetCar();
      // A purchase the game refused (the guide, a full yard) charged nothing: stop here.
      if (GameData::instance().gold() == gold && price > 0) return;
      run.purchases.push_back({now_, level, price, played_ - lastPurchase_});
      lastPurchase_ = played_;
      spent_ += static_cast<double>(price);
      MergeAll(run);
    }
  }

  // A full yard without a pair: the cheapest car goes to the bin when it is below the car on
  // offer, as a player makes room.
  bool SellLowest(int offered) {
    // On a tie the first slot in the list wins. With level 4 on offer, a lowest car of level 3 is
    // sold but one of level 4 is kept. The answer is whether a slot is free afterwards, so a drag
    // that did nothing reports false.
    UICarPosition* lowest = nullptr;
    for (UICarPosition* slot : garage().postionList) {
      if (slot->currentLevel > 0 && !slot->merging() &&
          (!lowest || slot->currentLevel < lowest->currentLevel))
        lowest = slot;
    }
    if (!lowest || lowest->currentLevel >= offered) return false;
    engine::GameObject* bin = garage().gameObject().Find("Buttons/Delete");
    if (!bin) return false;
    Drag(lowest->gameObject(), *bin);
    return FreeSlot();
  }

  void Drag(engine::GameObject& from, engine::GameObject& to) {
    engine::UiRoot* root = engine::UiRoot::Current();
    // Both objects need a place on the screen; otherwise nothing is pressed and no time passes.
    const auto a = root ? root->ScreenRect(&from) : std::nullopt;
    const auto b = root ? root->ScreenRect(&to) : std::nullopt;
    if (!a || !b) return;
    const engine::Vec2 start{a->x + a->w / 2, a->y + a->h / 2};
    const engine::Vec2 end{b->x + b->w / 2, b->y + b->h / 2};
    engine::Input& input = boot_->engine().input();
    // Each pointer event gets its own frame, so the game sees a press, six moves and a release: 8
    // frames, about 0.13 s of play.
    input.PointerDown(start);
    Frames(1);
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
      input.PointerMove(engine::Vec2::Lerp(start, end, static_cast<float>(i) / kSteps));
      Frames(1);
    }
    input.PointerUp(end);
    Frames(1);
  }

  // The player who watches videos keeps the boost running and takes each air drop.
  void TakeBoostAndDrop() {
    if (garage().NoviceGuide || Covered()) return;
    // A modulus of 0 or less is taken as no boost running, so a video is spent only when the last
    // boost is over.
    if (GameData::instance().GetGoldSpeedModulus() <= 0) {
      if (auto* boost = TimeSpeedPanel::instance()) {
        boost->ButtonOpen();
        Watch(*boost);
        boost->ButtonClose();
        Frames(kFramesPerSecond / 2);
      }
    }
    // The drop floating over the yard, tapped as a player taps it: its video, then the panel.
    engine::GameObject* drop = garage().AirDrop;
    auto* trigger =
        drop && drop->activeInHierarchy() ? drop->GetComponent<engine::UiEventTrigger>() : nullptr;
    if (trigger) {
      trigger->onClick.Invoke();
      if (SDKManager* sdk = SDKManager::instance()) sdk->ReceiveVideoInfo("1");
      Frames(1);
      HandlePanels();
    }
  }

  // A run away from the garage: the yard earns its background income while the race lasts,
  // then the gate (a win) or a crash ends it through the race screen's own end.
  void Race(Run& run) {
    GamePanel* race = GamePanel::instance();
    if (!race || garage().NoviceGuide || Covered()) return;
    // The garage is hidden and the race shown for the whole race; the checks after the result make
    // sure the garage is open again.
    garage().gameObject().SetActive(false);
    race->gameObject().SetActive(true);
    // Runs in whole seconds and stops early at the end of the span; the outcome is drawn even
    // then.
    for (double t = 0; t < policy_.raceSeconds && now_ < options_.spanSeconds; t += 1) {
      Second();
      Note(run);
    }
    // Decided by a single draw at the end: at a rate of 0.7, a draw of 0.65 wins and one of 0.8
    // loses. The level is read before the result can raise it.
    const bool won = draws_.Range(0.0f, 1.0f) < static_cast<float>(WinRate(GameData::instance().level()));
    if (won) {
      gate_->OnTriggerEnter(*racer_);
      ++run.racesWon;
      Frames(1);
      // Read after the gate's frame and before the claim, so `paid` holds what the claim brought.
      const int64_t gold = GameData::instance().gold();
      const int64_t perSecond = PerSecond();
      if (policy_.videos) {
        race->ButtonGetRewardDiamond_Video();
        if (SDKManager* sdk = SDKManager::instance()) sdk->ReceiveVideoInfo("1");
        Frames(1);
      }
      // The video may already have paid and left the race screen; the plain button is only for
      // when it is still up.
      if (race->gameObject().activeSelf()) race->ButtonGetRewardDiamond();
      // What the win paid (and at most a second of the yard's background income).
      const double paid = static_cast<double>(GameData::instance().gold() - gold);
      // Gold over income gives seconds: 6000 gold at 50 a second is 120 s, or 2 minutes. A win
      // with no income adds no entry, so this list can be shorter than racesWon.
      if (perSecond > 0) run.racePaidMinutes.push_back(paid / static_cast<double>(perSecond) / 60);
    } else {
      race->GameEnd(false, GameData::instance().level());
      ++run.racesLost;
      Frames(1);
      race->ButtonFailReturn();
    }
    Frames(1);
    if (!garage().gameObject().activeSelf()) garage().ButtonOpen();
    HandlePanels();
  }

  double WinRate(int level) const {
    if (!policy_.humanWinRate) return policy_.winRate;
    const auto& rates = options_.winRates;
    if (rates.empty()) return 0;
    // The last row at or below the level applies. With rows 1 and 5, level 3 uses row 1 and level
    // 5 or 9 uses row 5; a level below the first row uses the first.
    const auto found = rates.upper_bound(level);
    return found == rates.begin() ? found->second : std::prev(found)->second;
  }

  // From the end of this session to the start of the next.
  double AwaySeconds() const {
    if (policy_.sessionStarts.empty()) return policy_.awaySeconds;
    constexpr double kDay = 24 * 3600;
    const double day = std::floor(now_ / kDay) * kDay;
    for (double start : policy_.sessionStarts) {
      if (day + start > now_) return day + start - now_;
    }
    return day + kDay + policy_.sessionStarts.front() - now_;
  }

  // Leaves the game for the policy's time away; coming back offers the offline earnings.
  void Away(Run& run) {
    Sample(run);
    boot_->engine().SetAppPaused(true);
    Frames(1);
    const double away = std::min(AwaySeconds(), options_.spanSeconds - now_);
    // The clock moves while the game is paused, so the absence is there to be seen on resuming.
    // clockMillis_ stays as it is: Frames adds only what its own frames are worth.
    clock_.AdvanceMillis(static_cast<int64_t>(away * 1000));
    run.aways.push_back({now_, now_ + away});
    now_ += away;
    // Taken before the game resumes, so the gold is still what the player left with and the
    // offline earnings show up only in later samples.
    Sample(run);
    boot_->engine().SetAppPaused(false);
    Frames(1);
    HandlePanels();
  }

  SimOptions options_;
  Policy policy_;
  engine::HeadlessDisplay display_{1080, 2340};
  engine::MemoryStore store_;
  // Moves only when told to, so a run does not depend on the machine's time or speed.
  engine::FixedClock clock_;
  engine::MersenneRandom random_;
  // The race outcomes, apart from the game's own draws.
  engine::MersenneRandom draws_;
  engine::NullAudioBackend audio_;
  std::unique_ptr<GameBoot> boot_;
  std::unique_ptr<engine::HeadlessRunner> runner_;
  CrossWin* gate_ = nullptr;
  engine::BoxCollider* racer_ = nullptr;
  int64_t frames_ = 0;
  int64_t clockMillis_ = 0;
  double now_ = 0;
  double played_ = 0;
  // On the played_ axis, so time away is not part of a wait.
  double lastPurchase_ = 0;
  int64_t startGold_ = 0;
  double spent_ = 0;
  int airDrops_ = 0;
  double airDropGold_ = 0;
};

}  // namespace

const std::vector<std::string>& PolicyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Policy& p : Policies()) out.push_back(p.name);
    return out;
  }();
  return names;
}

std::optional<Policy> NamedPolicy(const std::string& name) {
  for (const Policy& p : Policies()) {
    if (p.name == name) return p;
  }
  return std::nullopt;
}

std::optional<std::map<int, double>> ReadWinRates(const std::string& path, std::string& error) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) {
    error = "can't read " + path;
    return std::nullopt;
  }
  // Files with Windows line ends leave a carriage return that would spoil the comparison with the
  // header.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != "level,win_rate") {
    error = path + ": the header is not level,win_rate";
    return std::nullopt;
  }
  std::map<int, double> rates;
  for (int number = 2; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream row(line);
    int level = 0;
    double rate = -1;
    char comma = 0;
    std::string rest;
    // The row must be exactly a level, a comma and a rate: "5,0.6" passes, "5,0.6 x" does not. The
    // range test is written so that NaN fails too. emplace comes last, so only a well-formed row
    // is stored, and it refuses a level given twice.
    if (!(row >> level >> comma >> rate) || comma != ',' || (row >> rest) || level < 1 ||
        !(rate >= 0 && rate <= 1) || !rates.emplace(level, rate).second) {
      error =
          path + " line " + std::to_string(number) + ": not a new level and a win rate from 0 to 1: " + line;
      return std::nullopt;
    }
  }
  if (rates.empty()) {
    error = path + ": no rows";
    return std::nullopt;
  }
  return rates;
}

// The Player lives for this call alone, with its own store, clock and random sources, so nothing
// saved in one run reaches the next.
std::optional<Run> Simulate(const SimOptions& options, const Policy& policy) {
  Player player(options, policy);
  if (!player.Start()) {
    engine::LogError("economy: the data folder " + options.assetRoot + " did not load");
    return std::nullopt;
  }
  return player.Play();
}

}  // namespace economy
