/*
 * Carries out the layout view's commands by reading a value from the layout set-up, working out
 * the new one and writing it back by name. SetLayoutMode is the centre: it settles the mode to
 * write, brings the view state or the application's view mode into line, writes "Mode", and then
 * updates the catalog panes and the toggle checks. The last mode other than 3 and the on/off state
 * of the layout view are kept in variables shared by the whole application, not per window.
 * Unreadable properties count as 0 or false.
 */
#include "LayoutCommands.h"

#include "../app/ApplicationViewMode.h"
#include "../app/CoreErrors.h"
#include "../app/FullScreenToolbars.h"
#include "../app/GuardedMembers.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/WellKnownProxies.h"
#include "CommandStatus.h"
#include "PageNumbering.h"
#include "PrintCommands.h"
#include "ToggleCommandChecks.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace layoutcommands {
namespace {

constexpr int16_t kLayoutOff = 0;
constexpr int16_t kNormalPagesLayout = 1;
constexpr int16_t kBackgroundPagesLayout = 2;
constexpr int16_t kToggledLayout = 3;
constexpr int32_t kLayoutWindowMode = 1;
// The layout print kind of the layout view's print command.
constexpr int32_t kLayoutCommandPrintKind = 4;
// The part of the toggle checks that follows the window.
constexpr int32_t kWindowChecks = 2;
constexpr int32_t kFewestAcross = 1;
constexpr int32_t kMostAcross = 8;
constexpr int32_t kLastPageLimit = 99;

// Never holds 3, since the toggled mode is not recorded; switching the layout off leaves it
// unchanged as well.
int32_t lastLayoutMode = 0;
bool layoutViewOn = false;

// SavedPlanes::values follows this order, so index i must mean the same member when reading and
// when writing.
const char16_t* const kPlaneMembers[] = {u"InputPlane", u"SelectPlane", u"ViewPlane",
                                         u"ViewBackPages"};

// The current pane of a window ("Panes" with its argument left out, then
// "Current"), AddRef'd, or null.
IScriptObject* CurrentPaneOf(IScriptObject* window) {
  shared::OwnedScriptValue panes;
  const shared::ScriptArg* missing[] = {&shared::GetMissingArg()};
  if (TryCallMethodByName(window, u"Panes", &panes, 1, missing) != kCallDone) return nullptr;
  const CScriptObjectProxy held(panes.GetObject());
  shared::OwnedScriptValue current;
  if (TryCallMethodByName(held.Object(), u"Current", &current, 0, nullptr) != kCallDone) {
    return nullptr;
  }
  return current.GetObject();
}

// The planes of the catalog display's panes: read from the window that
// showed the layout and put on the page views. The plane members are
// texts of plane letters.
struct SavedPlanes {
  bool saved = false;
  shared::CScriptString values[4];
};

// One pass over the windows both reads and writes. Planes are read only if the former mode was 3,
// from a window that is no page display view, and a page view receives them only if such a window
// came before it. In the other cases the page views are just made visible.
void SyncCatalogPanes(int16_t formerMode) {
  SavedPlanes planes;
  const CWindowsProxy windows;
  ForEachItem(windows.Object(), [&](IScriptObject* window) {
    if (TryReadBoolean(window, u"xbwPageDisplayView").value_or(false)) {
      TryPutBoolean(window, u"Visible", true);
      if (planes.saved) {
        const CScriptObjectProxy pane(CurrentPaneOf(window));
        for (size_t i = 0; i < 4; ++i) {
          TryPutText(pane.Object(), kPlaneMembers[i], planes.values[i].Text());
        }
      }
    } else if (formerMode == kToggledLayout) {
      const CScriptObjectProxy pane(CurrentPaneOf(window));
      for (size_t i = 0; i < 4; ++i) TryReadText(pane.Object(), kPlaneMembers[i], planes.values[i]);
      planes.saved = true;
    }
    return true;
  });
}

}  // namespace
}  // namespace layoutcommands

int32_t LastLayoutMode() { return layoutcommands::lastLayoutMode; }
void ResetLastLayoutMode() { layoutcommands::lastLayoutMode = 0; }

void SetLayoutViewState(bool on) {
  // Not built yet: waits for the edit-mode parts (leaving the modes 1001
  // and 1003 and marking the current command); only the state is kept.
  layoutcommands::layoutViewOn = on;
}
bool LayoutViewState() { return layoutcommands::layoutViewOn; }

// A window whose "WindowMode" cannot be read counts as 0 and so does not keep the toolbar on
// screen.
bool HideLayoutToolbarIfUnused() {
  const CWindowsProxy windows;
  const bool unused = ForEachItem(windows.Object(), [](IScriptObject* window) {
    return TryReadLong(window, u"WindowMode").value_or(0) != layoutcommands::kLayoutWindowMode;
  });
  if (!unused) return false;
  SetToolBarVisibleByName(kLayoutViewToolbar, false, 0, 0);
  // Full-screen display remembers the toolbars it hid itself; this one is taken off that record
  // because it is now hidden for another reason.
  if (GetDisplayFullScreen()) ForgetHiddenToolBar(kLayoutViewToolbar);
  return true;
}

