/*
 * Binds toolbox controls to command numbers in one shared list, searched from the front in both
 * directions. AddToolbarControl keeps at most one entry for a command, but several commands may
 * carry the same control name.
 */
#include "ToolbarControls.h"

#include <algorithm>
#include <vector>

namespace core {

namespace {

std::vector<ToolbarControlEntry>& Controls() {
  static std::vector<ToolbarControlEntry> controls;
  return controls;
}

const ToolbarControlEntry* EntryOf(int32_t command) {
  const auto& controls = Controls();
  auto it = std::find_if(controls.begin(), controls.end(),
                         [command](const ToolbarControlEntry& e) { return e.command == command; });
  // Points into the list, so it holds only until the next add or clear; the functions below use it
  // at once.
  return it == controls.end() ? nullptr : &*it;
}

}  // namespace

void AddToolbarControl(const ToolbarControlEntry& entry) {
  auto& controls = Controls();
  // A replaced command moves to the end: adding 5, 7 and 5 again leaves 7, 5. That order decides
  // which command a shared name finds.
  std::erase_if(controls, [&](const ToolbarControlEntry& e) { return e.command == entry.command; });
  controls.push_back(entry);
}

void ClearToolbarControls() { Controls().clear(); }

int32_t CommandIdFromControlName(const char16_t* name) {
  if (!name) return 0;
  for (const ToolbarControlEntry& entry : Controls()) {
    if (entry.name == name) return entry.command;
  }
  return 0;
}

std::u16string GetControlClassName(int32_t command) {
  const ToolbarControlEntry* entry = EntryOf(command);
  return entry ? entry->className : std::u16string();
}

void GetCommandControlName(int32_t command, shared::CScriptString& name) {
  const ToolbarControlEntry* entry = EntryOf(command);
  name = shared::CScriptString(entry ? entry->name.c_str() : u"");
}

bool GetCommandInfoFlag(int32_t command) {
  const ToolbarControlEntry* entry = EntryOf(command);
  return entry && entry->infoFlag;
}

}  // namespace core
