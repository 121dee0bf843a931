/*
 * Plays the game with random input and checks its state between frames. BeforeFrame first undoes
 * pauses that are due, then either moves the running gesture on or lets StartAction draw the next
 * action, so at most one press is held at a time. AfterFrame runs CheckGame on the current scene
 * and hands the failures to Note, which keeps the first of each kind. The random draws share one
 * generator, so their order is part of what a seed means.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "data/GameData.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiRoot.h"
#include "garage/UICarPosition.h"

Monkey::Monkey(uint32_t seed, MonkeyHost host) : random_(seed), host_(std::move(host)) {}

// Each call advances the shared generator, so adding, dropping or reordering a draw changes what a
// given seed plays from there on.
double Monkey::Uniform(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random_);
}

engine::Vec2 Monkey::RandomPoint() {
  const engine::Vec2 size = host_.screen();
  return {static_cast<float>(Uniform(0, size.x)), static_cast<float>(Uniform(0, size.y))};
}

void Monkey::BeforeFrame(double now, engine::Input& input) {
  // Undo our own pauses in time, so the run spends most of its time playing.
  if (resumeAppAt_ > 0 && now >= resumeAppAt_) {
    resumeAppAt_ = 0;
    host_.setPaused(false);
  }
  if (undoF4At_ > 0 && now >= undoF4At_) {
    undoF4At_ = 0;
    // A tap may have ended the pause in the meantime, so the key goes out again only while the
    // game still stands in Pause.
    const GameControl* control = GameControl::GetInstance();
    if (control && control->gameState == GameState::Pause) input.PressKey(engine::Key::F4);
  }
  if (gesture_) {
    Gesture& g = *gesture_;
    // A drag of 0.4 s begun at 10.0 has t = 0.25 when `now` is 10.1, a quarter of the way. A
    // duration of zero gives 1.0 without dividing, so a tap is let go at the next call.
    const double t = g.duration > 0 ? (now - g.start) / g.duration : 1.0;
    if (t < 1.0) {
      input.PointerMove(engine::Vec2::Lerp(g.from, g.to, static_cast<float>(t)));
    } else {
      input.PointerUp(g.to);
      gesture_.reset();
    }
    // Leaves even after a release, so the next press comes in a later frame.
    return;
  }
  if (now >= nextAction_) StartAction(now, input);
}

void Monkey::StartAction(double now, engine::Input& input) {
  ++actions_;
  // Counted from the start of this action: a 1.5 s hold outlasts it, and the next action then
  // starts in the frame after the release.
  nextAction_ = now + Uniform(0.05, 0.6);
  const std::vector<engine::Vec2> targets = host_.targets();
  auto pick = [&]() -> engine::Vec2 {
    if (targets.empty()) return RandomPoint();
    return targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(random_)];
  };
  auto press = [&](engine::Vec2 from, engine::Vec2 to, double duration) {
    gesture_ = Gesture{from, to, now, duration, true};
    input.PointerMove(from);
    input.PointerDown(from);
  };
  // The bands give taps 50%, drags 25%, holds 10%, F4 6%, background pauses 4% and plain waiting
  // 5%; a roll of 0.8 is a hold.
  const double roll = Uniform(0, 1);
  if (roll < 0.5) {
    const engine::Vec2 at = pick();
    press(at, at, 0.0);  // a tap: released the next frame
  } else if (roll < 0.75) {
    press(pick(), pick(), Uniform(0.1, 0.8));
  } else if (roll < 0.85) {
    const engine::Vec2 at = Uniform(0, 1) < 0.5 ? pick() : RandomPoint();
    press(at, at, Uniform(0.2, 2.0));
  } else if (roll < 0.91) {
    if (undoF4At_ == 0) {
      input.PressKey(engine::Key::F4);
      undoF4At_ = now + Uniform(0.3, 2.0);
    }
  } else if (roll < 0.95) {
    if (resumeAppAt_ == 0) {
      host_.setPaused(true);
      // Only BeforeFrame lifts this pause, so it must go on being called, with `now` advancing,
      // while the app is paused.
      resumeAppAt_ = now + Uniform(0.2, 1.5);
    }
  }
  // Otherwise the monkey only waits.
}

void Monkey::AfterFrame(double now) {
  ++checks_;
  for (const std::string& failure :
       CheckGame(engine::Engine::Exists() ? &engine::Engine::Current().scene() : nullptr)) {
    Note(now, failure);
  }
}

void Monkey::Note(double now, const std::string& failure) {
  // One report per kind (the text up to its colon), at its first break.
  const std::string kind = failure.substr(0, failure.find(':'));
  // Numbers belong after the colon: in front of it, each new value would make a kind of its own
  // and add another line.
  if (std::find(brokenKinds_.begin(), brokenKinds_.end(), kind) != brokenKinds_.end()) return;
  brokenKinds_.push_back(kind);
  broken_.push_back("at " + std::to_string(now) + " s: " + failure);
}

std::vector<std::string> Monkey::CheckGame(engine::Scene* scene) {
  std::vector<std::string> failures;
  // Nothing to hold the game to before its tables are read.
  if (GameData::shopData.empty()) return failures;
  const int top = static_cast<int>(GameData::shopData.size());
  GameData& data = GameData::instance();

  const int64_t gold = data.gold();
  if (gold < 0) failures.push_back("gold is negative: " + std::to_string(gold));
  const std::string storedGold = SaveManager::LoadString(StoredKey::gold, "0");
  int64_t stored = 0;
  // The whole text has to be a number: "12a" reads as 12 but stops short of the end, and is
  // reported as differing.
  const auto [end, error] = std::from_chars(storedGold.data(), storedGold.data() + storedGold.size(), stored);
  if (error != std::errc() || end != storedGold.data() + storedGold.size() || stored != gold) {
    failures.push_back("stored gold differs: \"" + storedGold.substr(0, 40) + "\" stored, " +
                       std::to_string(gold) + " in play");
  }

  const int highest = data.maxCarLevel();
  if (highest < 1 || highest > top) {
    failures.push_back("highest car level outside the table: " + std::to_string(highest) + " of " +
                       std::to_string(top));
  }
  const int storedHighest = SaveManager::LoadInt(StoredKey::maxCarLevel, 1);
  if (storedHighest != highest) {
    failures.push_back("stored highest car level differs: " + std::to_string(storedHighest) + " stored, " +
                       std::to_string(highest) + " in play");
  }

  std::vector<UICarPosition*> slots;
  if (scene) scene->root().GetComponentsInChildren(slots, true);
  for (const UICarPosition* slot : slots) {
    const std::string name = slot->gameObject().name();
    if (slot->currentLevel < 0 || slot->currentLevel > top) {
      failures.push_back("slot level outside the table: slot " + name + " holds " +
                         std::to_string(slot->currentLevel));
    } else if (slot->currentLevel > highest) {
      failures.push_back("slot above the highest car level: slot " + name + " holds " +
                         std::to_string(slot->currentLevel) + ", highest " + std::to_string(highest));
    }
    // The stored level is held only to the table, not compared with the slot's level in play. A
    // slot without a key reads as 0 and passes.
    const int storedLevel = SaveManager::LoadInt(StoredKey::Slot(name), 0);
    if (storedLevel < 0 || storedLevel > top) {
      failures.push_back("stored slot level outside the table: " + StoredKey::Slot(name) + " = " +
                         std::to_string(storedLevel));
    }
  }
  return failures;
}

std::vector<engine::Vec2> Monkey::PressableCentres(engine::Scene& scene, const engine::UiRoot& ui) {
  std::vector<engine::Vec2> centres;
  std::vector<const engine::GameObject*> stack{&scene.root()};
  while (!stack.empty()) {
    const engine::GameObject* object = stack.back();
    stack.pop_back();
    if (object != &scene.root()) {
      // Skips the whole branch, since nothing under an inactive object is active in the hierarchy.
      if (!object->activeInHierarchy()) continue;
      if (object->GetComponent<engine::UiPointerHandler>() || object->GetComponent<UICarPosition>()) {
        if (auto rect = ui.ScreenRect(object))
          centres.push_back({rect->x + rect->w / 2, rect->y + rect->h / 2});
      }
    }
    // Pushed last child first, so the stack yields them first to last and the centres come in tree
    // order.
    for (size_t i = object->childCount(); i-- > 0;) stack.push_back(object->child(i));
  }
  return centres;
}
