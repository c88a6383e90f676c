/*
 * Puts the handles of a selection into a pane and keeps a record of them, so that the same marks
 * can be found and taken off later. DrawSelectionHandles is the entry: it fixes the figure count
 * for this drawing, then goes either through the edit points of the figures, through their handle
 * points, or to a single frame. Both point routes end in PlaceSelectionHandle, which turns away
 * duplicates, records the handle and passes it to DrawHandle for the bitmap copy. The locked state
 * has to be set for a figure before its handles are placed, because the record copies it. The
 * frame bypasses the list and is held in frame_, where erasing looks for it.
 */
#include "interaction/SelectionHandleOverlay.h"

#include <algorithm>
#include <memory>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "view/PaneFigureView.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using shared::FigureKind;

namespace {

// Handle types drawn from the bitmap.
constexpr int32_t kSmallSquare = 0;
constexpr int32_t kSelectedPoint = 1;
constexpr int32_t kUnselectedPoint = 2;
constexpr int32_t kSelectedControl = 3;
constexpr int32_t kUnselectedControl = 4;
constexpr int32_t kControlRing = 5;
constexpr int32_t kArcEndRing = 6;

// A cell of the bitmap: its place in a group of 15 columns and its size.
struct HandleCell {
  int x;
  int y;
  int size;
};
// Indexed directly by handle type, so the rows must stay in the order of the type constants above.
constexpr HandleCell kHandleCells[] = {
    {0, 0, 4},   // 0 small square: the upper left of the filled square
    {0, 0, 6},   // 1 filled square
    {0, 11, 6},  // 2 hollow square
    {6, 0, 9},   // 3 filled diamond
    {6, 9, 9},   // 4 hollow diamond
    {0, 6, 5},   // 5 ring, with its line
    {0, 6, 5},   // 6 ring
};

// The column group of dark panes, and the one further for locked figures.
constexpr int kCellGroupColumns = 15;
// Handle sizes in the list: 6 x 6 pixels, 4 x 4 for whole figures.
constexpr int kPointHandlePixels = 6;
constexpr int kFigureHandlePixels = 4;
// The line of a control ring, on light and dark panes.
constexpr COLORREF kRingLineLight = 0x00FFFF;
// A COLORREF has red in its low byte, so 0x00FFFF is yellow and 0xFFFF00 is cyan.
constexpr COLORREF kRingLineDark = 0xFFFF00;
// The frame around many figures: dashed, red, drawn with four corners.
constexpr uint16_t kFrameStyleBits = 1;
constexpr uint32_t kFrameColour = 255;
constexpr int kFramePoints = 5;
// The input mode that edits points without rings.
constexpr int kNoRingInputMode = 44;
// The record fields of circles and ellipses the rings read.
constexpr int kEllipseRadiusXAt = 24;
constexpr int kEllipseRadiusYAt = 26;
constexpr int16_t kNoChild = -1;

// Ranges are half open: first 2 with count 3 covers the points 2, 3 and 4. Null entries in the
// list are passed over.
bool IsPointSelected(const CSelectionItem* item, int index) {
  for (const PointRange* range : item->GetRanges()) {
    if (range && index >= range->first && index < range->first + range->count) return true;
  }
  return false;
}

}  // namespace

bool CSelectionHandleOverlay::CanDrawFor(CEditPane* pane, CSelection* selection) {
  CDravDoc* document = GetDocument();
  // Handles drawn over a page the pane has not painted would be left
  // behind by its next paint: they wait for it.
  return document->GetApp()->GetActiveDocument() == document &&
         CHandleOverlay::CanDrawFor(pane, selection) &&
         pane->WasPaintedWith(selection->GetPageSet());
}

void CSelectionHandleOverlay::OnPanePainted(CEditPane* pane, int flag) {
  if (!flag || !pane || pane != GetDocument()->GetActiveViewPane()) return;
  if (!pane->IsFeedbackDrawn(CEditPane::kHandlesDrawn)) return;
  // The paint has covered the handles although the pane's flag still says they are on. With the
  // drawn state set to match, NeedsDrawing would find no difference, so DrawInto is called without
  // asking it.
  SetDrawn(true);
  DrawInto(pane);
}

// Flag on and overlay hidden gives 1, as does the reverse; when both agree, another drawing would
// upset the picture, so the answer is 0.
int CSelectionHandleOverlay::NeedsDrawing(CEditPane* pane) {
  return pane->IsFeedbackDrawn(CEditPane::kHandlesDrawn) != IsDrawn() ? 1 : 0;
}

