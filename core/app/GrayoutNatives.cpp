/*
 * Links macros and menu openings to the gray-out state of commands. The native functions take a
 * number from their first argument, pass it to the command layer and, for the two queries, put the
 * answer into the result. The menu handler works through guarded member access, and lets no
 * exception out to whoever raised the event.
 */
#include "GrayoutNatives.h"

#include <exception>

#include "../commands/CommandLayer.h"
#include "../commands/GrayoutModes.h"
#include "../maclib/RecentFileMenu.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "GuardedMembers.h"
#include "NameCompare.h"
#include "StartContext.h"

namespace core {

namespace {

constexpr int32_t kRecentFilesPosition = -1;

// The signed argument is taken over bit for bit, so -1 becomes 0xFFFFFFFF. DravGetGrayoutStatus
// uses the same conversion for its command number.
uint32_t ModeArgument(const shared::ArgFrame& frame) {
  return static_cast<uint32_t>(frame.GetLongArg(0));
}

void HandleMenuOpen(IScriptObject* menu, const shared::CScriptString& event) {
  // The name compared with "File" belongs to the menu's parent, and the menu bar is one level
  // further up. If the parent cannot be read, parentName simply stays empty.
  CScriptObjectProxy parent(TryReadObject(menu, u"Parent"));
  CScriptObjectProxy menuBar(TryReadObject(parent.Object(), u"Parent"));
  shared::CScriptString parentName;
  TryReadText(parent.Object(), u"Name", parentName);
  if (!SameNameIgnoringCase(event.Text(), u"Open")) return;
  if (SameNameIgnoringCase(parentName.Text(), u"File") && !IsTransparencyEditing()) {
    shared::CScriptString menuBarName;
    TryReadText(menuBar.Object(), u"Name", menuBarName);
    // This comes before the GrayoutMenus call so that the menu handed over there has already been
    // filled.
    FillRecentFileMenu(menuBarName, menu, GetCommandGrayoutStatus(kOpenCommand),
                       kRecentFilesPosition);
  }
  CScriptObjectProxy status(TryGetGlobalObject(u"DravStatus"));
  // The array holds only a pointer to arg, so both must live until the call returns.
  const shared::ScriptArg arg = shared::ScriptArg::InitObject(menu);
  const shared::ScriptArg* args[] = {&arg};
  TryCallMethodByName(status.Object(), u"GrayoutMenus", nullptr, 1, args);
}

}  // namespace

bool IsMacroRunMode() { return CheckGrayoutMode(kMacroRunGrayoutMode); }

BOOL OnMenuBarEvent(IScriptObject* menu, const shared::CScriptString& event, int32_t,
                    IScriptObject*) {
  // The menu opens whatever happened while it was prepared.
  try {
    HandleMenuOpen(menu, event);
  } catch (...) {
    // The exception ends here and no error code is passed on; the event is still answered with
    // TRUE.
    ErrorCodeFromException(std::current_exception());
  }
  return TRUE;
}

void DravGetGrayoutStatus(shared::ArgFrame* frame, shared::ScriptValue* result) {
  result->SetLong(GetCommandGrayoutStatus(ModeArgument(*frame)));
}

void DravSetGrayoutMode(shared::ArgFrame* frame, shared::ScriptValue*) {
  SetGrayoutMode(ModeArgument(*frame));
}

void DravResetGrayoutMode(shared::ArgFrame* frame, shared::ScriptValue*) {
  ResetGrayoutMode(ModeArgument(*frame));
}

void DravCheckGrayoutMode(shared::ArgFrame* frame, shared::ScriptValue* result) {
  result->SetBoolean(CheckGrayoutMode(ModeArgument(*frame)));
}

}  // namespace core
