/*
 * Draws the handles around a selection, and a centre mark, as exclusive-or bitmap cells and
 * records each one in a handle list of the pane. Draw sets up the state of one draw and then
 * either places new handles through DrawSelectionHandles and PlaceHandle or, when hiding, draws
 * the recorded ones a second time to take them off. The subclasses supply the positions and, in
 * DrawHandle, the cell. DrawHandle serves both directions, so it must pick the same cell from the
 * item and the column each time. Helpers that need the pane, the table or the bitmap work only
 * inside Draw.
 */
#include "interaction/HandleOverlays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "figures/SpecialFigureFactory.h"

namespace {

// The region grown by a on every side, held to the 32-bit range: a region
// dragged to the farthest coordinates keeps its handles at the limit.
FDMRECT GrownBy(const FDMRECT& r, int32_t a) {
  // The sum is formed in 64 bits before it is held: a left edge of INT32_MIN + 5 grown by 12 gives
  // INT32_MIN, not a wrapped positive value.
  auto held = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {held(int64_t{r.left} - a), held(int64_t{r.top} - a), held(int64_t{r.right} + a),
          held(int64_t{r.bottom} + a)};
}

// Resize handles: a 7 x 7 cell, placed 4 up and left of the handle, the
// Region enlarged by 12 pixels.
constexpr int kResizeCell = 7;
constexpr int kResizePlacement = 4;
constexpr int kResizeReachPixels = 12;
// Rotation handles: 13 x 13 arc cells, the corners enlarged by 10 pixels.
constexpr int kRotationCell = 13;
constexpr int kRotationPlacement = 6;
// The light arcs fill two cells side by side, 2 x 13 = 26 columns, so the dark ones start at 26.
constexpr int kRotationDarkColumn = 26;
constexpr int kTransformReachPixels = 10;
// Shear handles: bars of 11 x 3 and 3 x 11, a list size of 6 x 11.
constexpr int kShearBarLong = 11;
constexpr int kShearBarShort = 3;
constexpr int kShearListWidth = 6;
constexpr int kShearListHeight = 11;
// The light and the dark upright bar, 3 columns each, come first in the bitmap: 2 x 3 = 6.
constexpr int kShearHorizontalBarX = 6;
// Parameter handles: 7 x 7 at (x - 3, y - 3).
constexpr int kParameterCell = 7;
constexpr int kParameterPlacement = 3;
// The centre mark: 13 x 13 at (x - 6, y - 6).
constexpr int kCentreCell = 13;
constexpr int kCentrePlacement = 6;
constexpr int kPlainDarkColumn = 7;
constexpr int kCentreDarkColumn = 13;
// The handle types the plain overlays record.
constexpr int32_t kResizeType = 0;
constexpr int32_t kParameterType = 1;
constexpr int32_t kCentreType = 8;

// Handle directions.
constexpr int kLowerRight = 0;
constexpr int kUpperLeft = 1;
constexpr int kUpperRight = 2;
constexpr int kLowerLeft = 3;

// The figure number of handles that belong to no one figure.
constexpr int16_t kNoFigure = -1;

// Clears the state of one draw when the draw ends (also when it threw).
template <typename Reset>
struct DrawStateGuard {
  Reset reset;
  ~DrawStateGuard() { reset(); }
};
template <typename Reset>
DrawStateGuard(Reset) -> DrawStateGuard<Reset>;

}  // namespace

CHandleOverlay::CHandleOverlay(CDravDoc* document, int16_t page, int slot, int listIndex)
    : CModeOverlay(document, page), slot_(slot), listIndex_(listIndex) {}

void CHandleOverlay::OnPanePainted(CEditPane* pane, int flag) {
  // Only the active view's pane is given handles here, so the painting of another pane must not
  // draw them.
  if (!flag || !pane || pane != GetDocument()->GetActiveViewPane()) return;
  CModeOverlay::OnPanePainted(pane, flag);
}

void CHandleOverlay::Show() {
  if (!AcceptsFeedback()) return;
  CDravDoc* document = GetDocument();
  if (document->GetApp()->GetActiveDocument() != document) return;
  CEditPane* focus = GetView()->GetFocusPane();
  // Drawing over handles already on the pane would erase them, as the cells are exclusive-or.
  if (!focus || ArePaneHandlesDrawn(focus)) return;
  BeginShowing();
  if (DrawsOnShow() && NeedsDrawing(focus)) DrawInto(focus);
}