// Counterpart of OnFocusChanging, which hides the handles. A pane whose flag already agrees with
// the drawn state is left alone.
void CSelectionHandleOverlay::OnFocusChanged(CEditPane* pane) {
  if (!pane || !DrawsOnShow()) return;
  BeginShowing();
  if (NeedsDrawing(pane)) DrawInto(pane);
}

void CSelectionHandleOverlay::SetPaneHandlesDrawn(CEditPane* pane, int drawn) {
  pane->SetFeedbackDrawn(CEditPane::kHandlesDrawn, drawn != 0);
}

int CSelectionHandleOverlay::ArePaneHandlesDrawn(CEditPane* pane) {
  return pane->IsFeedbackDrawn(CEditPane::kHandlesDrawn) ? 1 : 0;
}

void CSelectionHandleOverlay::ChooseBitmapColumn(int backgroundIndex) {
  SetColumn(backgroundIndex ? kCellGroupColumns : 0);
}

// Without a selection manager this is false, and the whole-figure handles are used.
bool CSelectionHandleOverlay::PointEditing() const {
  CSelectionManager* manager = GetDocument()->GetSelectionManager();
  return manager && manager->GetFeedbackState() == CSelectionManager::kPointEditingState;
}

// This size goes to the handle list only; what DrawHandle copies is sized by the cell table, where
// a diamond is 9 pixels wide although the list says 6.
void CSelectionHandleOverlay::SetHandleSize() {
  const int pixels = PointEditing() ? kPointHandlePixels : kFigureHandlePixels;
  SetListSizeInPixels(pixels, pixels);
}

void CSelectionHandleOverlay::DrawHandle(const HandleItem& item) {
  // The type is an index into the table, so one outside it draws nothing.
  if (item.type < 0 || item.type >= static_cast<int32_t>(std::size(kHandleCells))) return;
  const HandleCell& cell = kHandleCells[item.type];
  // The two shifts add up: in a dark pane, the hollow diamond (type 4) of a locked figure is read
  // from column 15 + 15 + 6 = 36.
  const int column = Column() + (item.locked ? kCellGroupColumns : 0);
  CopyCellAt({item.x, item.y}, column + cell.x, cell.y, cell.size, cell.size, cell.size / 2,
             cell.size / 2);
  // Only this type uses the item's base point; the line runs from there to the ring's centre, in a
  // colour chosen by the pane's background.
  if (item.type == kControlRing) {
    const COLORREF pen = Pane()->GetBackgroundIndex() ? kRingLineDark : kRingLineLight;
    Drawing()->DrawLine(Transform().ToClient(item.base), Transform().ToClient({item.x, item.y}),
                        pen);
  }
}

void CSelectionHandleOverlay::EraseRecordedHandles() {
  CHandleOverlay::EraseRecordedHandles();
  if (frame_.empty()) return;
  // Drawing the same record a second time takes the frame off. It is cleared afterwards, since one
  // more erase would otherwise put it back on.
  DrawFrameRecord(frame_);
  frame_.clear();
}

void CSelectionHandleOverlay::DrawSelectionHandles(CSelection* selection) {
  // Both values are set before any handle is placed: IsRecordedAlready reads the count, and the
  // edit point routines read drawUnselected_.
  figureCount_ = selection->GetCount();
  drawUnselected_ = figureCount_ <= kMaxFiguresWithHandles;
  if (PointEditing()) {
    CDravDoc* document = GetDocument();
    SelectionItemList& items = selection->Items();
    // The first handle recorded at a place stays, so walking backwards lets the last item win
    // where figures share a point.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      CSelectionItem* item = it->get();
      std::unique_ptr<CFigureObject> figure = document->LoadFigureObject(
          &selection->GetPageSet(), selection->GetPage(), item->GetNumber(), 4);
      if (!figure) continue;
      // Set once per page figure. The children of a container are drawn with the state of the
      // container, as the recursion below does not set it again.
      SetDrawingLocked(figure->IsLocked() ? 1 : 0);
      DrawPointEditHandles(item, figure.get(), Path{item->GetNumber(), kNoChild, kNoChild}, 0);
    }
    return;
  }
  if (figureCount_ <= kMaxFiguresWithHandles) {
    DrawFigureHandles(selection);
  } else {
    DrawFrame(selection);
  }
}

