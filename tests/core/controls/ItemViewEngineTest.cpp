// The item-view engine: which keys reach which operation, the focus item
// and what it invalidates, the mouse steps and painting in the engine's own
// coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "ItemViewEngine.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"

namespace {

// An engine that records the operations its steps run.
class RecordingEngine : public ItemViewEngine {
 public:
  std::vector<std::string> seen;
  std::vector<RECT> emptyAreas;

  void MoveUp(int) override { seen.push_back("MoveUp"); }
  void MoveDown(int) override { seen.push_back("MoveDown"); }
  void MoveRight(int) override { seen.push_back("MoveRight"); }
  void MoveLeft(int) override { seen.push_back("MoveLeft"); }
  void MoveHome(int) override { seen.push_back("MoveHome"); }
  void MoveEnd(int) override { seen.push_back("MoveEnd"); }
  void PageUp(int) override { seen.push_back("PageUp"); }
  void PageDown(int) override { seen.push_back("PageDown"); }
  void DefaultAction() override { seen.push_back("DefaultAction"); }
  void DrawEmptyArea(HDC, const RECT& area) override { emptyAreas.push_back(area); }
  void GetArea(RECT* area) override { *area = RECT{0, 0, 100, 100}; }
};

class RecordingPainter : public CBxItemPainter {
 public:
  explicit RecordingPainter(std::vector<std::string>* log) : log_(log) {}
  void PaintItem(HDC, const CBxItemCell& entry) override {
    log_->push_back("item " + std::to_string(entry.item->index));
  }
  void DrawFocus(HDC, const CBxItemCell& entry) override {
    log_->push_back("focus " + std::to_string(entry.item->index));
  }

 private:
  std::vector<std::string>* log_;
};

// A window that keeps the rectangle each paint was asked for.
class PaintRecorder : public CWnd {
 public:
  std::vector<RECT> painted;

 protected:
  LRESULT OnPaintSeen(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    BeginPaint(m_hWnd, &paint);
    painted.push_back(paint.rcPaint);
    EndPaint(m_hWnd, &paint);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintRecorder, CWnd)
ON_MESSAGE(WM_PAINT, OnPaintSeen)
END_MESSAGE_MAP()

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ItemViewEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    for (int i = 0; i < 3; ++i) items_[i].index = i;
    engine_.SetStyle(std::make_unique<ItemViewStyle>());
    auto list = std::make_unique<CBxItemGrid>();
    list->Cells() = {{&items_[0], RECT{0, 0, 50, 20}},
                     {&items_[1], RECT{0, 20, 50, 40}},
                     {nullptr, RECT{0, 40, 50, 60}}};
    engine_.SetGrid(std::move(list));
    engine_.SetPainter(std::make_unique<RecordingPainter>(&drawn_));
  }
  void TearDown() override {
    if (owner_.GetSafeHwnd()) owner_.DestroyWindow();
  }
  void MakeOwner() {
    ASSERT_TRUE(
        owner_.CreateEx(0, nullptr, u"list", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0));
    controltest::Pump();
    owner_.painted.clear();
    engine_.SetOwner(&owner_);
  }

  testsupport::ProcessStateGuard guard_;
  CbxListItem items_[3];
  RecordingEngine engine_;
  std::vector<std::string> drawn_;
  PaintRecorder owner_;
};

TEST_F(ItemViewEngineTest, OnlyTheNavigationKeysReachAnOperationAndOnlyWhileNavigationIsOn) {
  struct Case {
    UINT key;
    const char* operation;  // null: none
  };
  const Case cases[] = {
      {VK_SPACE, "DefaultAction"}, {VK_PRIOR, "PageUp"},    {VK_NEXT, "PageDown"},
      {VK_END, "MoveEnd"},         {VK_HOME, "MoveHome"},   {VK_LEFT, "MoveLeft"},
      {VK_UP, "MoveUp"},           {VK_RIGHT, "MoveRight"}, {VK_DOWN, "MoveDown"},
      {VK_RETURN, nullptr},        {VK_TAB, nullptr},       {VK_ESCAPE, nullptr},
      {VK_DELETE, nullptr},        {'A', nullptr},          {VK_F1, nullptr},
  };
  for (bool navigation : {true, false}) {
    engine_.Style()->keyboardNavigation = navigation;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "key " << c.key << " navigation " << navigation);
      engine_.seen.clear();
      engine_.OnKeyDown(c.key);
      if (c.operation && navigation) {
        EXPECT_EQ(engine_.seen, std::vector<std::string>{c.operation});
      } else {
        EXPECT_TRUE(engine_.seen.empty());
      }
    }
  }
}