bool CHandleOverlay::CanDrawFor(CEditPane* pane, CSelection* selection) {
  CDravDoc* document = GetDocument();
  return selection && !selection->IsEmpty() && selection->GetPage() == pane->GetCurrentPage() &&
         CDravDoc::IsSamePageSet(selection->GetPageSet(), document->GetPageSet());
}

void CHandleOverlay::Draw(CEditPane* pane) {
  CSelectionManager* manager = GetDocument()->GetSelectionManager();
  CSelection* selection = manager ? manager->GetSelection(slot_) : nullptr;
  // The test applies to drawing only. A hide must go through even when the selection has since
  // changed page or vanished, because it works from the recorded list.
  if (IsDrawn() && !CanDrawFor(pane, selection)) return;
  HandleListTable* table = pane->GetHandleLists();
  if (!table) return;
  overlay::BitmapDrawing drawing(pane, LoadBitmap());
  // A drawing failure draws nothing and leaves the flags as they are, so
  // that a later hide takes off nothing that was not put on.
  if (!drawing.IsReady()) return;
  pane_ = pane;
  table_ = table;
  drawing_ = &drawing;
  DrawStateGuard guard{[this] {
    pane_ = nullptr;
    table_ = nullptr;
    drawing_ = nullptr;
    transform_.reset();
    locked_ = 0;
  }};
  // A draw that fails half way leaves exclusive-or handles on the pane that
  // no later draw can take off: the pane, its rulers and bars are painted
  // again, and the failure goes on to the paint's caller.
  try {
    PrepareTransform(pane);
    ChooseBitmapColumn(pane->GetBackgroundIndex());
    if (IsDrawn()) {
      // From here on the list is to hold just what this draw puts on; the later erase depends on
      // that.
      table->ResetHandleList(listIndex_);
      SetHandleSize();
      DrawSelectionHandles(selection);
      SetPaneHandlesDrawn(pane, 1);
      return;
    }
    // The list is the record of where the handles stand, so it is emptied only after they are
    // taken off.
    EraseRecordedHandles();
    SetPaneHandlesDrawn(pane, 0);
    if (CHandleList* list = List()) list->RemoveAll();
  } catch (...) {
    pane->InvalidateAll();
    throw;
  }
}

void CHandleOverlay::EraseRecordedHandles() {
  CHandleList* list = List();
  if (!list) return;
  for (auto p = list->GetFirstPosition(); p != list->End();) {
    const HandleItem* item = list->GetNext(p);
    // An item not marked drawn is passed over, since drawing it would put it on the pane instead
    // of taking it off.
    if (item->drawn) DrawHandle(*item);
  }
}

void CHandleOverlay::PrepareTransform(CEditPane* pane) { transform_.emplace(pane); }

CHandleList* CHandleOverlay::List() const {
  return table_ ? table_->GetHandleList(listIndex_) : nullptr;
}

int32_t CHandleOverlay::DocLength(int pixels) const {
  return overlay::PixelsToDocLength(pane_, pixels);
}

bool CHandleOverlay::RegionOf(CSelection* selection, FDMRECT* region) {
  return selection && selection->GetRegion(region) == 1;
}

void CHandleOverlay::SetListSizeInPixels(int width, int height) {
  if (table_) table_->SetHandleSize(listIndex_, DocLength(width), DocLength(height));
}

// The list owns the new handle; the returned pointer is good only until the list drops it. The
// item is recorded before it is drawn, so nothing stands on the pane that an erase cannot find.
HandleItem* CHandleOverlay::PlaceHandle(FDMPOINT point, int32_t type, int16_t index,
                                        int16_t figure) {
  CHandleList* list = List();
  if (!list) return nullptr;
  auto item = std::make_unique<HandleItem>();
  item->path = {figure, kNoFigure, kNoFigure};
  item->pathWords = {figure, kNoFigure, 0};
  item->index = index;
  item->x = point.x;
  item->y = point.y;
  item->type = type;
  item->locked = locked_;
  item->drawn = 1;
  HandleItem* placed = item.get();
  list->AddItem(std::move(item));
  DrawHandle(*placed);
  return placed;
}

void CHandleOverlay::CopyCellAt(FDMPOINT point, int cellX, int cellY, int width, int height,
                                int offsetX, int offsetY) {
  const POINT client = Transform().ToClient(point);
  // The offsets are taken off after the conversion, in pixels, so a cell sits the same way on its
  // point at every zoom.
  drawing_->CopyCell(cellX, cellY, width, height, POINT{client.x - offsetX, client.y - offsetY});
}

