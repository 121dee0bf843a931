#pragma once
// Runs one of the built programs as a player or a script would, for the tools' own tests.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The program's exit code and what it printed, stdout and stderr together.
struct ToolOutcome {
  int code = -1;
  std::string output;
};

// Runs `program` (a path under the build folder, "tools/economy/gearyard-economy") with
// `arguments` as the shell reads them.
inline ToolOutcome RunTool(const std::string& program, const std::string& arguments) {
  ToolOutcome outcome;
  const char* bin = std::getenv("GEARYARD_TEST_BIN_DIR");
  if (!bin) {
    ADD_FAILURE() << "GEARYARD_TEST_BIN_DIR is not set";
    return outcome;
  }
  const std::string command = std::string(bin) + "/" + program + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.output.append(buffer, n);
  const int status = pclose(pipe);
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}
