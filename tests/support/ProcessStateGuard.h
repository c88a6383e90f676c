// Process-wide state outlives the test that changed it: the window
// manager's windows and classes, input, the clock, the registry, the COM
// class registry, the application object, a module's own records. Tests
// run in any order (scripts/test shuffles them), so a fixture that touches
// such state holds one guard and names each piece it touches:
//
//   Reset(fn)   runs fn now and again when the test ends, fn bringing the
//               piece to what a fresh program has, so that what the test
//               before left cannot decide this test and this test leaves
//               nothing to the next one, guarded or not;
//   Keep(place) puts place back to its value of now when the test ends;
//   AtEnd(fn)   runs fn when the test ends, for a change only the test
//               knows how to undo;
//   SetEnv(name, value) sets an environment variable (null: unsets it)
//               and puts back its value of now when the test ends.
//
// The end actions run last named first, from Release (the fixture's
// TearDown, after the test's own objects are gone) or else when the guard
// is destroyed.
#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ProcessStateGuard {
 public:
  ProcessStateGuard() = default;
  ~ProcessStateGuard() { Release(); }
  ProcessStateGuard(const ProcessStateGuard&) = delete;
  ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

  ProcessStateGuard& Reset(std::function<void()> reset) {
    reset();
    return AtEnd(std::move(reset));
  }
  template <typename T>
  ProcessStateGuard& Keep(T& place) {
    return AtEnd([&place, kept = place] { place = kept; });
  }
  ProcessStateGuard& SetEnv(const char* name, const char* value) {
    const char* now = std::getenv(name);
    AtEnd([name = std::string(name), kept = now ? std::optional<std::string>(now) : std::nullopt] {
      if (kept)
        setenv(name.c_str(), kept->c_str(), 1);
      else
        unsetenv(name.c_str());
    });
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
    return *this;
  }
  ProcessStateGuard& AtEnd(std::function<void()> action) {
    atEnd_.push_back(std::move(action));
    return *this;
  }

  void Release() {
    while (!atEnd_.empty()) {
      std::function<void()> action = std::move(atEnd_.back());
      atEnd_.pop_back();
      action();
    }
  }

 private:
  std::vector<std::function<void()>> atEnd_;
};

}  // namespace testsupport