void SetLayoutMode(int16_t mode) {
  using namespace layoutcommands;
  if (!HasApplicationObject()) return;
  const CScriptObjectProxy layout(GetLayoutSetupObject());
  if (layout.IsNull()) return;
  // The former mode must be read before "Mode" is written, as both the toggle and the pane update
  // depend on it.
  const int16_t former = static_cast<int16_t>(TryReadLong(layout.Object(), u"Mode").value_or(0));
  const bool editingView = CurrentDisplayMode() == kEditingViewDisplay;
  // In the editing view, switching off only clears the state, the toolbar and the status element;
  // in other displays it returns the application to the normal view mode. Mode 0 is still written
  // below.
  if (mode == kLayoutOff) {
    if (editingView) {
      SetLayoutViewState(false);
      HideLayoutToolbarIfUnused();
      ResetStatusElement(kLayoutStatusElement);
    } else {
      SetApplicationViewMode(kNormalViewMode, false);
    }
  } else if (mode == kToggledLayout) {
    if (former == kToggledLayout) {
      // Toggling from mode 1 stores 1 and writes 3; the next toggle finds 3 and writes 1 again. A
      // stored 0 or 2 leads to 2, so toggling never ends in the off mode.
      mode = lastLayoutMode == kNormalPagesLayout ? kNormalPagesLayout : kBackgroundPagesLayout;
    } else {
      lastLayoutMode = former;
    }
  } else {
    lastLayoutMode = mode;
  }
  // Tested after the toggle has been resolved, so mode is the value about to be written.
  if (mode != kLayoutOff && editingView) SetLayoutViewState(true);
  const shared::ScriptArg value = shared::ScriptArg::InitShort(mode);
  const shared::ScriptArg* args[] = {&value};
  TryPutPropertyByName(layout.Object(), u"Mode", 1, args);
  // Runs after the write, when the set-up already holds the new mode; the old one has to be passed
  // along.
  if (CurrentDisplayMode() == kCatalogDisplay) SyncCatalogPanes(former);
  const CWindowProxy window;
  UpdateToggleCommandChecks(window.Object(), kWindowChecks);
}

// Answers kCommandDone even when no layout set-up is found or a new value is out of range; only
// the print command can answer kCommandCancelled.
int LayoutCommand(uint32_t command) {
  using namespace layoutcommands;
  switch (command) {
    case 2016:
      SetLayoutMode(kLayoutOff);
      break;
    case 2696:
      SetLayoutMode(kNormalPagesLayout);
      break;
    case 2697:
      SetLayoutMode(kBackgroundPagesLayout);
      break;
    case 3431:
      SetLayoutMode(kToggledLayout);
      break;
    case 2017:
      // Divided printing is refused before the print dialog opens.
      if (IsDividedPrinting()) {
        ReportError(kDividedLayoutPrintMessage, 1, nullptr);
        return shared::kCommandCancelled;
      }
      return RunPrintDialog(kLayoutCommandPrintKind) ? shared::kCommandDone
                                                     : shared::kCommandCancelled;
    case 2019:
    case 2020: {
      const CScriptObjectProxy layout(TryReadObject(CWindowProxy().Object(), u"LayoutSetup"));
      if (layout.IsNull()) break;
      // The new count is written only from 1 to 8: 2020 at 8 gives 9 and changes nothing, as does
      // 2019 at 1. An unreadable count is taken as 0, from which 2020 writes 1.
      const int32_t across =
          TryReadLong(layout.Object(), u"XItem").value_or(0) + (command == 2020 ? 1 : -1);
      if (across >= kFewestAcross && across <= kMostAcross) {
        TryPutLong(layout.Object(), u"XItem", across);
      }
      break;
    }
    case 2023: {
      const CScriptObjectProxy layout(GetLayoutSetupObject());
      if (layout.IsNull()) break;
      const bool border = TryReadBoolean(layout.Object(), u"DisplayPaperBorder").value_or(false);
      TryPutBoolean(layout.Object(), u"DisplayPaperBorder", !border);
      break;
    }
    case 157:
      if (HasApplicationObject()) SetApplicationViewMode(kLayoutViewMode, false);
      break;
    case 3338:
    case 3339: {
      const CScriptObjectProxy layout(GetLayoutSetupObject());
      if (layout.IsNull()) break;
      const int32_t n =
          TryReadLong(layout.Object(), u"ViewLastPage").value_or(0) + (command == 3338 ? 1 : -1);
      // The limit itself is excluded, so 98 is the highest page written. Counting up needs a
      // result of at least 2: from 1 it writes 2, but from 0 it would reach 1 and is ignored.
      // Counting down stops at 1.
      const int32_t lowest = command == 3338 ? 2 : 1;
      if (n >= lowest && n < kLastPageLimit) TryPutLong(layout.Object(), u"ViewLastPage", n);
      break;
    }
    default:
      break;
  }
  return shared::kCommandDone;
}

}  // namespace core
