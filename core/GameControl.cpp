#include "core/GameControl.h"

#include <cmath>
#include <string>

#include "core/DataCheck.h"
#include "core/GameTables.h"
#include "core/LoadErrorScreen.h"
#include "core/LanguageText.h"
#include "core/ObjectPool.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/Clock.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "race/Car.h"
#include "race/Cross.h"
#include "race/GamePanel.h"
#include "services/JavaGuard.h"
#include "services/NotificationManager.h"
#include "services/publisher/TallyhopAPI.h"

GameControl::GameControl() = default;

GameControl::~GameControl() {
  if (_instance == this) _instance = nullptr;
}

void GameControl::LoadFields(const engine::LayoutFields& fields) {
  languageid = fields.Int("languageid", languageid);
  menObj = fields.Object("menObj");
  reLiveEffect = fields.Object("reLiveEffect");
  plane = fields.Object("plane");
  lengthen = fields.Float("lengthen", lengthen);
}

void GameControl::Awake() {
  _instance = this;
  model = gameObject().FindChild("Models");
  events = std::make_unique<EventDispatcher>();

  engine::Display& display = engine::Engine::Current().display();
  display.SetTargetFrameRate(60);
  const int w = display.width();
  const int h = display.height();
  radio = static_cast<float>(w) / static_cast<float>(h);
  display.SetResolution(static_cast<int>(static_cast<float>(w) / static_cast<float>(h) * 1080.0f), 1080,
                        true);
  display.SetRunInBackground(true);
  display.SetNeverSleep();
  display.SetOrientation(engine::Orientation::Portrait);
  display.SetOrientation(engine::Orientation::AutoRotation);
  display.SetAutoRotation({.portrait = true,
                           .portraitUpsideDown = true,
                           .landscapeLeft = false,
                           .landscapeRight = false});
}

void GameControl::Start() {
  LoadFileInfo();
  AddEvent(IEventType::refeshVideo, eventHandlerObj::Bind<&GameControl::refeshVideo>(this), true);
}

void GameControl::Update() {
  StepLoading();
  FollowCar();
  HandleDeveloperKeys();
}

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
  if (GamePanel* panel = GamePanel::instance()) panel->GamePause();
}

void GameControl::Running() {
  engine::Time::timeScale = 1.0f;
  gameState = GameState::Running;
}

void GameControl::SaveOffLineTime() {
  engine::LogInfo("SaveOffLineTime:" + std::to_string(engine::Clock().NowMillis()));
  SaveManager::Save("_lastOnlineTime", std::to_string(engine::Clock().NowMillis()));
}

void GameControl::refeshVideo(const EventArgs&) {}

void GameControl::LoadFileInfo() {
  GameData::tables.Clear();
  check_ = std::make_unique<TableCheck>();
  texts_.assign(kTableFiles.size(), std::string());
  loadFailed_ = false;
  loadError_.clear();
  loadingFile_ = 0;
  request_ = engine::Engine::Current().streamingAssets().Request(std::string(kTableFiles[0].path));
}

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
  if (!request_->error().empty()) return stop(request_->error());
  if (auto error = StoreTable(GameData::tables, file, request_->text(), languageid)) {
    return stop(error->Message());
  }
  texts_[file] = request_->text();
  if (auto broken = TableCheck::FirstBroken(check_->CheckFile(file, texts_[file]))) return stop(*broken);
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
  if (input.GetKeyDown(Key::F4)) {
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
  }
}

void GameControl::OnApplicationPause(bool paused) {
  if (!paused) {
    NotificationManager::CleanNotification();
    return;
  }
  SaveOffLineTime();
  if (!GameData::configData) return;
  // The one-off reminder comes when the offline earnings reach their cap.
  const int64_t capMillis = int64_t{FieldInt(*GameData::configData, ConfigCol::offlineCapMinutes)} * 60 * 1000;
  NotificationManager::NotificationMessage(
      LanguageText(1202), engine::FromMillisSinceYear1(engine::Clock().NowMillis() + capMillis), false);
  NotificationManager::NotificationMessage(LanguageText(1201), 10, true);
}

void GameControl::OnApplicationQuit() {
  using TallyhopSDK::API::TallyhopAPI;
  SaveOffLineTime();
  GuardJavaCall("SendLoginJsonDataEvent", [] { TallyhopAPI::ReportLoginEvent(TallyhopAPI::loginAction::logout); });
}

// --- The race road ---

namespace {

engine::Color CityColour(size_t column) {
  return HtmlColourOrBlack(Field(GameData::CitysData.at(GameData::instance().level()), column));
}

void Paint(engine::GameObject* tile, std::string_view part, engine::Color colour) {
  engine::GameObject* half = tile->FindChild(part);
  if (auto* paint = half ? half->GetComponent<engine::MeshRenderer>() : nullptr) paint->colorOverride = colour;
}

}  // namespace

void GameControl::FollowCar() {
  const Car* car = Car::instance;
  if (!car || car->win || !menObj) return;
  Refresh();
  if (plane) plane->transform().SetPosition({0, 0, car->transform().position().z});
}