TEST_F(ItemViewEngineTest, AFocusChangeInvalidatesTheListedItemsOnly) {
  MakeOwner();
  CbxListItem gone;  // an old focus item no longer listed
  engine_.SetFocusItem(&gone, &items_[1], true);
  EXPECT_EQ(engine_.FocusItem(), &items_[1]);
  ASSERT_EQ(owner_.painted.size(), 1u);
  EXPECT_TRUE(SameRect(owner_.painted[0], RECT{0, 20, 50, 40}));

  // Both listed: both rectangles.
  owner_.painted.clear();
  engine_.SetFocusItem(&items_[1], &items_[0], true);
  ASSERT_EQ(owner_.painted.size(), 1u);
  EXPECT_TRUE(SameRect(owner_.painted[0], RECT{0, 0, 50, 40}));

  // Without redraw, or with nothing listed, nothing is painted.
  owner_.painted.clear();
  engine_.SetFocusItem(&items_[0], &items_[1], false);
  engine_.SetFocusItem(&gone, nullptr, true);
  EXPECT_TRUE(owner_.painted.empty());
  EXPECT_EQ(engine_.FocusItem(), nullptr);
}

// The focus mark flag starts clear; a change repaints the focus item's
// rectangle alone, and only when the item is listed.
TEST_F(ItemViewEngineTest, MarkingTheFocusItemRepaintsItOnlyOnAChange) {
  MakeOwner();
  EXPECT_FALSE(engine_.FocusMarked());
  engine_.SetFocusItem(nullptr, &items_[1], false);
  engine_.SetFocusMarked(true);
  EXPECT_TRUE(engine_.FocusMarked());
  ASSERT_EQ(owner_.painted.size(), 1u);
  EXPECT_TRUE(SameRect(owner_.painted[0], RECT{0, 20, 50, 40}));
  engine_.SetFocusMarked(true);  // unchanged
  EXPECT_EQ(owner_.painted.size(), 1u);
  CbxListItem gone;
  engine_.SetFocusItem(nullptr, &gone, false);
  engine_.SetFocusMarked(false);
  EXPECT_FALSE(engine_.FocusMarked());
  EXPECT_EQ(owner_.painted.size(), 1u);
}

TEST_F(ItemViewEngineTest, PressesFocusTheItemHitAndMovesOnlyWithTheLeftButton) {
  engine_.OnMouseMove(0, 10, 30);
  EXPECT_EQ(engine_.FocusItem(), nullptr);
  engine_.OnMouseMove(MK_LBUTTON, 10, 30);
  EXPECT_EQ(engine_.FocusItem(), &items_[1]);
  engine_.OnButtonDown(0, 10, 5);
  EXPECT_EQ(engine_.FocusItem(), &items_[0]);
  // A place without an item and a point outside every entry change nothing.
  engine_.OnButtonDown(0, 10, 50);
  engine_.OnButtonDown(0, 80, 80);
  EXPECT_EQ(engine_.FocusItem(), &items_[0]);
}

// A host without the keyboard focus paints no focus mark.
TEST_F(ItemViewEngineTest, AHostWithoutTheFocusPaintsNoFocusMark) {
  MakeOwner();
  SetFocus(nullptr);
  engine_.SetFocusItem(nullptr, &items_[1], false);
  HDC dc = GetDC(owner_.GetSafeHwnd());
  engine_.Paint(dc, RECT{0, 0, 100, 100}, RECT{0, 0, 100, 100});
  ReleaseDC(owner_.GetSafeHwnd(), dc);
  EXPECT_EQ(drawn_, (std::vector<std::string>{"item 0", "item 1"}));
}

