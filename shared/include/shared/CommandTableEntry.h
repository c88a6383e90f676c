// An entry of the core's command table: a command number and its handler.
// A handler takes the command number and answers 1 when done, 2 when
// cancelled. (The handler field is a function pointer, 64 bits here.)
#pragma once

#include <cstdint>

namespace shared {

inline constexpr int kCommandDone = 1;
inline constexpr int kCommandCancelled = 2;

using CommandHandler = int (*)(uint32_t command);

struct CommandTableEntry {
  uint32_t number;
  CommandHandler handler;
};

}  // namespace shared