void CPlainHandleOverlay::ChooseBitmapColumn(int backgroundIndex) {
  SetColumn(backgroundIndex ? look_.darkColumn : 0);
}

// The list is given its handle size in document units, so it is worked out from the pixels for the
// pane of each draw.
void CPlainHandleOverlay::SetHandleSize() { SetListSizeInPixels(look_.pixelsX, look_.pixelsY); }

CResizeHandleOverlay::CResizeHandleOverlay(CDravDoc* document, int16_t page, int slot)
    : CPlainHandleOverlay(
          document, page, slot, kResizeList,
          {overlay::kResizeHandleBitmap, kResizeCell, kResizeCell, kPlainDarkColumn}) {}

void CResizeHandleOverlay::DrawHandle(const HandleItem& item) {
  CopyCellAt({item.x, item.y}, Column(), 0, kResizeCell, kResizeCell, kResizePlacement,
             kResizePlacement);
}

void CResizeHandleOverlay::DrawSelectionHandles(CSelection* selection) {
  FDMRECT r{};
  if (!RegionOf(selection, &r)) return;
  const FDMRECT g = GrownBy(r, DocLength(kResizeReachPixels));
  // Middles come from the Region itself, not the enlarged one, with halves rounded up for positive
  // sums: 10 and 13 give (10 + 13 + 1) / 2 = 12. The 64-bit sum cannot overflow.
  const auto midX = static_cast<int32_t>((int64_t{r.left} + r.right + 1) / 2);
  const auto midY = static_cast<int32_t>((int64_t{r.top} + r.bottom + 1) / 2);
  const FDMPOINT handles[] = {
      {g.right, g.bottom}, {g.left, g.top}, {g.right, g.top}, {g.left, g.bottom},
      {g.right, midY},     {g.left, midY},  {midX, g.bottom}, {midX, g.top},
  };
  // The index is the handle's place in the array above: 0 to 3 are the corners, 4 to 7 the sides.
  // Reordering the array changes what a recorded index means.
  for (int16_t i = 0; i < static_cast<int16_t>(std::size(handles)); ++i) {
    PlaceHandle(handles[i], kResizeType, i, kNoFigure);
  }
}

CRotationHandleOverlay::CRotationHandleOverlay(CDravDoc* document, int16_t page, int slot)
    : CPlainHandleOverlay(
          document, page, slot, kRotationList,
          {overlay::kRotationHandleBitmap, kRotationCell, kRotationCell, kRotationDarkColumn}) {}

void CRotationHandleOverlay::DrawHandle(const HandleItem& item) {
  // The arc cell of the handle's corner of the Region.
  int cellX = 0;
  int cellY = 0;
  // The index is the corner's place in the array of DrawSelectionHandles. Each corner has its own
  // quarter of a 26 x 26 block; upper left, at (0, 0), falls to the default. Upper right on a dark
  // pane starts at column 26 + 13 = 39, row 0.
  switch (item.index) {
    case kLowerRight:
      cellX = kRotationCell, cellY = kRotationCell;
      break;
    case kUpperRight:
      cellX = kRotationCell;
      break;
    case kLowerLeft:
      cellY = kRotationCell;
      break;
    default:
      break;
  }
  CopyCellAt({item.x, item.y}, Column() + cellX, cellY, kRotationCell, kRotationCell,
             kRotationPlacement, kRotationPlacement);
}

void CRotationHandleOverlay::DrawSelectionHandles(CSelection* selection) {
  FDMRECT r{};
  if (!RegionOf(selection, &r)) return;
  const FDMRECT g = GrownBy(r, DocLength(kTransformReachPixels));
  const FDMPOINT handles[] = {
      {g.right, g.bottom},  // lower right
      {g.left, g.top},      // upper left
      {g.right, g.top},     // upper right
      {g.left, g.bottom},   // lower left
  };
  for (int16_t i = 0; i < static_cast<int16_t>(std::size(handles)); ++i) {
    PlaceHandle(handles[i], HandleItem::kCornerHandle, i, kNoFigure);
  }
}

// Dark panes take the second bar of each direction, one bar width further.
CShearHandleOverlay::CShearHandleOverlay(CDravDoc* document, int16_t page, int slot)
    : CPlainHandleOverlay(
          document, page, slot, kShearList,
          {overlay::kShearHandleBitmap, kShearListWidth, kShearListHeight, kShearBarShort}) {}