void GameControl::Init() {
  for (CrossData& cross : crossPoints) cross.Hide();
  crossPoints.clear();
  const std::vector<Row>& rows = GameData::levelData.at(GameData::instance().level());
  crossPoints.reserve(64);
  int b = 0;
  for (const Row& row : rows) {
    const std::vector<std::string_view> counts = SplitOn(Field(row, LevelCol::crossCounts), "_");
    const size_t pick = counts.size() == 1 ? 0 : static_cast<size_t>(engine::Random().Range(0, static_cast<int>(counts.size())));
    const int count = ParseInt(counts[pick]).value();
    if (count < 1) {
      b += 4;
      continue;
    }
    const std::vector<std::string_view> groups = SplitOn(Field(row, LevelCol::carGroups), "_");
    for (int i = 0; i < count; ++i) {
      const size_t g = groups.size() == 1 ? 0 : static_cast<size_t>(engine::Random().Range(0, static_cast<int>(groups.size())));
      CrossData& cross = crossPoints.emplace_back();
      cross.randomModel = i == 0;
      cross.point = {0, 0, Cross::baseDistance + static_cast<float>(b + i) * crossWidth};
      cross.groupId = ParseInt(groups[g]).value();
      cross.index = b + i;
    }
    b += count + 4;
  }
  // The gate stands one slot after the last crossroad slot, plus lengthen.
  menObj->SetActive(true);
  menObj->transform().SetPosition({0, 0.11f, Cross::baseDistance + static_cast<float>(b - 4) * crossWidth + lengthen});
  const engine::Vec3 gate = menObj->transform().position();
  if (!crossPoints.empty()) {
    crossPoints.back().showcoin = true;
    crossPoints.back().menp = gate;
  }
  for (CrossData& cross : crossPoints) cross.endDistance = engine::Vec3::Distance(cross.point, gate);
  GamePanel::maxDistance = GetEndDistance();
  if (reLiveEffect) reLiveEffect->SetActive(false);
  engine::GameObject* ground = plane ? plane->FindChild("Plane") : nullptr;
  engine::MeshRenderer* paint = ground ? ground->GetComponent<engine::MeshRenderer>() : nullptr;
  if (paint) paint->colorOverride = CityColour(CityCol::firstGroundColour);
}

void GameControl::Refresh() {
  const float c = GetEndDistance();
  for (CrossData& cross : crossPoints) {
    const float ahead = c - cross.endDistance;
    const bool inWindow = ahead >= 0 ? ahead <= 30.0f : -ahead < 15.0f;
    if (inWindow) {
      cross.Show();
    } else {
      cross.Hide();
    }
  }
}

void GameControl::ClearCrossingsAt(float z) {
  // Half the car's length plus half a traffic car's width, with some room to spare.
  constexpr float kReach = 2.0f;
  // A crossing is a run of crossroads in consecutive slots (one Level row): the one the car
  // stands in and the first one that starts ahead of it are cleared whole.
  bool startedAhead = false;
  int lastIndex = 0;
  bool clearing = false;
  for (CrossData& cross : crossPoints) {
    const bool newCrossing = !clearing || cross.index != lastIndex + 1;
    if (newCrossing && clearing && startedAhead) break;
    if (!clearing && cross.point.z < z - kReach) continue;
    if (newCrossing) startedAhead = cross.point.z >= z + kReach;
    clearing = true;
    cross.noTraffic = true;
    lastIndex = cross.index;
  }
}

void GameControl::LoadPlane() {
  ObjectPool& pool = ObjectPool::GetInstance();
  for (engine::GameObject* tile : planes) pool.RecycleObj(tile);
  planes.clear();
  carLastPostion = 0;
  for (int j = 0; j < 23; ++j) {
    engine::GameObject* tile = pool.GetObj("Plane");
    if (!tile) return;
    tile->transform().localScale = {1, 1, 1};
    tile->transform().localPosition = {0, 0, -6.5f - 4 * crossWidth + 2 * crossWidth * static_cast<float>(j)};
    planes.push_back(tile);
  }
  SetPlaneColor(CityColour(CityCol::firstGroundColour), CityColour(CityCol::secondGroundColour));
}

void GameControl::RefreshPlane() {
  const Car* car = Car::instance;
  if (!car || planes.empty()) return;
  const float z = car->transform().localPosition.z;
  if (z - carLastPostion < 2 * crossWidth) return;
  carLastPostion = z;
  engine::GameObject* first = planes.front();
  first->transform().localPosition = {0, 0, planes.back()->transform().localPosition.z + 2 * crossWidth};
  planes.erase(planes.begin());
  planes.push_back(first);
}

void GameControl::SetPlaneColor(engine::Color c1, engine::Color c2) {
  for (engine::GameObject* tile : planes) {
    Paint(tile, "A", c1);
    Paint(tile, "B", c2);
  }
}

void GameControl::ChangePanelColor(engine::Color c1, engine::Color c2, float) { SetPlaneColor(c1, c2); }

float GameControl::GetEndDistance() const {
  if (!Car::instance || !menObj) return 0.0f;
  return engine::Vec3::Distance(Car::instance->transform().position(), menObj->transform().position());
}
