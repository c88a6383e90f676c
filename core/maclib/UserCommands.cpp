/*
 * Keeps user command names in one map by command number; binding again replaces the name.
 */
#include "UserCommands.h"

#include <map>

namespace core {

namespace {

// Built on first use, so it is ready whichever caller comes first.
std::map<uint32_t, std::u16string>& Bindings() {
  static std::map<uint32_t, std::u16string> bindings;
  return bindings;
}

}  // namespace

void BindUserCommand(uint32_t command, const std::u16string& name) { Bindings()[command] = name; }

void ClearUserCommandBindings() { Bindings().clear(); }

std::u16string GetUserCommandName(uint32_t command) {
  // A lookup with find adds no entry.
  const auto it = Bindings().find(command);
  return it == Bindings().end() ? std::u16string() : it->second;
}

int32_t GetCommandRepeatKind(uint32_t) { return kRepeatableCommand; }

}  // namespace core
