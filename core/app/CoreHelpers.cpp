/*
 * Carries out what the frame's events ask of the core's dialogs, palettes and status line. A
 * replace event may run a dialog and move on from it to another kind of replacement, and the
 * answer tells whether one was done. Placing the parts palette spans several calls: one narrows
 * the document window and keeps its old width, a later closing call gives that width back, and
 * both share one static record. The layout switch and the macro dialog handler change paired
 * states, so a switch on has to be followed by its switch off.
 */
#include "CoreHelpers.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "../commands/CommandLayer.h"
#include "../commands/DocumentCommands.h"
#include "../commands/GrayoutModes.h"
#include "../commands/HelpContext.h"
#include "../commands/ReplaceCommands.h"
#include "../dialogs/CommandDialogs.h"
#include "../dialogs/PaletteTiling.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreNatives.h"
#include "DialogManager.h"
#include "DisplayServices.h"
#include "EditModeTable.h"
#include "FrameServices.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "ModalState.h"
#include "ModeToolboxes.h"
#include "StatusElements.h"
#include "StdFunctionWait.h"
#include "ToolboxItems.h"
#include "win/Geometry.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace core {

namespace {

// The parts, fill and line palettes.
constexpr uint32_t kFirstOpenPalettes[] = {172, 227, 224};
constexpr int32_t kFirstDimensionMode = 250;
constexpr int32_t kLastDimensionMode = 265;
constexpr int32_t kNormalWindowStateOfPalette = 1;
// The palette overlaps the window's frame by two pixels on each side.
constexpr int32_t kPaletteOverlap = 2;
// The overlap of 2 counts on both sides, so a size grows by 2 * 2 = 4.
constexpr int32_t kPaletteExtraWidth = 4;

struct PartsPalettePlacing {
  // Set just before the window is narrowed; the next PlacePartsPalette call that reaches its test
  // clears it and returns.
  bool movedWindowItself = false;
  // Width of the document window before it was narrowed. While it is 0, closing the palette leaves
  // the window's width alone.
  int32_t savedWindowWidth = 0;
};

PartsPalettePlacing& Placing() {
  static PartsPalettePlacing placing;
  return placing;
}

// The answer of dialogs 366 and 356 when the user switched to another
// kind of replacement.
int32_t SwitchedReplacement(int32_t switchCode) {
  // A code outside 1 to 4 starts no further replacement, so the event is answered as not done.
  switch (switchCode) {
    case 1:
      return ReplacePicture(1);
    case 2:
      return ReplaceImage();
    case 3:
      return ReplaceReference(1);
    case 4:
      return ReplaceText(0);
    default:
      return kReplaceNotDone;
  }
}

int32_t ReplaceWithChosenImage() {
  CReplaceImageDialog dialog;
  if (RunDialogById(kReplaceImageDialogId, &dialog, nullptr) == IDOK) {
    // The option is handed over negated, so 1 arrives as -1 and 0 stays 0.
    DocumentAccessReplaceWithImage(dialog.fileName.c_str(), -dialog.option);
    return kReplaceDone;
  }
  return SwitchedReplacement(dialog.switchCode);
}

// Replaces with a figure only on OK. Otherwise the dialog's switch code decides: with 2,
// ReplaceImage runs and its answer becomes the answer here.
int32_t ReplaceWithChosenFigure() {
  CReplaceFigureDialog dialog;
  if (RunDialogById(kReplaceFigureDialogId, &dialog, nullptr) == IDOK) {
    DocumentAccessReplaceWithFigure(dialog.figureKind);
    return kReplaceDone;
  }
  return SwitchedReplacement(dialog.switchCode);
}

// Both ends belong to the range: 250 and 265 are dimension modes, 249 and 266 are not.
bool IsDimensionMode(int32_t mode) {
  return mode >= kFirstDimensionMode && mode <= kLastDimensionMode;
}

bool InFullScreenDisplay() {
  CScriptObjectProxy root(TryGetRootObject());
  // A property that cannot be read counts as not full-screen, so placing goes on.
  return TryReadBoolean(root.Object(), u"DisplayFullScreen").value_or(false);
}

// Moves the palette beside the document window and narrows the window by
// the palette's width.
void PlaceBesideWindow(IScriptObject* given, int32_t width, HWND main) {
  // The proxy holds only a window fetched here; a window given by the caller is used directly and
  // stays the caller's.
  CScriptObjectProxy current(given ? nullptr : TryGetGlobalObject(u"Window"));
  IScriptObject* window = given ? given : current.Object();
  const auto handle = TryReadLong(window, u"xbwWindowHandle");
  CBxDialog* palette = FindDialogWindow(kPartsPaletteId);
  if (!handle || !palette) return;
  const HWND target = BwHandleFromValue<HWND>(static_cast<DWORD>(*handle));
  RECT rect{};
  // Every early return comes before the first change, so a failure leaves the palette, the window
  // and the placing record as they were.
  if (!target || !GetWindowRect(target, &rect)) return;
  POINT corner{rect.left, rect.top};
  // The corner is in screen coordinates, while the palette is positioned relative to the client
  // area of the main window.
  ScreenToClient(main, &corner);
  const int32_t windowWidth = rect.right - rect.left;
  const int32_t windowHeight = rect.bottom - rect.top;
  if (width == 0) width = windowWidth + kPaletteExtraWidth;
  RECT paletteRect{};
  GetWindowRect(palette->GetSafeHwnd(), &paletteRect);
  const int32_t paletteWidth = paletteRect.right - paletteRect.left;
  // Right edge of the palette. With the corner at x 100, a window 800 wide and width 0, width
  // becomes 804 and the edge 100 + 804 - 2 = 902, two pixels beyond the window's own edge at 900.
  // A palette 200 wide then starts at 702.
  const int32_t right = corner.x + width - kPaletteOverlap;
  SetWindowPos(palette->GetSafeHwnd(), nullptr, right - paletteWidth, corner.y - kPaletteOverlap,
               paletteWidth, windowHeight + kPaletteExtraWidth,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Must be set before Width is written below: the resize comes back to PlacePartsPalette, which
  // would otherwise place the palette and narrow the window again.
  Placing().movedWindowItself = true;
  const int32_t documentWidth = TryReadLong(window, u"Width").value_or(windowWidth);
  // Kept before narrowing, for the closing call. A width of 800 beside a palette of 200 is saved
  // as 800 and written as 600.
  Placing().savedWindowWidth = documentWidth;
  TryPutLong(window, u"Width", documentWidth - paletteWidth);
  RefreshScreen(2);
}

}  // namespace

// Only the reference and text events use value. A number outside the enumeration falls through the
// switch and is answered as not done.
int32_t RunReplaceCallback(ReplaceEvent event, int32_t value) {
  switch (event) {
    case ReplaceEvent::Picture:
      return ReplacePicture(1);
    case ReplaceEvent::Image:
      return ReplaceWithChosenImage();
    case ReplaceEvent::Reference:
      return ReplaceReference(value);
    case ReplaceEvent::Text:
      return ReplaceText(value);
    case ReplaceEvent::Figure:
      return ReplaceWithChosenFigure();
    case ReplaceEvent::Video:
      return ReplaceVideo();
    case ReplaceEvent::Telop:
      return ReplaceTelop();
  }
  return kReplaceNotDone;
}

void LeaveDimensionMode(int32_t newMode, int32_t oldMode) {
  // Going from 250 to 260 stays among the dimension modes and changes nothing; going from 250 to
  // 300 passes this test.
  if (!IsDimensionMode(oldMode) || IsDimensionMode(newMode)) return;
  // A mode without a command gives 0 and has no check to clear, but the toolbar is hidden all the
  // same.
  if (const int32_t command = CommandForEditMode(oldMode)) {
    SetCommandCheckState(static_cast<uint32_t>(command), false);
  }
  ShowModeToolbox(kDimensionLineToolbox, 0);
}

void PlacePartsPalette(int32_t mode, int32_t width, IScriptObject* window) {
  PartsPalettePlacing& placing = Placing();
  // Tested before the flag below, so a call refused in full-screen display does not use the flag
  // up.
  if (mode == kPlacePaletteBesideWindow && InFullScreenDisplay()) return;
  if (placing.movedWindowItself) {
    placing.movedWindowItself = false;
    return;
  }
  // Closing needs no main window; placing does.
  const HWND main = ApplicationWindow();
  if (!main && mode != kPlacePaletteClose) return;
  if (mode == kPlacePaletteClose) {
    CloseDialog(kPartsPaletteId);
    CScriptObjectProxy current(TryGetGlobalObject(u"Window"));
    // The width is given back only to a window in normal state outside full-screen display. An
    // unreadable state counts as 0 and so prevents it.
    if (TryReadLong(current.Object(), u"WindowState").value_or(0) == kNormalWindowStateOfPalette &&
        !InFullScreenDisplay() && placing.savedWindowWidth > 0) {
      TryPutLong(current.Object(), u"Width", placing.savedWindowWidth);
    }
    return;
  }
  // Mode 3 ends after this step; only mode 1 goes on to move the palette and narrow the window.
  if (!FindDialogWindow(kPartsPaletteId)) RunDialogById(kPartsPaletteId, nullptr, nullptr);
  if (mode == kPlacePaletteBesideWindow) PlaceBesideWindow(window, width, main);
}

void OpenFirstOpenPalettes() {
  if (OpenDocumentCount() == 0) return;
  for (const uint32_t id : kFirstOpenPalettes) RunDialogById(id, nullptr, nullptr);
  // Comes after the loop so that the palettes just opened are tiled too.
  TilePalettesFromRecord();
}

void SwitchLayoutFunctionKeys(int32_t on, int32_t value) {
  // The edit modes of the layout whose input ends with method 2091, and
  // the help id of the layout's function keys.
  constexpr int32_t kLayoutEditModes[] = {1001, 1003};
  constexpr int32_t kEndLayoutInputMethod = 2091;
  constexpr int32_t kLayoutHelpId = 157;
  // Starts as off, so a first call with 0 does nothing. The exact number is compared: 1 followed
  // by 2 counts as a new switch.
  static int32_t lastSwitch = 0;
  if (on == lastSwitch) return;
  // Noted before the work starts, so a call with the same value made during it returns at once.
  lastSwitch = on;
  const CDocumentProxy document;
  // Without a readable edit mode, 0 is used, which matches neither layout mode.
  const int32_t mode = TryCallForLong(document.Object(), u"GetEditMode").value_or(0);
  if (on != 0) {
    if (std::find(std::begin(kLayoutEditModes), std::end(kLayoutEditModes), mode) !=
        std::end(kLayoutEditModes)) {
      ExecuteCommandNumber(kEndLayoutInputMethod);
    }
    HideGuidance();
    ShowStatusElements(kLayoutInvertedElements, false);
    SetCurrentHelpId(kLayoutHelpId);
  } else {
    SetCurrentHelpId(CommandForEditMode(mode));
    const std::u16string guidance(CurrentGuidanceText());
    ShowGuidanceText(guidance.c_str());
    ShowStatusElements(kLayoutInvertedElements, true);
    if (value != 0) OnDocumentGuidance(value);
  }
  // Reads back the id set by whichever branch ran, so it has to stay behind both.
  RefreshToggleItem(GetCurrentHelpId());
}

int32_t OnMacroDialogMessage(int32_t message, shared::ScriptValue& data) {
  constexpr int32_t kMacroDialogOpens = 1;
  constexpr int32_t kMacroDialogCloses = 4;
  constexpr int32_t kMacroDialogReleases = 5;
  // A macro dialog greys out the commands as a recursive edit does.
  constexpr uint32_t kMacroDialogGrayoutModes[] = {kRecursiveGreyoutSecond, kRecursiveGreyoutFirst};
  // The answer keeps the dialog's data as the macro passed it.
  constexpr int32_t kMacroDialogAnswer = -1;
  // Stays 0 when the data cannot be converted to a number; the message is handled all the same.
  int32_t id = 0;
  try {
    id = data.ToLong();
  } catch (const CSprException&) {
    SprClearErrorState();
  }
  if (message == kMacroDialogOpens) {
    NoteDialogOpened(id);
    for (const uint32_t mode : kMacroDialogGrayoutModes) SetGrayoutMode(mode);
    BeginModalState();
    // The modal state and the queue hold begun here are ended by message 4 alone; message 5 lifts
    // just the grey-out.
    SetQueueMode(true);
    SuppressNextCommandRefresh();
    ShowStatusElements(kModalDialogElements, false);
    if (IsDocumentObjectDocument() == 1 && IsInplaceServer()) {
      CScriptObjectProxy root(TryGetRootObject());
      TryPutBoolean(root.Object(), u"CanClose", true);
    }
  } else if (message == kMacroDialogCloses) {
    for (const uint32_t mode : kMacroDialogGrayoutModes) ResetGrayoutMode(mode);
    NoteDialogClosed(id, 0);
    EndModalState();
    SetQueueMode(false);
    ResetCommandHistory();
    ShowStatusElements(kModalDialogElements, true);
  } else if (message == kMacroDialogReleases) {
    for (const uint32_t mode : kMacroDialogGrayoutModes) ResetGrayoutMode(mode);
  }
  return kMacroDialogAnswer;
}

}  // namespace core
