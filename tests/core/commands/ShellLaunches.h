// The programs the shell starts for addresses and pages, as the command
// tests see them: web addresses ("http"), local addresses ("file", whose
// program gets "/local" first) and ".htm" pages open with the argument
// recorder of the test support, and each launch is read back from its
// record (its arguments in order).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace shelltest {

class ShellLaunches {
 public:
  ShellLaunches() {
    record_ = testsupport::TempRoot() + "/shell-launch";
    std::remove(record_.c_str());
    setenv("BW_ARGUMENT_RECORD", record_.c_str(), 1);
    const std::u16string command = u"\"" + Recorder() + u"\" \"%1\"";
    win::RegWriteString(HKEY_CLASSES_ROOT, u"http\\shell\\open\\command", nullptr, command);
    win::RegWriteString(HKEY_CLASSES_ROOT, u"file\\shell\\open\\command", nullptr,
                        u"\"" + Recorder() + u"\" /local \"%1\"");
    win::RegWriteString(HKEY_CLASSES_ROOT, u".htm", nullptr, u"BwTestPage");
    win::RegWriteString(HKEY_CLASSES_ROOT, u"BwTestPage\\shell\\open\\command", nullptr, command);
  }
  ~ShellLaunches() {
    for (const char16_t* key : {u"http", u"file", u".htm", u"BwTestPage"}) {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }
    unsetenv("BW_ARGUMENT_RECORD");
    std::remove(record_.c_str());
  }
  ShellLaunches(const ShellLaunches&) = delete;
  ShellLaunches& operator=(const ShellLaunches&) = delete;

  // ".htm" files lose their program.
  void ForgetPages() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u".htm");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u"BwTestPage");
  }

  static std::u16string Recorder() {
    return win::WindowsPathFromLinux(testsupport::BinDir() + "/bw-argument-recorder");
  }

  // The arguments of the launch since the last Take (waiting for the
  // started program to write them), or nothing when there was none within
  // the wait; the record is then emptied for the next launch.
  std::optional<std::vector<std::string>> Take(
      std::chrono::milliseconds wait = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::string bytes;
    while (true) {
      std::ifstream in(record_, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!bytes.empty() || std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::remove(record_.c_str());
    if (bytes.empty()) return std::nullopt;
    std::vector<std::string> arguments;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
      arguments.push_back(bytes.substr(start, end - start));
    }
    return arguments;
  }
  // True when no program was started within a short wait.
  bool NothingStarted() { return !Take(std::chrono::milliseconds(300)); }

 private:
  std::string record_;
};

}  // namespace shelltest
