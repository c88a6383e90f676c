// Helpers shared by the test programs.
#pragma once

#include <string>

namespace testsupport {

// This run's own temporary folder (removed at the end of the run).
const std::string& TempRoot();
// The folder that holds the built programs and libraries.
std::string BinDir();

}  // namespace testsupport
