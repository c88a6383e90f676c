// The application library's toolbar table: which toolbox control (by its
// "Name" and its class name) is bound to which command number, and the
// command-information flag of a command's control.
//
// The library builds its toolbars from its toolbar files, which do not
// exist here; the host (and the tests) add the controls of the toolbars
// they build with AddToolbarControl.
#pragma once

#include <cstdint>
#include <string>

#include "shared/ScriptString.h"

namespace core {

struct ToolbarControlEntry {
  int32_t command;
  std::u16string name;       // the control's "Name"
  std::u16string className;  // e.g. u"CascadeButton"
  bool infoFlag = false;     // the command-information flag
};

// Adds a control; a command already present takes the later entry.
void AddToolbarControl(const ToolbarControlEntry& entry);
// Forgets every control (the library's unload).
void ClearToolbarControls();

// The command bound to the control of that name (exact name); 0 when none.
int32_t CommandIdFromControlName(const char16_t* name);
// The class name of the control bound to the command; empty when none.
std::u16string GetControlClassName(int32_t command);
// The "Name" of the control bound to the command; empty when none.
void GetCommandControlName(int32_t command, shared::CScriptString& name);
// The command-information flag of the command's control; FALSE when none.
bool GetCommandInfoFlag(int32_t command);

}  // namespace core