void CSelectionHandleOverlay::DrawFigureHandles(CSelection* selection) {
  CDravDoc* document = GetDocument();
  for (const auto& item : selection->Items()) {
    std::unique_ptr<CFigureObject> figure = document->LoadFigureObject(
        &selection->GetPageSet(), selection->GetPage(), item->GetNumber(), 4);
    FDMPOINT* points = nullptr;
    int16_t count = 0;
    // A figure that cannot be loaded, or that gives no handle points, is passed over and the
    // others still get theirs.
    if (!figure || !figure->GetHandlePoints(&points, &count)) continue;
    SetDrawingLocked(figure->IsLocked() ? 1 : 0);
    const Path path{item->GetNumber(), kNoChild, kNoChild};
    for (int16_t i = 0; i < count; ++i)
      PlaceSelectionHandle(points[i], kSmallSquare, i, path, true);
  }
}

void CSelectionHandleOverlay::DrawFrame(CSelection* selection) {
  FDMRECT region{};
  // Without a region no frame is made, and an empty frame_ tells EraseRecordedHandles that there
  // is nothing to take off.
  if (!selection->GetRegion(&region)) return;
  frame_ = overlay::MakeRectanglePolyline({region.left, region.top}, {region.right, region.bottom},
                                          kFrameStyleBits, kFrameColour);
  DrawFrameRecord(frame_);
  GetDocument()->GetApp()->ShowCoordinateValue(frame_.data(), kFramePoints, 0);
}

void CSelectionHandleOverlay::DrawFrameRecord(const std::vector<uint8_t>& record) {
  PaneFigureView view(Pane());
  view.BeginFeedback(kFrameColour);
  view.Draw(record.data());
}

// Calls itself for the selected children of a container. The path starts with the page figure's
// number, and each level writes its child number into the next slot, so a recorded handle can be
// traced back to the figure it belongs to.
void CSelectionHandleOverlay::DrawPointEditHandles(CSelectionItem* item, CFigureObject* figure,
                                                   const Path& path, int depth) {
  const uint8_t* record = figure->GetRecord();
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Circle:
      DrawEditPoints(item, figure, path, drawUnselected_);
      if (GetDocument()->GetInputModeType() != kNoRingInputMode) DrawArcRings(figure, path);
      return;
    case FigureKind::Bezier:
      DrawBezierHandles(item, figure, path);
      return;
    case FigureKind::Fill:
    case FigureKind::Composite:
      break;
    default:
      DrawEditPoints(item, figure, path, drawUnselected_);
      return;
  }
  if (figures::RecordKindOf(record) == FigureKind::Composite &&
      CompositeSubKind(record) == kSubKindDimension) {
    // Points recorded but not drawn still count in IsRecordedAlready, so they also keep a later
    // compatible handle from appearing at the same place.
    DrawEditPoints(item, figure, path, false);
    return;
  }
  HFDM store = GetDocument()->GetStore();
  for (const auto& child : item->Children()) {
    // Declared before the figure object made from it, so the bytes are destroyed after that
    // object.
    std::vector<uint8_t> childRecord;
    if (!CopyContainerChild(store, record, child->GetNumber(), &childRecord)) continue;
    std::unique_ptr<CFigureObject> childFigure =
        CreateFigureObjectFromRecord(GetDocument(), childRecord.data());
    if (!childFigure) continue;
    Path childPath = path;
    // The path has three slots. Depth 0 writes slot 1 and depth 1 slot 2; anything deeper also
    // writes slot 2, replacing the number of the level above.
    const int slot = std::min(depth + 1, static_cast<int>(childPath.size()) - 1);
    childPath[static_cast<size_t>(slot)] = child->GetNumber();
    DrawPointEditHandles(child.get(), childFigure.get(), childPath, depth + 1);
  }
}

void CSelectionHandleOverlay::DrawEditPoints(CSelectionItem* item, CFigureObject* figure,
                                             const Path& path, bool drawUnselected) {
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  if (!figure->GetEditPoints(&points, &count)) return;
  for (int16_t i = 0; i < count; ++i) {
    const bool selected = IsPointSelected(item, i);
    PlaceSelectionHandle(points[i], selected ? kSelectedPoint : kUnselectedPoint, i, path,
                         selected || drawUnselected);
  }
}

