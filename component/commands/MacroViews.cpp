// The view, display and cursor commands of the macros: the pane under the
// mouse and the mouse cursor, program-wide display settings (some of which
// the host keeps from one run to the next), the pane's background, zoom,
// redrawing, scrolling and the active pane.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "commands/MacroCommandSet.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/Record.h"
#include "shared/ScriptValue.h"
#include "win/Image.h"
#include "win/Input.h"

namespace {

constexpr int32_t kViewsErrPointOutside = 0x2020C04;
constexpr int32_t kViewsErrNoColourKind = 0x20209B9;
constexpr int kNoPaneNumber = -1;
constexpr int kMostPanes = 4;
constexpr int kInputModeSelect = 1;
// Codes of the host's old-macro settings interface.
constexpr int32_t kHostBackground = 3;
constexpr int32_t kHostStartBackground = 4;
constexpr int32_t kHostZoom = 5;
constexpr int32_t kHostDraftMode = 7;
constexpr int32_t kHostCursorShape = 8;
constexpr int32_t kHostAutoScroll = 9;
constexpr int32_t kHostAutoScrollRatio = 10;
// The zoom is kept in tenths of a percent; 1000 is 100 %.
constexpr double kZoomBase = 1000.0;
constexpr double kSmallestZoomRatio = 0.05;
constexpr double kLargestZoomRatio = 8.0;
// The scroll steps of AutoScrollRatio 1, 2 and 3.
constexpr int16_t kAutoScrollSteps[] = {20, 10, 5};
// AngleUnit of the arguments 1, 2 and 3: degrees, radians, hundredths of a
// turn.
constexpr int32_t kAngleUnits[] = {1, 2, 4};
constexpr int16_t kPageJumpOn = 2;
// The crosshair's hide reason that CursorShape 1 (no crosshair) sets.
constexpr uint16_t kCursorShapeHidesCrosshair = 2;
// Background choices 1 to 4: white with the pane's own colour, twice the
// application's colour, black with the pane's own colour.
constexpr COLORREF kWhiteBackground = 0xFFFFFF;
constexpr COLORREF kBlackBackground = 0;
constexpr int16_t kOwnBackColour = 1;
constexpr int16_t kAppBackColour = 3;
constexpr int32_t kBackgroundWhite = 1;
constexpr int32_t kBackgroundApp = 2;
constexpr int32_t kBackgroundBlack = 4;
// The region 602 redraws by default: the whole work area.
constexpr int32_t kRegionDefaultFirst = -16384;
constexpr int32_t kRegionDefaultSecond = 17256;
// KeyScroll codes of 641 to 645.
constexpr int kScrollDown = 8;
constexpr int kScrollHome = 2;
constexpr int kScrollLeft = 10;
constexpr int kScrollRight = 11;
constexpr int kScrollUp = 7;

// The cursor shown flag is one for the process: the system's cursor display
// count is shared by every document.
int gMacroCursorShown = 0;

// Sets the shown flag, switching the system's cursor only on a change.
void SetCursorShown(int shown) {
  if (gMacroCursorShown == shown) return;
  ShowCursor(shown ? TRUE : FALSE);
  gMacroCursorShown = shown;
}

// {1: colour, 2: mode} for the host.
void PutBackgroundPair(shared::ScriptValue* pair, COLORREF colour, int16_t mode) {
  pair->InitRecord();
  static_cast<shared::ScriptValue*>(SprArraySlotAt(pair, 1))->SetLong(static_cast<int32_t>(colour));
  static_cast<shared::ScriptValue*>(SprArraySlotAt(pair, 2))->SetShort(mode);
}

// A ratio that is no number counts as the smallest.
double ClampZoomRatio(double ratio) {
  if (std::isnan(ratio)) return kSmallestZoomRatio;
  return std::clamp(ratio, kSmallestZoomRatio, kLargestZoomRatio);
}

}  // namespace

int CMacroCommandSet::PaneNumberUnderMouse() const {
  CDravView* view = document_->GetAnyView();
  if (!view || !view->m_hWnd) Raise(kErrNoTarget);
  CEditPane* pane = view->GetActivePane();
  if (!pane || !pane->m_hWnd) return kNoPaneNumber;
  POINT point{};
  document_->GetMouseDocPoint(&point);
  pane->DocToClientPoint(&point);
  if (!IsInPaneClient(point.x, point.y, pane)) return kNoPaneNumber;
  const int index = view->GetPaneIndex(pane);
  return index >= 0 && index < kMostPanes ? index + 1 : kNoPaneNumber;
}

void CMacroCommandSet::TellHost(int32_t code, int32_t value, bool asShort) const {
  shared::ScriptValue argument;
  if (asShort) {
    argument.SetShort(static_cast<int16_t>(value));
  } else {
    argument.SetLong(value);
  }
  CallOldMacroInterface(code, &argument);
  argument.Clear();
}

void CMacroCommandSet::UpdatePaneIfAuto(CEditPane* pane) const {
  if (!AutoRedrawOn()) return;
  pane->InvalidateAll();
  pane->UpdateAll();
}

// 374: 1 to 4, or -1 when the mouse is outside the active pane.
void CMacroCommandSet::GetPaneUnderMouse() { result_->SetLong(PaneNumberUnderMouse()); }

// 375: the mouse position, snapped to the grid with argument 0 = 1; the
// pane under the mouse becomes active.
void CMacroCommandSet::GetMousePosition() {
  int16_t snap = 0;
  if (!args_->IsMissing(0) && !args_->GetShortInRange(0, &snap, 0, 1)) Raise(kErrBadArgument);
  const int number = PaneNumberUnderMouse();
  if (number != kNoPaneNumber) SelectPaneByNumber(number);
  CEditPane* pane = RequireTargetPane();
  POINT point{};
  document_->GetMouseDocPoint(&point);
  if (snap) pane->SnapToGrid(&point, 0);
  IScriptObject* object = NewPointObject(point);
  result_->SetObject(object);
  object->Release();
}

// 438: whether the left (1) or right (2) mouse button is down.
void CMacroCommandSet::GetMouseButtonState() {
  int16_t button = 1;
  if (!args_->IsMissing(0)) {
    button = args_->GetShort(0);
    if (button != 1 && button != 2) Raise(kErrBadArgument);
  }
  const int key = button == 1 ? VK_LBUTTON : VK_RBUTTON;
  result_->SetBool((GetAsyncKeyState(key) & 0x8000) ? 1 : 0);
}

// 522: hides the mouse cursor.
void CMacroCommandSet::HideMouseCursor() { SetCursorShown(0); }

// 523: shows the mouse cursor and returns to the select mode.
void CMacroCommandSet::ShowMouseCursor() {
  SetCursorShown(1);
  if (!document_->SetInputMode(kInputModeSelect)) Raise(kErrNoTarget);
}

// 373: whether the commands have shown the cursor.
void CMacroCommandSet::IsMouseCursorShown() { result_->SetBool(gMacroCursorShown); }

// 526: moves the mouse cursor to a point of a pane.
void CMacroCommandSet::MoveMouseCursor() {
  if (args_->IsMissing(1)) Raise(kErrMissingArgument);
  FDMPOINT at{};
  if (!ReadPointArgument(1, &at)) Raise(kErrBadArgument);
  if (args_->IsMissing(0)) {
    RequireEditingPane();
  } else {
    int16_t number = 0;
    if (!args_->GetShortInRange(0, &number, 1, kMostPanes)) Raise(kErrBadArgument);
    SelectPaneByNumber(number);
  }
  CEditPane* pane = RequireTargetPane();
  POINT client{at.x, at.y};
  pane->DocToClientPoint(&client);
  if (!pane->m_hWnd || !IsInPaneClient(client.x, client.y, pane)) Raise(kViewsErrPointOutside);
  POINT screen = client;
  ClientToScreen(pane->m_hWnd, &screen);
  SetCursorPos(screen.x, screen.y);
  if (CDravView* view = pane->GetBoundView(); view && view->m_hWnd) {
    POINT inView = screen;
    ScreenToClient(view->m_hWnd, &inView);
    view->SetLastMousePoint(inView);
  }
  document_->SetMousePane(pane);
}

// 26: AutoScroll on (omitted: 1) or off.
void CMacroCommandSet::SetAutoScroll() {
  int16_t on = 1;
  if (!args_->IsMissing(0)) {
    on = args_->GetShort(0);
    if (on != 0 && on != 1) Raise(kErrBadArgument);
  }
  document_->GetApp()->MutableSettings().autoScroll = on;
  TellHost(kHostAutoScroll, on, true);
}

// 27: the auto-scroll step, 20, 10 or 5 for 1, 2 or 3.
void CMacroCommandSet::SetAutoScrollRatio() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int32_t ratio = args_->GetLong(0);
  if (ratio < 1 || ratio > 3) Raise(kErrBadArgument);
  document_->GetApp()->MutableSettings().autoScrollRatio = kAutoScrollSteps[ratio - 1];
  TellHost(kHostAutoScrollRatio, ratio, false);
}

// 135: the cursor shape, 1 or 2; omitted, nothing happens.
void CMacroCommandSet::SetCursorShapeSetting() {
  if (args_->IsMissing(0)) return;
  const int16_t shape = args_->GetShort(0);
  if (shape != 1 && shape != 2) Raise(kErrBadArgument);
  const uint16_t value = shape == 2 ? 1 : 0;
  document_->GetApp()->MutableSettings().cursorShape = value;
  if (CEditPane* pane = GetTargetPane()) {
    pane->SetCrosshairHidden(kCursorShapeHidesCrosshair, value == 0, 1);
  }
  TellHost(kHostCursorShape, value, false);
  RedrawIfAuto();
  UpdateAllPaneWindowsIfAuto();
}

// 555: the background choice and the zoom ratio the host keeps for new
// windows; nothing of the component changes.
void CMacroCommandSet::HandDisplayDefaultsToHost() {
  if (!args_->IsMissing(0)) {
    int32_t choice = 0;
    if (!args_->GetLongInRange(0, &choice, 1, 4)) Raise(kErrBadArgument);
    const bool white = choice == kBackgroundWhite;
    const bool black = choice == kBackgroundBlack;
    const COLORREF colour = white ? kWhiteBackground : kBlackBackground;
    shared::ScriptValue pair;
    PutBackgroundPair(&pair, colour, white || black ? kOwnBackColour : kAppBackColour);
    CallOldMacroInterface(kHostBackground, &pair);
    pair.Clear();
  }
  if (!args_->IsMissing(1)) {
    const double ratio = ClampZoomRatio(args_->GetDouble(1));
    shared::ScriptValue zoom;
    zoom.InitRecord();
    static_cast<shared::ScriptValue*>(SprArraySlotAt(&zoom, 1))->SetLong(1);
    static_cast<shared::ScriptValue*>(SprArraySlotAt(&zoom, 2))->SetDouble(ratio * kZoomBase * 0.1);
    CallOldMacroInterface(kHostZoom, &zoom);
    zoom.Clear();
  }
}

// 640: draft (2) or normal (1) display in every pane; the host keeps it.
void CMacroCommandSet::SetDraftModeSetting() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int16_t value = args_->GetShort(0);
  if (value != 1 && value != 2) Raise(kErrBadArgument);
  document_->ApplyDraftMode(value - 1);
  TellHost(kHostDraftMode, value - 1, false);
  RedrawIfAuto();
  UpdateAllPaneWindowsIfAuto();
}

// 385: 1 normal, 2 draft.
void CMacroCommandSet::GetDraftModeSetting() {
  result_->SetShort(static_cast<int16_t>(document_->GetDraftMode() + 1));
}

// 17: the unit of later angle arguments.
void CMacroCommandSet::SetAngleUnitSetting() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int16_t unit = args_->GetShort(0);
  if (unit < 1 || unit > 3) Raise(kErrBadArgument);
  document_->SetAngleUnit(kAngleUnits[unit - 1]);
}

// 558: whether a page change shows the new page at its default position.
void CMacroCommandSet::SetPageJumpModeSetting() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int32_t on = 0;
  if (!args_->GetLongInRange(0, &on, 0, 1)) Raise(kErrBadArgument);
  document_->GetApp()->MutableSettings().pageJumpMode = on ? kPageJumpOn : 0;
}

// 28: the pane's background: one of the four choices, or the host's
// start-up choice.
void CMacroCommandSet::SetPaneBackground() {
  COLORREF colour = document_->GetApp()->GetPaperColour();
  int16_t mode = kAppBackColour;
  if (args_->IsMissing(0)) {
    shared::ScriptValue pair;
    PutBackgroundPair(&pair, colour, mode);
    CallOldMacroInterface(kHostStartBackground, &pair);
    // A host that does not answer leaves the application's colour.
    if (pair.Type() == shared::ScriptType::Record) {
      const SprValue* first = SprArraySlotAt(&pair, 1);
      const SprValue* second = SprArraySlotAt(&pair, 2);
      colour = static_cast<COLORREF>(static_cast<const shared::ScriptValue*>(first)->ToLong());
      mode = static_cast<int16_t>(static_cast<const shared::ScriptValue*>(second)->ToLong());
    }
    pair.Clear();
  } else {
    switch (args_->GetLong(0)) {
      case kBackgroundWhite:
        colour = kWhiteBackground;
        mode = kOwnBackColour;
        break;
      case kBackgroundApp:
      case kBackgroundApp + 1:
        break;
      case kBackgroundBlack:
        colour = kBlackBackground;
        mode = kOwnBackColour;
        break;
      default:
        Raise(kErrBadArgument);
    }
  }
  CEditPane* pane = RequireTargetPane();
  pane->SetUseBackColor(mode);
  pane->SetBackColorValue(colour);
  UpdateAllPaneWindowsIfAuto();
}

// 318: 1 white, 2 the application's colour, 4 black.
void CMacroCommandSet::GetPaneBackground() {
  CEditPane* pane = RequireTargetPane();
  const PaneDisplayState& state = pane->GetDisplayState();
  double kind = kBackgroundApp;
  if (state.useBackColour != kAppBackColour) {
    if (state.backColour == kBlackBackground) {
      kind = kBackgroundBlack;
    } else if (state.backColour == kWhiteBackground) {
      kind = kBackgroundWhite;
    } else {
      Raise(kViewsErrNoColourKind);
    }
  }
  result_->SetDouble(kind);
}

// 340: the target pane's zoom as a ratio (1 is 100 %).
void CMacroCommandSet::GetZoomRatio() {
  result_->SetDouble(RequireTargetPane()->GetZoom() / kZoomBase);
}

// 179: zooms the target pane about its centre; a text argument is read as
// a decimal number. Answers the ratio set.
void CMacroCommandSet::SetZoomRatio() {
  double ratio = 1.0;
  if (!args_->IsMissing(0)) {
    if (args_->GetType(0) == kMacroArgString) {
      const char16_t* text = args_->GetString(0);
      std::string narrow;
      for (const char16_t* c = text; c && *c; ++c) {
        narrow.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
      }
      ratio = std::strtod(narrow.c_str(), nullptr);
    } else {
      ratio = args_->GetDouble(0);
    }
  }
  ratio = ClampZoomRatio(ratio);
  CEditPane* pane = RequireTargetPane();
  if (CDravView* view = pane->GetBoundView()) {
    view->SetJointV(false);
    view->SetJointH(false);
  }
  pane->ZoomAboutClientCentre(static_cast<int>(kZoomBase * ratio));
  pane->SetZoomSpecial(1);
  UpdatePaneIfAuto(pane);
  result_->SetDouble(pane->GetZoom() / kZoomBase);
}

// 600: redraws the target pane.
void CMacroCommandSet::RedrawTargetPane() { UpdatePaneIfAuto(RequireTargetPane()); }

// 601: redraws every pane.
void CMacroCommandSet::RedrawAllPanes() {
  RequireTargetPane();
  RedrawIfAuto();
  UpdateAllPaneWindowsIfAuto();
}

FDMPOINT CMacroCommandSet::ReadRegionCorner(int16_t i, int32_t omitted) const {
  if (args_->IsMissing(i)) return FDMPOINT{omitted, omitted};
  FDMPOINT point{};
  if (!ReadPointArgument(i, &point)) Raise(kErrBadArgument);
  if (!document_->IsInsideDocumentArea(point)) Raise(kViewsErrPointOutside);
  return point;
}

// 602: redraws a region of a page in every pane that shows the page.
void CMacroCommandSet::RedrawPageRegion() {
  const int slot = args_->IsMissing(0) ? RequireTargetPane()->GetCurrentPage()
                                       : ParsePageArgument(args_->GetString(0));
  const FDMPOINT first = ReadRegionCorner(1, kRegionDefaultFirst);
  const FDMPOINT second = ReadRegionCorner(2, kRegionDefaultSecond);
  for (POSITION v = document_->GetFirstViewPosition(); v;) {
    auto* view = dynamic_cast<CDravView*>(document_->GetNextView(v));
    if (!view) continue;
    for (POSITION p = view->GetFirstPanePosition(); p;) {
      CEditPane* pane = view->GetNextPane(p);
      if (!pane || pane->GetCurrentPage() != slot || !pane->m_hWnd) continue;
      pane->InvalidateDocRect(std::min(first.x, second.x), std::min(first.y, second.y),
                              std::max(first.x, second.x), std::max(first.y, second.y));
      pane->UpdateWindow();
    }
  }
}

void CMacroCommandSet::KeyScrollTargetPane(int code) { RequireTargetPane()->KeyScroll(code, 0); }

// 641 to 645: scroll the target pane down, home, left, right and up.
void CMacroCommandSet::ScrollDown() { KeyScrollTargetPane(kScrollDown); }
void CMacroCommandSet::ScrollHome() { KeyScrollTargetPane(kScrollHome); }
void CMacroCommandSet::ScrollLeft() { KeyScrollTargetPane(kScrollLeft); }
void CMacroCommandSet::ScrollRight() { KeyScrollTargetPane(kScrollRight); }
void CMacroCommandSet::ScrollUp() { KeyScrollTargetPane(kScrollUp); }

// 452 and 450: the first or last page of the pane's kind holding figures.
void CMacroCommandSet::ShowFirstPageWithFigures() {
  CEditPane* pane = RequireEditingPane();
  pane->KeyScroll(CEditPane::kScrollFirstPageWithFigures, 0);
  UpdatePaneIfAuto(pane);
}

void CMacroCommandSet::ShowLastPageWithFigures() {
  CEditPane* pane = RequireEditingPane();
  pane->KeyScroll(CEditPane::kScrollLastPageWithFigures, 0);
  UpdatePaneIfAuto(pane);
}

// 178: shows a point of the current page at the pane's top-left corner.
void CMacroCommandSet::ShowPointOfPage() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  CEditPane* pane = RequireTargetPane();
  FDMPOINT point{};
  if (!ReadPointArgument(0, &point)) Raise(kErrBadArgument);
  pane->ShowPoint(pane->GetCurrentPage(), point.x, point.y, 0, pane->GetZoom());
}

// 341: the corners of the pane's visible rectangle.
void CMacroCommandSet::GetVisibleRectangle() {
  const RECT visible = RequireTargetPane()->GetVisibleRect();
  IScriptObject* topLeft = NewPointObject(POINT{visible.left, visible.top});
  IScriptObject* bottomRight = NewPointObject(POINT{visible.right, visible.bottom});
  result_->SetParamObject(topLeft, nullptr);
  result_->SetParamObject(bottomRight, nullptr);
  topLeft->Release();
  bottomRight->Release();
}

// 315: the number of the active pane.
void CMacroCommandSet::GetActivePaneNumber() {
  CEditPane* pane = RequireEditingPane();
  CDravView* view = pane->GetBoundView();
  if (!view) Raise(kErrNoTarget);
  result_->SetShort(static_cast<int16_t>(view->GetPaneIndex(pane) + 1));
}
