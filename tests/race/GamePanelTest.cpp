#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "RaceFixture.h"
#include "core/GameTables.h"
#include "core/LanguageText.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/Audio.h"
#include "engine/AudioClips.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/NullAudioBackend.h"
#include "engine/Resources.h"
#include "engine/TweenScale.h"
#include "engine/UiCamera.h"
#include "engine/UiLabel.h"
#include "engine/UiRoot.h"
#include "engine/UiSprite.h"
#include "garage/MainPanel.h"
#include "race/Car.h"
#include "race/CrossWin.h"
#include "race/GamePanel.h"
#include "race/NPC.h"
#include "services/JavaCallRecorder.h"
#include "services/SDKManager.h"
#include "services/publisher/TallyhopAPI.h"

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
    horn.samples.assign(engine::AudioClip::kSampleRate / 10, 1000);
    engine::AudioClips::Shared().Add(std::move(horn));
    engine::RegisterAudioComponents(engine().components());
    std::ifstream file(std::string(GEARYARD_ASSET_DIR) + "/layouts/audio.json");
    engine().resources().Build(nlohmann::json::parse(file).at("scene").at(0), scene(), nullptr);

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
    RunFrames(1);
    panel = GamePanel::instance();
  }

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
  void Lose() {
    car->status = 2;
    panel->GameEnd(false, 0);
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
    return static_cast<int>(std::count_if(audio.calls().begin(), audio.calls().end(), [](const engine::AudioCall& c) {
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
    for (const char* group : {"level_ge", "level_shi", "level_bai"}) {
      const std::string current = std::string("level/Progress/Current/") + group;
      const std::string next = std::string("level/Progress/Next/") + group;
      EXPECT_EQ(Part(current)->activeSelf(), group == std::string(c.currentGroup)) << current;
      EXPECT_EQ(Part(next)->activeSelf(), c.nextGroup && group == std::string(c.nextGroup)) << next;
    }
    for (size_t i = 0; i < c.current.size(); ++i) {
      EXPECT_EQ(Digit("level/Progress/Current/" + std::string(c.currentGroup) + "/" + std::to_string(i)),
                std::string("saiche_shuzi_") + c.current[i]);
    }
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
  EXPECT_EQ(Part("level/titlebg")->GetComponent<engine::UiSprite>()->spriteName(), Field(city, CityCol::titleSprite));
  EXPECT_EQ(Part("level/flag")->GetComponent<engine::UiSprite>()->spriteName(), Field(city, CityCol::flagSprite));
  EXPECT_EQ(Part("level/cityname")->GetComponent<engine::UiLabel>()->text(),
            GameData::LanguageData.at(3000 + FieldInt(city, CityCol::city)));

  OpenRace();
  RunFrames(1);
  EXPECT_EQ(position->childCount(), 1u) << "the earlier model is gone";
}

TEST_F(GamePanelTest, RageMeterIsEmptyUntilTheRunStartsThenFollowsTheMeter) {
  OpenRace();
  RunFrames(3);
  EXPECT_EQ(panel->nuqiSprite->fill.amount, 0.0f);
  panel->StartGame();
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
  PlaceCar(car->transform().position().z + GamePanel::maxDistance * 0.5f);
  RunFrames(1);
  EXPECT_NEAR(panel->currentSchedule->fill.amount, 0.5f, 0.05f);

  Lose();
  EXPECT_EQ(panel->currentSchedule->fill.amount, 0.0f);
  panel->Relive();
  panel->StartGame();
  RunFrames(1);
  EXPECT_NEAR(panel->currentSchedule->fill.amount, 0.0f, 0.02f) << "measured from the revival point";
}

TEST_F(GamePanelTest, AGiftCardCanBeWonOncePerRunAndNotPastTheLimit) {
  GameData::CitysData.at(1)[CityCol::cashCard] = "1";
  struct Case {
    float gitfMoney;
    bool won;
  };
  for (const Case c : {Case{84.0f, true}, Case{85.0f, false}}) {
    SCOPED_TRACE(c.gitfMoney);
    GameData::instance().setGitfMoney(c.gitfMoney);
    GameData::instance().setHaveGigt(false);
    StartRun();
    panel->GetNewGiftCard(nullptr);
    EXPECT_EQ(GameData::instance().haveGigt(), c.won);
    GameData::instance().setHaveGigt(false);
    panel->GetNewGiftCard(nullptr);
    EXPECT_FALSE(GameData::instance().haveGigt()) << "one card per run";
  }
}

TEST_F(GamePanelTest, BackInTheGarageNoRoadIsLeftRunning) {
  StartRun();
  ASSERT_FALSE(control->crossPoints.empty());
  Lose();
  panel->ButtonFailReturn();
  RunFrames(2);
  EXPECT_TRUE(control->crossPoints.empty());
  std::vector<NPC*> traffic;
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
  garage->secondGold = 20;
  GameData::configData.value()[ConfigCol::winRewardSeconds] = "30";
  GameData::instance().setGold(1000);
  StartRun();
  Win();
  EXPECT_TRUE(Shown("EndPanel/Win"));
  EXPECT_FALSE(Shown("EndPanel/Fail"));
  EXPECT_EQ(panel->rewardDiamondCountLab->text(), "x 600");
  EXPECT_EQ(panel->winGoldLab->text(), ValueTools::long2show(1000));

  panel->ButtonGetRewardDiamond_Video();
  SDKManager::instance()->ReceiveVideoInfo("0");
  RunFrames(1);
  EXPECT_EQ(GameData::instance().gold(), 1000) << "an unwatched video pays nothing";
  EXPECT_TRUE(Shown("EndPanel/Win"));

  panel->ButtonGetRewardDiamond_Video();
  SDKManager::instance()->ReceiveVideoInfo("1");
  RunFrames(1);
  EXPECT_EQ(GameData::instance().gold(), 2200);
  EXPECT_FALSE(panel->gameObject().activeSelf()) << "back in the garage";

  garage->secondGold = 20;
  StartRun();
  Win();
  panel->ButtonGetRewardDiamond();
  EXPECT_EQ(GameData::instance().gold(), 2800);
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
  panel->Relive();
  for (int loss = 1; loss <= 3; ++loss) {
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
    bridge.Clear();
    GameData::instance().setLevel(c.level + 1);
    panel->GameEnd(true, c.level);
    const auto reports = bridge.CallsTo(TallyhopSDK::API::TallyhopAPI::RpActFunctionName);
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
  EXPECT_TRUE(bridge.CallsTo(TallyhopSDK::API::TallyhopAPI::RpActFunctionName).empty()) << "a loss reports nothing";
}

TEST_F(GamePanelTest, TheEndEventCarriesTheLevelBelowTheStoredOne) {
  std::vector<int> ended;
  panel->OnGameEndEvent.Add([&](int level) { ended.push_back(level); });
  const int last = static_cast<int>(GameData::levelData.size());
  GameData::instance().setLevel(last);
  StartRun();
  CrossWin::_instance->OnTriggerEnter(*CrossWin::_instance->gameObject().GetComponent<engine::BoxCollider>());
  EXPECT_EQ(GameData::instance().level(), last) << "the last level stays";
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], last - 1);
  EXPECT_EQ(panel->winShowlevelLab->text(), LanguageText(106, std::to_string(last)));
}

TEST_F(GamePanelTest, PauseShowsTheOverlayAndResumeRunsTheGameAgain) {
  StartRun();
  control->Pause();
  EXPECT_TRUE(Shown("Pause"));
  panel->GameRunning();
  EXPECT_FALSE(Shown("Pause"));
  EXPECT_EQ(control->gameState, GameState::Running);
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
  b.status = 1;
  panel->scatterFlwersModel = true;
  EXPECT_FALSE(panel->ShowEmoji(&b));
  panel->ShowFlowerEmoji(&b);
  panel->ShowFlowerEmoji(&a);
  ASSERT_EQ(panel->dic_npc_emoji.size(), 2u);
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
  panel->DestroyEmoji(&a);
  EXPECT_EQ(panel->dic_npc_emoji.count(&a), 1u) << "still shrinking";
  RunSeconds(1.0f);
  EXPECT_EQ(panel->dic_npc_emoji.count(&a), 0u);
  b.gameObject().SetActive(false);
  RunSeconds(1.0f);
  EXPECT_EQ(panel->dic_npc_emoji.count(&b), 0u);
  panel->DestroyEmoji(&b);  // a late call finds nothing and does nothing
}

TEST_F(GamePanelTest, TheHornSoundsOncePerApproachAndABubbleOnlyWhenTheCarIsSlow) {
  StartRun();
  const float z = car->transform().position().z;
  // Beside the car's path, so the pass is close but never a touch.
  NPC& npc = TrafficAt(z + 0.35f);
  npc.transform().SetPosition({0.95f, 0, z + 0.35f});
  npc.speed = 0;
  RunFrames(10);
  EXPECT_EQ(Horns(), 1) << "one horn while the car drives by";
  EXPECT_EQ(panel->dic_npc_emoji.count(&npc), 0u) << "a fast pass shows no bubble";

  engine().input().PointerDown({10, 10});
  RunFrames(6);
  ASSERT_LE(car->currentSpeed, car->showEmojiSpeed);
  PlaceCar(z + 0.35f);
  RunFrames(3);
  EXPECT_EQ(Horns(), 2) << "again on coming back";
  EXPECT_EQ(panel->dic_npc_emoji.count(&npc), 1u) << "the standing car gets a bubble";
  engine().input().PointerUp({10, 10});
}

}  // namespace