TEST_F(ItemViewEngineTest, PaintDrawsTheEntriesMeetingTheClipAndTheUncoveredArea) {
  MakeOwner();
  SetFocus(owner_.GetSafeHwnd());
  engine_.SetFocusItem(nullptr, &items_[1], false);
  HDC dc = GetDC(owner_.GetSafeHwnd());
  // The update rectangle's corner becomes the origin: the clip (10, 30) to
  // (60, 60) is (0, 25) to (50, 55) in the engine's coordinates.
  engine_.Paint(dc, RECT{10, 5, 110, 105}, RECT{10, 30, 60, 60});
  POINT origin{-1, -1};
  SetViewportOrgEx(dc, 0, 0, &origin);
  ReleaseDC(owner_.GetSafeHwnd(), dc);
  EXPECT_EQ(drawn_, (std::vector<std::string>{"item 1", "focus 1"}));
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  // The item-less entry within the clip, then the extent right of and below
  // the last one.
  ASSERT_EQ(engine_.emptyAreas.size(), 3u);
  EXPECT_TRUE(SameRect(engine_.emptyAreas[0], RECT{0, 40, 50, 55}));
  EXPECT_TRUE(SameRect(engine_.emptyAreas[1], RECT{50, 0, 100, 100}));
  EXPECT_TRUE(SameRect(engine_.emptyAreas[2], RECT{0, 60, 100, 100}));
}

// ---- the item list, the grid and the scroll bars ----

// Items numbered 0..n-1 in a vector.
class NumberedList : public CBxItemList {
 public:
  explicit NumberedList(int n) {
    for (int i = 0; i < n; ++i) {
      items.push_back(std::make_unique<CbxListItem>());
      items.back()->index = i;
    }
  }
  int Count() const override { return static_cast<int>(items.size()); }
  CbxListItem* ItemAt(int i) const override {
    return i >= 0 && i < Count() ? items[static_cast<size_t>(i)].get() : nullptr;
  }
  int IndexOf(const CbxListItem* item) const override { return item ? item->index : -1; }
  std::vector<std::unique_ptr<CbxListItem>> items;
};

// A grid of rows x columns cells 10 pixels square from the corner.
class SquareGrid : public CBxItemGrid {
 public:
  SquareGrid(const CBxItemList* items, int rows, int columns, int orientation = kRowMajor)
      : CBxItemGrid(items) {
    SetRows(rows);
    SetColumns(columns);
    SetOrientation(orientation);
  }
  void Layout() override {
    TileCells(POINT{0, 0}, 10, 10);
    if (top_ < 0 && items_->Count() > 0) top_ = 0;
    FillCells();
  }
};

int Index(const CbxListItem* item) { return item ? item->index : -1; }

TEST(ItemGrid, WalksWrapButRowsStopAtTheEndsAndTopsStartRows) {
  NumberedList list(10);  // 3 columns: rows 0-2, 3-5, 6-8, 9
  EXPECT_EQ(Index(list.Next(list.Last())), 0);
  EXPECT_EQ(Index(list.Prev(list.First())), 9);
  EXPECT_EQ(Index(list.Next(nullptr)), 0);
  EXPECT_EQ(NumberedList(0).Next(nullptr), nullptr);

  SquareGrid grid(&list, 2, 3);
  grid.Layout();
  EXPECT_EQ(Index(grid.ItemBelow(list.ItemAt(9))), -1);
  EXPECT_EQ(Index(grid.ItemBelow(list.ItemAt(7))), -1);
  EXPECT_EQ(Index(grid.ItemBelow(list.ItemAt(5))), 8);
  EXPECT_EQ(Index(grid.ItemAbove(list.ItemAt(2))), -1);
  EXPECT_EQ(Index(grid.ItemRight(list.ItemAt(9))), -1);
  EXPECT_EQ(Index(grid.ItemLeft(list.ItemAt(0))), -1);

  // The last page shows rows 6-8 and 9: its top is 6.
  EXPECT_EQ(Index(grid.LastPageTop()), 6);
  struct Case {
    int asked, top;
  };
  for (const Case& c : {Case{4, 3}, Case{5, 3}, Case{7, 6}, Case{9, 6}, Case{0, 0}}) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(Index(grid.SetTopItem(list.ItemAt(c.asked))), c.top);
    EXPECT_EQ(Index(grid.CellAt(0)->item), c.top);
    EXPECT_EQ(grid.VisiblePos(list.ItemAt(c.top + 1)), 1);
  }
  // Cells past the last item hold nothing.
  grid.SetTopItem(list.ItemAt(9));
  EXPECT_EQ(Index(grid.CellAt(3)->item), 9);
  EXPECT_EQ(grid.CellAt(4)->item, nullptr);
  EXPECT_FALSE(grid.ScrollDownRows(1));
  EXPECT_TRUE(grid.ScrollUpRows(2));
  EXPECT_EQ(grid.TopIndex(), 0);
  EXPECT_FALSE(grid.ScrollUpRows(1));
  EXPECT_EQ(grid.TopIndex(), 0);
}

