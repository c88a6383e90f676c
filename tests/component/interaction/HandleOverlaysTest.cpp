// The handle overlays: where they place their handles (the pane's handle
// lists) and what they put on the pane.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "FailingAllocations.h"
#include "view/HandleList.h"
#include "interaction/HandleOverlays.h"
#include "interaction/OverlayDrawing.h"
#include "OverlayFixture.h"
#include "view/PaneRuler.h"
#include "view/PaneSnapFinder.h"
#include "interaction/SelectionManager.h"
#include "figures/SpecialFigure.h"
#include "figures/SpecialFigureFactory.h"
#include "bwfdm/FdmGeometry.h"
#include "win/Image.h"
#include "win/Resources.h"
#include "zidu/ModuleState.h"
#include "interaction/MouseMode.h"

namespace overlaytest {
namespace {

// At this zoom 12 pixels are 10 document units and 10 pixels 8.
constexpr int16_t kFineZoom = 12700;

struct PlacedHandle {
  int32_t x;
  int32_t y;
  int32_t type;
  int16_t index;
  bool operator==(const PlacedHandle&) const = default;
};

void PrintTo(const PlacedHandle& h, std::ostream* out) {
  *out << "(" << h.x << ", " << h.y << ") type " << h.type << " index " << h.index;
}

class HandleOverlaysTest : public OverlayTest {
 protected:
  std::vector<PlacedHandle> Handles(int list) const {
    std::vector<PlacedHandle> out;
    CHandleList* handles = pane->GetHandleLists()->GetHandleList(list);
    if (!handles) return out;
    for (auto p = handles->GetFirstPosition(); p != handles->End();) {
      const HandleItem* item = handles->GetNext(p);
      out.push_back({item->x, item->y, item->type, item->index});
    }
    return out;
  }
  // The handles of the current selection, shown.
  void ShowSelection(std::initializer_list<int> figures) {
    SelectCurrent(figures);
    selection->UpdateSelectionDisplay();
  }
  // The pane's document length of pixels, as the handle lists take it:
  // pixels x 100 converted, times 0.01, rounded half up.
  int32_t ListLength(int pixels) const {
    return static_cast<int32_t>(pane->ClientToDocLengthX(pixels * 100) / 100.0 + 0.5);
  }
  // A line between two client points of the pane.
  int AppendClientLine(POINT a, POINT b, bool locked = false) {
    const FDMPOINT p = DocAt(a.x, a.y);
    const FDMPOINT q = DocAt(b.x, b.y);
    figtest::Bytes line = figtest::Line(p.x, p.y, q.x, q.y);
    return Append(locked ? seltest::Locked(line) : line);
  }
};

TEST_F(HandleOverlaysTest, ResizeHandlesLieAroundTheRegionInIndexOrder) {
  Zoom(kFineZoom);
  ASSERT_EQ(ListLength(12), 10);
  SelectCurrent({Append(figtest::Line(0, 0, 100, 50))});
  FDMRECT region{};
  ASSERT_EQ(selection->GetSelection(CSelectionManager::kCurrentSlot)->GetRegion(&region), 1);
  ASSERT_EQ(std::make_tuple(region.left, region.top, region.right, region.bottom),
            std::make_tuple(0, 0, 100, 50));
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  const std::vector<PlacedHandle> expected = {
      {110, 60, 0, 0}, {-10, -10, 0, 1}, {110, -10, 0, 2}, {-10, 60, 0, 3},
      {110, 25, 0, 4}, {-10, 25, 0, 5},  {50, 60, 0, 6},   {50, -10, 0, 7},
  };
  EXPECT_EQ(Handles(CHandleOverlay::kResizeList), expected);
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_EQ(pane->GetHandleLists()->GetHandleSize(CHandleOverlay::kResizeList, &width, &height), 1);
  EXPECT_EQ(width, ListLength(7));
  EXPECT_EQ(height, ListLength(7));
  // The handles are hit where they lie.
  EXPECT_EQ(pane->GetHandleLists()->HitTestHandles(CHandleOverlay::kResizeList, {50, -10})->index,
            7);
}

// A region at the far end of the coordinates keeps its handles at the
// limit instead of wrapping round.
TEST_F(HandleOverlaysTest, HandlesOfARegionAtTheCoordinateLimitStayAtTheLimit) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  SelectCurrent({Append(figtest::Line(kMax - 100, kMin, kMax, kMin + 100))});
  FDMRECT region{};
  ASSERT_EQ(selection->GetSelection(CSelectionManager::kCurrentSlot)->GetRegion(&region), 1);
  ASSERT_EQ(region.right, kMax);
  ASSERT_EQ(region.top, kMin);
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kTransformFeedback, 1), 1);
  for (int list :
       {CHandleOverlay::kResizeList, CHandleOverlay::kRotationList, CHandleOverlay::kShearList}) {
    for (const PlacedHandle& h : Handles(list)) {
      // Wrapping round would put them at the other end.
      EXPECT_GT(h.x, 0) << list;
      EXPECT_LT(h.y, 0) << list;
    }
  }
  EXPECT_EQ(Handles(CHandleOverlay::kResizeList)[0].x, kMax);
  EXPECT_EQ(Handles(CHandleOverlay::kResizeList)[1].y, kMin);
}

