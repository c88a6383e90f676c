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

class RecordingRenderer : public ItemViewRenderer {
 public:
  explicit RecordingRenderer(std::vector<std::string>* log) : log_(log) {}
  void DrawItem(HDC, const ItemViewItemList::Entry& entry) override {
    log_->push_back("item " + std::to_string(entry.item->index));
  }
  void DrawFocusMark(HDC, const ItemViewItemList::Entry& entry) override {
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
    auto list = std::make_unique<ItemViewItemList>();
    list->Entries() = {{&items_[0], RECT{0, 0, 50, 20}},
                       {&items_[1], RECT{0, 20, 50, 40}},
                       {nullptr, RECT{0, 40, 50, 60}}};
    engine_.SetItemList(std::move(list));
    engine_.SetRenderer(std::make_unique<RecordingRenderer>(&drawn_));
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
  ItemViewItem items_[3];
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
  ItemViewItem gone;  // an old focus item no longer listed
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
  ItemViewItem gone;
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
  // The item-less entry, then the extent right of and below the last one.
  ASSERT_EQ(engine_.emptyAreas.size(), 3u);
  EXPECT_TRUE(SameRect(engine_.emptyAreas[0], RECT{0, 40, 50, 60}));
  EXPECT_TRUE(SameRect(engine_.emptyAreas[1], RECT{50, 0, 100, 100}));
  EXPECT_TRUE(SameRect(engine_.emptyAreas[2], RECT{0, 60, 100, 100}));
}

}  // namespace