// A host window with a view of a list in a grid and the generic scroll
// bars.
class ItemScrollerTest : public testing::Test {
 protected:
  class ScrolledView : public ItemViewEngine {
   public:
    ScrolledView() : scroller(this) {}
    CBxItemScroller* Scroller() const override { return &scroller; }
    mutable CBxItemScroller scroller;
  };

  void SetUp() override { controltest::GuardWindows(guard_); }
  void TearDown() override {
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
  }
  void Make(int items, int rows, int columns = 1, int orientation = CBxItemGrid::kRowMajor) {
    list_ = std::make_unique<NumberedList>(items);
    auto grid = std::make_unique<SquareGrid>(list_.get(), rows, columns, orientation);
    grid_ = grid.get();
    view_.SetGrid(std::move(grid));
    view_.SetPainter(std::make_unique<CBxItemPainter>(&view_));
    ASSERT_TRUE(
        host_.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, 0));
    view_.SetOwner(&host_);
    grid_->Layout();
  }
  std::vector<HWND> Bars() const {
    std::vector<HWND> bars;
    for (HWND child = GetWindow(host_.GetSafeHwnd(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      bars.push_back(child);
    }
    return bars;
  }

  testsupport::ProcessStateGuard guard_;
  PaintRecorder host_;
  ScrolledView view_;
  std::unique_ptr<NumberedList> list_;
  SquareGrid* grid_ = nullptr;
};

TEST_F(ItemScrollerTest, ShowBarsRefusesUnknownBarsAndStatesAndMakesChildBarsOnce) {
  Make(5, 2);
  CBxItemScroller& bars = view_.scroller;
  EXPECT_EQ(bars.ShowBars(4, 1), 0);
  EXPECT_EQ(bars.ShowBars(1, 2), 0);
  EXPECT_EQ(bars.Shown(), 0);
  EXPECT_TRUE(Bars().empty());

  EXPECT_EQ(bars.ShowBars(1, 1), 0);
  ASSERT_EQ(Bars().size(), 1u);
  HWND vertical = bars.Vertical();
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(vertical, GWL_STYLE)), 0x54000005u);
  EXPECT_EQ(GetDlgCtrlID(vertical), 0);
  EXPECT_EQ(bars.ShowBars(3, 1), 1);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(bars.Horizontal(), GWL_STYLE)), 0x54000004u);
  EXPECT_EQ(bars.ShowBars(4, 0), 0);
  EXPECT_EQ(bars.Shown(), 3);

  // Both along the client area inset by 2, each stopping short of the
  // other by the bar's width less one; the corner square between them.
  bars.Reposition();
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  RECT v{}, h{};
  GetWindowRect(vertical, &v);
  GetWindowRect(bars.Horizontal(), &h);
  EXPECT_TRUE(SameRect(v, RECT{98 - cx, 2, 98, 78 - (cy - 1)}));
  EXPECT_TRUE(SameRect(h, RECT{2, 78 - cy, 98 - (cx - 1), 78}));
  EXPECT_TRUE(SameRect(bars.Corner(), RECT{h.right, v.bottom, v.right, h.bottom}));

  // Hiding keeps the window; showing again shows the same one.
  EXPECT_EQ(bars.ShowBars(1, 0), 3);
  EXPECT_FALSE(IsWindowVisible(vertical));
  const RECT corner = bars.Corner();
  EXPECT_TRUE(IsRectEmpty(&corner));
  bars.ShowBars(1, 1);
  EXPECT_EQ(bars.Vertical(), vertical);
  EXPECT_TRUE(IsWindowVisible(vertical));
  EXPECT_EQ(Bars().size(), 2u);
}

TEST_F(ItemScrollerTest, WithOneRowPagesMoveByOneItemAndNotPastTheTop) {
  Make(4, 1);
  CBxItemScroller& bars = view_.scroller;
  bars.PageUp();
  EXPECT_EQ(grid_->TopIndex(), 0);
  bars.PageDown();
  EXPECT_EQ(grid_->TopIndex(), 1);
  bars.PageDown();
  bars.PageDown();
  EXPECT_EQ(grid_->TopIndex(), 3);
  bars.PageDown();  // the last page's top
  EXPECT_EQ(grid_->TopIndex(), 3);
  bars.PageUp();
  EXPECT_EQ(grid_->TopIndex(), 2);
}

