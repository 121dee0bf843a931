#pragma once
// Timed input read from a text file, one command a line, in seconds since the start, counted
// in frames stepped (unscaled: a paused game's script goes on):
//   at S tap TARGET | at S drag FROM TO DURATION | at S hold TARGET DURATION | at S key NAME
//   at S screenshot FILE.png | at S pause | at S resume | at S quit
//   at S press TARGET | at S move TARGET | at S release TARGET   (the pointer, one step each)
// and at its head, before any other command, the run's draws and wall clock:
//   at 0 seed N | at 0 clock MILLIS   (local clock in milliseconds, moving with script time)
// A TARGET is "X,Y" in UI units (origin at the screen centre, y up) or a scene path; a path
// means the centre of the first active object whose path ends with it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Math.h"
#include "engine/platform/Input.h"

struct ScriptTarget {
  std::optional<engine::Vec2> uiPoint;  // set for "X,Y"
  std::string path;                     // set otherwise
};

struct ScriptCommand {
  enum class Kind {
    Tap,
    Drag,
    Hold,
    Key,
    Screenshot,
    Pause,
    Resume,
    Quit,
    Press,
    Move,
    Release,
    Seed,
    Clock
  };
  Kind kind = Kind::Quit;
  double at = 0;  // seconds since the start, unscaled
  int line = 0;
  ScriptTarget from, to;
  double duration = 0;
  engine::Key key = engine::Key::Count;
  std::string file;
  int64_t value = 0;  // the seed or the clock
};

// The name a script gives a key ("F4").
std::string_view KeyName(engine::Key key);

// Parses a whole script; on the first bad line returns nullopt with `error` naming it.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);

// What the player needs from the game: where a target is on screen, and the app actions.
struct ScriptHost {
  // Screen pixels of a target, or nullopt when it cannot be found now.
  std::function<std::optional<engine::Vec2>(const ScriptTarget&)> locate;
  std::function<void(const std::string&)> screenshot;
  std::function<void(bool)> setPaused;
  std::function<void()> quit;
};

// The wall clock of a recorded run: the head's time, moved on by the frames stepped (unscaled
// seconds), so a replay reads the same times whenever it runs.
class ScriptClock : public engine::WallClock {
 public:
  explicit ScriptClock(int64_t startMillis) : start_(startMillis) {}
  engine::LocalDateTime Now() const override;

 private:
  int64_t start_;
};

// Feeds the commands into the input as time passes; call before every frame with the unscaled
// time (engine::Time::unscaledTime).
class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHost host);

  // Returns false once a command failed (its target could not be found); `error` says why.
  bool BeforeFrame(double now, engine::Input& input);
  const std::string& error() const { return error_; }
  bool finished() const { return next_ >= commands_.size() && !gesture_; }

 private:
  struct Gesture {
    engine::Vec2 from, to;
    double start = 0, duration = 0;
    bool pressed = false;
  };
  bool Start(const ScriptCommand& command, double now, engine::Input& input);

  std::vector<ScriptCommand> commands_;
  ScriptHost host_;
  size_t next_ = 0;
  std::optional<Gesture> gesture_;
  std::string error_;
};
