#pragma once
// The log (info, error, and warnings for what the game gets by without) to stderr and to any
// attached sink. Tests attach a CapturingSink and compare exact lines.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

void LogInfo(std::string_view line);
// Something missing that the game plays on without (a sound device): not a fault of the game.
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// Sinks are not owned; detach before destroying one.
void AttachLogSink(LogSink* sink);
void DetachLogSink(LogSink* sink);

// Whether lines also go to stderr (on by default; tests turn it off).
void SetLogToStderr(bool on);

// Drops every line while alive: for work whose faults the caller reports in its own words.
class LogSilence {
 public:
  LogSilence();
  ~LogSilence();
  LogSilence(const LogSilence&) = delete;
  LogSilence& operator=(const LogSilence&) = delete;
};

// Keeps every line it receives, attached for its own lifetime.
class CapturingSink : public LogSink {
 public:
  CapturingSink();
  ~CapturingSink() override;
  CapturingSink(const CapturingSink&) = delete;
  CapturingSink& operator=(const CapturingSink&) = delete;

  void Write(LogLevel level, std::string_view line) override;

  const std::vector<std::string>& infoLines() const { return info_; }
  const std::vector<std::string>& warningLines() const { return warnings_; }
  const std::vector<std::string>& errorLines() const { return errors_; }
  bool HasError(std::string_view fragment) const;
  bool HasInfo(std::string_view fragment) const;
  void Clear();

 private:
  std::vector<std::string> info_;
  std::vector<std::string> warnings_;
  std::vector<std::string> errors_;
};

}  // namespace engine