TEST_F(ItemScrollerTest, TheBarsNotificationsMoveTheTop) {
  Make(10, 3);
  CBxItemScroller& bars = view_.scroller;
  bars.ShowBars(CBxItemScroller::kVertical, 1);
  SCROLLINFO range{sizeof range, SIF_RANGE | SIF_PAGE, 0, 9, 3, 0, 0};
  SetScrollInfo(bars.Vertical(), SB_CTL, &range, FALSE);
  bars.VerticalCommand(SB_LINEDOWN, 0);
  EXPECT_EQ(grid_->TopIndex(), 1);
  EXPECT_EQ(GetScrollPos(bars.Vertical(), SB_CTL), 1);
  bars.VerticalCommand(SB_PAGEDOWN, 0);  // the last cell's item on top
  EXPECT_EQ(grid_->TopIndex(), 3);
  bars.VerticalCommand(SB_THUMBTRACK, 9);  // no further than the last page
  EXPECT_EQ(grid_->TopIndex(), 7);
  bars.VerticalCommand(SB_LINEDOWN, 0);
  EXPECT_EQ(grid_->TopIndex(), 7);
  bars.VerticalCommand(SB_PAGEUP, 0);
  EXPECT_EQ(grid_->TopIndex(), 5);
  bars.VerticalCommand(SB_LINEUP, 0);
  EXPECT_EQ(grid_->TopIndex(), 4);
  EXPECT_EQ(GetScrollPos(bars.Vertical(), SB_CTL), 4);
  bars.VerticalCommand(SB_THUMBPOSITION, 0);
  EXPECT_EQ(grid_->TopIndex(), 0);
  EXPECT_EQ(GetScrollPos(bars.Vertical(), SB_CTL), 0);
  bars.VerticalCommand(SB_ENDSCROLL, 5);
  EXPECT_EQ(grid_->TopIndex(), 0);
}

}  // namespace

// The neighbours, the last page and the top of both orientations: 10 items
// in 2 rows x 3 columns. Row-major rows: 0-2, 3-5, 6-8, 9; column-major
// columns: 0-1, 2-3, 4-5, 6-7, 8-9.
TEST(ItemGrid, NeighboursFollowTheOrientation) {
  NumberedList list(10);
  enum Query { kAbove, kBelow, kLeft, kRight };
  struct Case {
    int orientation;
    Query query;
    int from, to;  // -1: null
  };
  const Case cases[] = {
      {0, kBelow, 5, 8},  {0, kBelow, 7, -1}, {0, kAbove, 4, 1},  {0, kAbove, 2, -1},
      {0, kRight, 2, 3},  {0, kRight, 9, -1}, {0, kLeft, 3, 2},   {0, kLeft, 0, -1},
      {1, kBelow, 0, 1},  {1, kBelow, 1, 2},  {1, kBelow, 9, -1}, {1, kAbove, 2, 1},
      {1, kAbove, 0, -1}, {1, kRight, 0, 2},  {1, kRight, 7, 9},  {1, kRight, 8, -1},
      {1, kLeft, 3, 1},   {1, kLeft, 1, -1},  {2, kBelow, 0, -1}, {2, kRight, 0, -1},
      {2, kAbove, 5, -1}, {2, kLeft, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " query " << c.query
                                    << " from " << c.from);
    SquareGrid grid(&list, 2, 3, c.orientation);
    grid.Layout();
    const CbxListItem* from = list.ItemAt(c.from);
    const CbxListItem* to = c.query == kAbove   ? grid.ItemAbove(from)
                            : c.query == kBelow ? grid.ItemBelow(from)
                            : c.query == kLeft  ? grid.ItemLeft(from)
                                                : grid.ItemRight(from);
    EXPECT_EQ(Index(to), c.to);
  }
}

TEST(ItemGrid, TopsStartALineOfTheOrientation) {
  NumberedList list(10);
  struct Case {
    int orientation, asked, top;
  };
  // Row-major: last page top 6 (3 x 4 - 6); column-major: 4 (2 x 5 - 6).
  const Case cases[] = {{0, 4, 3}, {0, 5, 3}, {0, 7, 6}, {0, 9, 6}, {0, 1, 0},
                        {1, 1, 0}, {1, 3, 2}, {1, 4, 4}, {1, 5, 4}, {1, 9, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " asked " << c.asked);
    SquareGrid grid(&list, 2, 3, c.orientation);
    grid.Layout();
    EXPECT_EQ(Index(grid.LastPageTop()), c.orientation == 0 ? 6 : 4);
    EXPECT_EQ(Index(grid.SetTopItem(list.ItemAt(c.asked))), c.top);
    EXPECT_EQ(grid.TopIndex(), c.top);
    EXPECT_EQ(grid.VisiblePos(list.ItemAt(c.top + 1)), 1);
  }
  // Showing an item at the bottom puts it in the last line.
  SquareGrid rows(&list, 2, 3, 0), columns(&list, 2, 3, 1);
  rows.Layout();
  columns.Layout();
  EXPECT_EQ(Index(rows.ShowAtBottom(list.ItemAt(7))), 3);
  EXPECT_EQ(Index(columns.ShowAtBottom(list.ItemAt(7))), 2);
  EXPECT_EQ(Index(columns.ShowAtBottom(list.ItemAt(1))), 0);
}

