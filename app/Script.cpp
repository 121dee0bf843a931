/*
 * Turns a text script into timed pointer, key and app actions. ParseScript checks the whole text
 * first and yields commands in time order, or an error naming the first bad line. ScriptPlayer
 * then walks that list once, frame by frame: BeforeFrame starts the commands that are due through
 * Start, which feeds the input or calls the host. A tap, hold or drag stays open as the current
 * gesture over later frames and holds back the commands behind it. A target that can't be located
 * stops the player for good. ScriptClock derives its time from the same unscaled time the player
 * is meant to be given.
 */
#include "app/Script.h"

#include <algorithm>
#include "engine/base/DecimalText.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/TextFile.h"
#include "engine/base/Time.h"

namespace {

// A script is a hand-written page of lines; anything longer is not one.
constexpr size_t kMaxLineLength = 1000;
// A day: later times or longer gestures would only stall the run.
constexpr double kMaxSeconds = 24 * 3600;
// The end of year 9999 in the local clock's milliseconds.
constexpr int64_t kLatestClock = 315537897599999;

// The whole word has to be read, so trailing characters as in "1.5s" are refused. The isfinite
// test is needed beside the range, since nan compares false with both limits.
std::optional<double> ParseNumber(const std::string& word) {
  double value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = engine::ReadDecimal(word.data(), end, value);
  // nan and inf parse, and would stall the player forever.
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > kMaxSeconds) {
    return std::nullopt;
  }
  return value;
}

// "X,Y" is a point when both halves are numbers; a point that isn't finite is no target.
std::optional<ScriptTarget> ParseTarget(const std::string& word) {
  const size_t comma = word.find(',');
  if (comma != std::string::npos) {
    float x = 0, y = 0;
    const char* end = word.data() + word.size();
    auto rx = engine::ReadDecimal(word.data(), word.data() + comma, x);
    auto ry = engine::ReadDecimal(word.data() + comma + 1, end, y);
    // Both halves must be used up to their ends. "10,-20" is a point; "1,2,3" leaves ",3" unread
    // in the second half and so falls through to be taken as a path, as does a path that merely
    // contains a comma.
    if (rx.ec == std::errc() && rx.ptr == word.data() + comma && ry.ec == std::errc() && ry.ptr == end) {
      if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
      return ScriptTarget{engine::Vec2{x, y}, {}};
    }
  }
  return ScriptTarget{std::nullopt, word};
}

// Read in both directions, by ParseKey and KeyName, so a key added here gains its script name and
// its printed name together. Names match exactly, including case.
constexpr std::pair<const char*, engine::Key> kKeys[] = {
    {"F4", engine::Key::F4},         {"F8", engine::Key::F8},      {"Z", engine::Key::Z},
    {"J", engine::Key::J},           {"K", engine::Key::K},        {"F12", engine::Key::F12},
    {"Escape", engine::Key::Escape}, {"Space", engine::Key::Space}};

std::optional<engine::Key> ParseKey(const std::string& word) {
  for (const auto& [name, key] : kKeys) {
    if (word == name) return key;
  }
  return std::nullopt;
}

// Whole numbers from 0 to `highest`. One too large for 64 bits comes back as an error from
// from_chars, which also takes no leading plus sign, so "+5" is refused.
std::optional<int64_t> ParseWhole(const std::string& word, int64_t highest) {
  int64_t value = -1;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || ptr != word.data() + word.size() || value < 0 || value > highest)
    return std::nullopt;
  return value;
}

}  // namespace