void CSelectionHandleOverlay::DrawArcRings(CFigureObject* figure, const Path& path) {
  const uint8_t* record = figure->GetRecord();
  // The radii are changed in a copy, so the figure's own record keeps its size.
  std::vector<uint8_t> enlarged(record, record + shared::ReadU16LE(record + figures::kLengthAt));
  const int32_t reach =
      Pane()->ScreenMmToDocLength(GetDocument()->GetApp()->Settings().popupDistance);
  for (int at : {kEllipseRadiusXAt, kEllipseRadiusYAt}) {
    // Added in 32 bits and capped before it is stored back in 16: a radius of 32000 with a reach
    // of 1000 becomes 32767 instead of turning negative.
    const int32_t radius = shared::ReadI16LE(enlarged.data() + at) + reach;
    shared::PutI16LE(enlarged.data() + at,
                     static_cast<int16_t>(std::min<int32_t>(radius, INT16_MAX)));
  }
  HFDM store = GetDocument()->GetStore();
  int16_t index = 0;
  for (int at : {figures::kArcStartAt, figures::kArcEndAt}) {
    FDMPOINT point{};
    if (FdmArcPointAt(store, &point, enlarged.data(), shared::ReadU16LE(record + at))) {
      PlaceSelectionHandle(point, kArcEndRing, index, path, true);
    }
    // Counted even when the point could not be computed, so the arc's end keeps index 1 whether or
    // not its start has a ring.
    ++index;
  }
}

void CSelectionHandleOverlay::DrawBezierHandles(CSelectionItem* item, CFigureObject* figure,
                                                const Path& path) {
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  if (!figure->GetEditPoints(&points, &count)) return;
  const int anchors = RecordPointCount(figure->GetRecord());
  const bool rings = GetDocument()->GetInputModeType() != kNoRingInputMode;
  for (int16_t i = 0; i < count && i < anchors; ++i) {
    const bool selected = IsPointSelected(item, i);
    PlaceSelectionHandle(points[i], selected ? kSelectedPoint : kUnselectedPoint, i, path,
                         selected || drawUnselected_);
  }
  // The control points are placed relative to their anchors, so they are left out unless all
  // anchors were delivered.
  if (count < anchors) return;
  // Segment s keeps the handle leaving anchor s and the one entering
  // anchor s + 1, each stored relative to its anchor behind the anchors;
  // their handles are numbered on from the anchors.
  const uint8_t* controls =
      figure->GetRecord() + figures::kListPointsAt + figures::kRecordPointBytes * anchors;
  // With 3 anchors there are 4 control points: controls 0 to 3 belong to anchors 0, 1, 1 and 2 and
  // get the indices 3 to 6. With one anchor or none the loop does not run.
  for (int control = 0; control < 2 * (anchors - 1); ++control) {
    const int anchor = (control + 1) / 2;
    const FDMPOINT offset =
        figures::ReadRecordPoint(controls + figures::kRecordPointBytes * control);
    const FDMPOINT at{points[anchor].x + offset.x, points[anchor].y + offset.y};
    const auto index = static_cast<int16_t>(anchors + control);
    // A control point has no selection of its own here; it shows the state of its anchor.
    const bool selected = IsPointSelected(item, anchor);
    PlaceSelectionHandle(at, selected ? kSelectedControl : kUnselectedControl, index, path, true);
    // The ring lies on the diamond just placed, which works because IsRecordedAlready never turns
    // a ring away.
    if (selected && rings)
      PlaceSelectionHandle(at, kControlRing, index, path, true, points[anchor]);
  }
}

bool CSelectionHandleOverlay::IsRecordedAlready(FDMPOINT point, int32_t type,
                                                const Path& path) const {
  if (type == kControlRing) return false;
  CHandleList* list = List();
  if (!list) return false;
  for (auto p = list->GetFirstPosition(); p != list->End();) {
    const HandleItem* item = list->GetNext(p);
    // Rings with a line are ignored as recorded handles too, so a ring does not block another
    // handle at its place.
    if (item->x != point.x || item->y != point.y || item->type == kControlRing) continue;
    if ((item->type == kArcEndRing) != (type == kArcEndRing)) continue;
    // Above the limit only handles of the same page figure count as duplicates, so two figures
    // sharing a corner each record one there.
    if (figureCount_ > kMaxFiguresWithHandles && item->path[0] != path[0]) continue;
    return true;
  }
  return false;
}

void CSelectionHandleOverlay::PlaceSelectionHandle(FDMPOINT point, int32_t type, int16_t index,
                                                   const Path& path, bool draw, FDMPOINT base) {
  CHandleList* list = List();
  if (!list || IsRecordedAlready(point, type, path)) return;
  auto item = std::make_unique<HandleItem>();
  item->path = path;
  item->pathWords = {path[0], path[1], 0};
  item->index = index;
  item->x = point.x;
  item->y = point.y;
  item->type = type;
  item->locked = IsDrawingLocked();
  item->drawn = draw ? 1 : 0;
  item->base = base;
  // Taken before the move, which leaves item empty.
  HandleItem* placed = item.get();
  list->AddItem(std::move(item));
  if (draw) DrawHandle(*placed);
}