// Column-major cells run down the columns: the array's second cell is
// below the first, the third at the top of the next column.
TEST(ItemGrid, ColumnMajorCellsRunDownTheColumns) {
  NumberedList list(10);
  SquareGrid grid(&list, 2, 3, CBxItemGrid::kColumnMajor);
  grid.Layout();
  grid.SetTopItem(list.ItemAt(2));
  struct Case {
    POINT point;
    int item;
  };
  for (const Case& c : {Case{{5, 5}, 2}, Case{{5, 15}, 3}, Case{{15, 5}, 4}, Case{{25, 15}, 7}}) {
    SCOPED_TRACE(c.item);
    ASSERT_NE(grid.HitTest(c.point), nullptr);
    EXPECT_EQ(Index(grid.HitTest(c.point)->item), c.item);
  }
  // A row earlier or later: one cell in a column-major grid, a row of
  // cells in a row-major one.
  EXPECT_EQ(grid.CellAfter(grid.CellAt(0)), grid.CellAt(1));
  EXPECT_EQ(grid.CellBefore(grid.CellAt(2)), grid.CellAt(1));
  EXPECT_EQ(grid.CellBefore(grid.CellAt(0)), nullptr);
  EXPECT_EQ(grid.CellAfter(grid.CellAt(5)), nullptr);
  SquareGrid rows(&list, 2, 3);
  rows.Layout();
  EXPECT_EQ(rows.CellAfter(rows.CellAt(1)), rows.CellAt(4));
  EXPECT_EQ(rows.CellAfter(rows.CellAt(4)), nullptr);
  EXPECT_EQ(rows.CellBefore(rows.CellAt(2)), nullptr);
}

// Row scrolling is for row-major grids, column scrolling for column-major
// ones; either refuses a move that takes the page past an end.
TEST(ItemGrid, LinesScrollOnlyInTheirOrientationAndWithinTheItems) {
  NumberedList list(10);
  SquareGrid grid(&list, 2, 3, CBxItemGrid::kColumnMajor);
  grid.Layout();
  EXPECT_FALSE(grid.ScrollDownRows(1));
  EXPECT_TRUE(grid.ScrollRightColumns(1));
  EXPECT_EQ(grid.TopIndex(), 2);
  EXPECT_FALSE(grid.ScrollRightColumns(2));  // the last column would start at 10
  EXPECT_TRUE(grid.ScrollRightColumns(1));
  EXPECT_EQ(grid.TopIndex(), 4);
  EXPECT_FALSE(grid.ScrollRightColumns(1));
  EXPECT_FALSE(grid.ScrollUpRows(1));
  EXPECT_FALSE(grid.ScrollLeftColumns(3));
  EXPECT_EQ(grid.TopIndex(), 4);
  EXPECT_TRUE(grid.ScrollLeftColumns(2));
  EXPECT_EQ(grid.TopIndex(), 0);

  SquareGrid rows(&list, 2, 3);
  rows.Layout();
  EXPECT_FALSE(rows.ScrollRightColumns(1));
  EXPECT_TRUE(rows.ScrollDownRows(2));
  EXPECT_EQ(rows.TopIndex(), 6);
  EXPECT_FALSE(rows.ScrollLeftColumns(1));
}

