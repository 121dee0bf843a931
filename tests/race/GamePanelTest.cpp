#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "RaceFixture.h"
#include "art/UiArt.h"
#include "core/GameTables.h"
#include "core/LanguageText.h"
#include "core/ObjectPool.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/AtlasBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIFollowTarget.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiWidget.h"
#include "garage/MainPanel.h"
#include "race/CameraControl.h"
#include "race/Car.h"
#include "race/ClashForecast.h"
#include "race/Cross.h"
#include "race/CrossData.h"
#include "race/CrossWin.h"
#include "race/EdgeMarkers.h"
#include "race/Footprint.h"
#include "race/GamePanel.h"
#include "race/NPC.h"
#include "race/ResumeCountdown.h"
#include "rewards/GetBonusPanel.h"
#include "services/JavaCallRecorder.h"
#include "services/SDKManager.h"
#include "services/publisher/TallyhopAPI.h"
#include "support/PopupLook.h"

namespace {

// The race screen made as the start-up sequencer makes it, over the real road, with a bare
// garage screen for the income, the advert service, recorded sound and recorded publisher calls.
class GamePanelTest : public RaceFixture {
 protected:
  GamePanelTest() {
    TallyhopSDK::API::TallyhopAPI::Reset();
    JavaBridge::Attach(&bridge);
    engine::SetAudio(&audio);
    engine::AudioClip horn;
    horn.name = "Music/mingdi1";
    // A tenth of a second of constant samples is enough, because Horns counts play calls by clip
    // name and does not look at the sound.
    horn.samples.assign(engine::AudioClip::kSampleRate / 10, 1000);
    engine::AudioClips::Shared().Add(std::move(horn));
    engine::RegisterAudioComponents(engine().components());
    std::ifstream file(std::string(GEARYARD_ASSET_DIR) + "/layouts/audio.json");
    engine().resources().Build(nlohmann::json::parse(file).at("scene").at(0), scene(), nullptr);

    // Saved before SDKManager and MainPanel exist, so the value is already in place when they
    // start up.
    SaveManager::Save("FirstOpen", int32_t{1});
    scene().CreateObject("SDKManager").AddComponent<SDKManager>();
    garage = &scene().CreateObject("MainPanel").AddComponent<MainPanel>();
    {
      engine::Scene::BuildScope scope(scene());
      engine::GameObject& ui = scene().CreateObject("UI Root");
      ui.AddComponent<engine::UiRoot>();
      ui.AddComponent<engine::UiCamera>();
      engine().resources().Instantiate("GamePanel", scene(), &ui);
    }
    // The panel's instance is fetched only after one frame has run, so that the new components
    // have had their start.
    RunFrames(1);
    panel = GamePanel::instance();
  }

  // The bridge and the audio backend are members of this fixture and are destroyed right after
  // this body. The global pointers to them are cleared first, so nothing that is torn down later,
  // the base fixture included, can reach a dead object.
  ~GamePanelTest() override {
    engine::SetAudio(nullptr);
    JavaBridge::Attach(nullptr);
    TallyhopSDK::API::TallyhopAPI::Reset();
  }

  // The garage's start: city, screen, road; then the start button.
  void OpenRace() {
    panel->SetCityName();
    panel->ButtonOpen();
    control->Init();
    RunFrames(1);
  }
  void StartRun() {
    OpenRace();
    panel->StartGame();
    RunFrames(1);
  }
  // A loss, and the moment the crash stays in sight until the fail panel is up.
  void Lose() {
    car->status = 2;
    panel->GameEnd(false, 0);
    RunSeconds(GamePanel::kCrashShownSeconds + 0.05f);
  }
  void Win() {
    const int level = GameData::instance().level();
    panel->GameEnd(true, level);
  }
  int AdvertRequests(int code) const {
    const std::string line = "CallUpAd:" + std::to_string(code);
    return static_cast<int>(std::count(log.infoLines().begin(), log.infoLines().end(), line));
  }
  engine::GameObject* Part(std::string_view path) const { return panel->gameObject().Find(path); }
  bool Shown(std::string_view path) const {
    engine::GameObject* o = Part(path);
    return o && o->activeInHierarchy();
  }
  std::string Digit(std::string_view path) const {
    return Part(path)->GetComponent<engine::UiSprite>()->spriteName();
  }
  int Horns() const {
    return static_cast<int>(
        std::count_if(audio.calls().begin(), audio.calls().end(), [](const engine::AudioCall& c) {
          return c.op == engine::AudioOp::PlayOneShot && c.clip == "Music/mingdi1";
        }));
  }
  // A traffic car standing at (x, 0, z), already driving.
  NPC& TrafficAt(float z, float x = 0) {
    engine::GameObject* o = engine().resources().Instantiate("NPC_1", scene());
    o->transform().SetPosition({x, 0, z});
    NPC& npc = *o->GetComponent<NPC>();
    npc.status = 1;
    return npc;
  }

