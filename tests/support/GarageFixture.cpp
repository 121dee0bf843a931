#include "support/GarageFixture.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "app/GameBoot.h"
#include "art/GameArt.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/render/MeshLibrary.h"
#include "engine/ui/UiRoot.h"
#include "garage/MainPanel.h"
#include "garage/UICarPosition.h"
#include "services/SDKManager.h"

namespace {

constexpr const char* kSounds[] = {"Music/bgm1", "Music/ButtonClick", "Music/BuyCar", "Music/Merge",
                                   "Music/newcar"};

}  // namespace

GarageFixture::GarageFixture() {
  engine::SetAudio(&audio);
  for (const char* path : kSounds) {
    engine::AudioClip clip;
    clip.name = path;
    // The samples hold a constant 1000 and number a tenth of kSampleRate, so no sound file is
    // read.
    clip.samples.assign(engine::AudioClip::kSampleRate / 10, 1000);
    engine::AudioClips::Shared().Add(std::move(clip));
  }
  // The car models are the same for every test; they are made once.
  if (!engine::MeshLibrary::Instance().Find("car_1")) PrepareGameMeshes(36);
  EXPECT_TRUE(boot().LoadLayouts());

  BootToRunning();
  std::ifstream file(std::string(GEARYARD_ASSET_DIR) + "/layouts/audio.json");
  engine().resources().Build(nlohmann::json::parse(file).at("scene").at(0), scene(), nullptr);
  scene().CreateObject("SDKManager").AddComponent<SDKManager>();

  // The scene file's screens but the race screen (the garage alone, its Go button hiding it)
  // and the gallery, which its tests make once the store holds the player's cars.
  EXPECT_EQ(boot().CreateUi(nullptr, {"GamePanel", "ShowCarPanel"}).missing, std::vector<std::string>{});
}

GarageFixture::~GarageFixture() {
  // The audio member is destroyed after this body, so the global pointer has to let go of it
  // first.
  engine::SetAudio(nullptr);
  engine::AudioClips::Shared().Clear();
}

// Slots past the end of `levels` are stored as 0, and entries past the twelfth are ignored.
// Seed({3, 3}, 500, 3) stores 3 in slots 0 and 1, 0 in slots 2 to 11, gold "500", and 3 as both
// highest and selected car.
void GarageFixture::Seed(const std::vector<int>& levels, int64_t gold, int maxCarLevel) {
  SaveManager::Save("FirstOpen", int32_t{1});
  for (size_t i = 0; i < 12; ++i) {
    SaveManager::Save("UICarPosition_" + std::to_string(i), i < levels.size() ? levels[i] : 0);
  }
  // Gold is 64-bit and is saved as decimal text, unlike the int levels.
  SaveManager::Save("_gold", std::to_string(gold));
  SaveManager::Save("_maxCarLevel", maxCarLevel);
  SaveManager::Save("_selectCar", maxCarLevel);
}

void GarageFixture::OpenGarage() {
  RunFrames(1);
  garage().ButtonOpen();
  RunFrames(1);
}

// A missing object records a failure without stopping the test; the scene root stands in so that
// the returned reference stays valid.
engine::GameObject& GarageFixture::Object(std::string_view path) {
  engine::GameObject* found =
      path.starts_with("/") ? scene().Find(path.substr(1)) : garage().gameObject().Find(path);
  if (!found) ADD_FAILURE() << "no object at " << path;
  return found ? *found : scene().root();
}

namespace {

engine::Vec2 CentreOf(engine::GameObject& object) {
  const auto rect = engine::UiRoot::Current()->ScreenRect(&object);
  if (!rect) {
    ADD_FAILURE() << object.Path() << " is not on screen";
    return {};
  }
  return {rect->x + rect->w / 2, rect->y + rect->h / 2};
}

}  // namespace

// Press and release fall in separate frames, both at the centre measured before the press.
void GarageFixture::Tap(std::string_view path) {
  const engine::Vec2 at = CentreOf(Object(path));
  engine().input().PointerDown(at);
  RunFrames(1);
  engine().input().PointerUp(at);
  RunFrames(1);
}

// Both centres are taken before the press, so widgets that move during the drag do not shift its
// path.
void GarageFixture::Drag(std::string_view from, std::string_view to) {
  const engine::Vec2 a = CentreOf(Object(from));
  const engine::Vec2 b = CentreOf(Object(to));
  // A drag back onto where it began still has to leave it first to count as a drag.
  const engine::Vec2 via = engine::Vec2::Lerp(a, b, 0.5f) + engine::Vec2{0, a == b ? 80.0f : 0.0f};
  engine().input().PointerDown(a);
  RunFrames(1);
  constexpr int kSteps = 3;
  // Two legs of three moves, at 1/3, 2/3 and the full leg, bring the pointer to b before the
  // release.
  for (const auto& [start, end] : {std::pair{a, via}, std::pair{via, b}}) {
    for (int i = 1; i <= kSteps; ++i) {
      engine().input().PointerMove(engine::Vec2::Lerp(start, end, static_cast<float>(i) / kSteps));
      RunFrames(1);
    }
  }
  engine().input().PointerUp(b);
  RunFrames(1);
}

MainPanel& GarageFixture::garage() { return *MainPanel::instance(); }

// at() throws for a slot outside the list; a negative one becomes a huge size_t and throws too.
UICarPosition& GarageFixture::Slot(int slot) { return *garage().postionList.at(static_cast<size_t>(slot)); }

std::vector<int> GarageFixture::Yard() {
  std::vector<int> levels;
  for (const UICarPosition* slot : garage().postionList) levels.push_back(slot->currentLevel);
  return levels;
}

int64_t GarageFixture::Gold() { return GameData::instance().gold(); }

// Counts PlayOneShot calls alone, so a clip started by another operation does not add to the
// number.
int GarageFixture::Played(std::string_view clip) const {
  return static_cast<int>(std::count_if(
      audio.calls().begin(), audio.calls().end(),
      [&](const engine::AudioCall& c) { return c.op == engine::AudioOp::PlayOneShot && c.clip == clip; }));
}

void GarageFixture::FinishVideo(bool earned) {
  SDKManager::instance()->ReceiveVideoInfo(earned ? "1" : "0");
  RunFrames(1);
}
