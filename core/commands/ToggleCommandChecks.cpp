/*
 * Refreshes the check marks of toggle commands from the state they stand for. Three tables pair
 * command numbers with a dialog, a settings word or a named script member, and a loop over each
 * passes the results to SetCommandCheckState, so another toggle of a known sort needs just a new
 * row. The window's group first collects the document, pane and setup objects and then reads
 * members through them without a guard, so an exception ends the refresh part way, with the
 * earlier marks already set. The layout commands come last and depend on which toolbars are
 * visible.
 */
#include "ToggleCommandChecks.h"

#include "../app/ApplicationRecords.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/InplaceServer.h"
#include "../app/StatusElements.h"
#include "../app/ToolboxItems.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CommandEvents.h"
#include "CommandLayer.h"

namespace core {

namespace {

using shared::ScriptArg;

// Commands checked while their palette or dialog is open.
struct DialogToggle {
  uint32_t command;
  uint32_t dialog;
};
constexpr DialogToggle kDialogToggles[] = {
    {2589, 224}, {2588, 227}, {1812, 172}, {2748, 209},
    {3110, 350}, {3128, 354}, {3351, 360}, {3349, 369},
};

// Commands that show a word of the persisted toggle settings.
struct SettingsToggle {
  uint32_t command;
  // Index into the array that GetToggleSettings fills. The table goes up to 7, so ToggleSettings
  // must hold at least eight words.
  size_t word;
};
constexpr SettingsToggle kSettingsToggles[] = {
    {43, 6}, {44, 7}, {1769, 3}, {2694, 1}, {3449, 0},
};

constexpr uint32_t kFullScreenCommand = 76;
constexpr uint32_t kMenuSetCommand = 3089;
constexpr uint32_t kPalettesHiddenCommand = 3448;

// Where a command of the window's group reads its state.
enum class Source { Document, Pane, InputSetup, GridSetup, DimensionSetup, EditSetup, Window };
// How the member's value becomes the check state.
enum class Rule { Value, IsZero, IsOne, Short, Bit0 };
// One row of the window's group: the member is read from the source object as a long, and the rule
// turns that number into checked or unchecked.
struct WindowToggle {
  uint32_t command;
  Source source;
  // Looked up by text at run time, so a changed spelling still compiles but reads an unknown
  // member.
  const char16_t* member;
  Rule rule;
};
// The rule matters as much as the name: a value of 2 checks 66 (Value) but not 41 (IsOne), and
// 2700 is inverted, checked while its member is 0.
constexpr WindowToggle kWindowToggles[] = {
    {159, Source::Document, u"DisplayCoordinate", Rule::Value},
    {2699, Source::Document, u"DisplayCoordinateWindowTytle", Rule::Value},
    {2700, Source::Document, u"DisplaySimpleCoordinate", Rule::IsZero},
    {41, Source::Pane, u"DraftMode", Rule::IsOne},
    {66, Source::Pane, u"DisplayGrid", Rule::Value},
    {67, Source::Pane, u"DisplayScale", Rule::Value},
    {68, Source::Pane, u"DisplayScaleGuide", Rule::Value},
    {71, Source::Pane, u"DisplayAssistLine", Rule::Value},
    {2628, Source::Pane, u"DisplayView", Rule::Value},
    {69, Source::Pane, u"DisplayMargin", Rule::Value},
    {1778, Source::Pane, u"DisplayDeskTop", Rule::Value},
    {2013, Source::InputSetup, u"SmartMouseSnap", Rule::Bit0},
    {1783, Source::InputSetup, u"SnapAngle", Rule::Short},
    {1779, Source::GridSetup, u"SnapMode", Rule::Value},
    {1780, Source::Pane, u"SnapScale", Rule::Value},
    {1781, Source::Pane, u"SnapScaleGuide", Rule::Value},
    {1782, Source::Pane, u"SnapAssistLine", Rule::Value},
    {3172, Source::InputSetup, u"SnapRegionCorner", Rule::Value},
    {3710, Source::InputSetup, u"SnapRulerGuideToRuler", Rule::Value},
    {1787, Source::Window, u"xbwRunAnimation", Rule::Value},
    {2009, Source::DimensionSetup, u"ValueAutoChange", Rule::Short},
    {2911, Source::Document, u"xbwIsDisplaySnapshot", Rule::Value},
    {3091, Source::EditSetup, u"TearContinue", Rule::Value},
    {3352, Source::Document, u"ForePageOutline", Rule::Value},
    {3491, Source::Document, u"PopupCommand", Rule::Value},
};
constexpr uint32_t kFunctionKeysCommand = 72;
constexpr uint32_t kWindowModeCommand = 2032;
constexpr int32_t kWindowModeChecked = 3;
constexpr uint32_t kEditModeCommand = 3068;
constexpr int32_t kUncheckedEditMode = 1010;

// The layout commands and the toolbars that show them.
constexpr const char16_t* kLayoutToolbars[] = {u"カタログ表示", u"レイアウト表示"};
constexpr uint32_t kLayoutPageCommand = 2018;
constexpr uint32_t kLayoutModeCommand = 3431;
constexpr int32_t kLayoutModeChecked = 3;
constexpr uint32_t kPaperBorderCommand = 2023;

// A member read without a guard: errors reach the caller; an unknown
// member reads as the empty value.
int32_t ReadLongMember(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  GetPropertyByName(object, name, &value);
  return value.ToLong();
}

IScriptObject* ReadObjectMember(IScriptObject* object, const char16_t* name) {
  // The local value is released on return, so the answer relies on GetObject adding a reference.
  // The callers hand it straight to a CScriptObjectProxy.
  shared::OwnedScriptValue value;
  GetPropertyByName(object, name, &value);
  return value.GetObject();
}

// A method called without a guard, its object answer AddRef'd.
IScriptObject* CallForObject(IScriptObject* object, const char16_t* name, uint32_t count = 0,
                             const ScriptArg* const* args = nullptr) {
  shared::OwnedScriptValue value;
  CallMethodByName(object, name, &value, count, args);
  return value.GetObject();
}

// Turns a member's number into a check state. Value looks at all 32 bits, Short at the low 16 and
// Bit0 at the lowest one: 0x10000 is checked under Value but not under Short, and 2 is checked
// under Value but not under Bit0.
bool CheckOf(int32_t n, Rule rule) {
  switch (rule) {
    case Rule::IsZero:
      return n == 0;
    case Rule::IsOne:
      return n == 1;
    case Rule::Short:
      return static_cast<int16_t>(n) != 0;
    case Rule::Bit0:
      return (n & 1) != 0;
    case Rule::Value:
      return n != 0;
  }
  return false;
}

void UpdateApplicationGroup() {
  CScriptObjectProxy root(TryGetRootObject());
  // A failed read counts as not full screen, so it unchecks the command and the rest of the group
  // is still refreshed.
  SetCommandCheckState(kFullScreenCommand,
                       TryReadBoolean(root.Object(), u"DisplayFullScreen").value_or(false));
  for (const DialogToggle& toggle : kDialogToggles) {
    SetCommandCheckState(toggle.command, FindDialogWindow(toggle.dialog) != nullptr);
  }
  // Starts zeroed, so a word that GetToggleSettings does not fill shows as unchecked.
  ToggleSettings words{};
  GetToggleSettings(words);
  for (const SettingsToggle& toggle : kSettingsToggles) {
    SetCommandCheckState(toggle.command, words[toggle.word] != 0);
  }
  SetCommandCheckState(kMenuSetCommand, GetPersistedModeFlag() != 0);
  SetCommandCheckState(kPalettesHiddenCommand, ArePalettesHidden());
}

// The layout commands, from the window's "LayoutSetup" (guarded reads).
void UpdateLayoutCommands(IScriptObject* window) {
  bool shown = false;
  for (const char16_t* name : kLayoutToolbars) shown = shown || IsToolBarVisible(name);
  // With neither toolbar visible the three commands keep the state they had; they are not cleared.
  if (!shown) return;
  CScriptObjectProxy layout(TryReadObject(window, u"LayoutSetup"));
  // A failed read gives 0, which leaves 3431 unchecked and lets ActivePage decide the page below.
  const int32_t mode = TryReadLong(layout.Object(), u"Mode").value_or(0);
  int32_t page = mode;
  if (mode != 1 && mode != 2) {
    // Modes 1 and 2 are themselves the page value; for the others the sign of ActivePage decides.
    // Mode 3 with ActivePage 0 shows 1, with ActivePage -1 shows 2, and a failed read counts as 0
    // and so shows 1.
    page = TryReadLong(layout.Object(), u"ActivePage").value_or(0) >= 0 ? 1 : 2;
  }
  SetItemsLong(static_cast<int32_t>(kLayoutPageCommand), page);
  SetCommandCheckState(kLayoutModeCommand, mode == kLayoutModeChecked);
  SetCommandCheckState(kPaperBorderCommand,
                       TryReadBoolean(layout.Object(), u"DisplayPaperBorder").value_or(false));
}

void UpdateWindowGroup(IScriptObject* window) {
  // The objects are fetched from the outside in: the document before its setups, and the pane
  // collection before the current pane and its grid setup.
  CScriptObjectProxy document(ReadObjectMember(window, u"Parent"));
  CScriptObjectProxy inputSetup(ReadObjectMember(document.Object(), u"InputSetup"));
  const ScriptArg omitted = shared::GetMissingArg();
  // Panes is called with its one argument marked as omitted. The array holds a pointer to the
  // local value, which must therefore live until the call returns.
  const ScriptArg* omittedArgs[] = {&omitted};
  CScriptObjectProxy panes(CallForObject(window, u"Panes", 1, omittedArgs));
  CScriptObjectProxy pane(CallForObject(panes.Object(), u"Current"));
  CScriptObjectProxy gridSetup(ReadObjectMember(pane.Object(), u"GridSetup"));
  CScriptObjectProxy dimensionSetup(ReadObjectMember(document.Object(), u"MLineSetup"));
  CScriptObjectProxy editSetup(ReadObjectMember(document.Object(), u"EditSetup"));
  // Returns pointers borrowed from the proxies above, which have to stay alive through the loop
  // that uses them.
  const auto objectOf = [&](Source source) -> IScriptObject* {
    switch (source) {
      case Source::Document:
        return document.Object();
      case Source::Pane:
        return pane.Object();
      case Source::InputSetup:
        return inputSetup.Object();
      case Source::GridSetup:
        return gridSetup.Object();
      case Source::DimensionSetup:
        return dimensionSetup.Object();
      case Source::EditSetup:
        return editSetup.Object();
      case Source::Window:
        return window;
    }
    return nullptr;
  };
  for (const WindowToggle& toggle : kWindowToggles) {
    SetCommandCheckState(
        toggle.command,
        CheckOf(ReadLongMember(objectOf(toggle.source), toggle.member), toggle.rule));
  }
  SetCommandCheckState(kFunctionKeysCommand, IsFunctionKeyBarShown());
  // Compared by hand because no Rule tests for 3.
  SetCommandCheckState(kWindowModeCommand,
                       ReadLongMember(window, u"WindowMode") == kWindowModeChecked);
  // GetEditMode is a method, while the table rows read properties, so this command cannot be a
  // row. Every mode but 1010 checks it, 0 included.
  shared::OwnedScriptValue editMode;
  CallMethodByName(document.Object(), u"GetEditMode", &editMode);
  SetCommandCheckState(kEditModeCommand, editMode.ToLong() != kUncheckedEditMode);
  UpdateLayoutCommands(window);
}

}  // namespace

void UpdateToggleCommandChecks(IScriptObject* window, int32_t part) {
  // The application's group goes first, so its marks are already up to date if an unguarded read
  // of the window raises.
  if (part != kToggleWindowGroup) UpdateApplicationGroup();
  if (part != kToggleApplicationGroup && window) UpdateWindowGroup(window);
}

}  // namespace core