  JavaCallRecorder bridge;
  engine::NullAudioBackend audio;
  MainPanel* garage = nullptr;
  GamePanel* panel = nullptr;
};

struct LevelDigits {
  int level;
  const char* currentGroup;
  std::vector<const char*> current;  // digit sprites from the units up
  const char* nextGroup;             // nullptr: the next level is not shown
  std::vector<const char*> next;
};

TEST_F(GamePanelTest, LevelNumbersUseTheGroupOfTheirDigitCount) {
  const LevelDigits cases[] = {
      {9, "level_ge", {"9"}, "level_shi", {"0", "1"}},
      {99, "level_shi", {"9", "9"}, "level_bai", {"0", "0", "1"}},
      {999, "level_bai", {"9", "9", "9"}, nullptr, {}},
  };
  for (const LevelDigits& c : cases) {
    SCOPED_TRACE(c.level);
    GameData::instance().setLevel(c.level);
    panel->SetLevel();
    // Each group is checked, not only the expected one, so a group left on by the case before is
    // noticed.
    for (const char* group : {"level_ge", "level_shi", "level_bai"}) {
      const std::string current = std::string("level/Progress/Current/") + group;
      const std::string next = std::string("level/Progress/Next/") + group;
      EXPECT_EQ(Part(current)->activeSelf(), group == std::string(c.currentGroup)) << current;
      // The null test has to come first, because building a std::string from a null pointer is
      // undefined.
      EXPECT_EQ(Part(next)->activeSelf(), c.nextGroup && group == std::string(c.nextGroup)) << next;
    }
    for (size_t i = 0; i < c.current.size(); ++i) {
      // The children are named by digit position, counted from the units. For level 100, children
      // 0 and 1 show a 0 and child 2 shows the 1.
      EXPECT_EQ(Digit("level/Progress/Current/" + std::string(c.currentGroup) + "/" + std::to_string(i)),
                std::string("saiche_shuzi_") + c.current[i]);
    }
    // For level 999 the list is empty, so the body is never entered and the null nextGroup is not
    // turned into a string.
    for (size_t i = 0; i < c.next.size(); ++i) {
      EXPECT_EQ(Digit("level/Progress/Next/" + std::string(c.nextGroup) + "/" + std::to_string(i)),
                std::string("saiche_shuzi_") + c.next[i]);
    }
  }
}

TEST_F(GamePanelTest, OpeningMountsAFreshModelAndShowsTheCity) {
  GameData::instance().setSelectCar(2);
  OpenRace();
  engine::GameObject* position = car->gameObject().FindChild("Position");
  ASSERT_EQ(position->childCount(), 1u);
  engine::GameObject* model = position->child(0);
  EXPECT_EQ(model->name(), "2") << "no garage model shown: one from the pool";
  EXPECT_EQ(model->layer(), 9);
  EXPECT_EQ(car->brakeLight, model->FindChild("weideng"));
  EXPECT_FALSE(model->FindChild("lights")->activeSelf());
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_EQ(AdvertRequests(2), 1);
  const Row& city = GameData::CitysData.at(1);
  EXPECT_EQ(Part("level/titlebg")->GetComponent<engine::UiSprite>()->spriteName(),
            Field(city, CityCol::titleSprite));
  EXPECT_EQ(Part("level/flag")->GetComponent<engine::UiSprite>()->spriteName(),
            Field(city, CityCol::flagSprite));
  // City names start at 3000 in the language table, so a city number of 4, for example, reads
  // entry 3004.
  EXPECT_EQ(Part("level/cityname")->GetComponent<engine::UiLabel>()->text(),
            GameData::LanguageData.at(3000 + FieldInt(city, CityCol::city)));

  // Opening a second time must replace the mounted model. Without its removal, Position would hold
  // two models, one on top of the other.
  OpenRace();
  RunFrames(1);
  EXPECT_EQ(position->childCount(), 1u) << "the earlier model is gone";
}

TEST_F(GamePanelTest, RageMeterIsEmptyUntilTheRunStartsThenFollowsTheMeter) {
  OpenRace();
  RunFrames(3);
  EXPECT_EQ(panel->nuqiSprite->fill.amount, 0.0f);
  panel->StartGame();
  // Half of the full 500. The frame that follows adds a little, about 1.3 at the normal filling
  // rate, which is under 0.003 of the bar and well within the tolerance.
  car->nuqiValue = 250;
  RunFrames(1);
  EXPECT_NEAR(panel->nuqiSprite->fill.amount, 0.5f, 0.01f);
  EXPECT_EQ(panel->nuqiSprite->spriteName(), "sc_frame_14");
  car->OpenPower();
  RunFrames(1);
  EXPECT_EQ(panel->nuqiSprite->spriteName(), "sc_frame_13");
  EXPECT_TRUE(Shown("NuqiHint"));
  car->ClosePower();
  EXPECT_FALSE(Shown("NuqiHint"));
}

TEST_F(GamePanelTest, ProgressRunsFromZeroAtTheStartAndAgainFromTheRevivalPoint) {
  StartRun();
  EXPECT_NEAR(panel->currentSchedule->fill.amount, 0.0f, 0.02f);
  // Progress is the distance from the start of the run divided by maxDistance, so a jump of half
  // that distance has to give about 0.5.
  PlaceCar(car->transform().position().z + GamePanel::maxDistance * 0.5f);
  RunFrames(1);
  EXPECT_NEAR(panel->currentSchedule->fill.amount, 0.5f, 0.05f);

  Lose();
  EXPECT_EQ(panel->currentSchedule->fill.amount, 0.0f);
  panel->Relive();
  panel->StartGame();
  // The car still stands halfway along the road. If the bar were still measured from the first
  // start it would read about 0.5 here, so a value near 0 shows that the origin has moved.
  RunFrames(1);
  EXPECT_NEAR(panel->currentSchedule->fill.amount, 0.0f, 0.02f) << "measured from the revival point";
}

TEST_F(GamePanelTest, AGiftCardCanBeWonOncePerRunAndNotPastTheLimit) {
  GameData::CitysData.at(1)[CityCol::cashCard] = "1";
  struct Case {
    float gitfMoney;
    bool won;
  };
  // The two amounts enclose the limit: with 84 a card can still be won, with 85 it cannot.
  for (const Case c : {Case{84.0f, true}, Case{85.0f, false}}) {
    SCOPED_TRACE(c.gitfMoney);
    GameData::instance().setGitfMoney(c.gitfMoney);
    GameData::instance().setHaveGigt(false);
    StartRun();
    // A null traffic car is accepted: the win is recorded even when there is no car for the card
    // to pop up over.
    panel->GetNewGiftCard(nullptr);
    EXPECT_EQ(GameData::instance().haveGigt(), c.won);
    // The waiting card is taken away before the second try, so the refusal comes from the run
    // having had its card and not from one still being held.
    GameData::instance().setHaveGigt(false);
    panel->GetNewGiftCard(nullptr);
    EXPECT_FALSE(GameData::instance().haveGigt()) << "one card per run";
  }
}

TEST_F(GamePanelTest, AWonGiftCardPopsUpOverItsTrafficCarAndFliesAway) {
  GameData::CitysData.at(1)[CityCol::cashCard] = "1";
  GameData::instance().setGitfMoney(0.0f);
  StartRun();
  engine::GameObject* cardObject = Part("GiftCard");
  ASSERT_NE(cardObject, nullptr);
  EXPECT_FALSE(cardObject->activeSelf());
  auto* follow = cardObject->GetComponent<engine::UIFollowTarget>();
  auto* flight = cardObject->GetComponent<engine::TweenPosition>();
  ASSERT_NE(follow, nullptr);
  ASSERT_NE(flight, nullptr);
  engine::GameObject& npc = scene().CreateObject("NPC_1");
  npc.transform().SetPosition(car->transform().position() + engine::Vec3{0, 0, 12});

  panel->GetNewGiftCard(&npc);
  EXPECT_TRUE(cardObject->activeSelf());
  EXPECT_EQ(follow->target, &npc);
  EXPECT_TRUE(follow->enabled());
  RunFrames(2);
  // The position is noted while the card still follows its traffic car. The flight should begin
  // near it, with some room allowed because the player's car drives on and the followed point
  // moves on the screen.
  const engine::Vec3 popped = cardObject->transform().localPosition;
  RunSeconds(0.25f);
  EXPECT_FALSE(follow->enabled()) << "the card stops following for its flight";
  EXPECT_FLOAT_EQ(flight->duration, 0.2f);
  EXPECT_NEAR(flight->from.x, popped.x, 40.0f);
  // Longer than the flight's 0.2 seconds, so the card has come to rest exactly on the tween's end
  // point.
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(cardObject->transform().localPosition.x, flight->to.x);
  EXPECT_FLOAT_EQ(cardObject->transform().localPosition.y, flight->to.y);
  EXPECT_TRUE(cardObject->child(0)->activeSelf()) << "seen while it flies";
}

TEST_F(GamePanelTest, BackInTheGarageAWaitingGiftCardOffersItsBonus) {
  {
    engine::Scene::BuildScope scope(scene());
    ASSERT_NE(engine().resources().Instantiate("GetBonusPanel", scene(), scene().Find("UI Root")), nullptr);
  }
  RunFrames(1);
  GetBonusPanel* bonus = GetBonusPanel::instance();
  ASSERT_NE(bonus, nullptr);
  // Both rounds win in the same way and differ only in the waiting card. The bonus panel is closed
  // after each one, so the next check does not see it left open.
  for (const bool waiting : {false, true}) {
    GameData::instance().setHaveGigt(waiting);
    StartRun();
    Win();
    panel->ButtonGetRewardDiamond();
    EXPECT_EQ(bonus->gameObject().activeSelf(), waiting) << waiting;
    bonus->ButtonClose();
    RunSeconds(0.5f);
  }
  // A lost run given up loses its card, so nothing is offered.
  GameData::instance().setHaveGigt(true);
  StartRun();
  Lose();
  panel->ButtonFailReturn();
  EXPECT_FALSE(bonus->gameObject().activeSelf());
}

TEST_F(GamePanelTest, BackInTheGarageNoRoadIsLeftRunning) {
  StartRun();
  // Makes sure there was a road to begin with; otherwise the check for an empty list below would
  // prove nothing.
  ASSERT_FALSE(control->crossPoints.empty());
  Lose();
  panel->ButtonFailReturn();
  RunFrames(2);
  EXPECT_TRUE(control->crossPoints.empty());
  std::vector<NPC*> traffic;
  // Traffic is searched for under each root object and not through crossPoints, because that list
  // is empty by now and could not show a car left behind.
  for (size_t i = 0; i < scene().root().childCount(); ++i) {
    scene().root().child(i)->GetComponentsInChildren(traffic);  // active ones only
  }
  EXPECT_TRUE(traffic.empty()) << "no traffic drives on behind the garage";
  StartRun();
  EXPECT_FALSE(control->crossPoints.empty()) << "the next start builds the road again";
}

TEST_F(GamePanelTest, GivingUpALostRunTakesTheGiftCardAway) {
  StartRun();
  GameData::instance().setHaveGigt(true);
  Lose();
  panel->ButtonFailReturn();
  EXPECT_FALSE(GameData::instance().haveGigt());
}

TEST_F(GamePanelTest, TheWinRewardIsThirtySecondsOfIncomePlainOrDoubled) {
  // 20 gold a second for 30 seconds makes 600. The doubled reward takes the gold from 1000 to 1000
  // + 1200 = 2200, and the plain one in the second race adds 600 to reach 2800.
  garage->secondGold = 20;
  GameData::configData.value()[ConfigCol::winRewardSeconds] = "30";
  GameData::instance().setGold(1000);
  StartRun();
  Win();
  EXPECT_TRUE(Shown("EndPanel/Win"));
  EXPECT_FALSE(Shown("EndPanel/Fail"));
  EXPECT_EQ(panel->rewardDiamondCountLab->text(), "x 600");
  // The label shows the gold as it stood before the reward, since nothing is paid until a button
  // is pressed.
  EXPECT_EQ(panel->winGoldLab->text(), ValueTools::long2show(1000));

  panel->ButtonGetRewardDiamond_Video();
  // An answer of "0" means the video was not watched to its reward and "1" that it was. After a
  // "0" the win panel stays open, so the player can try again.
  SDKManager::instance()->ReceiveVideoInfo("0");
  RunFrames(1);
  EXPECT_EQ(GameData::instance().gold(), 1000) << "an unwatched video pays nothing";
  EXPECT_TRUE(Shown("EndPanel/Win"));

  panel->ButtonGetRewardDiamond_Video();
  SDKManager::instance()->ReceiveVideoInfo("1");
  RunFrames(1);
  EXPECT_EQ(GameData::instance().gold(), 2200);
  EXPECT_FALSE(panel->gameObject().activeSelf()) << "back in the garage";

  // Set again so that the second reward also rests on 20 a second, whatever the garage has worked
  // out in the meantime.
  garage->secondGold = 20;
  StartRun();
  Win();
  panel->ButtonGetRewardDiamond();
  EXPECT_EQ(GameData::instance().gold(), 2800);
}

TEST_F(GamePanelTest, TheWinRewardPlaysTheGaragesCoinsBackInTheGarage) {
  // The garage's coins, as its layout gives them.
  engine::GameObject& coins = scene().CreateObject("playGoldTrans");
  coins.SetParent(&garage->gameObject(), false);
  scene().CreateObject("1").SetParent(&coins, false);
  coins.SetActive(false);
  garage->playGoldTrans = &coins;
  // One position for the one coin child made above.
  garage->posList = {{0, 0, 0}};
  for (const bool video : {false, true}) {
    // Hidden again before each round, so the coins seen at the end were started by this reward and
    // not by the one before.
    coins.SetActive(false);
    StartRun();
    Win();
    if (video) {
      panel->ButtonGetRewardDiamond_Video();
      SDKManager::instance()->ReceiveVideoInfo("1");
      RunFrames(1);
    } else {
      panel->ButtonGetRewardDiamond();
    }
    EXPECT_TRUE(garage->gameObject().activeSelf()) << video;
    EXPECT_TRUE(coins.activeSelf()) << video;
  }
}

TEST_F(GamePanelTest, EveryThirdLossAsksForAnAdvertOnTheWayBackAndARevivalResetsTheCount) {
  for (int loss = 1; loss <= 3; ++loss) {
    StartRun();
    Lose();
    panel->ButtonFailReturn();
    EXPECT_EQ(AdvertRequests(0), loss == 3 ? 1 : 0) << "after loss " << loss;
  }
  StartRun();
  Lose();  // the fourth
  // The revival sets the loss count back to zero, so three more losses are needed before the next
  // request.
  panel->Relive();
  for (int loss = 1; loss <= 3; ++loss) {
    // The first loss is that of the revived run itself, so only the second and third need a new
    // start. The total therefore reads 1, 1 and then 2.
    if (loss > 1) StartRun();
    Lose();
    panel->ButtonFailReturn();
    EXPECT_EQ(AdvertRequests(0), loss == 3 ? 2 : 1) << "loss " << loss << " after the revival";
  }
  // A win on a count of three asks for nothing.
  ASSERT_EQ(panel->lossesSinceRevival(), 3);
  StartRun();
  Win();
  panel->ButtonGetRewardDiamond();
  EXPECT_EQ(AdvertRequests(0), 2);
}

TEST_F(GamePanelTest, ARevivalIsOfferedOncePerRun) {
  StartRun();
  Lose();
  EXPECT_TRUE(Shown("EndPanel/Fail/ReliveButton"));
  panel->PlayRewardVideoAd();
  SDKManager::instance()->ReceiveVideoInfo("1");
  RunFrames(1);
  EXPECT_TRUE(panel->isRelive);
  EXPECT_FALSE(Shown("EndPanel"));
  EXPECT_TRUE(Shown("StartPanel"));
  EXPECT_TRUE(control->reLiveEffect->activeSelf());
  EXPECT_EQ(control->reLiveEffect->transform().position().z, car->transform().position().z);

  // The revived car goes on in the same run, so the loss that follows is that run's second. Only
  // going back to the garage and starting anew makes a revival available again.
  panel->StartGame();
  Lose();
  EXPECT_FALSE(Shown("EndPanel/Fail/ReliveButton")) << "the second loss offers no revival";
  panel->ButtonFailReturn();
  StartRun();
  Lose();
  EXPECT_TRUE(Shown("EndPanel/Fail/ReliveButton")) << "a new run offers it again";
}

TEST_F(GamePanelTest, AnUnwatchedRevivalVideoLeavesTheFailPanel) {
  StartRun();
  Lose();
  panel->PlayRewardVideoAd();
  SDKManager::instance()->ReceiveVideoInfo("0");
  RunFrames(1);
  EXPECT_FALSE(panel->isRelive);
  EXPECT_TRUE(Shown("EndPanel/Fail/ReliveButton"));
}

TEST_F(GamePanelTest, WinsOfLevelsOneThreeAndSevenReachThePublisher) {
  struct Case {
    int level;
    size_t reports;
    size_t ratings;
  };
  for (const Case c : {Case{1, 1, 0}, Case{2, 0, 0}, Case{3, 0, 1}, Case{7, 0, 1}}) {
    SCOPED_TRACE(c.level);
    // Cleared for each case, so the counts below belong to this level alone.
    bridge.Clear();
    // The stored level is one above the finished one, as it is once the gate has been passed.
    GameData::instance().setLevel(c.level + 1);
    panel->GameEnd(true, c.level);
    const auto reports = bridge.CallsTo(TallyhopSDK::API::TallyhopAPI::RpActFunctionName);
    // Other reports may go through the same publisher function, so only calls that have validuser
    // among their arguments are counted.
    const size_t validUser = std::count_if(reports.begin(), reports.end(), [](const JavaCall& call) {
      const auto args = call.argStrings();
      return std::find(args.begin(), args.end(), "validuser") != args.end();
    });
    EXPECT_EQ(validUser, c.reports);
    EXPECT_EQ(bridge.CallsTo(TallyhopSDK::API::TallyhopAPI::ratingViewFunctionName).size(), c.ratings);
    panel->ButtonGetRewardDiamond();
  }
  bridge.Clear();
  GameData::instance().setLevel(2);
  Lose();
  EXPECT_TRUE(bridge.CallsTo(TallyhopSDK::API::TallyhopAPI::RpActFunctionName).empty())
      << "a loss reports nothing";
}

TEST_F(GamePanelTest, TheEndEventCarriesTheLevelBelowTheStoredOne) {
  std::vector<int> ended;
  panel->OnGameEndEvent.Add([&](int level) { ended.push_back(level); });
  // The table size serves as the last level's number, which holds as long as the levels run from 1
  // without a gap.
  const int last = static_cast<int>(GameData::levelData.size());
  GameData::instance().setLevel(last);
  StartRun();
  CrossWin::_instance->OnTriggerEnter(*CrossWin::_instance->gameObject().GetComponent<engine::BoxCollider>());
  EXPECT_EQ(GameData::instance().level(), last) << "the last level stays";
  ASSERT_EQ(ended.size(), 1u);
  // On the last level the stored number does not go up, yet the event still carries one less. With
  // ten levels it would carry 9, while the win label shows 10.
  EXPECT_EQ(ended[0], last - 1);
  EXPECT_EQ(panel->winShowlevelLab->text(), LanguageText(106, std::to_string(last)));
}

TEST_F(GamePanelTest, PauseShowsTheOverlayAndResumeRunsTheGameAgain) {
  StartRun();
  control->Pause();
  EXPECT_TRUE(Shown("Pause"));
  panel->GameRunning();
  EXPECT_FALSE(Shown("Pause"));
  RunSeconds(ResumeCountdown::kSeconds + 0.05f);
  EXPECT_EQ(control->gameState, GameState::Running);
}

// Resume counts 3, 2, 1 over a second of frames while game time stands; then the car drives.
TEST_F(GamePanelTest, ResumeCountsDownWhileTheRoadStandsThenDrives) {
  StartRun();
  RunSeconds(0.5f);
  control->Pause();
  const float z = car->transform().position().z;
  panel->GameRunning();
  panel->GameRunning();  // a second tap while it counts changes nothing
  struct Step {
    float at;  // seconds after Resume
    const char* number;
  };
  float now = 0;
  for (const Step step : {Step{0.1f, "3"}, Step{0.45f, "2"}, Step{0.8f, "1"}}) {
    RunSeconds(step.at - now);
    now = step.at;
    SCOPED_TRACE(step.at);
    ASSERT_TRUE(Shown("Countdown"));
    EXPECT_EQ(Part("Countdown")->GetComponent<engine::UiLabel>()->text(), step.number);
    EXPECT_EQ(control->gameState, GameState::Pause);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_FLOAT_EQ(car->transform().position().z, z) << "the road stands while it counts";
  }
  RunSeconds(ResumeCountdown::kSeconds - now + 0.05f);
  EXPECT_FALSE(Shown("Countdown"));
  EXPECT_EQ(control->gameState, GameState::Running);
  RunFrames(5);
  EXPECT_GT(car->transform().position().z, z) << "and then it drives";
}

TEST_F(GamePanelTest, TheRaceScreenClosedMidCountLeavesNoGameStandingStill) {
  StartRun();
  control->Pause();
  panel->GameRunning();
  RunSeconds(0.3f);
  panel->ButtonClose();
  RunFrames(1);
  EXPECT_EQ(control->gameState, GameState::Running);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(GamePanelTest, PausedAgainMidCountTheGameStaysPausedUntilTheNextResume) {
  StartRun();
  control->Pause();
  panel->GameRunning();
  RunSeconds(0.5f);
  control->Pause();
  EXPECT_FALSE(Shown("Countdown"));
  EXPECT_TRUE(Shown("Pause"));
  RunSeconds(2.0f);
  EXPECT_EQ(control->gameState, GameState::Pause) << "the cancelled count does not resume";
  panel->GameRunning();
  RunSeconds(0.5f);
  EXPECT_EQ(control->gameState, GameState::Pause) << "a new count from 3";
  RunSeconds(0.6f);
  EXPECT_EQ(control->gameState, GameState::Running);
}

TEST_F(GamePanelTest, TheBackKeyPausesARaceInPlay) {
  StartRun();
  engine().input().PressKey(engine::Key::Escape);
  RunFrames(1);
  EXPECT_TRUE(Shown("Pause"));
  EXPECT_EQ(control->gameState, GameState::Pause);
  engine().input().PressKey(engine::Key::Escape);
  RunFrames(1);
  EXPECT_EQ(control->gameState, GameState::Pause) << "a second back keeps the pause";
  panel->GameRunning();
  RunSeconds(ResumeCountdown::kSeconds + 0.05f);
  Lose();
  RunFrames(1);
  engine().input().PressKey(engine::Key::Escape);
  RunFrames(1);
  EXPECT_EQ(control->gameState, GameState::Running) << "no pause over the fail panel";
}

TEST_F(GamePanelTest, BubblesOnePerCarNeverForHitCarsOrInFinishMode) {
  StartRun();
  const float z = car->transform().position().z;
  NPC& a = TrafficAt(z + 4, -1.5f);
  NPC& b = TrafficAt(z + 4, 1.5f);
  EXPECT_TRUE(panel->ShowEmoji(&a));
  EXPECT_FALSE(panel->ShowEmoji(&a)) << "a second bubble for the same car";
  b.status = 2;
  EXPECT_FALSE(panel->ShowEmoji(&b));
  // Set back to driving, so that the next refusal can come only from the finish mode.
  b.status = 1;
  panel->scatterFlwersModel = true;
  EXPECT_FALSE(panel->ShowEmoji(&b));
  panel->ShowFlowerEmoji(&b);
  // This car already has a bubble, which changes its face instead of being joined by another. Two
  // cars therefore still make two entries.
  panel->ShowFlowerEmoji(&a);
  ASSERT_EQ(panel->dic_npc_emoji.size(), 2u);
  // Back in the waiting state the car stands still, so it does not drive past the two traffic cars
  // before their bubbles are checked.
  car->status = 0;
  RunFrames(2);  // the bubbles come on screen, then show their own face
  for (NPC* npc : {&a, &b}) {
    engine::GameObject* bubble = panel->dic_npc_emoji.at(npc);
    EXPECT_TRUE(bubble->FindChild("flower")->activeSelf());
    EXPECT_FALSE(bubble->FindChild("normal")->activeSelf());
  }
}

TEST_F(GamePanelTest, ABubbleShrinksAwayAndGoesWhenItsCarDoes) {
  StartRun();
  car->status = 0;
  const float z = car->transform().position().z;
  NPC& a = TrafficAt(z + 4, -1.5f);
  NPC& b = TrafficAt(z + 4, 1.5f);
  ASSERT_TRUE(panel->ShowEmoji(&a));
  ASSERT_TRUE(panel->ShowEmoji(&b));
  // The bubble keeps its entry while it shrinks and loses it only when the shrinking is over, so
  // code that reads the map can still meet it for a moment.
  panel->DestroyEmoji(&a);
  EXPECT_EQ(panel->dic_npc_emoji.count(&a), 1u) << "still shrinking";
  RunSeconds(1.0f);
  EXPECT_EQ(panel->dic_npc_emoji.count(&a), 0u);
  // Nobody asks for this bubble to go: the panel itself has to notice that the car it belongs to
  // is no longer active.
  b.gameObject().SetActive(false);
  RunSeconds(1.0f);
  EXPECT_EQ(panel->dic_npc_emoji.count(&b), 0u);
  panel->DestroyEmoji(&b);  // a late call finds nothing and does nothing
}

// A bubble gone is kept hidden for the next warning, which takes it grown again from nothing
// instead of a new copy: warnings all race long make no new objects.
TEST_F(GamePanelTest, AGoneBubbleServesTheNextWarning) {
  StartRun();
  car->status = 0;
  const float z = car->transform().position().z;
  NPC& a = TrafficAt(z + 4, -1.5f);
  NPC& b = TrafficAt(z + 4, 1.5f);
  ASSERT_TRUE(panel->ShowEmoji(&a));
  engine::GameObject* first = panel->dic_npc_emoji.at(&a);
  RunSeconds(1.0f);
  panel->DestroyEmoji(&a);
  RunSeconds(1.0f);
  ASSERT_EQ(panel->dic_npc_emoji.count(&a), 0u);
  EXPECT_FALSE(first->activeSelf()) << "hidden once shrunk";

  ASSERT_TRUE(panel->ShowEmoji(&b));
  EXPECT_EQ(panel->dic_npc_emoji.at(&b), first) << "the same bubble, not a new copy";
  EXPECT_TRUE(first->activeSelf());
  const auto* grow = first->GetComponent<engine::TweenScale>();
  ASSERT_NE(grow, nullptr);
  EXPECT_LT(grow->tweenFactor(), 0.01f) << "it grows from nothing again";
  RunSeconds(1.0f);
  EXPECT_GT(grow->tweenFactor(), 0.99f);
  ASSERT_TRUE(panel->ShowEmoji(&a));
  EXPECT_NE(panel->dic_npc_emoji.at(&a), first) << "two bubbles at once are two objects";
}

// The horn and the bubble are the warning of a clash: a close pass that never touches has
// neither, driving by or standing beside it; the head light still dims while the car is close.
TEST_F(GamePanelTest, ANearPassThatNeverTouchesNeitherHonksNorShowsABubble) {
  StartRun();
  const float z = car->transform().position().z;
  // Beside the car's path, so the pass is close but never a touch.
  NPC& npc = TrafficAt(z + 0.35f);
  npc.transform().SetPosition({0.95f, 0, z + 0.35f});
  npc.speed = 0;
  RunFrames(10);
  EXPECT_EQ(Horns(), 0) << "driving by";
  engine().input().PointerDown({10, 10});
  RunFrames(6);
  PlaceCar(z + 0.35f);
  RunFrames(3);
  EXPECT_EQ(Horns(), 0) << "standing beside it";
  EXPECT_EQ(panel->dic_npc_emoji.count(&npc), 0u);
  EXPECT_FALSE(npc.headLight->activeSelf()) << "the head light dims while the car is close";
  engine().input().PointerUp({10, 10});
}

}  // namespace

TEST_F(GamePanelTest, DiamondsPickedUpOverManyWonRacesGoBackToThePoolOnce) {
  SetLevelRows({{"2", "1"}});
  SetGroup(1, 0, 0, 0, 0, 0, 0, 1);  // no traffic: the car drives to the gate
  // Collects the diamonds of all four races. One that is used again is the same pointer and counts
  // once, so the size is the number really made.
  std::set<engine::GameObject*> made;
  for (int race = 1; race <= 4; ++race) {
    SCOPED_TRACE(race);
    StartRun();
    const float gate = control->menObj->transform().position().z;
    PlaceCar(gate - 9.0f);
    RunFrames(1);
    std::vector<engine::GameObject*> diamonds;
    for (const CrossData& cross : control->crossPoints) {
      // An entry without an object on the road has no models to look through.
      if (!cross.crossTrans) continue;
      for (engine::GameObject* m : cross.crossTrans->GetComponent<Cross>()->models) {
        if (m->name() == "diamond") diamonds.push_back(m);
      }
    }
    ASSERT_EQ(diamonds.size(), 6u);
    // A diamond that had gone into the pool twice could be handed out twice, and the same pointer
    // would then appear twice among the six.
    EXPECT_EQ(std::set<engine::GameObject*>(diamonds.begin(), diamonds.end()).size(), 6u)
        << "six distinct diamonds";
    // The limit of 600 frames, ten seconds at 60 a second, ends the loop if the car never reaches
    // the gate; the assertion below then reports it.
    for (int frame = 0; frame < 600 && !car->win; ++frame) RunFrames(1);
    ASSERT_TRUE(car->win);
    RunSeconds(3.0f);  // the picked-up diamonds finish rising while the win panel shows
    int picked = 0;
    // A picked-up diamond is known by its disabled collider.
    for (engine::GameObject* d : diamonds) picked += !d->GetComponent<engine::BoxCollider>()->enabled();
    EXPECT_GT(picked, 0) << "the car drove through the diamonds";
    made.insert(diamonds.begin(), diamonds.end());
    panel->ButtonGetRewardDiamond();
    RunFrames(1);
    // Back in the garage at most the six of one road are pooled, because each race takes its
    // diamonds out of the pool before new ones are made.
    EXPECT_LE(ObjectPool::GetInstance().PooledCount("diamond"), 6u);
  }
  // A lost diamond would make the pool smaller than the set, and one returned twice would make it
  // larger.
  EXPECT_EQ(ObjectPool::GetInstance().PooledCount("diamond"), made.size()) << "every diamond pooled once";
  EXPECT_FALSE(log.HasError("recycled again"));
}

// The video buttons: the art's badge (the video mark, in its left border) is drawn round, not
// stretched by the nine-slice, and nothing is drawn over it.
TEST_F(GamePanelTest, TheVideoBadgeOnReviveAndDoubleIsWholeAndRound) {
  engine::AtlasBuilder atlas;
  AddUiSprites(atlas, {}, {});
  const engine::AtlasBuilder::Entry* art = nullptr;
  for (const auto& e : atlas.entries()) {
    if (e.name == "btn_video") art = &e;
  }
  ASSERT_NE(art, nullptr);
  // A nine-slice keeps its top and bottom borders at their own height and stretches only the rows
  // between. With art 60 high and borders of 10 and 10, the middle is 40; a button 64 high draws
  // it 44 high, a stretch of 1.1, which is the most allowed here.
  const float artMiddle = static_cast<float>(art->image.height()) - art->borders.top - art->borders.bottom;
  for (const char* path : {"EndPanel/Fail/ReliveButton", "EndPanel/Win/Bottom/VideoButton"}) {
    SCOPED_TRACE(path);
    engine::GameObject* button = Part(path);
    ASSERT_NE(button, nullptr);
    auto* sprite = button->GetComponent<engine::UiSprite>();
    ASSERT_EQ(sprite->spriteName(), "btn_video");
    const engine::Vec2 size = sprite->CurrentSize();
    const float stretch = (size.y - art->borders.top - art->borders.bottom) / artMiddle;
    EXPECT_NEAR(stretch, 1.0f, 0.1f) << "the badge rows are stretched " << stretch << " times";
    // Positions are measured from the button's centre. For a button 300 wide with a left border of
    // 80, the badge ends at -150 + 80 = -70, and no child sprite may begin to the left of that.
    const float badgeRight = -size.x / 2 + art->borders.left;
    for (size_t i = 0; i < button->childCount(); ++i) {
      engine::GameObject* child = button->child(i);
      auto* over = child->GetComponent<engine::UiSprite>();
      if (!over) continue;
      const float left = child->transform().localPosition.x - over->CurrentSize().x / 2;
      EXPECT_GE(left, badgeRight) << child->name() << " covers the badge";
    }
  }
}

// The win, fail and pause panels have the pop-ups' one look (the fail panel the win panel's
// card, ribbon and buttons), every button inside its card at every size the game is shown at.
TEST_F(GamePanelTest, TheEndAndPausePanelsHaveTheSharedLookWithTheirButtonsInTheirCard) {
  const PopupLook look(engine().resources(), scene());
  struct Case {
    const char* part;
    std::function<void()> show;
    std::function<void()> leave;
  };
  const Case cases[] = {{"EndPanel/Win", [&] { Win(); }, [&] { panel->ButtonGetRewardDiamond(); }},
                        {"EndPanel/Fail", [&] { Lose(); }, [&] { panel->ButtonFailReturn(); }},
                        {"Pause", [&] { panel->GamePause(); }, [&] { panel->GameRunning(); }}};
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{540, 1170}, Size{1080, 2400}, Size{1536, 2048}}) {
    display.Resize(size.width, size.height);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + c.part);
      StartRun();
      c.show();
      RunSeconds(0.6f);  // its entrance settles
      ASSERT_TRUE(Shown(c.part));
      for (const std::string& fault : look.StyleFaults(*Part(c.part)))
        ADD_FAILURE() << "not of the shared look: " << fault;
      for (const std::string& control : look.OutsideCard(*Part(c.part)))
        ADD_FAILURE() << "outside the card: " << control;
      c.leave();
      RunFrames(1);
    }
  }
}

