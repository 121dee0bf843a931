// Killing the app in the middle of writing must lose nothing already written: a child
// process writes "_gold" as fast as it can and is killed at a random moment.
#include "engine/store/SqliteStore.h"

#include "engine/base/Log.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// The child: goes on from the stored gold, reporting each value once its write returned.
// Stops by itself only when the parent has gone.
[[noreturn]] void WriteGoldUntilKilled(const std::string& path, int reportFd) {
  auto store = engine::SqliteStore::Open(path);
  if (!store) _exit(2);
  int64_t gold = std::strtoll(store->GetString("_gold", "0").c_str(), nullptr, 10);
  for (;;) {
    ++gold;
    store->SetString("_gold", std::to_string(gold));
    if (write(reportFd, &gold, sizeof gold) != static_cast<ssize_t>(sizeof gold)) _exit(3);
  }
}

bool ReadReport(int fd, int64_t& value) {
  auto* bytes = reinterpret_cast<char*>(&value);
  size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = read(fd, bytes + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

TEST(SqliteStoreCrash, KilledWriterLosesNoReportedWrite) {
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.File("save.db");

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> reportsBeforeKill(50, 2000);

  int64_t lastReported = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const int wanted = reportsBeforeKill(random);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteGoldUntilKilled(path, fds[1]);
    }
    close(fds[1]);
    const auto readReport = [&] {
      int64_t value = 0;
      if (!ReadReport(fds[0], value)) return false;
      EXPECT_EQ(value, lastReported + 1) << "the writer did not go on from the stored gold";
      lastReported = value;
      return true;
    };
    int reports = 0;
    while (reports < wanted && readReport()) ++reports;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports still in the pipe were written before the kill too.
    while (readReport()) {
    }
    close(fds[0]);
    ASSERT_EQ(reports, wanted) << "the writer stopped early, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    auto store = engine::SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->QuickCheckOk());
    const int64_t stored = std::strtoll(store->GetString("_gold", "").c_str(), nullptr, 10);
    // One write may have landed just before the kill without being reported.
    EXPECT_GE(stored, lastReported);
    EXPECT_LE(stored, lastReported + 1);
    lastReported = stored;
  }
  EXPECT_EQ(log.errorLines(), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
  engine::SetLogToStderr(true);
}

}  // namespace
