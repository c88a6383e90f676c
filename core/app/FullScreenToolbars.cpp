/*
 * Hides the toolbars that are showing and keeps their names in one list shared by the whole
 * program, which the restore step replays and then empties. The remaining functions report or
 * switch the status bar, function-key bar and full-screen state. When the application is an
 * in-place server, the queries answer from the stored display state instead of the live objects,
 * and the setters do nothing.
 */
#include "FullScreenToolbars.h"

#include <algorithm>

#include "../maclib/FunctionKeyBar.h"
#include "../maclib/StatusBar.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationSettings.h"
#include "DisplayServices.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "ModeToolboxes.h"
#include "ToolboxItems.h"
#include "shared/SettingsBlocks.h"

namespace core {

namespace {

// Created on first use. HiddenToolBarList hands out a reference to this same list, so its callers
// see later changes.
std::vector<std::u16string>& HiddenNames() {
  static std::vector<std::u16string> names;
  return names;
}

}  // namespace

void SetToolBarVisibleByName(const char16_t* name, bool show, int32_t, int32_t) {
  SetToolBarVisible(name, show);
}

void HideVisibleToolBars() {
  ShowFigureEditToolbox(0);
  ShowCurrentModeToolbox(0);
  PrepareInplaceClient(1);
  CScriptObjectProxy root(TryGetRootObject());
  CScriptObjectProxy toolBars(TryReadObject(root.Object(), u"ToolBars"));
  ForEachItem(toolBars.Object(), [](IScriptObject* toolbar) {
    shared::CScriptString name;
    // Answering true moves on to the next toolbar. One that is already hidden or has no readable
    // name is not recorded, so a restore brings back only what was hidden here.
    if (!TryReadText(toolbar, u"Name", name) || !IsToolBarShownByName(name.Text())) return true;
    SetToolBarVisibleByName(name.Text(), false);
    HiddenNames().emplace_back(name.Text());
    return true;
  });
}

void RestoreHiddenToolBars() {
  if (IsToolBarVisible(kFigureSelectToolbox)) SetToolBarVisibleByName(kFigureSelectToolbox, false);
  // With nothing remembered, a second restore in a row ends here and leaves the mode toolboxes
  // alone.
  if (HiddenNames().empty()) return;
  for (const std::u16string& name : HiddenNames()) SetToolBarVisibleByName(name.c_str(), true);
  PrepareInplaceClient(0);
  HiddenNames().clear();
  if (GetModeToolboxAutoDisplay() == 0) return;
  const bool figureEditingPreferred = DrawingToolboxPreference() == 0;
  ShowFigureEditToolbox(figureEditingPreferred ? 1 : 0);
  ShowCurrentModeToolbox(figureEditingPreferred ? 0 : 1);
}

// Removes every entry equal to the name, case included; an unknown name changes nothing. The name
// must not be null, as a string is built from it.
void ForgetHiddenToolBar(const char16_t* name) { std::erase(HiddenNames(), std::u16string(name)); }

const std::vector<std::u16string>& HiddenToolBarList() { return HiddenNames(); }

int32_t GetStatusBarState() {
  if (IsInplaceServer())
    return DisplayStateWord(shared::settings::FirstPaneDefaultsBlock::kStatusBarShown);
  CScriptObjectProxy statusBar(u"StatusBar");
  // A status bar that cannot be read counts as not visible.
  return TryReadBoolean(statusBar.Object(), u"Visible").value_or(false) ? 1 : 0;
}

void SetStatusBarVisible(int32_t flag) {
  if (IsInplaceServer()) return;
  ShowStatusBar(flag != 0);
}

void ForwardFunctionKeyMode(int32_t mode) {
  if (IsInplaceServer()) return;
  // Only mode 1 shows the bar; any other value, 0 or 2 alike, hides it.
  if (mode == 1) {
    ShowFunctionKeyBarRaw();
  } else {
    HideFunctionKeyBarRaw();
  }
}

int32_t GetDisplayFullScreen() {
  if (IsInplaceServer())
    return DisplayStateWord(shared::settings::FirstPaneDefaultsBlock::kFullScreen);
  CScriptObjectProxy root(TryGetRootObject());
  return TryReadBoolean(root.Object(), u"DisplayFullScreen").value_or(false) ? 1 : 0;
}

}  // namespace core
