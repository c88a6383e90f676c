// Runs an action when it leaves its scope, by a return or an exception:
// state a function sets for the length of a walk or a command is put back
// on every way out.
#pragma once

#include <utility>

namespace shared {

template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ~ScopeExit() { action_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Action action_;
};

}  // namespace shared
