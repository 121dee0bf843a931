#include "app/Recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "app/Script.h"
#include "engine/base/DecimalText.h"

namespace {

// Shortest text that reads back as the same number.
template <class T>
std::string Number(T value) {
  return engine::DecimalText(value);
}

// The script player starts a line in the first frame whose time is not below the line's,
// give or take this.
constexpr double kScriptSlack = 1e-9;

// The shortest decimals above `low` and at most `high`, shortest first, ending with `high`
// itself: a line's time or a gesture's length as a person would write it, where any of them
// plays the same frames.
std::vector<std::string> ShortTexts(double low, double high) {
  std::vector<std::string> texts;
  for (int places = 0; places <= 17; ++places) {
    const double unit = std::pow(10.0, -places);
    for (const double start : {high, high - unit / 2}) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*f", places, start);
      double value = 0;
      const char* end = text + std::strlen(text);
      const auto [ptr, ec] = engine::ReadDecimal(text, end, value);
      if (ec == std::errc() && ptr == end && value > low && value <= high &&
          (texts.empty() || texts.back() != text)) {
        texts.emplace_back(text);
      }
    }
  }
  texts.push_back(Number(high));
  return texts;
}

double ParsedBack(const std::string& text) {
  double value = 0;
  engine::ReadDecimal(text.data(), text.data() + text.size(), value);
  return value;
}

bool Same(engine::Vec2 a, engine::Vec2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void Recorder::WriteHead(std::ostream& out, std::string_view file, uint32_t seed, int64_t clockMillis) {
  out << "# Gearyard recording: --script " << file << " replays it, on the save it started from.\n"
      << "at 0 seed " << seed << "\nat 0 clock " << clockMillis << "\n";
  out.flush();
}

std::unique_ptr<Recorder> Recorder::Open(const std::string& path, uint32_t seed, int64_t clockMillis,
                                         RecorderHost host, std::string& error) {
  auto out = std::make_unique<std::ofstream>(path, std::ios::trunc);
  WriteHead(*out, path, seed, clockMillis);
  if (!*out) {
    error = "cannot write the recording " + path;
    return nullptr;
  }
  return std::unique_ptr<Recorder>(new Recorder(std::move(out), std::move(host)));
}

std::unique_ptr<Recorder> Recorder::Into(std::unique_ptr<std::ostream> out, uint32_t seed,
                                         int64_t clockMillis, RecorderHost host) {
  WriteHead(*out, "FILE", seed, clockMillis);
  return std::unique_ptr<Recorder>(new Recorder(std::move(out), std::move(host)));
}

Recorder::Recorder(std::unique_ptr<std::ostream> out, RecorderHost host)
    : out_(std::move(out)), host_(std::move(host)) {}

void Recorder::Write(double before, double at, const std::string& command) {
  *out_ << "at " << ShortTexts(std::max(before + kScriptSlack, 0.0), at).front() << " " << command << "\n";
}

void Recorder::WriteAll(double before, double at, const std::vector<std::string>& commands) {
  for (const std::string& command : commands) Write(before, at, command);
}

void Recorder::Pause(double, bool paused) { pending_.push_back(paused ? "pause" : "resume"); }

void Recorder::Screenshot(double, const std::string& file) { pending_.push_back("screenshot " + file); }

void Recorder::Frame(double now, const engine::Input& input) {
  if (finished_) return;
  const double before = lastFrame_;
  beforeLast_ = before;
  lastFrame_ = now;
  std::vector<std::string> lines = std::move(pending_);
  pending_.clear();
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
    const auto key = static_cast<engine::Key>(k);
    if (input.GetKeyDown(key)) lines.push_back("key " + std::string(KeyName(key)));
  }
  const engine::Vec2 at = input.pointerPosition();
  const bool pressed = input.pointerPressed();
  const bool held = input.pointerHeld();
  if (!stroke_.empty()) {
    stroke_.push_back({now, before, at, std::move(lines)});
    if (!input.pointerReleased()) return;
    // A release and a new press in one frame: the old press ends step by step, then the new.
    const bool again = pressed;
    if (again) {
      WriteSteps(true);
      stroke_.clear();
    } else {
      EndStroke(true);
    }
    if (!again) return;
    lines.clear();
  } else {
    WriteAll(before, now, lines);
  }
  if (!pressed) {
    // The pointer moving while nothing is held does nothing in the game.
  } else if (held) {
    stroke_.push_back({now, before, at, {}});
  } else {
    // Pressed and let go within one frame.
    Write(before, now, "press " + Point(at));
    Write(before, now, "release " + Point(at));
  }
  out_->flush();
}