void CShearHandleOverlay::DrawHandle(const HandleItem& item) {
  const int dark = Column();
  // Here 0 and 1 are the lower and upper middle handles, not corners, and take the flat bar. The
  // dark column counts as rows for it: its dark bar is at (6, 3), while the dark upright bar is at
  // (3, 0).
  if (item.index == kLowerRight || item.index == kUpperLeft) {
    CopyCellAt({item.x, item.y}, kShearHorizontalBarX, dark, kShearBarLong, kShearBarShort,
               kShearBarLong / 2, kShearBarShort / 2);
  } else {
    CopyCellAt({item.x, item.y}, dark, 0, kShearBarShort, kShearBarLong, kShearBarShort / 2,
               kShearBarLong / 2);
  }
}

void CShearHandleOverlay::DrawSelectionHandles(CSelection* selection) {
  FDMRECT r{};
  if (!RegionOf(selection, &r)) return;
  const FDMRECT g = GrownBy(r, DocLength(kTransformReachPixels));
  auto middle = [](int32_t low, int32_t high) {
    // Truncates where the resize handles round up: 10 and 13 give 23.5 / 2 = 11.75, so 11. A
    // double holds the sum of two 32-bit values exactly.
    return static_cast<int32_t>(std::trunc((static_cast<double>(low) + high + 0.5) / 2));
  };
  const int32_t midX = middle(r.left, r.right);
  const int32_t midY = middle(r.top, r.bottom);
  const FDMPOINT handles[] = {{midX, g.bottom}, {midX, g.top}, {g.right, midY}, {g.left, midY}};
  for (int16_t i = 0; i < static_cast<int16_t>(std::size(handles)); ++i) {
    PlaceHandle(handles[i], HandleItem::kOrientedHandle, i, kNoFigure);
  }
}

CParameterHandleOverlay::CParameterHandleOverlay(CDravDoc* document, int16_t page, int slot)
    : CPlainHandleOverlay(
          document, page, slot, kParameterList,
          {overlay::kParameterHandleBitmap, kParameterCell, kParameterCell, kPlainDarkColumn}) {}

void CParameterHandleOverlay::DrawHandle(const HandleItem& item) {
  CopyCellAt({item.x, item.y}, Column(), 0, kParameterCell, kParameterCell, kParameterPlacement,
             kParameterPlacement);
}

void CParameterHandleOverlay::DrawSelectionHandles(CSelection* selection) {
  if (!selection || selection->GetCount() != 1) return;
  CDravDoc* document = GetDocument();
  const int number = selection->GetNthFigureNumber(1);
  std::vector<uint8_t> record;
  if (!selection->ReadRecord(number, &record)) return;
  const double distance = document->GetApp()->Settings().parameterHandleDistance;
  const int32_t offset = Pane()->ScreenMmToDocLength(distance) / 2;
  CSpecialFigureFactory factory(document);
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  if (!factory.GetSpecialFigureHandles(record.data(), &points, &count, offset)) return;
  // Set before the loop, because PlaceHandle copies the lock state into each item; the guard in
  // Draw puts it back to 0.
  SetDrawingLocked(IsLockedRecord(record.data()) ? 1 : 0);
  for (int16_t i = 0; i < count; ++i) {
    // Unlike the other handles, these name their figure, and the index tells which of its points
    // was placed.
    PlaceHandle(points[i], kParameterType, i, static_cast<int16_t>(number));
  }
}

CCentreMarkerOverlay::CCentreMarkerOverlay(CDravDoc* document, int16_t page, FDMPOINT point)
    : CPlainHandleOverlay(
          document, page, 0, kCentreList,
          {overlay::kCentreMarkBitmap, kCentreCell, kCentreCell, kCentreDarkColumn}),
      point_(point) {}

// The mark stands at a fixed point and needs no selection; Draw would otherwise turn back when
// slot 0 has none on the page.
bool CCentreMarkerOverlay::CanDrawFor(CEditPane*, CSelection*) { return true; }

void CCentreMarkerOverlay::DrawHandle(const HandleItem& item) {
  CopyCellAt({item.x, item.y}, Column(), 0, kCentreCell, kCentreCell, kCentrePlacement,
             kCentrePlacement);
}

void CCentreMarkerOverlay::DrawSelectionHandles(CSelection*) {
  PlaceHandle(point_, kCentreType, 0, kNoFigure);
}
