/*
 * Keeps numbered sets of key entries and runs the command of the entry that matches a key stroke.
 * All functions share one state, made at first use, that holds the sets and the current number.
 * The number is stored unchecked and resolved at each lookup, so a set may be chosen before it is
 * installed.
 */
#include "KeyAssignment.h"

#include <map>

#include "../commands/CommandLayer.h"

namespace core {

namespace {

struct KeyAssignmentState {
  std::map<int32_t, std::vector<KeyAssignmentEntry>> sets;
  int32_t current = kNoKeyAssignmentSet;
};

KeyAssignmentState& State() {
  static KeyAssignmentState state;
  return state;
}

const std::vector<KeyAssignmentEntry>* CurrentSet() {
  auto it = State().sets.find(State().current);
  return it == State().sets.end() ? nullptr : &it->second;
}

}  // namespace

void InstallKeyAssignmentSet(int32_t number, std::vector<KeyAssignmentEntry> entries) {
  State().sets[number] = std::move(entries);
}

// Resets the current number too, so sets installed afterwards stay inactive until one is chosen.
void RemoveKeyAssignmentSets() { State() = KeyAssignmentState{}; }

int32_t GetKeyAssignmentSetNumber() { return CurrentSet() ? State().current : kNoKeyAssignmentSet; }

void SetKeyAssignmentSetNumber(int32_t number, int) { State().current = number; }

LONG TranslateKeyAssignment(LONG key, LONG modifiers, LONG* command) {
  const std::vector<KeyAssignmentEntry>* set = CurrentSet();
  if (!set) return kNoKeyAssignment;
  // For example, modifiers 2 and key 0x41 give 0x0241.
  const auto word = static_cast<uint16_t>((modifiers << 8) | key);
  for (const KeyAssignmentEntry& found : *set) {
    // The first match wins when a set holds the same key twice.
    if (found.key != word) continue;
    // The command may replace the key sets: keep the entry, not a reference
    // into them.
    const KeyAssignmentEntry entry = found;
    if (command) *command = entry.command;
    RunCommand(static_cast<uint32_t>(entry.command));
    return entry.status;
  }
  return kNoKeyAssignment;
}

}  // namespace core
