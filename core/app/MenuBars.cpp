/*
 * Switches the host's menu bar by kind or by name. Both ways first replace a main menu by its
 * figure-edit counterpart during transparency editing, then set the function-key bar and gray-out
 * mode, and last look up the menu object, activate it and report it to the status object. The
 * state left behind lies in the gray-out mode and the simple-menus record, not in variables here.
 */
#include "MenuBars.h"

#include "../commands/GrayoutModes.h"
#include "../maclib/MenuService.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationRecords.h"
#include "DocumentEvents.h"
#include "GrayoutNatives.h"
#include "GuardedMembers.h"
#include "StartContext.h"
#include "StatusElements.h"
#include "bwmisc32/MiscString.h"

namespace core {

namespace {

// Shows the function-key bar and lifts the no-document gray-out mode, or
// the reverse for the frame without document windows.
void FollowDocumentWindows(bool documentMenu) {
  if (documentMenu) {
    ShowFunctionKeyBar();
    ResetGrayoutMode(kNoDocumentGrayoutMode);
  } else {
    HideFunctionKeyBar();
    SetGrayoutMode(kNoDocumentGrayoutMode);
  }
}

// A menu that is not found ends the call without an announcement, though the callers have by then
// already changed the function-key bar and gray-out mode. The name announced is read from the menu
// object itself, so a call by kind also reports a name.
void ActivateMenu(const shared::ScriptArg& which) {
  IScriptObject* found = nullptr;
  GetMenuObject(which, &found, kMenuObjectFlag);
  CScriptObjectProxy menu(found);
  if (menu.IsNull()) return;
  TryCallMethodByName(menu.Object(), u"Activate", nullptr);
  shared::CScriptString name;
  TryReadText(menu.Object(), u"Name", name);
  InformActivate(kInformMenuBar, name.Text());
}

}  // namespace

void SetMenuBarByKind(int32_t kind) {
  if (IsTransparencyEditing()) {
    // Kind 1 becomes 5, which the next test does not match, so a kind is mapped at most once.
    if (kind == kMainMenu) kind = kFigureEditMenu;
    if (kind == kSimpleMainMenu) kind = kSimpleFigureEditMenu;
  }
  FollowDocumentWindows(kind != kNoDocumentMenu);
  ActivateMenu(shared::ScriptArg::InitLong(kind));
}

void UseSimpleMenus(bool simple) {
  SetMenuBarByKind(simple ? kSimpleMainMenu : kMainMenu);
  // The record keeps the requested set, not the menu activated: with simple true during
  // transparency editing, menu 7 is activated and 1 is stored.
  SetFlagRecord(kSimpleMenusRecord, simple ? 1 : 0);
}

void SetMenuBarByName(const char16_t* name) {
  if (IsTransparencyEditing() && MiscStrCmpW2(name, kMainMenuName) == 0) {
    name = kFigureEditMenuName;
  }
  FollowDocumentWindows(MiscStrCmpW2(name, kNoDocumentMenuName) != 0);
  ActivateMenu(shared::ScriptArg::InitWideString(name));
}

void InformActivate(int32_t kind, int32_t a, int32_t b) {
  CScriptObjectProxy status(TryGetGlobalObject(u"DravStatus"));
  using shared::ScriptArg;
  const ScriptArg args[] = {ScriptArg::InitLong(kind), ScriptArg::InitLong(a),
                            ScriptArg::InitLong(b)};
  const ScriptArg* list[] = {&args[0], &args[1], &args[2]};
  TryCallMethodByName(status.Object(), u"InformActivate", nullptr, 3, list);
}

void InformActivate(int32_t kind, const char16_t* name) {
  CScriptObjectProxy status(TryGetGlobalObject(u"DravStatus"));
  using shared::ScriptArg;
  const ScriptArg args[] = {ScriptArg::InitLong(kind), ScriptArg::InitWideString(name)};
  const ScriptArg* list[] = {&args[0], &args[1]};
  TryCallMethodByName(status.Object(), u"InformActivate", nullptr, 2, list);
}

void DravOnMenuBarsDelegate(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const DocumentEventRecord event(*frame);
  result->SetBoolean(
      OnMenuBarEvent(event.Object(), event.Name(), event.Count(), event.Arguments()) != FALSE);
}

}  // namespace core
