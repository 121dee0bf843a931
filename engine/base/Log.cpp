/*
 * Passes each log line to stderr, with a prefix for warnings and errors, and then to the attached
 * sinks in the order they were attached. Settings and sinks live in one shared state that every
 * function here goes through. LogSilence and CapturingSink change that state for as long as they
 * exist: one mutes all output, the other collects lines by level.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<LogSink*> sinks;
  bool toStderr = true;
  // A count rather than a flag, so silences can nest and output returns only when the last one
  // ends.
  int silences = 0;
};

LogState& State() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

void Emit(LogLevel level, std::string_view line) {
  LogState& state = State();
  // Silenced lines are dropped for the sinks as well, not kept for later.
  if (state.silences > 0) return;
  if (state.toStderr) {
    const char* prefix = level == LogLevel::Error     ? "[error] "
                         : level == LogLevel::Warning ? "[warning] "
                                                      : "";
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  // The loop walks the live vector, so a sink's Write must not attach or detach sinks.
  for (LogSink* sink : state.sinks) sink->Write(level, line);
}

bool Contains(const std::vector<std::string>& lines, std::string_view fragment) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace

void LogInfo(std::string_view line) { Emit(LogLevel::Info, line); }
void LogWarning(std::string_view line) { Emit(LogLevel::Warning, line); }
void LogError(std::string_view line) { Emit(LogLevel::Error, line); }

void AttachLogSink(LogSink* sink) { State().sinks.push_back(sink); }

void DetachLogSink(LogSink* sink) {
  auto& sinks = State().sinks;
  // Removes every occurrence, so a sink attached twice is gone after one call; an unknown sink
  // changes nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void SetLogToStderr(bool on) { State().toStderr = on; }

LogSilence::LogSilence() { ++State().silences; }
LogSilence::~LogSilence() { --State().silences; }

CapturingSink::CapturingSink() { AttachLogSink(this); }
// The list holds a plain pointer to this object, so it has to be taken out before the object goes
// away.
CapturingSink::~CapturingSink() { DetachLogSink(this); }

void CapturingSink::Write(LogLevel level, std::string_view line) {
  (level == LogLevel::Error ? errors_ : level == LogLevel::Warning ? warnings_ : info_).emplace_back(line);
}

bool CapturingSink::HasError(std::string_view fragment) const { return Contains(errors_, fragment); }
bool CapturingSink::HasInfo(std::string_view fragment) const { return Contains(info_, fragment); }

void CapturingSink::Clear() {
  info_.clear();
  warnings_.clear();
  errors_.clear();
}

}  // namespace engine
