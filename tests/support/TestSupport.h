// Helpers shared by the test programs.
#pragma once

#include <string>

namespace testsupport {

// Makes this run's own temporary folder and points the registry file and
// drive C into it (false when it cannot be made). Every test program's main
// calls it first.
bool MakeTempRoot();
// This run's own temporary folder (removed at the end of the run).
const std::string& TempRoot();
// The folder that holds the built programs and libraries.
std::string BinDir();

}  // namespace testsupport

#include <functional>
#include <vector>

namespace testsupport {

struct ProgramResult {
  int exitCode = -1;   // -1 when the program could not be started
  std::string output;  // standard output and standard error
};

// Runs a program with an argument vector (no shell) and collects its output.
ProgramResult RunProgram(const std::vector<std::string>& argv);
// Runs body in a forked copy of this program, which then ends as returning
// from main ends it (exit handlers and static destructors run; body may end
// it sooner with a status of its own), and collects what the copy wrote.
// A copy whose body throws ends at once with kForkedCopyThrew.
inline constexpr int kForkedCopyThrew = 70;
ProgramResult RunForked(const std::function<void()>& body);

}  // namespace testsupport
