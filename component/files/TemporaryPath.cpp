/*
 * Tries base.~pid-0, then -1 and so on, returning the first name not found, without creating the
 * file.
 */
#include "files/TemporaryPath.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

std::string TemporaryPathBeside(const std::string& base) {
  for (unsigned n = 0;; ++n) {
    std::string path = base + ".~" + std::to_string(getpid()) + "-" + std::to_string(n);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return path;
  }
}
