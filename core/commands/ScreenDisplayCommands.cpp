/*
 * Switches what the current pane, the document, its input setup, the window and the application
 * frame show, either one setting per command or many at once through a dialog. A switch reads the
 * live value and writes its inverse, except for the command that just turns full screen off. Four
 * of the switches then also store the new value in the toggle settings. The dialog path copies the
 * live values into the dialog, runs it and writes them back only after OK. Apart from the stored
 * record, nothing is remembered here between commands.
 */
#include "ScreenDisplayCommands.h"

#include <cmath>

#include "../app/ApplicationRecords.h"
#include "../app/ApplicationSettings.h"
#include "../app/DialogManager.h"
#include "../app/FrameServices.h"
#include "../app/FullScreenToolbars.h"
#include "../app/StatusElements.h"
#include "../dialogs/ScreenDisplayDialog.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "ZoomCommands.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace screendisplay {
namespace {

constexpr uint32_t kDraftModeCommand = 41;
constexpr uint32_t kSimpleDragCommand = 43;
constexpr uint32_t kDisplayDragCommand = 44;
constexpr uint32_t kGridCommand = 66;
constexpr uint32_t kRulersCommand = 67;
constexpr uint32_t kScaleGuideCommand = 68;
constexpr uint32_t kMarginsCommand = 69;
constexpr uint32_t kAssistLinesCommand = 71;
constexpr uint32_t kFunctionKeyBarCommand = 72;
constexpr uint32_t kFullScreenCommand = 76;
constexpr uint32_t kCoordinateCommand = 159;
constexpr uint32_t kScrollContentsCommand = 1769;
constexpr uint32_t kDeskTopCommand = 1778;
constexpr uint32_t kScreenDisplayCommand = 1784;
constexpr uint32_t kAnimationCommand = 1787;
constexpr uint32_t kViewObjectsCommand = 2628;
constexpr uint32_t kFullScreenOffCommand = 2809;
constexpr uint32_t kForePageOutlineCommand = 3352;
constexpr uint32_t kPopupCommandCommand = 3491;

// "DraftMode" 1 is the draft display; the other values are display kinds
// of the component that the switch turns into draft display.
constexpr int16_t kDraftDisplay = 1;
constexpr int16_t kNormalDisplay = 0;
// Zoom codes: below 100 the fits and the arbitrary zoom (1), which the
// component computes anew when they are put; from 100 on the fixed steps.

// Keeps the switch's new value in its word of the toggle settings.
void KeepToggleWord(size_t word, bool on) {
  // The settings are read and written as one record, so the whole record is fetched first and a
  // single word changed. Writing back a fresh record instead would reset the words of the other
  // switches to 0.
  ToggleSettings words{};
  GetToggleSettings(words);
  words[word] = on ? 1 : 0;
  SetToggleSettings(words);
}

void SetFunctionKeyBarShown(bool shown) {
  if (shown) {
    ShowFunctionKeyBar();
  } else {
    HideFunctionKeyBar();
  }
}

// Loads the dialog from the live settings and after OK writes them all back, including those the
// user left alone. Cancel returns before the first setter, so nothing changes. There is no
// rollback: if a call raises an error part way, the settings written before it stay.
int ScreenDisplay() {
  CScreenDisplayDialog dialog;
  const CPaneProxy pane;
  const CDocumentProxy document;
  dialog.m_zoomCode = pane.GetZoomSpecial();
  // Rounds to the nearest whole number, halves upwards: 70.5 becomes 71 and 70.4 becomes 70.
  // Unless the dialog changes it, this rounded number is what goes to SetPaneZoomSpecial after OK.
  dialog.m_zoom = std::floor(pane.GetZoom() + 0.5);
  // The dialog knows draft display just as on or off. A kind other than 1 loads as off, and off is
  // written back as 0, so a pane of kind 2 ends up with 0 after an OK that leaves the box alone.
  dialog.m_draftDisplay = pane.GetDraftMode() == kDraftDisplay;
  dialog.m_rulers = pane.GetDisplayScale();
  dialog.m_margins = pane.GetDisplayMargin();
  dialog.m_deskTop = pane.GetDisplayDeskTop();
  dialog.m_functionKeyBar = IsFunctionKeyBarShown();
  dialog.m_statusBar = GetStatusBarState() != 0;
  dialog.m_cursorShape = document.GetCursorShape();
  dialog.m_fullScreen = GetDisplayFullScreen() != 0;
  dialog.m_backColor = static_cast<COLORREF>(pane.GetBackColor());
  dialog.m_useBackColor = pane.GetUseBackColor();
  if (RunDialogById(kScreenDisplayDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  SetPaneZoomSpecial(dialog.m_zoomCode, dialog.m_zoom);
  pane.SetDraftMode(dialog.m_draftDisplay ? kDraftDisplay : kNormalDisplay);
  // Comparing with FALSE makes any non-zero check state count as on.
  pane.SetDisplayScale(dialog.m_rulers != FALSE);
  pane.SetDisplayMargin(dialog.m_margins != FALSE);
  pane.SetDisplayDeskTop(dialog.m_deskTop != FALSE);
  SetFunctionKeyBarShown(dialog.m_functionKeyBar != FALSE);
  SetStatusBarVisible(dialog.m_statusBar ? 1 : 0);
  document.SetCursorShape(static_cast<int16_t>(dialog.m_cursorShape));
  SetFullScreenDisplay(dialog.m_fullScreen ? 1 : 0);
  pane.SetBackColor(static_cast<int32_t>(dialog.m_backColor));
  pane.SetUseBackColor(dialog.m_useBackColor);
  return shared::kCommandDone;
}

}  // namespace
}  // namespace screendisplay

// Answers kCommandDone for each number it knows, whichever way the switch went, and
// kCommandCancelled for an unknown number, which changes nothing. As the current value is read at
// the time of the call, running a two-state switch twice restores the first state.
int DisplayToggleCommand(uint32_t command) {
  using namespace screendisplay;
  switch (command) {
    case kDraftModeCommand: {
      const CPaneProxy pane;
      // From any kind but 1 the switch goes to 1, and from 1 it goes to 0. A pane that starts with
      // kind 2 therefore runs through 2, 1, 0, 1 and does not come back to 2.
      pane.SetDraftMode(pane.GetDraftMode() != kDraftDisplay ? kDraftDisplay : kNormalDisplay);
      break;
    }
    case kGridCommand: {
      const CPaneProxy pane;
      pane.SetDisplayGrid(!pane.GetDisplayGrid());
      break;
    }
    case kRulersCommand: {
      const CPaneProxy pane;
      pane.SetDisplayScale(!pane.GetDisplayScale());
      break;
    }
    case kScaleGuideCommand: {
      const CPaneProxy pane;
      pane.SetDisplayScaleGuide(!pane.GetDisplayScaleGuide());
      break;
    }
    case kViewObjectsCommand: {
      const CPaneProxy pane;
      pane.SetDisplayView(!pane.GetDisplayView());
      break;
    }
    case kMarginsCommand: {
      const CPaneProxy pane;
      pane.SetDisplayMargin(!pane.GetDisplayMargin());
      break;
    }
    case kDeskTopCommand: {
      const CPaneProxy pane;
      pane.SetDisplayDeskTop(!pane.GetDisplayDeskTop());
      break;
    }
    case kAssistLinesCommand: {
      const CPaneProxy pane;
      pane.SetDisplayAssistLine(!pane.GetDisplayAssistLine());
      break;
    }
    case kSimpleDragCommand: {
      const CInputSetupProxy input;
      // The new value is worked out once and used for both writes, so the component and the stored
      // word get the same one. The component is set first: if that call raises an error,
      // KeepToggleWord is not reached.
      const bool on = !input.GetSimpleDrag();
      input.SetSimpleDrag(on);
      KeepToggleWord(kSimpleDragWord, on);
      break;
    }
    case kDisplayDragCommand: {
      const CDocumentProxy document;
      const bool on = !document.GetDisplayDrag();
      document.SetDisplayDrag(on);
      KeepToggleWord(kDisplayDragWord, on);
      break;
    }
    case kScrollContentsCommand: {
      const CDocumentProxy document;
      const bool on = !document.GetDisplayScrollContents();
      document.SetDisplayScrollContents(on);
      KeepToggleWord(kDisplayScrollContentsWord, on);
      break;
    }
    case kPopupCommandCommand: {
      const CDocumentProxy document;
      const bool on = !document.GetPopupCommand();
      document.SetPopupCommand(on);
      KeepToggleWord(kPopupCommandWord, on);
      break;
    }
    case kCoordinateCommand: {
      const CDocumentProxy document;
      // This switch, like the page outline below, changes the document alone and does not touch
      // the toggle settings.
      document.SetDisplayCoordinate(!document.GetDisplayCoordinate());
      break;
    }
    case kForePageOutlineCommand: {
      const CDocumentProxy document;
      document.SetForePageOutline(!document.GetForePageOutline());
      break;
    }
    case kAnimationCommand: {
      const CWindowProxy window;
      window.SetxbwRunAnimation(!window.GetxbwRunAnimation());
      break;
    }
    case kFunctionKeyBarCommand:
      SetFunctionKeyBarShown(!IsFunctionKeyBarShown());
      break;
    case kFullScreenCommand:
      // The state is a number: any non-zero value counts as full screen and asks for 0, while 0
      // asks for 1.
      SetFullScreenDisplay(GetDisplayFullScreen() != 0 ? 0 : 1);
      break;
    case kFullScreenOffCommand:
      // Asks for off without reading the state, so repeating this command does not bring full
      // screen back as the toggle above would.
      SetFullScreenDisplay(0);
      break;
    default:
      return shared::kCommandCancelled;
  }
  return shared::kCommandDone;
}

int ScreenDisplayDialogCommand(uint32_t command) {
  if (command != screendisplay::kScreenDisplayCommand) return shared::kCommandCancelled;
  return screendisplay::ScreenDisplay();
}

}  // namespace core