TEST_F(HandleOverlaysTest, TransformHandlesLieTenPixelsOutside) {
  Zoom(kFineZoom);
  const int32_t a = ListLength(10);
  ASSERT_EQ(a, 8);
  SelectCurrent({Append(figtest::Line(0, 0, 100, 50))});
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kTransformFeedback, 1), 1);
  const std::vector<PlacedHandle> rotation = {
      {100 + a, 50 + a, 7, 0}, {-a, -a, 7, 1}, {100 + a, -a, 7, 2}, {-a, 50 + a, 7, 3}};
  EXPECT_EQ(Handles(CHandleOverlay::kRotationList), rotation);
  // Middles of (0 + 100 + 0.5) / 2 and (0 + 50 + 0.5) / 2, truncated.
  const std::vector<PlacedHandle> shear = {
      {50, 50 + a, 9, 0}, {50, -a, 9, 1}, {100 + a, 25, 9, 2}, {-a, 25, 9, 3}};
  EXPECT_EQ(Handles(CHandleOverlay::kShearList), shear);
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_EQ(pane->GetHandleLists()->GetHandleSize(CHandleOverlay::kShearList, &width, &height), 1);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(ListLength(6), ListLength(11)));
  // A corner handle leaves out the quarter toward the figure.
  const HandleListTable* table = pane->GetHandleLists();
  EXPECT_EQ(table->HitTestHandles(CHandleOverlay::kRotationList, {100 + a - 1, 50 + a - 1}),
            nullptr);
  EXPECT_NE(table->HitTestHandles(CHandleOverlay::kRotationList, {100 + a + 1, 50 + a + 1}),
            nullptr);
  // The centre mark lies on the saved centre of the selection.
  ASSERT_EQ(Handles(CHandleOverlay::kCentreList).size(), 1u);
  EXPECT_EQ(Handles(CHandleOverlay::kCentreList)[0].type, 8);
}

TEST_F(HandleOverlaysTest, UpTo21FiguresShowHandlesAndMoreOneRedFrame) {
  std::vector<int> figures;
  for (int i = 0; i < 22; ++i) {
    figures.push_back(AppendClientLine({20 + 10 * i, 20}, {25 + 10 * i, 60}));
  }
  const PanePicture page = Picture();
  SelectCurrent({});
  for (size_t i = 0; i < 21; ++i) {
    ASSERT_EQ(selection->AddToWorkingSelection(this->page, figures[i]), 1);
  }
  selection->CommitWorkingSelection(1, 0);
  selection->UpdateSelectionDisplay();
  std::vector<PlacedHandle> handles = Handles(CHandleOverlay::kSelectionList);
  EXPECT_EQ(handles.size(), 42u);
  for (const PlacedHandle& h : handles) EXPECT_EQ(h.type, 0);
  EXPECT_EQ(pane->GetHandleLists()->HitTestHandles(0, DocAt(20, 20)) != nullptr, true);
  EXPECT_NE(Picture(), page);
  selection->HideSelection();
  EXPECT_EQ(Picture(), page);
  EXPECT_TRUE(Handles(CHandleOverlay::kSelectionList).empty());

  SelectCurrent({});
  for (int figure : figures) ASSERT_EQ(selection->AddToWorkingSelection(this->page, figure), 1);
  selection->CommitWorkingSelection(1, 0);
  selection->UpdateSelectionDisplay();
  EXPECT_TRUE(Handles(CHandleOverlay::kSelectionList).empty());
  // The frame runs around the Region, in red on the white page.
  FDMRECT region{};
  ASSERT_EQ(selection->GetSelection(CSelectionManager::kCurrentSlot)->GetRegion(&region), 1);
  const PanePicture framed = Picture();
  const POINT corner = Client({region.left, region.top});
  EXPECT_EQ(framed.At(corner.x, corner.y), RGB(255, 0, 0));
  const RECT box = framed.DifferenceBox(page);
  EXPECT_EQ(std::make_pair(box.left, box.top), std::make_pair(corner.x, corner.y));
  const POINT far = Client({region.right, region.bottom});
  EXPECT_NEAR(box.right, far.x, 1);
  EXPECT_NEAR(box.bottom, far.y, 1);
  selection->HideSelection();
  EXPECT_EQ(Picture(), page);
}

