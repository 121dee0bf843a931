/*
 * Runs the scene from start-up to closing: Awake sets up the event dispatcher and the display,
 * Start requests the first data table, and Update polls one request at a time until the last table
 * is stored and checked, which sets the state to Running. A broken file ends the loading instead.
 * Events pass to the dispatcher made in Awake, so nothing may send or register one earlier. Road
 * operations forward to race_ and do nothing while it is null.
 */
#include "core/GameControl.h"

#include <string>

#include "core/DataCheck.h"
#include "core/GameTables.h"
#include "core/LanguageText.h"
#include "core/LoadErrorScreen.h"
#include "core/Panel.h"
#include "core/RaceLink.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "core/TableColumns.h"
#include "core/TextIds.h"
#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "services/JavaGuard.h"
#include "services/NotificationManager.h"
#include "services/publisher/TallyhopAPI.h"

GameControl::GameControl() = default;

// The gold listener captures this and its list is static, so it must go before the object does.
GameControl::~GameControl() {
  GameData::goldListeners.Remove(goldHandle_);
  _instance.Release(this);
}

void GameControl::LoadFields(const engine::LayoutFields& fields) {
  languageid = fields.Int("languageid", languageid);
  menObj = fields.Object("menObj");
  reLiveEffect = fields.Object("reLiveEffect");
  plane = fields.Object("plane");
  lengthen = fields.Float("lengthen", lengthen);
}

void GameControl::Awake() {
  _instance.Claim(this);
  model = gameObject().FindChild("Models");
  // The dispatcher must exist before the gold listener is added: a gold change runs SendEvent,
  // which goes through events.
  events = std::make_unique<EventDispatcher>();
  // updateResouce carries nothing; one shared empty payload keeps the gold setter allocation-free.
  static const EventArgs kNoArgs;
  goldHandle_ = GameData::goldListeners.Add([this] { SendEvent(IEventType::updateResouce, kNoArgs); });

  engine::Display& display = engine::Engine::Current().display();
  display.SetTargetFrameRate(60);
  const int w = display.width();
  const int h = display.height();
  radio = static_cast<float>(w) / static_cast<float>(h);
  // The height is fixed at 1080 and the width follows the screen's shape, cut to a whole number:
  // 1080 by 1920 gives 0.5625 * 1080 = 607.
  display.SetResolution(static_cast<int>(static_cast<float>(w) / static_cast<float>(h) * 1080.0f), 1080,
                        true);
  display.SetRunInBackground(true);
  display.SetNeverSleep();
  display.SetOrientation(engine::Orientation::Portrait);
  display.SetOrientation(engine::Orientation::AutoRotation);
  display.SetAutoRotation(
      {.portrait = true, .portraitUpsideDown = true, .landscapeLeft = false, .landscapeRight = false});
}

void GameControl::Start() {
  LoadFileInfo();
  // Kept, so it outlasts a raise; a one-shot handler of the same kind would still take it along
  // when raised.
  AddEvent(IEventType::refeshVideo, eventHandlerObj::Bind<&GameControl::refeshVideo>(this), true);
}

// Loading steps before the keys are read, so a load that fails in this frame already blocks Escape
// and F4.
void GameControl::Update() {
  StepLoading();
  if (race_) race_->FollowCar(*this);
  HandleDeveloperKeys();
}

// An absent handler holds a null function pointer, which a raise would call, so it is turned away
// here.
void GameControl::AddEvent(IEventType type, eventHandlerObj eh, bool save) {
  if (!eh) return;
  events->AddEvent(type, eh, save);
}

void GameControl::SendEvent(IEventType type, const EventArgs& objs) { events->DoEvent(type, objs); }

void GameControl::RemoveEvent(IEventType type, eventHandlerObj eh) { events->RemoveEvent(type, eh); }

void GameControl::ClearEvent(IEventType type, bool isAll) { events->ClearEvent(type, isAll); }

void GameControl::Pause() {
  engine::Time::timeScale = 0.0f;
  gameState = GameState::Pause;
  if (race_) race_->GamePause();
}

void GameControl::Running() {
  engine::Time::timeScale = 1.0f;
  gameState = GameState::Running;
}

// The offline earnings panel, reached by its name and named operations: the controller knows
// no screen's type.
engine::GameObject* GameControl::OfflineRewardScreen() const {
  return engine::Engine::Current().scene().Find("UI Root/OfflineRewardPanel");
}

void GameControl::SaveOffLineTime() {
  engine::LogInfo("SaveOffLineTime:" + std::to_string(engine::Clock().NowMillis()));
  SaveManager::Save(StoredKey::lastOnlineTime, std::to_string(engine::Clock().NowMillis()));
}

void GameControl::refeshVideo(const EventArgs&) {
  if (engine::GameObject* panel = OfflineRewardScreen()) panel->CallMethod("refeshVideo");
}

void GameControl::LoadFileInfo() {
  GameData::tables.Clear();
  // A repeated load replaces the old check first, because that check views the texts the next line
  // overwrites.
  check_ = std::make_unique<TableCheck>();
  texts_.assign(kTableFiles.size(), std::string());
  loadFailed_ = false;
  loadError_.clear();
  loadingFile_ = 0;
  request_ = engine::Engine::Current().streamingAssets().Request(std::string(kTableFiles[0].path));
}

