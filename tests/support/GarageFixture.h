#pragma once
// The real garage headless: the shipped layouts and tables, the screens made as the start-up
// sequencer makes them, null audio that records what plays, and helpers to seed the yard and
// to tap and drag widgets by their path under the garage screen.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "support/GameFixture.h"

class MainPanel;
class UICarPosition;

class GarageFixture : public GameFixture {
 protected:
  GarageFixture();
  ~GarageFixture() override;

  // Stores a yard (slot i holds levels[i], 0 for empty), the gold and the highest car as a
  // returning player's, so opening the garage does not start a first run.
  void Seed(const std::vector<int>& levels, int64_t gold, int maxCarLevel = 1);
  // Opens the garage screen as the start-up sequencer does, and runs a frame.
  void OpenGarage();

  // `path` is below the garage screen ("Buttons/AddCar"), or from the scene root when it starts
  // with "/".
  engine::GameObject& Object(std::string_view path);
  void Tap(std::string_view path);
  // Presses on `from`, moves over a few frames and lets go on `to`.
  void Drag(std::string_view from, std::string_view to);
  void DragToSlot(int from, int to) { Drag(SlotPath(from), SlotPath(to)); }
  static std::string SlotPath(int slot) { return "Buttons/MergeCar/Grid/" + std::to_string(slot); }

  MainPanel& garage();
  UICarPosition& Slot(int slot);
  std::vector<int> Yard();
  int64_t Gold();
  // How many times `clip` was started as a sound effect.
  int Played(std::string_view clip) const;
  // Answers the pending video request as the advert service does.
  void FinishVideo(bool earned);

  engine::NullAudioBackend audio;
};
