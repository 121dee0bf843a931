#pragma once
// Every crash leaves a replay: the run's recording (Recorder's script) is kept in a bounded
// buffer in memory, and when the game dies of SIGSEGV, SIGABRT, SIGFPE or SIGBUS, of an uncaught
// exception or of the monkey's broken invariant, it is written beside the save as
// crash-YYYYMMDD-HHMMSS.txt, headed by the build, the seed and the cause. `--script` on that
// file replays the run up to the fault. The signal path only calls open, write and close on
// text made ready before it.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class CrashReport {
 public:
  // From now on catches the fatal signals (passing each on afterwards to the handler it
  // replaced, such as the address sanitizer's) and uncaught exceptions; reports go to `folder`.
  // `options` are the command line's options that shape the run, for the replay's.
  static void Install(const std::string& folder, uint32_t seed, const std::string& options);
  // Puts back the handlers Install replaced and forgets the recording.
  static void Uninstall();
  // The stream the recording is written into; what passes the buffer's size is left out, and
  // the report says so.
  static std::unique_ptr<std::ostream> RecordingStream();
  // Once a frame, with the unscaled seconds of the frame to come: the report's name from the
  // wall clock, and the replay's end a moment past `now`.
  static void Prepare(double now);
  // Writes the report for `cause` now; a run writes at most one. The path written, or empty.
  static std::string Write(std::string_view cause);
  // At start: keeps the newest five reports in `folder` and gives the newest one that no start
  // has told of yet (from then on told), or empty.
  static std::string TakeUntold(const std::string& folder);
  // What the player is told of it, in the game's language.
  static std::string_view NoticeText();
  // How large the recording may grow.
  static constexpr size_t kRecordingBytes = 4u << 20;
};