// Handles at most one finished file per call and returns at once while the request is pending or
// after loading has ended. Files 0 to 8 each request the next one; file 9 runs the check across
// tables instead.
void GameControl::StepLoading() {
  if (loadingFile_ < 0 || !request_ || !request_->isDone()) return;
  const auto file = static_cast<size_t>(loadingFile_);
  // Nothing reads a table that failed its check: the game stays in Load and says why.
  // By value: the request that holds the error text goes below.
  auto stop = [this](std::string why) {
    engine::LogError(why);
    loadFailed_ = true;
    loadError_ = why;
    loadingFile_ = -1;
    request_.reset();
    check_.reset();
    texts_.clear();
    ShowLoadError(gameObject().scene(), why);
  };
  if (!request_->error().empty()) return stop(UnreadableTable(file, request_->error()).text);
  // Copied out of the request, which is replaced below, because the check keeps views of this text
  // until the last file.
  texts_[file] = request_->text();
  if (auto broken =
          TableCheck::FirstBroken(check_->StoreFile(GameData::tables, file, texts_[file], languageid)))
    return stop(*broken);
  if (file + 1 == kTableFiles.size()) {
    if (auto broken = TableCheck::FirstBroken(check_->CheckAcross())) return stop(*broken);
    loadingFile_ = -1;
    request_.reset();
    check_.reset();
    texts_.clear();
    gameState = GameState::Running;
    return;
  }
  loadingFile_ = static_cast<int>(file + 1);
  request_ = engine::Engine::Current().streamingAssets().Request(std::string(kTableFiles[file + 1].path));
}

void GameControl::HandleDeveloperKeys() {
  const engine::Input& input = engine::Engine::Current().input();
  using engine::Key;
  GameData& data = GameData::instance();
  // A single chain, so one key acts per frame and the earlier test wins. The devKeys test sits
  // after Escape and F4, which keeps those two working for players and cuts off the rest.
  if (input.GetKeyDown(Key::Escape)) {
    if (!loadFailed_) PanelCore::Back();
  } else if (input.GetKeyDown(Key::F4)) {
    // Broken tables never run: F4 would let the screens read them.
    if (loadFailed_) return;
    if (gameState == GameState::Running) {
      Pause();
    } else {
      Running();
    }
  } else if (!devKeys) {
    return;
  } else if (input.GetKeyDown(Key::F8)) {
    SaveManager::DeleteAll();
  } else if (input.GetKeyDown(Key::Z)) {
    const int day = data.lastSignInDay();
    engine::LogInfo(std::to_string(day));
    data.setLastSignInDay(day - 1);
  } else if (input.GetKeyDown(Key::J)) {
    data.setLevel(1);
  } else if (input.GetKeyDown(Key::K)) {
    data.setGetSynthesisModulus(data.GetSynthesisModulus() + 150);
#ifdef GEARYARD_TEST_CRASH
  } else if (input.GetKeyDown(Key::F12)) {
    CrashOnPurpose();
#endif
  }
}

#ifdef GEARYARD_TEST_CRASH
// The test build's F12: a real null dereference, for the crash report's tests. The undefined-
// behaviour sanitizer would stop it first; the fault itself is what is tested.
__attribute__((noinline, no_sanitize("undefined"))) void GameControl::CrashOnPurpose() {
  // Both volatiles matter: the pointer is re-read, so the optimiser cannot reason from its null
  // value, and the write through it cannot be dropped.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}
#endif

void GameControl::OnApplicationPause(bool paused) {
  if (!paused) {
    NotificationManager::CleanNotification();
    if (!GameData::configData) return;
    if (engine::GameObject* panel = OfflineRewardScreen()) panel->CallMethod("ButtonOpen");
    return;
  }
  // Saved before the table test, so leaving while the tables still load records the time too.
  SaveOffLineTime();
  // The cap is read from the Config row. Widening the minutes to int64_t first keeps the product
  // from overflowing int, which it would beyond 35,791 minutes; 120 minutes give 7,200,000 ms.
  if (!GameData::configData) return;
  // The one-off reminder comes when the offline earnings reach their cap.
  const int64_t capMillis =
      int64_t{FieldInt(*GameData::configData, ConfigCol::offlineCapMinutes)} * 60 * 1000;
  NotificationManager::NotificationMessage(
      LanguageText(TextId::earningsFullReminder),
      engine::FromMillisSinceYear1(engine::Clock().NowMillis() + capMillis), false);
  NotificationManager::NotificationMessage(LanguageText(TextId::dailyReminder), 10, true);
}

void GameControl::OnApplicationQuit() {
  using TallyhopSDK::API::TallyhopAPI;
  SaveOffLineTime();
  GuardJavaCall("SendLoginJsonDataEvent",
                [] { TallyhopAPI::ReportLoginEvent(TallyhopAPI::loginAction::logout); });
}

// --- The race road: the race's logic, reached through its link ---

void GameControl::Init() {
  if (race_) race_->Init(*this);
}

void GameControl::Refresh() {
  if (race_) race_->Refresh(*this);
}

void GameControl::ClearCrossingsAt(float z) {
  if (race_) race_->ClearCrossingsAt(*this, z);
}

// Zero also stands for a missing race, so callers cannot tell it from standing at the gate.
float GameControl::GetEndDistance() const { return race_ ? race_->GetEndDistance(*this) : 0.0f; }

void GameControl::LoadPlane() {
  if (race_) race_->LoadPlane(*this);
}

void GameControl::RefreshPlane() {
  if (race_) race_->RefreshPlane(*this);
}

void GameControl::SetPlaneColor(engine::Color c1, engine::Color c2) {
  if (race_) race_->SetPlaneColor(*this, c1, c2);
}

void GameControl::ChangePanelColor(engine::Color c1, engine::Color c2, float) { SetPlaneColor(c1, c2); }
