// The fixture of the registry tests: each test gets its own registry file,
// read afresh as a new process would.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "win/Registry.h"

namespace registrytest {

// A path that cannot be opened gives an empty string, so a missing file and an empty one look
// alike to the caller.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = testsupport::TempRoot() + "/" + info->name() + ".reg";
    // A file left by an earlier run would otherwise become this test's starting content.
    std::remove(path_.c_str());
    // The capture copies the old path before setenv replaces it; the variable must already be set,
    // as a std::string cannot be built from null.
    state_.AtEnd([saved = std::string(std::getenv("BW_REGISTRY_FILE"))] {
      setenv("BW_REGISTRY_FILE", saved.c_str(), 1);
      BwRegistryReset();
    });
    setenv("BW_REGISTRY_FILE", path_.c_str(), 1);
    BwRegistryReset();
  }
  void TearDown() override { state_.Release(); }

  // The caller closes the returned key. EXPECT is used because ASSERT cannot return from a
  // non-void function.
  HKEY Create(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }

  std::string path_;

 private:
  testsupport::ProcessStateGuard state_;
};

// The first call, without a buffer, only asks for the size, 4 for a REG_DWORD; the second fills
// that many bytes. A null name reads the key's default value.
inline std::vector<BYTE> Query(HKEY key, const char16_t* name, DWORD* type) {
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, name, nullptr, type, nullptr, &size), ERROR_SUCCESS);
  std::vector<BYTE> data(size);
  EXPECT_EQ(RegQueryValueExW(key, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
  return data;
}

}  // namespace registrytest
