/*
 * Holds a run's recording in static memory and writes it out at most once, as a report that can be
 * replayed. Install builds the heading and hooks the signal and terminate handlers,
 * RecordingStream appends during play, and Prepare keeps the file name and closing line current. A
 * signal, an uncaught exception and a direct Write all end in WriteReport, which copies out what
 * is ready by then. TakeUntold stands apart: it works on the files that earlier runs left in the
 * folder.
 */
#include "app/CrashReport.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <regex>
#include <streambuf>
#include <system_error>
#include <vector>

#include "core/LocalText.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};
constexpr size_t kKept = 5;

// All of it static and made ready before a fault: the signal handler only reads it.
char recording[CrashReport::kRecordingBytes];
// How many bytes at the front of the recording are valid; a report copies out exactly this many.
std::atomic<size_t> recorded{0};
std::atomic<bool> recordingCut{false};
char head[1024];
char folderPath[3072];
char path[3200];
char tail[64];
// Checked and set by WriteReport, so whatever asks first decides the report's cause; Install
// clears it for a new run.
volatile sig_atomic_t written = 0;
bool installed = false;
// Runs parallel to kSignals: entry i is what was installed for kSignals[i] before.
struct sigaction replaced[std::size(kSignals)];
std::terminate_handler replacedTerminate = nullptr;
// The wall-clock second that the path was built for; 0 makes the next Prepare build it afresh.
std::time_t preparedSecond = 0;

size_t Length(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// write may take only part of the data, so the loop goes on from where it stopped. An error or no
// progress ends it, leaving the report short.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t done = write(fd, data, size);
    if (done <= 0) return;
    data += done;
    size -= static_cast<size_t>(done);
  }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, Length(text)); }

// Async-signal-safe: open, write and close on the prepared text.
bool WriteReport(const char* cause, size_t causeSize) {
  // An empty path means that Install has not run or Uninstall has cleared it.
  if (written || path[0] == '\0') return false;
  // Set before the open, so a fault during the writing starts no second report. A failed open is
  // not tried again either.
  written = 1;
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  WriteText(fd, "# Gearyard crash report. Cause: ");
  WriteAll(fd, cause, causeSize);
  WriteText(fd, "\n");
  WriteText(fd, head);
  WriteAll(fd, recording, recorded.load());
  if (recordingCut.load())
    WriteText(fd, "# The recording filled its buffer here: the replay stops before the fault.\n");
  WriteText(fd, tail);
  close(fd);
  return true;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "signal SIGSEGV (invalid memory access)";
    case SIGABRT:
      return "signal SIGABRT (abort)";
    case SIGFPE:
      return "signal SIGFPE (arithmetic fault)";
    case SIGBUS:
      return "signal SIGBUS (bus error)";
  }
  return "a fatal signal";
}

void OnSignal(int signal, siginfo_t* info, void* context) {
  const char* cause = SignalName(signal);
  WriteReport(cause, Length(cause));
  // The signal goes on to the handler it found (the sanitizer's report), else to the default.
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (kSignals[i] != signal) continue;
    const struct sigaction before = replaced[i];
    // Put back before it is called, so that a further fault inside it no longer comes here.
    sigaction(signal, &before, nullptr);
    // SA_SIGINFO tells which of the two handler fields is in use, and so how many arguments the
    // handler takes.
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
      before.sa_sigaction(signal, info, context);
      return;
    }
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN && before.sa_handler) {
      before.sa_handler(signal);
      return;
    }
  }
  // Delivered once this handler returns (a fault comes again by itself), now to the default.
  raise(signal);
}

// The abort at the end raises SIGABRT and so reaches OnSignal while that handler is installed. The
// report is already marked as written by then, so it keeps the exception's text as its cause.
void OnTerminate() {
  std::string cause = "uncaught exception";
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      // Rethrowing is how the exception's type and text are reached; one not derived from
      // std::exception leaves the cause without details.
      std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
      cause += std::string(": ") + e.what();
    } catch (...) {
    }
  }
  WriteReport(cause.data(), cause.size());
  std::abort();
}

// Appends into the static buffer; the count moves only after the bytes are in.
class RecordingBuffer : public std::streambuf {
 protected:
  // Claims the full size even when bytes are dropped, so the stream never turns to a failed state.
  // With 10 bytes of room, a 25-byte write keeps 10, sets recordingCut and returns 25. The room is
  // then 0, so nothing later lands after the gap.
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    const size_t used = recorded.load();
    const size_t room = CrashReport::kRecordingBytes - used;
    const size_t n = std::min(static_cast<size_t>(size), room);
    std::copy(data, data + n, recording + used);
    recorded.store(used + n);
    if (n < static_cast<size_t>(size)) recordingCut.store(true);
    return size;
  }
  // The buffer sets up no put area, so characters written singly arrive here and go through
  // xsputn.
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    xsputn(&one, 1);
    return c;
  }
};

class RecordingStreamOwner : public std::ostream {
 public:
  RecordingStreamOwner() : std::ostream(&buffer_) {}

 private:
  RecordingBuffer buffer_;
};

// Cuts the text to fit and always ends it with a zero: a 64-byte target takes at most 63
// characters. The size must be at least 1.
void Copy(char* into, size_t size, const std::string& text) {
  const size_t n = std::min(size - 1, text.size());
  std::copy(text.data(), text.data() + n, into);
  into[n] = '\0';
}

#ifdef NDEBUG
constexpr const char* kBuildType = "optimised";
#else
constexpr const char* kBuildType = "debug";
#endif

}  // namespace

void CrashReport::Install(const std::string& folder, uint32_t seed, const std::string& options) {
  Copy(folderPath, sizeof folderPath, folder.empty() ? std::string(".") : folder);
  Copy(head, sizeof head,
       std::string("# Build: gearyard compiled ") + __DATE__ + " " + __TIME__ + " by GCC " + __VERSION__ +
           ", " + kBuildType + ".\n# Seed: " + std::to_string(seed) +
           ". Replay up to the fault, from the save it started from: gearyard " + options +
           " --script THIS-FILE\n");
  recorded.store(0);
  recordingCut.store(false);
  written = 0;
  // Forces a new path even within the same second, as the folder may differ from the last
  // Install's.
  preparedSecond = 0;
  path[0] = '\0';
  Prepare(0);
  // A repeated Install renews the texts and the recording but leaves the handlers alone. Hooking
  // again would store OnSignal in replaced as its own predecessor.
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &replaced[i]);
  replacedTerminate = std::set_terminate(OnTerminate);
}

void CrashReport::Uninstall() {
  if (!installed) return;
  installed = false;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &replaced[i], nullptr);
  std::set_terminate(replacedTerminate);
  recorded.store(0);
  // With no path WriteReport refuses, so Write gives an empty string until the next Install.
  path[0] = '\0';
}

std::unique_ptr<std::ostream> CrashReport::RecordingStream() {
  return std::make_unique<RecordingStreamOwner>();
}

// The closing line changes on each call: a now of 12.5 gives "at 13.500 quit". The path is rebuilt
// only when the wall clock has reached another second.
void CrashReport::Prepare(double now) {
  std::snprintf(tail, sizeof tail, "at %.3f quit\n", now + 1.0);
  const std::time_t second = std::time(nullptr);
  if (second == preparedSecond) return;
  preparedSecond = second;
  std::tm local{};
  localtime_r(&second, &local);
  char name[40];
  std::strftime(name, sizeof name, "crash-%Y%m%d-%H%M%S.txt", &local);
  std::snprintf(path, sizeof path, "%s/%s", folderPath, name);
}

// Shares the one report of the run with the handlers: after a successful Write, a later crash adds
// no file.
std::string CrashReport::Write(std::string_view cause) {
  return WriteReport(cause.data(), cause.size()) ? std::string(path) : std::string();
}

std::string CrashReport::TakeUntold(const std::string& folder) {
  namespace fs = std::filesystem;
  static const std::regex kName(R"(crash-\d{8}-\d{6}\.txt)");
  std::error_code error;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && std::regex_match(name, kName)) names.push_back(name);
  }
  // The names sort by their time.
  std::sort(names.begin(), names.end());
  // With seven reports the two oldest go. A name leaves the list even if its file could not be
  // removed, so the loop ends.
  while (names.size() > kKept) {
    // An empty folder joins to the bare file name, which is again the current directory listed
    // above.
    fs::remove(fs::path(folder) / names.front(), error);
    names.erase(names.begin());
  }
  if (names.empty()) return {};
  const fs::path marker = fs::path(folder) / "crash-told";
  std::string told;
  // Read only when it is a plain file: a folder or a pipe in its place is told over.
  if (fs::is_regular_file(marker, error)) {
    std::ifstream in(marker);
    std::getline(in, told);
  }
  // Fixed-width digits make text order time order. Without a marker told is empty and sorts before
  // any name, so the newest report is told.
  if (names.back() <= told) return {};
  std::ofstream(marker, std::ios::trunc) << names.back() << "\n";
  return (fs::path(folder) / names.back()).string();
}

std::string_view CrashReport::NoticeText() {
  return LocalText("上次运行意外中止，已留下报告", "The last run stopped on a fault: a report was kept");
}