TEST_F(HandleOverlaysTest, TwoLinesMeetingAtAnEndShowOneHandleThere) {
  const int first = AppendClientLine({40, 40}, {100, 40});
  const int second = AppendClientLine({100, 40}, {100, 100});
  const PanePicture page = Picture();
  ShowSelection({first, second});
  const std::vector<PlacedHandle> handles = Handles(CHandleOverlay::kSelectionList);
  ASSERT_EQ(handles.size(), 3u);
  // The shared end is on screen: one small square, not two that cancel.
  const PanePicture shown = Picture();
  EXPECT_EQ(shown.At(100, 40), RGB(0, 0, 0));
  EXPECT_EQ(shown.CountDifferences(page), 3 * 16);
  selection->HideSelection();
  EXPECT_EQ(Picture(), page);
}

// The cell of bitmap 390 at (x, y), read from the component's resources.
std::vector<COLORREF> HandleCell(int x, int y, int size) {
  HBITMAP bitmap = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(390));
  EXPECT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  std::vector<COLORREF> cell;
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) cell.push_back(GetPixel(dc, x + i, y + j));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return cell;
}

TEST_F(HandleOverlaysTest, ALockedFiguresHandlesComeFromTheCells15ColumnsFurther) {
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    const int figure = AppendClientLine({60, 60}, {160, 60}, locked);
    const PanePicture page = Picture();
    ShowSelection({figure});
    const PanePicture shown = Picture();
    // The small square of the first end: the upper left 4 x 4 of the cell
    // group, placed 2 up and left of the handle.
    const std::vector<COLORREF> cell = HandleCell(locked ? 15 : 0, 0, 4);
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 4; ++i) {
        const COLORREF under = page.At(58 + i, 58 + j);
        EXPECT_EQ(shown.At(58 + i, 58 + j), under ^ cell[static_cast<size_t>(j * 4 + i)])
            << i << ", " << j;
      }
    }
    EXPECT_EQ(shown.CountDifferences(page), 2 * 16);
    selection->HideSelection();
    EXPECT_EQ(Picture(), page);
    doc->DeleteFigure(this->page, figure);
  }
}

TEST_F(HandleOverlaysTest, APaintPutsTheHandlesBackWhereThePaneHadThem) {
  const int figure = AppendClientLine({40, 40}, {120, 90});
  Repaint();  // the page with its line
  const PanePicture page = Picture();
  ShowSelection({figure});
  const PanePicture shown = Picture();
  EXPECT_TRUE(pane->IsFeedbackDrawn(CEditPane::kHandlesDrawn));

  // The paint ends with the overlays: the handles are back, once.
  Repaint();
  EXPECT_EQ(Picture(), shown);
  selection->HideSelection();
  EXPECT_EQ(Picture(), page);
  EXPECT_FALSE(pane->IsFeedbackDrawn(CEditPane::kHandlesDrawn));
  Repaint();
  EXPECT_EQ(Picture(), page);
  // Without the flag a paint of the overlays puts no handles on.
  ShowSelection({figure});
  Repaint();
  overlays->PaintOverlays(pane, 0);
  EXPECT_EQ(Picture(), shown);
}

TEST_F(HandleOverlaysTest, PointEditingShowsSelectedAndUnselectedPoints) {
  const FDMPOINT a = DocAt(40, 40);
  const FDMPOINT b = DocAt(100, 40);
  const FDMPOINT c = DocAt(100, 100);
  const int figure = Append(seltest::Polyline({a, b, c}));
  SelectCurrent({figure});
  CSelectionItem* item = selection->GetSelection(CSelectionManager::kCurrentSlot)->GetItemAt(0);
  item->TogglePoint(1);
  selection->SetFeedbackState(CSelectionManager::kPointEditingState);
  selection->UpdateSelectionDisplay();
  const std::vector<PlacedHandle> expected = {{a.x, a.y, 2, 0}, {b.x, b.y, 1, 1}, {c.x, c.y, 2, 2}};
  EXPECT_EQ(Handles(CHandleOverlay::kSelectionList), expected);
  int32_t width = 0;
  int32_t height = 0;
  pane->GetHandleLists()->GetHandleSize(CHandleOverlay::kSelectionList, &width, &height);
  EXPECT_EQ(width, ListLength(6));
  // The selected point is a filled square, the others hollow ones.
  const PanePicture shown = Picture();
  EXPECT_EQ(shown.At(100, 40), RGB(0, 0, 0));
  EXPECT_EQ(shown.At(40, 40), RGB(255, 255, 255));
  EXPECT_EQ(shown.At(37, 37), RGB(0, 0, 0));
  selection->HideSelection();
  selection->SetFeedbackState(CSelectionManager::kWholeFigureState);
}

