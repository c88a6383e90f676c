// What every test program's run sets up, whatever its main: its own
// temporary folder, where the registry file and the folder that stands for
// drive C live, so a run never touches the user's settings and two runs
// never see each other's; and the leak checker's suppressions.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {

std::string tempRoot;
pid_t tempRootOwner = 0;

// Runs after every exit handler registered later, the registry's among them,
// so nothing is written into the folder once it is gone; a forked child that
// ends leaves the folder to its parent.
void RemoveTempRoot() {
  if (getpid() != tempRootOwner) return;
  std::error_code ec;
  std::filesystem::remove_all(tempRoot, ec);
}

}  // namespace

// Fontconfig's own start-up leaves blocks that LeakSanitizer finds
// unreachable at exit (a program that only initialises fontconfig shows
// them); they are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace testsupport {

bool MakeTempRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bwtest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return false;
  tempRoot = pattern;
  tempRootOwner = getpid();
  std::atexit(RemoveTempRoot);
  setenv("BW_REGISTRY_FILE", (tempRoot + "/registry.reg").c_str(), 1);
  std::filesystem::create_directories(tempRoot + "/drive_c");
  setenv("BW_DRIVE_C", (tempRoot + "/drive_c").c_str(), 1);
  return true;
}

const std::string& TempRoot() { return tempRoot; }

std::string BinDir() {
  // The test programs are built beside the libraries they load.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

}  // namespace testsupport
