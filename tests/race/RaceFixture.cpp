#include "RaceFixture.h"

#include <string>

#include "core/ObjectPool.h"
#include "data/GameData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "race/Car.h"
#include "race/NPC.h"
#include "race/RaceComponents.h"

RaceFixture::RaceFixture() {
  ObjectPool::ResetInstance();
  NPC::collistionNPCs.clear();
  engine().components().Register<engine::Camera>("Camera");
  engine().components().Register<engine::MeshRenderer>("MeshRenderer");
  RegisterRaceComponents(engine().components());
  engine().resources().LoadFolder(std::string(GEARYARD_ASSET_DIR) + "/layouts");
  control = &BootToRunning();
  engine::GameObject* race = engine().resources().Instantiate("Race", scene());
  control->menObj = race->Find("EndGate");
  control->plane = race->Find("Ground");
  control->reLiveEffect = race->Find("ReliveEffect");
  control->lengthen = 2.0f;
  car = race->Find("Car")->GetComponent<Car>();
  GameData::instance().setLevel(1);
  RunFrames(1);
}

RaceFixture::~RaceFixture() {
  ObjectPool::ResetInstance();
  NPC::collistionNPCs.clear();
}

void RaceFixture::SetLevelRows(std::initializer_list<std::pair<const char*, const char*>> rows) {
  std::vector<Row>& level = GameData::levelData[1];
  level.clear();
  for (const auto& [count, groups] : rows) level.push_back({"1", count, groups});
}

void RaceFixture::SetGroup(int id, int p1, float g1, int p2, float g2, int p3, float wait, float cycle) {
  auto text = [](auto v) { return std::to_string(v); };
  GameData::crossData[id] = {text(id), text(p1), text(g1), text(p2), text(g2), text(p3), "0", text(wait), text(cycle)};
}

void RaceFixture::SetCarType(int id, float speed) { GameData::carData[id] = {std::to_string(id), "1", std::to_string(speed)}; }

void RaceFixture::PlaceCar(float z) { car->transform().SetPosition({0, 0.11f, z}); }