// The fail panel is the win panel's card: the same width and top edge, the ribbon in the same
// place, and its two buttons as far above its bottom edge as the win panel's.
TEST_F(GamePanelTest, TheFailPanelHasTheWinPanelsCardRibbonAndButtonPlaces) {
  struct Layout {
    engine::RectF card, ribbon;
    float videoAbove = 0, lastAbove = 0;  // button centres above the card's bottom edge, in pixels
  };
  auto measure = [&](const char* card, const char* ribbon, const char* video, const char* last) {
    const engine::UiRoot& root = *engine::UiRoot::Current();
    Layout out;
    out.card = root.ScreenRect(Part(card)).value();
    out.ribbon = root.ScreenRect(Part(ribbon)).value();
    const float bottom = out.card.y + out.card.h;
    for (auto [path, above] : {std::pair{video, &out.videoAbove}, std::pair{last, &out.lastAbove}}) {
      const engine::RectF button = root.ScreenRect(Part(path)).value();
      *above = bottom - (button.y + button.h / 2);
    }
    return out;
  };
  StartRun();
  Win();
  RunSeconds(0.6f);
  const Layout win = measure("EndPanel/Win/Center/Panel", "EndPanel/Win/Title",
                             "EndPanel/Win/Bottom/VideoButton", "EndPanel/Win/Bottom/GetButton");
  panel->ButtonGetRewardDiamond();
  RunFrames(1);
  StartRun();
  Lose();
  RunSeconds(0.6f);
  const Layout fail = measure("EndPanel/Fail/Card", "EndPanel/Fail/top/Title", "EndPanel/Fail/ReliveButton",
                              "EndPanel/Fail/ReturnButton");
  EXPECT_NEAR(fail.card.x, win.card.x, 0.5f);
  EXPECT_NEAR(fail.card.w, win.card.w, 0.5f);
  EXPECT_NEAR(fail.card.y, win.card.y, 0.5f) << "the same top edge";
  EXPECT_NEAR(fail.ribbon.x, win.ribbon.x, 0.5f);
  EXPECT_NEAR(fail.ribbon.y, win.ribbon.y, 0.5f) << "the title in the same place";
  EXPECT_NEAR(fail.videoAbove, win.videoAbove, 0.5f);
  EXPECT_NEAR(fail.lastAbove, win.lastAbove, 0.5f);
}