// The view points at a string literal in the table and stays valid for the whole run. A key
// outside the table gives "?".
std::string_view KeyName(engine::Key key) {
  for (const auto& [name, k] : kKeys) {
    if (k == key) return name;
  }
  return "?";
}

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
  std::vector<ScriptCommand> commands;
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    // Lines ending in CR LF leave the CR behind after getline. It goes before the length test, so
    // it doesn't count towards the limit.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.size() > kMaxLineLength) {
      error = "script line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLineLength) +
              " characters: " + Excerpt(raw);
      return std::nullopt;
    }
    std::istringstream in(raw);
    std::vector<std::string> words;
    // Splitting on white space means that a path, key or file name can't contain a space: the
    // extra word would change the argument count and the line would be refused.
    for (std::string w; in >> w;) words.push_back(w);
    // Only a line whose first word starts with # is a comment; a # further on is an ordinary
    // argument.
    if (words.empty() || words[0].starts_with('#')) continue;

    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(number) + ": " + why + ": " + Excerpt(raw);
      return std::nullopt;
    };
    // Guarantees that words[1] and words[2] exist for the reads below.
    if (words.size() < 3 || words[0] != "at") return fail("expected \"at SECONDS COMMAND\"");
    const auto at = ParseNumber(words[1]);
    if (!at) return fail("bad time (0 to 86400 seconds)");

    ScriptCommand c;
    c.at = *at;
    c.line = number;
    const std::string& verb = words[2];
    // Words after the verb: "at 2 drag A B 0.5" has 6 words and so 3 arguments. Each branch tests
    // this count before it indexes from words[3] on.
    const size_t args = words.size() - 3;
    using Kind = ScriptCommand::Kind;
    auto target = [&](const std::string& word, ScriptTarget& into) {
      auto parsed = ParseTarget(word);
      if (parsed) into = std::move(*parsed);
      return parsed.has_value();
    };
    if (verb == "tap" && args == 1) {
      c.kind = Kind::Tap;
      if (!target(words[3], c.from)) return fail("bad point");
    } else if (verb == "drag" && args == 3) {
      c.kind = Kind::Drag;
      if (!target(words[3], c.from) || !target(words[4], c.to)) return fail("bad point");
      const auto d = ParseNumber(words[5]);
      if (!d) return fail("bad duration (0 to 86400 seconds)");
      c.duration = *d;
    } else if (verb == "hold" && args == 2) {
      c.kind = Kind::Hold;
      if (!target(words[3], c.from)) return fail("bad point");
      const auto d = ParseNumber(words[4]);
      if (!d) return fail("bad duration (0 to 86400 seconds)");
      c.duration = *d;
    } else if (verb == "key" && args == 1) {
      c.kind = Kind::Key;
      const auto key = ParseKey(words[3]);
      if (!key) return fail("unknown key");
      c.key = *key;
    } else if (verb == "screenshot" && args == 1) {
      c.kind = Kind::Screenshot;
      c.file = words[3];
    } else if (verb == "pause" && args == 0) {
      c.kind = Kind::Pause;
    } else if (verb == "resume" && args == 0) {
      c.kind = Kind::Resume;
    } else if (verb == "quit" && args == 0) {
      c.kind = Kind::Quit;
    } else if ((verb == "press" || verb == "move" || verb == "release") && args == 1) {
      c.kind = verb == "press" ? Kind::Press : (verb == "move" ? Kind::Move : Kind::Release);
      if (!target(words[3], c.from)) return fail("bad point");
    } else if ((verb == "seed" || verb == "clock") && args == 1) {
      c.kind = verb == "seed" ? Kind::Seed : Kind::Clock;
      // The seed's limit is that of an unsigned 32-bit number, though the value is kept in 64
      // bits.
      const auto value = ParseWhole(words[3], verb == "seed" ? int64_t{UINT32_MAX} : kLatestClock);
      if (!value)
        return fail(verb == "seed" ? "bad seed (0 to 4294967295)" : "bad clock (milliseconds since year 1)");
      c.value = *value;
      // True as well when nothing has been read yet, and when only seeds and clocks came before,
      // so the two may stand in either order.
      const bool head = std::all_of(commands.begin(), commands.end(), [](const ScriptCommand& before) {
        return before.kind == Kind::Seed || before.kind == Kind::Clock;
      });
      if (!head || c.at != 0) return fail(verb + " belongs at the head, at 0, before any other command");
    } else {
      return fail("unknown command or wrong number of arguments");
    }
    // Equal times are allowed and run in file order. The player relies on this order, since it
    // stops at the first command that is not yet due.
    if (!commands.empty() && c.at < commands.back().at) return fail("times must not go backwards");
    commands.push_back(std::move(c));
  }
  return commands;
}

