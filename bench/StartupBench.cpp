// Cold start of the real program, headless at 540 × 1170: from the moment it is started to its
// first frame and to the garage opening (the loading screen gone), as the program logs them and
// as they arrive here. With the art cache beside the save (a player's every start after the
// first) and without it (the first start: the art is drawn on the cores). In a window too, where
// a display is at hand. The iteration time is the time to the open garage. Each is also told as a
// multiple of the floor measured in the same run: the smallest program that opens the same
// picture and presents one frame (bench/floor), so a busy machine moves both alike.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct StartUp {
  double firstFrameMs = 0;
  double garageMs = 0;
};

// Starts the game with `args`, reads its log as it comes and stops it once the garage is open
// (or, with `firstFrameOnly`, once its first frame is up); nullopt if it ends or falls silent
// first.
std::optional<StartUp> RunOnce(const std::vector<std::string>& args, bool firstFrameOnly = false) {
  // Made before the fork: the child may only exec.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  auto since = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  StartUp result;
  bool first = false, garage = false;
  std::string pending;
  char buffer[4096];
  while (!garage) {
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const std::string line = pending.substr(0, end);
      if (!first && line.starts_with("Start-up: first frame")) {
        first = true;
        result.firstFrameMs = since();
        if (firstFrameOnly) garage = true;
      }
      if (!garage && line.starts_with("Start-up: garage open")) {
        garage = true;
        result.garageMs = since();
      }
    }
  }
  close(pipeEnds[0]);
  kill(child, SIGKILL);  // the run is ours and has told all it has to
  int status = 0;
  waitpid(child, &status, 0);
  if (!first || !garage) return std::nullopt;
  return result;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Milliseconds from starting the floor program to its one frame; median of a few runs.
double FloorMs(bool window) {
  std::vector<std::string> args = {GEARYARD_START_FLOOR};
  if (window) args.push_back("--window");
  std::vector<double> runs;
  for (int i = 0; i < 7; ++i)
    if (const std::optional<StartUp> run = RunOnce(args, true)) runs.push_back(run->firstFrameMs);
  return Median(runs);
}

void RunStartUp(benchmark::State& state, bool warmCache, bool window) {
  if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display for a window");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("gearyard-startup-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string save = (dir / "save.db").string();
  std::vector<std::string> args = {GEARYARD_BINARY, "--save", save, "--seconds", "5"};
  if (!window) args.push_back("--headless");
  // A first run makes the save (and the cache), so every measured run starts as a returning player.
  if (!RunOnce(args)) {
    state.SkipWithError("the game did not reach its garage");
    return;
  }
  std::vector<double> firstFrames, garages;
  for (auto _ : state) {
    if (!warmCache) fs::remove(dir / "art.cache");
    const std::optional<StartUp> run = RunOnce(args);
    if (!run) {
      state.SkipWithError("the game did not reach its garage");
      break;
    }
    state.SetIterationTime(run->garageMs / 1000.0);
    firstFrames.push_back(run->firstFrameMs);
    garages.push_back(run->garageMs);
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  if (firstFrames.empty()) return;
  const double floor = FloorMs(window);
  state.counters["first frame ms"] = Median(firstFrames);
  state.counters["garage open ms"] = Median(garages);
  state.counters["floor ms"] = floor;
  if (floor > 0) {
    state.counters["first frame x floor"] = Median(firstFrames) / floor;
    state.counters["garage x floor"] = Median(garages) / floor;
  }
}

void BM_StartUpHeadless(benchmark::State& state) { RunStartUp(state, true, false); }
BENCHMARK(BM_StartUpHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartUpHeadlessColdArtCache(benchmark::State& state) { RunStartUp(state, false, false); }
BENCHMARK(BM_StartUpHeadlessColdArtCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartUpWindow(benchmark::State& state) { RunStartUp(state, true, true); }
BENCHMARK(BM_StartUpWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