// A trapezoid drawn between two points as the special-figure input does.
std::vector<uint8_t> TrapezoidRecord(CDravDoc* doc, FDMPOINT start, FDMPOINT end) {
  constexpr int kTrapezoid = 4;
  std::unique_ptr<CSpecialFigure> figure =
      CSpecialFigureFactory(doc).CreateSpecialFigure(kTrapezoid);
  EXPECT_NE(figure, nullptr);
  if (!figure) return {};
  figure->ResetRecord();
  EXPECT_TRUE(figure->BeginShape(start));
  FDMPOINT origin{};
  figure->GetDragOrigin(&origin, start, &end);
  figure->FitToRect(origin, end);
  EXPECT_TRUE(figure->FinishShape(origin, end));
  uint8_t* record = figure->GetRecord();
  shared::PutU16LE(record + figures::kKindWordAt,
                   shared::ReadU16LE(record + figures::kKindWordAt) & ~figures::kContainerKindBits);
  record[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  figure->StoreParameters();
  FdmRefreshFigure(doc->GetStore(), record, 0);
  return std::vector<uint8_t>(record, record + figures::RecordByteSize(doc->GetStore(), record));
}

TEST_F(HandleOverlaysTest, TheParameterHandlesOfTheOneSelectedSpecialFigure) {
  const std::vector<uint8_t> trapezoid = TrapezoidRecord(doc, DocAt(40, 40), DocAt(160, 120));
  ASSERT_FALSE(trapezoid.empty());
  const int special = Append(trapezoid);
  const int line = AppendClientLine({40, 150}, {160, 150});
  SelectCurrent({special});
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  // Set off the figure's edges by half the parameter-handle distance.
  const int32_t offset =
      pane->ScreenMmToDocLength(TheDravApp().Settings().parameterHandleDistance) / 2;
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  CSpecialFigureFactory factory(doc);
  ASSERT_EQ(factory.GetSpecialFigureHandles(trapezoid.data(), &points, &count, offset), 1);
  ASSERT_GT(count, 0);
  std::vector<PlacedHandle> expected;
  for (int16_t i = 0; i < count; ++i) expected.push_back({points[i].x, points[i].y, 1, i});
  EXPECT_EQ(Handles(CHandleOverlay::kParameterList), expected);
  int32_t width = 0;
  int32_t height = 0;
  pane->GetHandleLists()->GetHandleSize(CHandleOverlay::kParameterList, &width, &height);
  EXPECT_EQ(width, ListLength(7));

  // Two figures: no parameter handles.
  selection->HideSelection();
  SelectCurrent({special, line});
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  EXPECT_TRUE(Handles(CHandleOverlay::kParameterList).empty());
}

// A handle overlay whose drawing fails inside a paint (memory runs out for
// the selected figure's record) leaves the pane, its rulers and its scroll
// bars to be painted again; the paint message handler takes the failure,
// so the program goes on and the next paint draws the handles.
TEST_F(HandleOverlaysTest, AFailedHandleDrawInAPaintLeavesPaneRulersAndBarsToPaintAgain) {
  const std::vector<uint8_t> trapezoid = TrapezoidRecord(doc, DocAt(40, 40), DocAt(160, 120));
  ASSERT_FALSE(trapezoid.empty());
  SelectCurrent({Append(trapezoid)});
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  const std::vector<PlacedHandle> handles = Handles(CHandleOverlay::kParameterList);
  ASSERT_FALSE(handles.empty());
  pane->SetDisplayScale(1);
  RECT client{};
  GetClientRect(view->m_hWnd, &client);
  pane->LayoutChildren(client);
  Repaint();
  const HWND others[] = {pane->GetHorizontalRuler()->m_hWnd, pane->GetVerticalRuler()->m_hWnd,
                         pane->GetHorizontalScrollBar(), pane->GetVerticalScrollBar()};
  for (HWND window : others) {
    ASSERT_TRUE(IsWindowVisible(window));
    ValidateRect(window, nullptr);
  }
  // A small corner to paint keeps the paint's own off-screen picture below
  // the failing size.
  const RECT corner{0, 0, 40, 40};
  InvalidateRect(pane->m_hWnd, &corner, TRUE);
  {
    const FailingAllocations noRoomForTheRecord(CDravDoc::kCompositeRecordBytes);
    EXPECT_NO_THROW(UpdateWindow(pane->m_hWnd));
  }
  RECT pending{};
  EXPECT_TRUE(GetUpdateRect(pane->m_hWnd, &pending, FALSE));
  for (HWND window : others) EXPECT_TRUE(GetUpdateRect(window, &pending, FALSE)) << window;

  UpdateWindow(pane->m_hWnd);
  EXPECT_FALSE(GetUpdateRect(pane->m_hWnd, &pending, FALSE));
  EXPECT_EQ(Handles(CHandleOverlay::kParameterList), handles);
  pane->SetDisplayScale(0);
}

// A figure search that moves the point to a fixed place and counts its
// searches.
class CountingFinder final : public IPaneSnapFinder {
 public:
  bool ModeWantsPointSnap(CMouseMode*, uint32_t) override { return true; }
  bool FindSnapPoint(int, POINT* point, uint32_t, bool) override {
    ++searches;
    *point = POINT{1234, 2345};
    return true;
  }
  uint32_t GetDefaultSnapKinds() const override { return CEditPane::kSnapOn; }
  int searches = 0;
};

TEST_F(HandleOverlaysTest, AParameterHandleKeepsTheSelectModeFromSnappingToFigures) {
  const std::vector<uint8_t> trapezoid = TrapezoidRecord(doc, DocAt(40, 40), DocAt(160, 120));
  ASSERT_FALSE(trapezoid.empty());
  const int special = Append(trapezoid);
  ASSERT_EQ(doc->GetInputModeType(), 1);
  SelectCurrent({special});
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  const std::vector<PlacedHandle> handles = Handles(CHandleOverlay::kParameterList);
  ASSERT_FALSE(handles.empty());
  const POINT onHandle{handles[0].x, handles[0].y};
  const FDMPOINT farAway = DocAt(250, 10);
  const POINT offHandle{farAway.x, farAway.y};
  EXPECT_EQ(pane->IsOnSelectionHandle(onHandle), 1);
  EXPECT_EQ(pane->IsOnSelectionHandle(offHandle), 0);

  CountingFinder finder;
  pane->SetSnapFinder(&finder);
  CMouseMode* mode = doc->GetCurrentMode();
  POINT p = onHandle;
  pane->SnapPoint(&p, mode, 1, 0);
  EXPECT_EQ(finder.searches, 0);
  p = offHandle;
  EXPECT_EQ(pane->SnapPoint(&p, mode, 1, 0), 1);
  EXPECT_EQ(finder.searches, 1);
  EXPECT_EQ(p.x, 1234);
  pane->SetSnapFinder(nullptr);
}

TEST_F(HandleOverlaysTest, TheSelectionHandlesFollowTheActivePaneDuringAGesture) {
  const int figure = AppendClientLine({40, 40}, {120, 90});
  const PanePicture page = Picture();
  ShowSelection({figure});
  const PanePicture shown = Picture();
  overlays->NotifyAll();
  EXPECT_EQ(Picture(), page);
  EXPECT_FALSE(pane->IsFeedbackDrawn(CEditPane::kHandlesDrawn));
  overlays->NotifyAllPane(pane);
  EXPECT_EQ(Picture(), shown);
  selection->HideSelection();
  EXPECT_EQ(Picture(), page);
}

// Handles of figures far off the page at the highest zoom map to client
// positions beyond the pixel range: they stay on their side instead of
// wrapping round onto the pane.
TEST_F(HandleOverlaysTest, FarPointsMapToTheEdgeOfTheClientRangeWithoutWrapping) {
  constexpr int16_t kHighestZoom = 32000;
  pane->SetZoom(kHighestZoom);
  const overlay::PixelTransform transform(pane);
  const POINT far = transform.ToClient(
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()});
  EXPECT_GT(far.x, pane->DocToClientX(0));
  EXPECT_LT(far.y, pane->DocToClientY(0));
  const POINT near = transform.ToClient({400, 400});
  EXPECT_NEAR(near.x, pane->DocToClientX(400), 1);
  EXPECT_NEAR(near.y, pane->DocToClientY(400), 1);
}

}  // namespace
}  // namespace overlaytest