engine::LocalDateTime ScriptClock::Now() const {
  // Unscaled seconds become milliseconds, rounded to the nearest: 2.5 s into the run adds 2500 to
  // the start.
  return engine::FromMillisSinceYear1(start_ + std::llround(engine::Time::unscaledTime * 1000.0));
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHost host)
    : commands_(std::move(commands)), host_(std::move(host)) {}

bool ScriptPlayer::BeforeFrame(double now, engine::Input& input) {
  // A failure is final; every later call returns here without touching the input.
  if (!error_.empty()) return false;
  // A gesture in progress owns the pointer until it ends; later commands wait for it.
  if (gesture_) {
    Gesture& g = *gesture_;
    if (!g.pressed) {
      input.PointerDown(g.from);
      g.pressed = true;
      return true;
    }
    // The share of the gesture that has passed. A drag of 0.5 s begun at 2.0 is at 0.5 when now is
    // 2.25, so the pointer is halfway. A zero duration gives 1 without dividing, so the release
    // comes on the next call.
    const double t = g.duration > 0 ? (now - g.start) / g.duration : 1.0;
    if (t < 1.0) {
      input.PointerMove(engine::Vec2::Lerp(g.from, g.to, static_cast<float>(t)));
    } else {
      input.PointerUp(g.to);
      gesture_.reset();
    }
    // The frame that releases the pointer starts nothing new; commands already due begin on the
    // next call.
    return true;
  }
  // The small slack absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly
  // less than 1, yet a command at 1 is due. Several due commands can run in one frame until one of
  // them opens a gesture.
  while (next_ < commands_.size() && commands_[next_].at <= now + 1e-9) {
    const ScriptCommand& c = commands_[next_++];
    if (!Start(c, now, input)) return false;
    if (gesture_) break;
  }
  return true;
}

bool ScriptPlayer::Start(const ScriptCommand& c, double now, engine::Input& input) {
  using Kind = ScriptCommand::Kind;
  // Targets are resolved when the command starts, not when the script is parsed, so a path may
  // name an object that appears only during the run.
  auto locate = [&](const ScriptTarget& target) -> std::optional<engine::Vec2> {
    auto at = host_.locate(target);
    if (!at) {
      error_ = "script line " + std::to_string(c.line) + ": no active object at " +
               (target.uiPoint ? "that point" : Excerpt(target.path));
    }
    return at;
  };
  switch (c.kind) {
    case Kind::Tap:
    case Kind::Hold:
    case Kind::Drag: {
      const auto from = locate(c.from);
      if (!from) return false;
      engine::Vec2 to = *from;
      if (c.kind == Kind::Drag) {
        // Both ends are found before the pointer goes down, so a missing end fails without leaving
        // a press behind. They are fixed from then on: an object that moves during the drag is not
        // followed.
        const auto end = locate(c.to);
        if (!end) return false;
        to = *end;
      }
      // A tap holds for one frame so the press and the release land in different frames.
      gesture_ = Gesture{*from, to, now, c.kind == Kind::Tap ? 0.0 : c.duration, false};
      input.PointerMove(*from);
      input.PointerDown(*from);
      gesture_->pressed = true;
      return true;
    }
    case Kind::Key:
      input.PressKey(c.key);
      return true;
    case Kind::Screenshot:
      host_.screenshot(c.file);
      return true;
    case Kind::Pause:
      host_.setPaused(true);
      return true;
    case Kind::Resume:
      host_.setPaused(false);
      return true;
    case Kind::Quit:
      host_.quit();
      return true;
    case Kind::Press:
    case Kind::Move:
    case Kind::Release: {
      const auto at = locate(c.from);
      if (!at) return false;
      // These three leave no gesture open, so the script itself must release what it pressed, and
      // commands due in the same frame carry on after them.
      if (c.kind == Kind::Release) {
        input.PointerUp(*at);
      } else {
        input.PointerMove(*at);
        if (c.kind == Kind::Press) input.PointerDown(*at);
      }
      return true;
    }
    case Kind::Seed:
    case Kind::Clock:
      // The run is set up with them before it starts.
      return true;
  }
  return true;
}