// The win card holds the level, a caption that reads on the white panel, the reward and its
// buttons, without large empty bands.
TEST_F(GamePanelTest, TheWinCardIsFilledAndItsCaptionReads) {
  engine::GameObject* winPart = Part("EndPanel/Win");
  ASSERT_NE(winPart, nullptr);
  // Vertical extent of a widget in the win part's units.
  auto span = [&](std::string_view path) {
    engine::GameObject* o = winPart->Find(path);
    EXPECT_NE(o, nullptr) << path;
    float y = 0;
    for (engine::GameObject* p = o; p && p != winPart; p = p->parent()) y += p->transform().localPosition.y;
    auto* widget = o->GetComponent<engine::UiWidget>();
    const float h = widget->CurrentSize().y;
    return std::pair{y - h / 2, y + h / 2};
  };
  const auto [panelBottom, panelTop] = span("Center/Panel");
  std::vector<std::pair<float, float>> parts = {span("Center/level"),         span("Center/Caption"),
                                                span("Bottom/Reward/Sprite"), span("Bottom/Reward/reward"),
                                                span("Bottom/VideoButton"),   span("Bottom/GetButton")};
  std::sort(parts.begin(), parts.end(), [](auto a, auto b) { return a.second > b.second; });
  float edge = panelTop;
  float widestGap = 0;
  for (const auto& [bottom, top] : parts) {
    EXPECT_GE(bottom, panelBottom);
    EXPECT_LE(top, panelTop);
    widestGap = std::max(widestGap, edge - top);
    edge = std::min(edge, bottom);
  }
  widestGap = std::max(widestGap, edge - panelBottom);
  EXPECT_LE(widestGap, 0.15f * (panelTop - panelBottom)) << "an empty band in the card";

  auto* caption = winPart->Find("Center/Caption")->GetComponent<engine::UiLabel>();
  EXPECT_GE(caption->fontSize(), 48.0f);
  auto luminance = [](engine::Color c) {
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
  };
  const float contrast = (1.0f + 0.05f) / (luminance(caption->color) + 0.05f);  // on the white card
  EXPECT_GE(contrast, 4.5f);
}

