// The folder of the libraries loaded by their bare names (the GIF
// converter among them) named in BW_LIBRARY_PATH while a test runs; the
// guard puts the variable back as it was when the test ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "ProcessStateGuard.h"
#include "TestSupport.h"

inline void FindByNameLibraries(testsupport::ProcessStateGuard& guard) {
  const char* path = std::getenv("BW_LIBRARY_PATH");
  const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
  guard.AtEnd([kept] {
    if (kept) {
      setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
  });
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
}
