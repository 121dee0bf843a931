/*
 * Brings the game to a running race on level 1 and rewrites the road, traffic and car tables in
 * memory. A test edits the tables first and then calls control->Init() or a record's Show(), which
 * build from them.
 */
#include "RaceFixture.h"

#include <string>

#include "app/GameBoot.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "race/Car.h"

RaceFixture::RaceFixture() : GameFixture(GEARYARD_ASSET_DIR, true) {
  // The layouts load before BuildRace, because the race is built from a template.
  boot().LoadLayouts();
  control = &BootToRunning();
  engine::GameObject* race = boot().BuildRace(*control);
  car = race->Find("Car")->GetComponent<Car>();
  GameData::instance().setLevel(1);
  RunFrames(1);
}

void RaceFixture::SetLevelRows(std::initializer_list<std::pair<const char*, const char*>> rows) {
  std::vector<Row>& level = GameData::levelData[1];
  // The new rows replace the level's own road instead of extending it.
  level.clear();
  for (const auto& [count, groups] : rows) level.push_back({"1", count, groups});
}

void RaceFixture::SetGroup(int id, int p1, float g1, int p2, float g2, int p3, float wait, float cycle) {
  auto text = [](auto v) { return std::to_string(v); };
  GameData::crossData[id] = {text(id), text(p1), text(g1),   text(p2),   text(g2),
                             text(p3), "0",      text(wait), text(cycle)};
}

void RaceFixture::SetCarType(int id, float speed) {
  GameData::carData[id] = {std::to_string(id), "1", std::to_string(speed)};
}

void RaceFixture::PlaceCar(float z) { car->transform().SetPosition({0, 0.11f, z}); }