// Passes everything on to the fixture's store and notes each write with the transaction
// depth it was made at.
class RecordingStore : public engine::KeyValueStore {
 public:
  // Only a reference is kept, so the inner store must outlive the recorder.
  explicit RecordingStore(engine::KeyValueStore& inner) : inner_(inner) {}
  void SetInt(std::string_view key, int32_t value) override {
    Note(key);
    inner_.SetInt(key, value);
  }
  void SetFloat(std::string_view key, float value) override {
    Note(key);
    inner_.SetFloat(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    Note(key);
    inner_.SetString(key, value);
  }
  int32_t GetInt(std::string_view key, int32_t def) const override { return inner_.GetInt(key, def); }
  float GetFloat(std::string_view key, float def) const override { return inner_.GetFloat(key, def); }
  std::string GetString(std::string_view key, std::string_view def) const override {
    return inner_.GetString(key, def);
  }
  std::optional<engine::ValueKind> KindOf(std::string_view key) const override { return inner_.KindOf(key); }
  void DeleteAll() override {
    // Deleting everything is a write too; it is noted under a star because it has no single key.
    Note("*");
    inner_.DeleteAll();
  }
  std::vector<engine::StoredValue> All() const override { return inner_.All(); }
  void BeginTransaction() override {
    // The depth is tested before it is raised, so a nested begin finds at least 1 and is not
    // counted again. Begin and end are only counted here and not passed on, so the inner store
    // takes each write at once.
    if (depth_++ == 0) ++commits;
  }
  void EndTransaction() override { --depth_; }

  int commits = 0;  // outermost transactions begun
  std::vector<std::string> writes;
  std::vector<std::string> outside;  // writes made outside any transaction
  int depth() const { return depth_; }

 private:
  void Note(std::string_view key) {
    writes.emplace_back(key);
    if (depth_ == 0) outside.emplace_back(key);
  }
  engine::KeyValueStore& inner_;
  int depth_ = 0;
};

TEST_F(GamePanelTest, TheLevelEndAndTheRewardCollectionAreEachOneStoreTransaction) {
  garage->secondGold = 20;
  GameData::configData.value()[3] = "30";
  struct Case {
    const char* name;
    std::function<void()> before;  // brings the run to the moment of the action
    std::function<void()> action;
    const char* mustWrite;
  };
  const auto enterGate = [this] {
    engine::BoxCollider probe;
    CrossWin::_instance->OnTriggerEnter(probe);
  };
  const Case cases[] = {
      {"the gate ends a won run", [this] { StartRun(); }, enterGate, "_level"},
      {"a plain collect",
       [&] {
         StartRun();
         enterGate();
       },
       [this] { panel->ButtonGetRewardDiamond(); }, "_gold"},
      {"a doubled collect",
       [&] {
         StartRun();
         enterGate();
         panel->ButtonGetRewardDiamond_Video();
       },
       [] { SDKManager::instance()->ReceiveVideoInfo("1"); }, "_gold"},
      {"giving up a lost run",
       [this] {
         StartRun();
         Lose();
       },
       [this] { panel->ButtonFailReturn(); }, "havegift"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData::instance().setLevel(1);
    GameData::instance().setHaveGigt(true);
    c.before();
    RecordingStore recorder(store);
    SaveManager::Attach(&recorder);
    c.action();
    SaveManager::Attach(&auditedStore);
    EXPECT_EQ(recorder.depth(), 0);
    EXPECT_EQ(recorder.commits, 1);
    EXPECT_TRUE(recorder.outside.empty()) << "first write outside: " << recorder.outside.front();
    EXPECT_NE(
        std::find_if(recorder.writes.begin(), recorder.writes.end(),
                     [&](const std::string& key) { return key.find(c.mustWrite) != std::string::npos; }),
        recorder.writes.end());
    if (panel->gameObject().activeSelf()) panel->ButtonFailReturn();
  }
}

// A paid revival on the real road with its real traffic: the car is revived where it crashed,
// the player waits before pressing start, then drives through the first crossing ahead.
struct RevivalCase {
  int level;
  uint32_t seed;
  size_t crashAt;  // the crossroad the car crashed on
};

class RevivalTest : public GamePanelTest, public ::testing::WithParamInterface<RevivalCase> {};

TEST_P(RevivalTest, NoTrafficEndsTheRunWhileWaitingAndTheFirstCrossingAheadIsClear) {
  const RevivalCase c = GetParam();
  // The traffic is drawn from the case's own seed, so that each case repeats exactly. The
  // generator is a local whose address is handed to SetRandom, which is why the fixture's own is
  // put back at the end.
  engine::MersenneRandom seeded(c.seed);
  engine::SetRandom(&seeded);
  GameData::instance().setLevel(c.level);
  StartRun();
  ASSERT_GT(control->crossPoints.size(), c.crashAt);
  PlaceCar(control->crossPoints[c.crashAt].point.z);
  RunFrames(1);
  Lose();
  panel->PlayRewardVideoAd();
  SDKManager::instance()->ReceiveVideoInfo("1");
  RunFrames(1);
  ASSERT_TRUE(Shown("StartPanel"));

  RunSeconds(5.0f);  // the player takes a while to press start
  EXPECT_FALSE(Shown("EndPanel")) << "traffic ended the run before start was pressed";
  // Status 0 is the waiting state: the car has been revived but does not drive until StartGame.
  EXPECT_EQ(car->status, 0);
  // Counted so that the quiet wait is not simply the result of a road without any moving traffic.
  int driving = 0;
  for (const CrossData& cross : control->crossPoints) {
    if (!cross.crossTrans) continue;
    for (engine::GameObject* o : cross.crossTrans->GetComponent<Cross>()->npcs)
      driving += o->GetComponent<NPC>()->status == 1;
  }
  EXPECT_GT(driving, 0) << "the rest of the road has its traffic";

  // The first crossing ahead: the run of crossroads in consecutive slots that starts ahead of
  // the car; the car has passed it when its rear is beyond the last of them.
  const float carZ = car->transform().position().z;
  // Zero means that none has been found yet. Suppose the car is at 0 and crossroads with index 3,
  // 4 and 6 lie at 30, 40 and 60. The value becomes 30, then 40, and index 6 ends the loop because
  // 5 is missing, so the crossing ends at 40.
  float firstAheadEnd = 0;
  int lastIndex = -2;
  for (const CrossData& cross : control->crossPoints) {
    if (firstAheadEnd > 0 && cross.index != lastIndex + 1) break;
    lastIndex = cross.index;
    // The extra unit leaves out the crossroad the car is standing on, which is not ahead of it.
    if (firstAheadEnd > 0 || cross.point.z > carZ + 1.0f) firstAheadEnd = cross.point.z;
  }
  ASSERT_GT(firstAheadEnd, 0);
  panel->StartGame();
  for (int frame = 0; frame < 600 && car->transform().position().z < firstAheadEnd + 2.0f; ++frame)
    RunFrames(1);
  EXPECT_GT(car->transform().position().z, firstAheadEnd + 2.0f);
  EXPECT_EQ(car->status, 1) << "the first crossing ahead was not clear";
  EXPECT_FALSE(Shown("EndPanel"));
  engine::SetRandom(&random);
}

// Each case gives a level, a seed and the index of the crossroad where the car crashes, counted
// from 0, so {6, 23, 0} crashes on the first crossroad of level 6.
INSTANTIATE_TEST_SUITE_P(LevelsAndSeeds, RevivalTest,
                         ::testing::Values(RevivalCase{1, 1, 1}, RevivalCase{1, 7, 2}, RevivalCase{2, 3, 1},
                                           RevivalCase{3, 11, 3}, RevivalCase{4, 5, 2}, RevivalCase{5, 19, 4},
                                           RevivalCase{6, 23, 0}, RevivalCase{8, 42, 2}));

namespace {

struct WarningCase {
  const char* name;
  float trafficLead;  // seconds until the traffic car enters the car's path
  float carGap;       // from the car's front to the lane's near edge (negative: inside it)
  bool driving;       // at top speed; else standing with the brake held
  float releaseLate;  // braking: let go this long after the last release that clears it; < 0 never
  bool warns;
  bool crashes;  // the clash is not avoided
};

// One crossroad with one traffic car driving, which a test puts where it likes.
class OneCrossingTest : public GamePanelTest {
 protected:
  void SetUp() override {
    SetCarType(90, 3.0f);
    SetGroup(92, 90, 0, 0, 0, 0, 30.0f, 3.0f);  // the B car waits out the test
    SetLevelRows({{"1", "92"}});
    StartRun();
    car->CloseRid();  // the model stands on its car from the start
    ASSERT_EQ(control->crossPoints.size(), 1u);
    cross = control->crossPoints[0].crossTrans->GetComponent<Cross>();
    npc = cross->npcs[0]->GetComponent<NPC>();
    ASSERT_EQ(npc->status, 1);
  }
  // Puts a traffic car `lead` seconds from entering the car's path, on its lane.
  void Approach(NPC& traffic, float lead) {
    const Footprint body = CarFootprint(*car).value();
    const Footprint box = BoxFootprint(traffic.gameObject()).value();
    const engine::Vec3 at = traffic.transform().position();
    const float side = traffic.laneEnd().x > at.x ? -1.0f : 1.0f;
    const float inPath = body.half.x + box.half.x;
    traffic.transform().SetPosition({body.centre.x + side * (inPath + traffic.speed * lead), at.y, at.z});
  }
  // Puts the traffic car `lead` seconds from the path and the car's front `gap` from the lane.
  void Stage(float lead, float gap) {
    const Footprint body = CarFootprint(*car).value();
    const Footprint box = BoxFootprint(npc->gameObject()).value();
    across = body.half.x + box.half.x;
    reach = body.half.z + box.half.z;
    Approach(*npc, lead);
    PlaceCar(car->transform().position().z + (box.centre.z - reach - gap) - body.centre.z);
    // The camera rig where it trails a car at top speed: the car as far ahead as it pulls.
    CameraControl::instance->transform().SetPosition(car->transform().position() - engine::Vec3{0, 0, 2.25f});
  }
  // Seconds a car let go from standing takes to drive `distance`, frame by frame as it drives.
  float SecondsFromStanding(float distance) const {
    float v = car->initSpeed;
    float z = 0;
    int frames = 0;
    for (; z < distance; ++frames) {
      z += v;
      v = std::min(car->maxSpeed, v + (car->maxSpeed - car->initSpeed) / car->speedUpTime / 60.0f);
    }
    return static_cast<float>(frames) / 60.0f;
  }
  bool Touching() const {
    return Footprint::Gap(CarFootprint(*car).value(), BoxFootprint(npc->gameObject()).value()) <= 0.0f;
  }

  Cross* cross = nullptr;
  NPC* npc = nullptr;
  float across = 0;
  float reach = 0;
};

// The traffic car put where it enters the car's path after trafficLead; the car driving at top
// speed, or braked and let go at the worst moment.
class FairWarningTest : public OneCrossingTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(FairWarningTest, HornAndBubbleComeInTimeToBrakeAndOnlyForAClash) {
  const WarningCase& c = GetParam();
  Stage(c.trafficLead, c.carGap);
  float releaseAt = -1;
  if (c.driving) {
    car->currentSpeed = car->maxSpeed;
  } else {
    car->currentSpeed = 0;
    engine().input().PointerDown({10, 10});
    // The last release that clears the lane before the traffic car comes, then later still.
    if (c.releaseLate >= 0)
      releaseAt = c.trafficLead - SecondsFromStanding(c.carGap + 2 * reach) + c.releaseLate;
  }
  const int hornsBefore = Horns();
  float hornAt = -1;
  bool bubbleWithHorn = false;
  float touchAt = -1;
  for (int frame = 1; frame <= 240 && touchAt < 0; ++frame) {
    const float t = static_cast<float>(frame) / 60.0f;
    if (releaseAt >= 0 && t >= releaseAt && engine().input().pointerHeld())
      engine().input().PointerUp({10, 10});
    RunFrames(1);
    if (hornAt < 0 && Horns() > hornsBefore) {
      hornAt = t;
      bubbleWithHorn = panel->dic_npc_emoji.count(npc) == 1;
    }
    if (car->status == 2 || Touching()) touchAt = t;
  }
  if (engine().input().pointerHeld()) engine().input().PointerUp({10, 10});
  EXPECT_EQ(touchAt > 0, c.crashes) << "the case stages " << (c.crashes ? "a clash" : "a clear pass");
  if (!c.warns) {
    EXPECT_LT(hornAt, 0.0f) << "no clash, no horn";
    EXPECT_FALSE(npc->warned());
    return;
  }
  ASSERT_GT(hornAt, 0.0f) << "warned";
  EXPECT_TRUE(bubbleWithHorn) << "the bubble shows with the horn, at full speed too";
  EXPECT_TRUE(npc->warned());
  if (touchAt < 0) return;
  EXPECT_GE(touchAt - hornAt, 0.75f) << "time to brake before the touch";
  if (releaseAt >= 0) {
    EXPECT_LT(hornAt, releaseAt) << "warned before the release";
  }
  RunSeconds(1.0f);
  EXPECT_EQ(Horns() - hornsBefore, 1) << "a clash honks once";
}

INSTANTIATE_TEST_SUITE_P(
    Clashes, FairWarningTest,
    ::testing::Values(WarningCase{"MeetingInThePath", 2.0f, 18.0f, true, -1, true, true},
                      WarningCase{"ArrivingJustAfterTheCar", 1.5f, 12.6f, true, -1, true, true},
                      WarningCase{"CarPassedLongBefore", 3.0f, 9.0f, true, -1, false, false},
                      WarningCase{"InsideTheLaneAndClearingIt", 0.6f, -1.5f, true, -1, false, false},
                      WarningCase{"StandingClearOfTheLane", 2.0f, 18.0f, false, -1, false, false},
                      WarningCase{"ReleasedAtTheLaneEdgeTooLate", 1.5f, 0.1f, false, 0.1f, true, true},
                      WarningCase{"ReleasedTwoUnitsBackTooLate", 1.8f, 2.0f, false, 0.1f, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The point of the interface over a world point, as the bubbles place themselves.
engine::Vec3 UiPointOver(engine::Vec3 world) {
  const engine::Camera& camera = *engine::Camera::main;
  const engine::Vec3 view = camera.WorldToViewportPoint(world);
  return engine::UiCamera::Current()->ScreenToWorld(
      {view.x * static_cast<float>(camera.pixelWidth()),
       (1.0f - view.y) * static_cast<float>(camera.pixelHeight())});
}

bool Covers(const engine::GameObject& widgetObject, engine::Vec3 point) {
  const auto* widget = widgetObject.GetComponent<engine::UiWidget>();
  const engine::Vec3 centre = widgetObject.transform().position();
  const engine::Vec3 scale = widgetObject.transform().lossyScale();
  return widget && std::abs(point.x - centre.x) < widget->size.x * scale.x * 0.5f &&
         std::abs(point.y - centre.y) < widget->size.y * scale.y * 0.5f;
}

struct MarkerCase {
  const char* name;
  bool laneB;  // the traffic car drives the other way
};

// A fast traffic car warns while still off the screen: its marker stands at the screen's edge on
// its side, level with its lane, and goes once the car is in view.
class EdgeMarkerTest : public OneCrossingTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(EdgeMarkerTest, AWarnedCarOffTheScreenIsMarkedAtItsEdgeUntilItComesIntoView) {
  if (GetParam().laneB) npc->Init(cross->Bpoints[0], cross, false, 0, 0);
  RunFrames(1);
  npc->speed = 9.0f;
  Stage(1.6f, 14.0f);
  car->currentSpeed = car->maxSpeed;
  const auto* markers = Part("EdgeMarkers")->GetComponent<EdgeMarkers>();
  ASSERT_NE(markers, nullptr);
  int frame = 0;
  while (!npc->warned() && ++frame < 120) RunFrames(1);
  ASSERT_TRUE(npc->warned());
  ASSERT_FALSE(EdgeMarkers::InView(*npc)) << "the case stages a warning from off the screen";
  EXPECT_TRUE(markers->Marks(npc));
  engine::GameObject* marker = Part("EdgeMarkers")->child(0);
  ASSERT_TRUE(marker->activeSelf());
  const engine::Vec3 spot = UiPointOver(npc->transform().position());
  const engine::Vec3 at = marker->transform().position();
  const engine::Vec3 leftEdge = engine::UiCamera::Current()->ScreenToWorld({0, 0});
  const float fromCentre = std::abs(leftEdge.x);
  EXPECT_EQ(at.x < 0, spot.x < 0) << "on the car's side";
  EXPECT_NEAR(std::abs(at.x), fromCentre - 80.0f, 2.0f) << "at the screen's edge";
  EXPECT_NEAR(at.y, spot.y, 2.0f) << "level with its lane";
  while (!EdgeMarkers::InView(*npc) && car->status == 1 && ++frame < 240) {
    EXPECT_TRUE(markers->Marks(npc)) << "until it comes into view";
    RunFrames(1);
  }
  ASSERT_TRUE(EdgeMarkers::InView(*npc));
  RunFrames(1);
  EXPECT_FALSE(markers->Marks(npc));
  EXPECT_FALSE(marker->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Lanes, EdgeMarkerTest,
                         ::testing::Values(MarkerCase{"LaneA", false}, MarkerCase{"LaneB", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A traffic car still waiting at its lane start (hidden, so it gets no frame) that would hit the
// car soon after it sets off honks while it waits, in time to brake; its bubble comes with it.
TEST_F(OneCrossingTest, ACarWaitingForItsStartWarnsInTimeAndShowsItsBubbleAsItSetsOff) {
  npc->Init(cross->Apoints[0], cross, true, 0.6f, 0);
  Stage(0.6f, car->maxSpeed * 60.0f * 1.2f);  // it enters the path 1.2 s from now, as the car does
  car->currentSpeed = car->maxSpeed;
  const int hornsBefore = Horns();
  float hornAt = -1;
  float touchAt = -1;
  for (int frame = 1; frame <= 180 && touchAt < 0; ++frame) {
    RunFrames(1);
    const float t = static_cast<float>(frame) / 60.0f;
    if (hornAt < 0 && Horns() > hornsBefore) {
      hornAt = t;
      EXPECT_EQ(npc->status, 0) << "warned while it waits";
      EXPECT_EQ(panel->dic_npc_emoji.count(npc), 0u) << "no bubble over a hidden car";
    }
    if (npc->status == 1 && touchAt < 0 && hornAt > 0 && panel->dic_npc_emoji.count(npc) == 0)
      ADD_FAILURE() << "no bubble once it drives, at " << t;
    if (car->status == 2 || Touching()) touchAt = t;
  }
  ASSERT_GT(hornAt, 0.0f);
  ASSERT_GT(touchAt, 0.0f) << "the case stages a clash";
  EXPECT_GE(touchAt - hornAt, 0.75f);
}

// A pass the car clears by a fifth of a second driving on warns as it drives: a player who
// brakes for it at the last moment stops at the lane and, letting go a quarter second later,
// meets the traffic car there. The horn came before the brake, not with it.
TEST_F(OneCrossingTest, ANearPassBrakedForAtTheLastMomentWasWarnedBeforeTheBrake) {
  const float top = car->maxSpeed * 60.0f;
  const float gap = 6.0f;
  Stage(1.0f, gap);  // sizes the bodies
  Stage((gap + 2 * reach) / top + 0.2f, gap);
  car->currentSpeed = car->maxSpeed;
  const float brakeAt = (gap - 0.2f) / top;  // the front a fifth of a unit short of the lane
  const float releaseAt = brakeAt + 0.25f;
  float warnedAt = -1;
  float touchAt = -1;
  for (int frame = 1; frame <= 180 && touchAt < 0; ++frame) {
    const float t = static_cast<float>(frame) / 60.0f;
    if (t >= brakeAt && t < releaseAt && !engine().input().pointerHeld())
      engine().input().PointerDown({10, 10});
    if (t >= releaseAt && engine().input().pointerHeld()) engine().input().PointerUp({10, 10});
    RunFrames(1);
    if (warnedAt < 0 && npc->warned()) warnedAt = t;
    if (car->status == 2 || Touching()) touchAt = t;
  }
  ASSERT_GT(touchAt, 0.0f) << "the case stages a late brake that stops the car in the traffic car's way";
  ASSERT_GT(warnedAt, 0.0f);
  EXPECT_LT(warnedAt, brakeAt) << "warned while it drove";
  EXPECT_GE(touchAt - warnedAt, 0.75f);
}

// Two lanes of one row are crossed in one go. The car would clear the near lane's traffic car
// driving on, but the far lane's car stops it before the row; let go as that one has passed, it
// meets the near lane's car. That car warned in time too, not only once the brake was down.
TEST_F(OneCrossingTest, ACarClearedDrivingOnWarnsInTimeWhenAnotherOfItsRowStopsTheCar) {
  NPC& far = *cross->npcs[1]->GetComponent<NPC>();
  far.Init(cross->Bpoints[0], cross, false, 0, 0);
  far.speed = 6.0f;
  RunFrames(1);
  ASSERT_EQ(far.status, 1);
  const float top = car->maxSpeed * 60.0f;
  const float gap = 6.0f;
  Stage(1.0f, gap);  // sizes the bodies
  const float farther = BoxFootprint(far.gameObject())->centre.z - BoxFootprint(npc->gameObject())->centre.z;
  ASSERT_GT(farther, 0.0f) << "lane B lies beyond lane A";
  Stage((gap + 2 * reach) / top + 0.3f, gap);   // cleared by 0.3 s driving on
  Approach(far, (gap + farther) / top + 0.1f);  // met driving on
  car->currentSpeed = car->maxSpeed;
  const float brakeAt = (gap - 0.2f) / top;
  float warnedAt = -1;
  float touchAt = -1;
  for (int frame = 1; frame <= 180 && touchAt < 0; ++frame) {
    const float t = static_cast<float>(frame) / 60.0f;
    const bool farPassed = !PathCrossing::Of(far, *car);
    if (t >= brakeAt && !farPassed && !engine().input().pointerHeld()) engine().input().PointerDown({10, 10});
    if (farPassed && engine().input().pointerHeld()) engine().input().PointerUp({10, 10});
    RunFrames(1);
    if (warnedAt < 0 && npc->warned()) warnedAt = t;
    if (car->status == 2 || Touching()) touchAt = t;
  }
  if (engine().input().pointerHeld()) engine().input().PointerUp({10, 10});
  ASSERT_GT(touchAt, 0.0f) << "the case stages the release that meets the near lane's car";
  ASSERT_TRUE(Touching()) << "the near lane's car, not the far one";
  ASSERT_GT(warnedAt, 0.0f);
  EXPECT_LT(warnedAt, brakeAt) << "warned while the car drove";
  EXPECT_GE(touchAt - warnedAt, 0.75f);
}

// Leaving the last crossroad's finish trigger ends power mode while the car is still on that
// crossroad's far lane: a traffic car there is a clash however much power is left. Once the
// trigger is gone, power mode smashes through the same pass.
TEST_F(OneCrossingTest, PowerModeShieldsNoPassOnTheLastCrossroadsFarLane) {
  npc->Init(cross->Bpoints[0], cross, false, 0, 0);
  RunFrames(1);
  ASSERT_TRUE(cross->FinishTrigger()) << "the level's one crossroad is its last";
  const float top = car->maxSpeed * 60.0f;
  const auto stageInPower = [&] {
    Stage(1.0f, 1.0f);  // sizes the bodies
    // It enters the path as the car's rear is about to leave its lane.
    Stage((1.0f + 2 * reach) / top - 0.05f, 1.0f);
    car->currentSpeed = car->maxSpeed;
    car->power = true;
    car->sprintTimer = 5.0f;
    car->nuqiValue = 500.0f;
  };
  stageInPower();
  EXPECT_TRUE(ForecastContact(*npc, *car)) << "five seconds of power, but the trigger ends them";
  scene().Destroy(cross->gameObject().GetComponent<engine::BoxCollider>());
  RunFrames(1);
  ASSERT_FALSE(cross->FinishTrigger());
  stageInPower();
  EXPECT_FALSE(ForecastContact(*npc, *car)) << "no trigger ahead: power mode lasts the pass";
}

// A real clash on the road: the crash stays in sight for half a second and more, then the fail
// panel comes and leaves both cars in view.
TEST_F(OneCrossingTest, TheCrashStaysInSightThenTheFailPanelLeavesBothCarsInView) {
  Stage(1.0f, 9.0f);
  car->currentSpeed = car->maxSpeed;
  int frame = 0;
  while (car->status == 1 && ++frame < 180) RunFrames(1);
  ASSERT_EQ(car->status, 2) << "the case stages a crash";
  for (float t = 0; t < 0.5f; t += 1.0f / 60.0f) {
    EXPECT_FALSE(Shown("EndPanel")) << "covered " << t << " s after the crash";
    RunFrames(1);
  }
  RunSeconds(GamePanel::kCrashShownSeconds - 0.5f + 0.05f);
  ASSERT_TRUE(Shown("EndPanel/Fail"));
  RunSeconds(0.5f);  // its entrance settles
  const std::pair<const char*, Footprint> bodies[] = {
      {"the car", CarFootprint(*car).value()},
      {"the car that hit it", BoxFootprint(npc->gameObject()).value()}};
  for (const auto& [name, body] : bodies) {
    SCOPED_TRACE(name);
    // Its middle and its top and bottom on the screen.
    for (const float y : {0.0f, -body.half.y, body.half.y}) {
      const engine::Vec3 at = UiPointOver(body.centre + engine::Vec3{0, y, 0});
      for (const char* part : {"EndPanel/Fail/Card", "EndPanel/Fail/top/Title", "EndPanel/Fail/ReliveButton",
                               "EndPanel/Fail/ReturnButton"})
        EXPECT_FALSE(Covers(*Part(part), at)) << part;
    }
  }
}

}  // namespace
