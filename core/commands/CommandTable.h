// The command table: one read-only array of every numbered application
// command (878 numbers, none twice, in no particular order; the first is
// 17575) with the handler that carries it out. A handler takes the command
// number and answers 1 (done) or 2 (cancelled); a handler may serve a small
// group of numbers.
#pragma once

#include <cstdint>
#include <span>

#include "shared/CommandTableEntry.h"

namespace core {

inline constexpr size_t kCommandTableSize = 878;

// The table, in its own order.
std::span<const shared::CommandTableEntry> CommandTableEntries();

// The entry of a command number, or null: a linear search from the first
// entry.
const shared::CommandTableEntry* FindCommandTableEntry(uint32_t command);

// The handler that fifteen entries share: it does nothing and answers 1.
int CommandDoesNothing(uint32_t command);

// The handler of the command families whose handlers are not built yet.
// Not built yet: waits for each family's own handlers; until then the
// command does nothing and answers 2 (cancelled).
int CommandNotBuilt(uint32_t command);

}  // namespace core