// The page and line commands of both orientations, from the top 0 of 10
// items in 2 rows x 3 columns: a row-major line is a row of 3, a
// column-major one a column of 2.
TEST_F(ItemScrollerTest, CommandsMoveTheTopByTheOrientationsLines) {
  struct Step {
    int code, position, top;
  };
  struct Case {
    int orientation;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {0,
       {{SB_LINEDOWN, 0, 3},
        {SB_LINEDOWN, 0, 6},
        {SB_LINEDOWN, 0, 6},
        {SB_PAGEUP, 0, 3},  // back by rows - 1 items, to that item's row
        {SB_LINEUP, 0, 0},
        {SB_PAGEDOWN, 0, 3},
        {SB_THUMBTRACK, 9, 6},
        {SB_THUMBPOSITION, 4, 3}}},
      {1,
       {{SB_LINEDOWN, 0, 2},
        {SB_LINEDOWN, 0, 4},
        {SB_LINEDOWN, 0, 4},
        {SB_PAGEUP, 0, 0},
        {SB_PAGEDOWN, 0, 4},  // the last column's top, no further than the last page
        {SB_LINEUP, 0, 2},
        {SB_THUMBTRACK, 9, 4},
        {SB_THUMBPOSITION, 3, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
    view_.scroller.ShowBars(3, 0);
    Make(10, 2, 3, c.orientation);
    CBxItemScroller& bars = view_.scroller;
    bars.ShowBars(3, 1);
    for (HWND bar : {bars.Vertical(), bars.Horizontal()}) {
      SCROLLINFO range{sizeof range, SIF_RANGE | SIF_PAGE, 0, 11, 6, 0, 0};
      SetScrollInfo(bar, SB_CTL, &range, FALSE);
    }
    // The bar that scrolls the lines: vertical for rows, horizontal for
    // columns; the other one's commands move nothing.
    HWND position = c.orientation == 0 ? bars.Vertical() : bars.Horizontal();
    HWND other = c.orientation == 0 ? bars.Horizontal() : bars.Vertical();
    EXPECT_EQ(bars.PositionBar(), position);
    auto run = [&](int code, int at) {
      if (c.orientation == 0) {
        bars.VerticalCommand(code, at);
      } else {
        bars.HorizontalCommand(code, at);
      }
    };
    auto runOther = [&](int code) {
      if (c.orientation == 0) {
        bars.HorizontalCommand(code, 0);
      } else {
        bars.VerticalCommand(code, 0);
      }
    };
    runOther(SB_LINEDOWN);
    EXPECT_EQ(grid_->TopIndex(), 0);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(testing::Message() << "code " << step.code);
      run(step.code, step.position);
      EXPECT_EQ(grid_->TopIndex(), step.top);
      EXPECT_EQ(GetScrollPos(position, SB_CTL), step.top);
      EXPECT_EQ(GetScrollPos(other, SB_CTL), 0);
    }
  }
}

// A host window with a view that runs the engine's own keyboard moves.
class BaseMovesTest : public testing::Test {
 protected:
  void SetUp() override { controltest::GuardWindows(guard_); }
  void TearDown() override {
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
  }
  void Make(int items, int rows, int columns, int orientation) {
    list_ = std::make_unique<NumberedList>(items);
    auto grid = std::make_unique<SquareGrid>(list_.get(), rows, columns, orientation);
    grid_ = grid.get();
    view_ = std::make_unique<ItemViewEngine>();
    view_->SetStyle(std::make_unique<ItemViewStyle>());
    view_->SetGrid(std::move(grid));
    auto painter = std::make_unique<RecordingPainter>(&drawn_);
    view_->SetPainter(std::move(painter));
    ASSERT_TRUE(
        host_.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, 0));
    view_->SetOwner(&host_);
    grid_->Layout();
  }

  testsupport::ProcessStateGuard guard_;
  PaintRecorder host_;
  std::unique_ptr<ItemViewEngine> view_;
  std::unique_ptr<NumberedList> list_;
  SquareGrid* grid_ = nullptr;
  std::vector<std::string> drawn_;
};

// Keys through KeyDown from a focus and a top, in both orientations, over
// 10 items in 2 rows x 3 columns (6 cells).
TEST_F(BaseMovesTest, KeysMoveTheFocusAndTheTopByTheOrientation) {
  struct Case {
    int orientation;
    int focus, top;  // focus -1: none
    UINT key;
    int newFocus, newTop;
  };
  const Case cases[] = {
      // Row-major: rows 0-2, 3-5, 6-8, 9.
      {0, 0, 0, VK_DOWN, 3, 0},
      {0, 3, 0, VK_DOWN, 3, 0},  // the target is hidden: a shown focus stays
      {0, 4, 0, VK_UP, 1, 0},
      {0, 1, 0, VK_UP, 0, 0},  // nothing above: the first item
      {0, -1, 0, VK_UP, 0, 0},
      {0, -1, 0, VK_DOWN, -1, 0},
      {0, 2, 0, VK_RIGHT, 3, 0},
      {0, 3, 0, VK_LEFT, 2, 0},
      {0, 0, 6, VK_DOWN, 3, 3},  // a hidden focus moves and comes into view
      {0, 9, 6, VK_RIGHT, 9, 6},
      {0, 4, 0, VK_END, 9, 6},
      {0, 9, 6, VK_HOME, 0, 0},
      {0, 1, 0, VK_NEXT, 4, 0},
      {0, 4, 0, VK_NEXT, 7, 3},
      {0, 8, 6, VK_NEXT, 9, 6},
      {0, 7, 3, VK_PRIOR, 4, 3},
      {0, 2, 0, VK_PRIOR, 2, 0},
      // Column-major: columns 0-1, 2-3, 4-5, 6-7, 8-9.
      {1, 0, 0, VK_DOWN, 1, 0},
      {1, 1, 0, VK_DOWN, 2, 0},
      {1, 0, 0, VK_RIGHT, 2, 0},
      {1, 4, 0, VK_RIGHT, 4, 0},  // 6 is hidden
      {1, 3, 0, VK_LEFT, 1, 0},
      {1, 1, 0, VK_LEFT, 1, 0},
      {1, 0, 4, VK_RIGHT, 2, 2},
      {1, 1, 0, VK_NEXT, 5, 0},
      {1, 5, 0, VK_NEXT, 9, 4},
      {1, 9, 4, VK_PRIOR, 5, 4},
      {1, 3, 2, VK_PRIOR, 1, 0},
      {1, 3, 2, VK_END, 9, 4},
      {1, 9, 4, VK_HOME, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " focus " << c.focus
                                    << " top " << c.top << " key " << c.key);
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
    Make(10, 2, 3, c.orientation);
    grid_->SetTopItem(list_->ItemAt(c.top));
    view_->SetFocusItem(nullptr, list_->ItemAt(c.focus), false);
    view_->OnKeyDown(c.key);
    EXPECT_EQ(Index(view_->FocusItem()), c.newFocus);
    EXPECT_EQ(grid_->TopIndex(), c.newTop);
  }
}

// With one line a page is a line: the arrow towards it.
TEST_F(BaseMovesTest, AOneLinePageStepsAsTheArrowAcrossTheLines) {
  Make(6, 1, 3, CBxItemGrid::kRowMajor);
  view_->SetFocusItem(nullptr, list_->ItemAt(1), false);
  view_->OnKeyDown(VK_NEXT);  // as Down: 4 is hidden, the focus is shown
  EXPECT_EQ(Index(view_->FocusItem()), 1);
  view_->OnKeyDown(VK_RIGHT);
  view_->OnKeyDown(VK_PRIOR);  // as Up: 2 has nothing above, the first is shown
  EXPECT_EQ(Index(view_->FocusItem()), 0);

  host_.DestroyWindow();
  Make(6, 3, 1, CBxItemGrid::kColumnMajor);
  view_->SetFocusItem(nullptr, list_->ItemAt(1), false);
  view_->OnKeyDown(VK_PRIOR);  // as Left: nothing a column back
  EXPECT_EQ(Index(view_->FocusItem()), 1);
  view_->SetFocusItem(nullptr, list_->ItemAt(4), false);  // hidden
  view_->OnKeyDown(VK_PRIOR);  // as Left: 1, brought into view
  EXPECT_EQ(Index(view_->FocusItem()), 1);
  EXPECT_EQ(grid_->TopIndex(), 0);
}

// An empty list paints the frame and the background only, and every key
// does nothing.
TEST_F(BaseMovesTest, AnEmptyListPaintsNoItemAndIgnoresEveryKey) {
  Make(0, 2, 3, CBxItemGrid::kRowMajor);
  for (UINT key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT,
                   VK_SPACE}) {
    view_->OnKeyDown(key);
    EXPECT_EQ(view_->FocusItem(), nullptr);
    EXPECT_EQ(grid_->TopIndex(), -1);
  }
  SetFocus(host_.GetSafeHwnd());
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 80);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(dc, bitmap);
  const RECT whole{0, 0, 100, 80};
  view_->Paint(dc, whole, whole);
  // The frame's outer ring and the window colour inside.
  const COLORREF window = GetSysColor(COLOR_WINDOW), shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(GetPixel(dc, 0, 0), shadow);
  EXPECT_EQ(GetPixel(dc, 40, 40), window);
  EXPECT_EQ(GetPixel(dc, 5, 5), window);
  SelectObject(dc, kept);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_TRUE(drawn_.empty());
}
