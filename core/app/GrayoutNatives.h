// The gray-out modes and statuses of the run time's status object
// "DravStatus", as macros reach them, and the "Open" event of a menu that
// lets the status object grey its items (and the "File" menu fill its
// recent files first).
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

// The mode the macro engine host keeps set for an outermost macro run.
inline constexpr uint32_t kMacroRunGrayoutMode = 0x0202008C;
// The open command, whose gray-out status the recent-file entries follow.
inline constexpr uint32_t kOpenCommand = 2;

bool IsMacroRunMode();

// The menu-bar event handler: "Open" (any case) of a menu whose parent is
// "File" (any case) fills the recent files unless transparency editing is
// on; every "Open" lets "DravStatus" grey the menu ("GrayoutMenus").
// TRUE always.
BOOL OnMenuBarEvent(IScriptObject* menu, const shared::CScriptString& event, int32_t count,
                    IScriptObject* arguments);

// DRAV_GETGRAYOUTSTATUS (command) -> long: 0 greyed, 2 without a status
// object; DRAV_SETGRAYOUTMODE and DRAV_RESETGRAYOUTMODE (mode);
// DRAV_CHECKGRAYOUTMODE (mode) -> boolean.
void DravGetGrayoutStatus(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravSetGrayoutMode(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravResetGrayoutMode(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravCheckGrayoutMode(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
