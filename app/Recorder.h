#pragma once
// Writes what the player does as a script (Script.h) that replays the run exactly: the seed and
// the clock at its head, then the keys, the pointer and the app's pause, resume and screenshots
// at the frames they came in. A press that a tap, hold or drag line reproduces exactly is
// written as one; any other goes down as press, move and release lines, one per frame.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/Input.h"

struct RecorderHost {
  // Screen pixels to UI units and back, as the script player places a point.
  std::function<engine::Vec2(engine::Vec2)> screenToUi;
  std::function<engine::Vec2(engine::Vec2)> uiToScreen;
};

class Recorder {
 public:
  // Opens `path` and writes the head; nullptr with `error` when it can't be written.
  static std::unique_ptr<Recorder> Open(const std::string& path, uint32_t seed, int64_t clockMillis,
                                        RecorderHost host, std::string& error);
  // The same into `out` (the crash report's recording in memory).
  static std::unique_ptr<Recorder> Into(std::unique_ptr<std::ostream> out, uint32_t seed, int64_t clockMillis,
                                        RecorderHost host);

  // The app going to the background and back, and a screenshot, as they happen before the
  // frame of `now` (unscaled seconds).
  void Pause(double now, bool paused);
  void Screenshot(double now, const std::string& file);
  // The keys and the pointer as the input holds them for the frame of `now`, just before it runs.
  void Frame(double now, const engine::Input& input);
  // The run ends at `now`: a press still held goes down as it stands, then the quit. False when
  // the file could not be written whole.
  bool Finish(double now);

 private:
  struct StrokeFrame {
    double at = 0;
    double before = 0;  // the frame before it
    engine::Vec2 pointer;
    std::vector<std::string> lines;  // the frame's other lines, before the pointer's
  };
  Recorder(std::unique_ptr<std::ostream> out, RecorderHost host);
  static void WriteHead(std::ostream& out, std::string_view file, uint32_t seed, int64_t clockMillis);

  // A line for the frame of `at`, whose frame before was at `before`.
  void Write(double before, double at, const std::string& command);
  void WriteAll(double before, double at, const std::vector<std::string>& commands);
  // The held press from its first frame to its last (the release, when `released`).
  void EndStroke(bool released);
  bool WriteGesture();
  void WriteSteps(bool released);
  // UI units that place exactly on `pixels`, as text "X,Y".
  std::string Point(engine::Vec2 pixels, bool* exact = nullptr) const;

  std::unique_ptr<std::ostream> out_;
  RecorderHost host_;
  std::vector<std::string> pending_;  // lines for the coming frame
  std::vector<StrokeFrame> stroke_;   // the frames of the press held now
  double lastFrame_ = -1;             // the time of the frame before
  double beforeLast_ = -1;
  bool finished_ = false;
};
