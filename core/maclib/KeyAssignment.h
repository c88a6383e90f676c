// Key assignment: numbered sets that map a key stroke, the word
// (modifiers << 8 | virtual key), to an entry the library runs. The
// library's key-assignment data installs the sets; one set is current.
//
// An entry runs its command through the command layer and answers the
// entry's status.
#pragma once

#include <cstdint>
#include <vector>

#include "win/WinTypes.h"

namespace core {

struct KeyAssignmentEntry {
  uint16_t key;     // modifiers << 8 | virtual key
  int32_t command;  // the command the entry runs
  LONG status;      // what the translation answers for it
};

inline constexpr LONG kNoKeyAssignment = static_cast<LONG>(0x80041230);
inline constexpr int32_t kNoKeyAssignmentSet = -10;

// Installs (or replaces) the set of that number.
void InstallKeyAssignmentSet(int32_t number, std::vector<KeyAssignmentEntry> entries);
void RemoveKeyAssignmentSets();

// The number of the current set; -10 when none is current or it is not
// installed.
int32_t GetKeyAssignmentSetNumber();
// Makes the set of that number current; refresh asks the key assignment to
// be refreshed, which changes nothing here: the current set is read at
// every key.
void SetKeyAssignmentSetNumber(int32_t number, int refresh);

// Looks (modifiers << 8 | key) up in the current set. Found: command
// receives the entry's command, the command runs, and the entry's status is
// the answer. Not found: 0x80041230 and command is left as it is.
LONG TranslateKeyAssignment(LONG key, LONG modifiers, LONG* command);

}  // namespace core