void Recorder::EndStroke(bool released) {
  if (!released || !WriteGesture()) WriteSteps(released);
  stroke_.clear();
  out_->flush();
}

// A tap, hold or drag line plays the pointer back frame for frame only when nothing else comes
// while it lasts (the script's later lines wait for a gesture) and every frame's point is the
// one it places there.
bool Recorder::WriteGesture() {
  const StrokeFrame& first = stroke_.front();
  const StrokeFrame& last = stroke_.back();
  for (size_t k = 1; k < stroke_.size(); ++k) {
    if (!stroke_[k].lines.empty()) return false;
  }
  bool exactFrom = false;
  bool exactTo = false;
  const std::string from = Point(first.pointer, &exactFrom);
  const std::string to = Point(last.pointer, &exactTo);
  if (!exactFrom || !exactTo) return false;
  const bool still = Same(first.pointer, last.pointer);
  if (stroke_.size() == 2 && still) {
    Write(first.before, first.at, "tap " + from);
    return true;
  }
  // The player lets go in the first frame at or past the length, so any length after the
  // frame before the release will do, as long as it places each frame between where it did.
  const double longest = last.at - first.at;
  for (const std::string& text : ShortTexts(last.before - first.at, longest)) {
    const double duration = ParsedBack(text);
    bool placed = true;
    for (size_t k = 1; placed && k + 1 < stroke_.size(); ++k) {
      const float t = static_cast<float>((stroke_[k].at - first.at) / duration);
      placed = Same(stroke_[k].pointer, engine::Vec2::Lerp(first.pointer, last.pointer, t));
    }
    if (!placed) continue;
    Write(first.before, first.at, (still ? "hold " + from : "drag " + from + " " + to) + " " + text);
    return true;
  }
  return false;
}

void Recorder::WriteSteps(bool released) {
  for (size_t k = 0; k < stroke_.size(); ++k) {
    const StrokeFrame& frame = stroke_[k];
    WriteAll(frame.before, frame.at, frame.lines);
    if (k == 0) {
      Write(frame.before, frame.at, "press " + Point(frame.pointer));
    } else if (released && k + 1 == stroke_.size()) {
      Write(frame.before, frame.at, "release " + Point(frame.pointer));
    } else if (!Same(frame.pointer, stroke_[k - 1].pointer)) {
      Write(frame.before, frame.at, "move " + Point(frame.pointer));
    }
  }
}

std::string Recorder::Point(engine::Vec2 pixels, bool* exact) const {
  const engine::Vec2 ui = host_.screenToUi(pixels);
  // The nearest UI floats around the converted point: one of them usually lands on the pixel
  // position exactly, which a replay needs.
  constexpr int kNeighbours = 4;
  for (int dx = 0; dx <= 2 * kNeighbours; ++dx) {
    for (int dy = 0; dy <= 2 * kNeighbours; ++dy) {
      engine::Vec2 candidate = ui;
      for (int i = 0; i < (dx + 1) / 2; ++i) candidate.x = std::nextafter(candidate.x, dx % 2 ? 1e9f : -1e9f);
      for (int i = 0; i < (dy + 1) / 2; ++i) candidate.y = std::nextafter(candidate.y, dy % 2 ? 1e9f : -1e9f);
      if (Same(host_.uiToScreen(candidate), pixels)) {
        if (exact) *exact = true;
        return Number(candidate.x) + "," + Number(candidate.y);
      }
    }
  }
  if (exact) *exact = false;
  return Number(ui.x) + "," + Number(ui.y);
}

bool Recorder::Finish(double now) {
  if (finished_) return static_cast<bool>(*out_);
  finished_ = true;
  // The run may end before the frame it last looked at.
  const double before = now > lastFrame_ ? lastFrame_ : beforeLast_;
  WriteAll(before, now, pending_);
  pending_.clear();
  if (!stroke_.empty()) EndStroke(false);
  Write(before, now, "quit");
  if (auto* file = dynamic_cast<std::ofstream*>(out_.get())) file->close();
  return !out_->fail();
}
