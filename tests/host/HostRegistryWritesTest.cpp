// A start of the host writes the registry file at most twice, however many
// keys the deliverables register, and leaves a file the next start reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileReplacements.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "win/Registry.h"

namespace {

constexpr int kMostWritesPerStart = 2;

class HostRegistryWritesTest : public ::testing::Test {
 protected:
  // A registry file of the test's own, made afresh (the first start finds
  // no keys in it); the program's file is taken back afterwards.
  void SetUp() override {
    state_.Reset([this] { std::filesystem::remove_all(folder_); });
    std::filesystem::create_directories(folder_);
    state_.AtEnd([saved = std::string(std::getenv("BW_REGISTRY_FILE"))] {
      setenv("BW_REGISTRY_FILE", saved.c_str(), 1);
      BwRegistryReset();
    });
    setenv("BW_REGISTRY_FILE", path_.c_str(), 1);
    BwRegistryReset();
  }
  void TearDown() override { state_.Release(); }

  // Runs the host and gives the number of times it wrote the file.
  int StartHost(std::vector<std::string> options) {
    testsupport::FileReplacements writes(path_);
    options.insert(options.begin(), testsupport::BinDir() + "/dravik-host");
    auto run = testsupport::RunProgram(options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return writes.Count();
  }

  const std::string folder_ = testsupport::TempRoot() + "/host-registry";
  const std::string path_ = folder_ + "/registry.reg";
  testsupport::ProcessStateGuard state_;
};

TEST_F(HostRegistryWritesTest, EachStartWritesTheFileAtMostTwice) {
  const std::string picture = folder_ + "/page.png";
  int first = StartHost({});
  EXPECT_GE(first, 1);  // the first start registers both deliverables
  EXPECT_LE(first, kMostWritesPerStart);
  EXPECT_LE(StartHost({"--png", picture, "--size", "200x150"}), kMostWritesPerStart);
  EXPECT_LE(StartHost({}), kMostWritesPerStart);
  BwRegistryReset();
  EXPECT_FALSE(BwRegistryLoadError().has_value());
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"BW.Dravik.Ctrl.3", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace
