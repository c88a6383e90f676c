// The edit window's members that zoom, scroll, move, split and redraw its
// pane. The pane's own operations do the work (zooming about the centre,
// special zooms, page jumps, splitting); these members decide what they
// are given, in which units, and which requests are ignored.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/EditWindowMembers.h"
#include "objectmodel/EditWindows.h"
#include "shell/services/HostCalls.h"
#include "view/PaneSplitter.h"
#include "interaction/SelectionManager.h"
#include "bwpre/Value.h"
#include "shared/Int32Range.h"
#include "shared/ScriptString.h"

namespace editwindow_members {

namespace {

// Special-zoom codes the members treat themselves.
constexpr int kNavZoomNone = CEditPane::kSpecialZoomNone;
constexpr int kNavZoomSelection = CEditPane::kSpecialZoomSelection;
constexpr int kNavZoomAllFigures = CEditPane::kSpecialZoomAllFigures;
constexpr int kNavFirstPresetZoom = 100;
constexpr int kNavLastPresetZoom = 112;
// The pane's unplaced page corner, from which ViewPosition counts pixels.
constexpr int32_t kNavPageCorner = PaneDisplayState::kUnplaced;
// Split ratios in percent, and what Close and Split 0 set.
constexpr int16_t kNavLowestRatio = 10;
constexpr int16_t kNavHighestRatio = 90;
constexpr int kNavPaneAlone = 100;
constexpr int kNavPaneGone = 0;
constexpr int16_t kNavSplitKeep = 0;
constexpr int16_t kNavSplitSideBySide = 1;
constexpr int16_t kNavSplitStacked = 2;
// MoveScreen's pages (0 current, 1 first and 2 last with figures) and
// positions (0 to 9).
constexpr int16_t kNavLastScreenPage = 2;
constexpr int16_t kNavLastScreenPosition = 9;

// KeyScroll's keys 1 to 8 as the pane's scroll codes: up, down, left,
// right, page up, page down, home, end.
constexpr int kNavKeyScrollCodes[] = {7, 8, 10, 11, 4, 5, 2, 3};

CDravView& ViewOf(CEditWindow& window) { return window.View(); }

bool NavDisplayLocked(CEditWindow& window) { return window.Document().GetApp()->IsDisplayLocked(); }

// Shows a document point at the pane's top-left, same page and zoom.
void ShowAtTopLeft(CEditPane& pane, int32_t x, int32_t y) {
  pane.ShowPoint(pane.GetCurrentPage(), x, y, 0, pane.GetZoom());
}

void ZoomOutKeepingCentre(CEditWindow& window, CEditPane& pane, int zoom, int code) {
  ViewOf(window).PostLayoutUpdates();
  pane.ZoomAboutClientCentre(zoom);
  pane.InvalidateAll();
  pane.SetZoomSpecial(static_cast<uint8_t>(code));
}

// The pane's origin on one axis when pixels counts from the page corner:
// the corner lies that many pixels inside the pane (outside for a negative
// count).
int32_t OriginFromPixels(int32_t length, int32_t pixels) {
  return pixels >= 0 ? kNavPageCorner - length : kNavPageCorner + length;
}

// Where a scroll by distance moves one edge of the visible area, summed
// wide. The pane shows no more than its own extent beyond the work area, so
// a target further out (a distance converted from pixels is held at the
// ends of the 32-bit range) is taken at that bound, where the pane stops
// anyway; the pane's own differences then stay within 32 bits.
int32_t ScrollTarget(int32_t edge, int32_t distance, int32_t workLow, int32_t workHigh,
                     int32_t extent) {
  return static_cast<int32_t>(
      std::clamp(int64_t{edge} + distance, int64_t{workLow} - extent, int64_t{workHigh} + extent));
}

void ShowOriginAndRedraw(CEditPane& pane, int32_t x, int32_t y) {
  ShowAtTopLeft(pane, x, y);
  pane.RecalcScrolling();
  pane.Invalidate(nullptr);
}

// A point argument in document units: absolute points through the
// document's coordinates, relative ones as lengths from its last input
// point. False for a value that is not a point.
bool ReadPoint(CDravDoc& document, const ScriptValue& value, POINT* out) {
  if (SprTypeOf(value.tag) != kSprTypePointObject || !value.payload.object) return false;
  shared::OwnedScriptValue relative, x, y;
  for (auto [name, member] :
       {std::pair{"IsRelative", &relative}, std::pair{"X", &x}, std::pair{"Y", &y}}) {
    member->SetEmpty();
    if (!GetPropertyById(value.payload.object, name, member)) return false;
  }
  if (relative.ToBoolean()) {
    FDMPOINT last{};
    document.GetLastPoint(&last);
    // Summed wide: a point beyond 32 bits is no point to show.
    const int64_t px = int64_t{last.x} + document.OffsetToInternalX(x.ToReal());
    const int64_t py = int64_t{last.y} + document.OffsetToInternalY(y.ToReal());
    if (px != static_cast<int32_t>(px) || py != static_cast<int32_t>(py)) return false;
    *out = {static_cast<int32_t>(px), static_cast<int32_t>(py)};
  } else {
    *out = {document.FromUserX(x.ToReal()), document.FromUserY(y.ToReal())};
  }
  return true;
}

// Pixel offsets of a point value while the display is locked.
bool ReadPixelPoint(const ScriptValue& value, int32_t* x, int32_t* y) {
  if (SprTypeOf(value.tag) != kSprTypePointObject || !value.payload.object) return false;
  shared::OwnedScriptValue px, py;
  px.SetEmpty();
  py.SetEmpty();
  if (!GetPropertyById(value.payload.object, "X", &px) ||
      !GetPropertyById(value.payload.object, "Y", &py)) {
    return false;
  }
  *x = px.ToLong();
  *y = py.ToLong();
  return true;
}

// Algorithm of ChangeZoom (change) and of ZoomSpecial's put for code.
void ApplyZoomCode(CEditWindow& window, CEditPane& pane, int code, bool change) {
  if (pane.IsInteractiveZoom()) return;
  if (code >= kNavFirstPresetZoom && code <= kNavLastPresetZoom) {
    const int target = pane.ChooseZoom(pane.GetZoom(), code, 0);
    const int current = pane.GetZoom();
    if (target > current) {
      pane.BeginInteractiveZoomIn(target, static_cast<uint8_t>(code));
    } else if (target < current || !change) {
      ZoomOutKeepingCentre(window, pane, target, code);
    }
    return;
  }
  ViewOf(window).PostLayoutUpdates();
  CDravDoc& document = window.Document();
  if (code == kNavZoomNone) {
    pane.SetZoomSpecial(kNavZoomNone);
    return;
  }
  if (code == kNavZoomSelection) {
    const CSelectionManager* selection = document.GetSelectionManager();
    if (!selection || selection->GetSelectionCount(CSelectionManager::kCurrentSlot) <= 0) return;
  }
  if (code == kNavZoomAllFigures &&
      document.CountFiguresInPlanes(pane.GetCurrentPage(), pane.GetViewPlaneMask()) <= 0) {
    return;
  }
  const bool fits = code == kNavZoomSelection || code == kNavZoomAllFigures;
  pane.SetZoomSpecial(static_cast<uint8_t>(fits ? kNavZoomNone : code));
  pane.ApplyZoom(code, 0, 0);
  pane.InvalidateAll();
}

}  // namespace

void GetZoom(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = window.ConnectedPane();
  result->SetDouble(pane.GetZoom() * 100.0 / window.Document().GetZoomBase());
}

void PutZoom(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const double percent = frame->GetRealArg(0);
  if (pane.IsInteractiveZoom()) return;
  const double target = percent * window.Document().GetZoomBase() * 0.01;
  const int zoom = static_cast<int>(target);
  const int current = pane.GetZoom();
  if (current > target) {
    ZoomOutKeepingCentre(window, pane, zoom, kNavZoomNone);
    return;
  }
  if (current == target) return;
  CDravView& view = ViewOf(window);
  view.SetJointV(false);
  view.SetJointH(false);
  if (view.GetLayoutSubMode() == 0) {
    pane.BeginInteractiveZoomIn(zoom, kNavZoomNone);
    return;
  }
  RECT client{};
  if (pane.m_hWnd) ::GetClientRect(pane.m_hWnd, &client);
  pane.ZoomAtPoint(zoom, POINT{client.right / 2, client.bottom / 2});
}

void GetZoomSpecial(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetLong(window.ConnectedPane().GetZoomSpecial());
}

void PutZoomSpecial(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  ApplyZoomCode(window, pane, frame->GetLongArg(0), false);
}

void ChangeZoom(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  ApplyZoomCode(window, pane, frame->GetShortArg(0), true);
}

void PreZoom(CEditWindow& window, ArgFrame*, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  ViewOf(window).PostLayoutUpdates();
  const uint8_t previous = pane.GetPreviousZoomSpecial();
  if (previous == kNavZoomNone) pane.SetZoom(pane.GetPreviousZoom());
  pane.SetZoomSpecial(previous);
  pane.ApplyZoom(previous, 0, 1);
  pane.InvalidateAll();
}

// The paper's top edge in client pixels, as a plain number.
void GetViewPoint(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetDouble(window.ConnectedPane().GetPageClientRect().top);
}

void PutViewPoint(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const ScriptValue& value = frame->GetArg(0);
  if (!NavDisplayLocked(window)) {
    POINT point{};
    if (ReadPoint(window.Document(), value, &point)) ShowAtTopLeft(pane, point.x, point.y);
    return;
  }
  int32_t px = 0;
  int32_t py = 0;
  if (!ReadPixelPoint(value, &px, &py)) return;
  ShowOriginAndRedraw(pane, OriginFromPixels(pane.ClientToDocLengthX(std::abs(px)), px),
                      OriginFromPixels(pane.ClientToDocLengthY(std::abs(py)), py));
}

void GetViewPointX(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = window.ConnectedPane();
  result->SetDouble(window.Document().ToUserXReal(pane.GetVisibleRect().left));
}

void PutViewPointX(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int32_t x = window.Document().FromUserX(frame->GetRealArg(0));
  ShowAtTopLeft(pane, x, pane.GetVisibleRect().top);
}

void GetViewPointY(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = window.ConnectedPane();
  result->SetDouble(window.Document().ToUserYReal(pane.GetVisibleRect().top));
}

void PutViewPointY(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int32_t y = window.Document().FromUserY(frame->GetRealArg(0));
  ShowAtTopLeft(pane, pane.GetVisibleRect().left, y);
}

void GetViewPositionX(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetShort(static_cast<int16_t>(window.ConnectedPane().GetPageClientRect().left));
}

void GetViewPositionY(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetShort(static_cast<int16_t>(window.ConnectedPane().GetPageClientRect().top));
}

// Only while the display is locked: the page corner is placed that many
// pixels inside the pane.
void PutViewPositionX(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int16_t pixels = frame->GetShortArg(0);
  if (!NavDisplayLocked(window)) return;
  ShowOriginAndRedraw(pane, OriginFromPixels(pane.ClientToDocLengthX(std::abs(pixels)), pixels),
                      pane.GetVisibleRect().top);
}

void PutViewPositionY(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int16_t pixels = frame->GetShortArg(0);
  if (!NavDisplayLocked(window)) return;
  ShowOriginAndRedraw(pane, pane.GetVisibleRect().left,
                      OriginFromPixels(pane.ClientToDocLengthY(std::abs(pixels)), pixels));
}

void Scroll(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int32_t dx = frame->GetLongArg(0);
  const int32_t dy = frame->GetLongArg(1);
  if (NavDisplayLocked(window)) return;
  const RECT visible = pane.GetVisibleRect();
  FDMRECT work{};
  window.Document().GetWorkArea(&work);
  ShowAtTopLeft(pane,
                ScrollTarget(visible.left, pane.ClientToDocLengthX(dx), work.left, work.right,
                             visible.right - visible.left),
                ScrollTarget(visible.top, pane.ClientToDocLengthY(dy), work.top, work.bottom,
                             visible.bottom - visible.top));
}

// The scroll the pane's own keys make, then a mouse move at the cursor so
// that the current mode follows.
void KeyScroll(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int16_t key = frame->GetShortArg(0);
  if (key < 1 || key > static_cast<int16_t>(std::size(kNavKeyScrollCodes))) return;
  pane.KeyScroll(kNavKeyScrollCodes[key - 1], 0);
  if (!pane.m_hWnd) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(pane.m_hWnd, &cursor);
  pane.RouteMouseMove(GetAsyncMouseKeyFlags(), cursor.x, cursor.y);
}

void MoveScreen(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int16_t page = frame->GetShortArg(0);
  const int16_t position = frame->GetShortArg(1);
  const bool option = frame->GetBooleanArg(2);
  if (page < 0 || page > kNavLastScreenPage || position < 0 || position > kNavLastScreenPosition) {
    return;
  }
  pane.MoveScreen(page, position, option ? 1 : 0);
  window.Document().FireRedrawScrollPallet(&pane, true);
}

// A name of the view-object table by its 0-based entry, or the name
// itself; any other value empties the result and does nothing.
void ViewJump(CEditWindow& window, ArgFrame* frame, ScriptValue* result) {
  CEditPane& pane = window.ConnectedPane();
  shared::OwnedScriptValue name;
  frame->CopyArg(0, name);
  const int recallRegion = frame->GetBooleanArg(1) ? 1 : 0;
  const int recallPlanes = frame->GetBooleanArg(2) ? 1 : 0;
  const int recallBackPages = frame->GetBooleanArg(3) ? 1 : 0;
  const int fitting = frame->GetBooleanArg(4) ? 1 : 0;
  switch (name.Type()) {
    case shared::ScriptType::Byte:
    case shared::ScriptType::Short:
    case shared::ScriptType::Long:
      pane.ViewJumpToEntry(name.ToLong(), recallRegion, recallPlanes, recallBackPages, fitting);
      return;
    case shared::ScriptType::String: {
      shared::CScriptString text;
      name.ToScriptString(text);
      const std::u16string target = text.Text() ? std::u16string(text.View()) : std::u16string();
      pane.ViewJump(target.c_str(), recallRegion, recallPlanes, recallBackPages, fitting);
      return;
    }
    default:
      result->SetEmpty();
  }
}

// DisplayRight and DisplayBottom are taken and not used: the pane keeps
// its zoom, so its size follows from the corner.
void RenewDisplayRegion(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  pane.ScrollToLinked(frame->GetLongArg(0), frame->GetLongArg(1), 0);
  window.Document().FireRedrawScrollPallet(&pane, true);
}

void Close(CEditWindow& window, ArgFrame*, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  CPaneSplitter* splitter = ViewOf(window).FindSplitterOfPane(&pane);
  if (!splitter) return;
  splitter->SetSplitPercent(splitter->GetFirstPane() == &pane ? kNavPaneGone : kNavPaneAlone);
}

// A pane alone in its view sits in no splitter: it is split as the split
// command splits it, through the view.
void Split(CEditWindow& window, ArgFrame* frame, ScriptValue* result) {
  CEditPane& pane = window.ConnectedPane();
  const int16_t mode = frame->GetShortArg(0);
  const int16_t ratio = frame->GetShortArg(1);
  CDravView& view = ViewOf(window);
  result->SetBoolean(false);
  if (mode == kNavSplitKeep) {
    CPaneSplitter* splitter = view.FindSplitterOfPane(&pane);
    if (!splitter) return;
    splitter->SetSplitPercent(splitter->GetFirstPane() == &pane ? kNavPaneAlone : kNavPaneGone);
    result->SetBoolean(true);
    return;
  }
  const bool allowed = (mode == kNavSplitSideBySide && pane.GetSplitBesideHorizontal()) ||
                       (mode == kNavSplitStacked && pane.GetSplitBesideVertical());
  if (!allowed || ratio < kNavLowestRatio || ratio > kNavHighestRatio) return;
  const int orientation = mode == kNavSplitStacked ? 1 : 0;
  // The pane keeps its side of the node that holds it: side 2 when it is
  // that node's second pane, else side 1.
  const CPaneSplitter* holder = view.FindSplitterOfPane(&pane);
  const bool keepOnSide2 = holder && holder->GetSecondPane() == &pane;
  result->SetBoolean(view.SplitPaneAt(&pane, orientation, ratio, keepOnSide2) != nullptr);
}

void Redraw(CEditWindow& window, ArgFrame*, ScriptValue*) {
  window.ConnectedPane().Invalidate(nullptr);
}

// XMax and YMax are the width and height of the area, not its far corner; an
// area reaching past the 32-bit range is ignored.
void PartRedraw(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  CDravDoc& document = window.Document();
  const std::optional<int> slot = DesignatedSlot(window, frame->GetArg(0));
  const int back = document.GetBackPageCount();
  if (!slot || *slot <= 0 || *slot > document.GetNormalPageCount() + back + 1) return;
  const int32_t left = document.FromUserX(frame->GetRealArg(1));
  const int32_t top = document.FromUserY(frame->GetRealArg(2));
  const double widthUnits = frame->GetRealArg(3) * std::abs(document.GetUnitScaleX());
  const double heightUnits = frame->GetRealArg(4) * std::abs(document.GetUnitScaleY());
  if (!shared::FitsInt32(left + widthUnits) || !shared::FitsInt32(top + heightUnits)) return;
  pane.GoToPage(*slot);
  pane.InvalidateDocRect(left, top, static_cast<int32_t>(left + widthUnits),
                         static_cast<int32_t>(top + heightUnits));
}

void DrawAssistLineGroupNumber(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const bool show = frame->GetBooleanArg(0);
  const int index = frame->GetShortArg(1) - 1;
  if (show) {
    pane.AddAssistLineGroup(index);
  } else {
    pane.RemoveAssistLineGroup(index);
  }
}

}  // namespace editwindow_members
