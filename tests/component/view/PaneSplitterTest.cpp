// The view's splitter tree: the split rule, the nodes' records in the
// document's data, the split of older documents, and the split box and
// splitter bar driven with the mouse.
#include <functional>

#include "shell/DravControlApp.h"
#include "shell/DravView.h"
#include "PaneChildFixture.h"
#include "view/PaneSplitter.h"
#include "view/SplitDragLine.h"
#include "view/SplitterBar.h"
#include "view/SplitterBox.h"
#include "VdaElementFixture.h"
#include "shared/ByteOrder.h"
#include "win/Input.h"

namespace {

using panetest::PaneChildTest;
using panetest::VdaElement;

constexpr uint32_t kSplitDragCode = 0x202009C;

class PaneSplitterTest : public PaneChildTest {
 protected:
  void SetUp() override {
    PaneChildTest::SetUp();
    UseScrollBarHeight(16);
    // Room for two panes of at least 132 pixels side by side.
    WidenContainer();
    // A drag the test left half way ends before the input goes.
    state_.Reset(BwResetInput);
    state_.AtEnd([] { BwFeedMouseButton(VK_LBUTTON, false); });
    pane->SetDisplayScale(0);
    pane->SetScrollBarWords(1, 1);
    pane->SetSplitBoxes(1, 1);
    view->RearrangePanes();
  }
  // A node over a node rectangle of width x 600 at 50 percent.
  CPaneSplitter* SplitSideBySide(int width) {
    CPaneSplitter* node = view->SplitPane(pane);
    EXPECT_NE(node, nullptr);
    node->SetOrientation(0);
    node->SetRect(RECT{0, 0, width, 600});
    return node;
  }
  static POINT OnScreen(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
  }
  // Mouse input arrives through the thread's queue.
  static void Feed(const std::function<void()>& input) {
    input();
    PumpMessages();
  }
  static void Drag(POINT from, POINT to, bool move = true) {
    Feed([&] { BwFeedMouseMove(from.x, from.y); });
    Feed([] { BwFeedMouseButton(VK_LBUTTON, true); });
    if (move) Feed([&] { BwFeedMouseMove(to.x, to.y); });
    Feed([] { BwFeedMouseButton(VK_LBUTTON, false); });
  }
  bool DragCodePosted() { return view->IsCommandProhibited(kSplitDragCode) != 0; }

 private:
};

// With a scroll-bar height of 16 the smallest pane is 132 pixels.
TEST_F(PaneSplitterTest, TheSplitRuleKeepsBothPanesAtLeast132PixelsWide) {
  struct Case {
    int width;
    int requested;
    int kept;  // 0: the split is gone
  };
  const Case cases[] = {{200, 50, 0}, {1000, 11, 13}, {1000, 88, 87}, {1000, 30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width * 1000 + c.requested);
    CPaneSplitter* node = SplitSideBySide(c.width);
    ASSERT_EQ(view->GetPaneCount(), 2);
    EXPECT_EQ(node->SetSplitPercent(c.requested), 1);
    if (c.kept == 0) {
      EXPECT_EQ(view->GetPaneCount(), 1) << "percent 100 leaves the first pane alone";
      EXPECT_EQ(view->GetRootSplitter(), nullptr);
      EXPECT_EQ(view->GetDefaultPane(), pane);
      continue;
    }
    EXPECT_EQ(node->GetSplitPercent(), c.kept);
    EXPECT_TRUE(node->IsSplit());
    view->UnsplitAll();
  }
}

// A | (B / C): the root splits side by side, its second pane above and
// below. Removing the nested split keeps the root's; removing the root's
// split drops the nested node with both of its panes.
TEST_F(PaneSplitterTest, MergingANestedNodeKeepsTheTreeAboveIt) {
  struct Case {
    const char* what;
    bool nested;  // merge the nested node, else the root
    int percent;  // 100 keeps the first child, 0 the second
    int panes;    // panes left
    int nodes;    // nodes left
  };
  const Case cases[] = {
      {"nested, keeping B", true, 100, 2, 1},
      {"nested, keeping C", true, 0, 2, 1},
      {"root, keeping A", false, 100, 1, 0},
      {"root, keeping the nested node", false, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPaneSplitter* root = view->SplitPaneAt(pane, 0, 50);
    ASSERT_NE(root, nullptr);
    CEditPane* b = root->GetSecondPane();
    CPaneSplitter* nested = view->SplitPaneAt(b, 1, 50);
    ASSERT_NE(nested, nullptr);
    CEditPane* c2 = nested->GetSecondPane();
    ASSERT_EQ(view->GetPaneCount(), 3);
    ASSERT_EQ(root->GetSecondNode(), nested);
    ASSERT_EQ(nested->GetParent(), root);

    (c.nested ? nested : root)->SetSplitPercent(c.percent);
    EXPECT_EQ(view->GetPaneCount(), c.panes);
    int nodes = 0;
    for (POSITION p = view->GetFirstSplitterPosition(); p; view->GetNextSplitter(p)) ++nodes;
    EXPECT_EQ(nodes, c.nodes);
    CPaneSplitter* left = view->GetRootSplitter();
    if (c.nested) {
      ASSERT_EQ(left, root);
      EXPECT_TRUE(root->IsSplit());
      EXPECT_EQ(root->GetFirstPane(), pane);
      EXPECT_EQ(root->GetSecondKind(), CPaneSplitter::kChildPane);
      EXPECT_EQ(root->GetSecondPane(), c.percent == 100 ? b : c2);
      EXPECT_EQ(view->GetPaneIndex(c.percent == 100 ? c2 : b), -1);
    } else if (c.percent == 0) {
      ASSERT_EQ(left, nested);
      EXPECT_EQ(nested->GetParent(), nullptr);
      EXPECT_EQ(view->GetPaneIndex(pane), -1);
      EXPECT_EQ(nested->GetFirstPane(), b);
      EXPECT_EQ(nested->GetSecondPane(), c2);
    } else {
      EXPECT_EQ(left, nullptr);
      EXPECT_EQ(view->GetDefaultPane(), pane);
    }
    view->UnsplitAll();
    if (view->GetPaneIndex(pane) < 0) {
      // The first pane went: the test's pane is the view's first again.
      pane = view->GetDefaultPane();
    }
  }
}

// The element holds the count and every node's record; a tree read back
// stands as written, records that do not form one tree leave it as it was.
TEST_F(PaneSplitterTest, TheSplitElementHoldsTheCountAndEveryNode) {
  CPaneSplitter* root = view->SplitPaneAt(pane, 0, 50);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(view->SplitPaneAt(root->GetSecondPane(), 1, 40), nullptr);
  VdaElement element;
  ASSERT_EQ(view->WriteSplitElement(element.Writer(), false), 4u + 2 * 36u);
  const std::vector<uint8_t> bytes = element.Bytes();
  EXPECT_EQ(shared::ReadU32BE(bytes.data()), 2u);
  EXPECT_EQ(shared::ReadU16BE(bytes.data() + 4 + 24), 0xFFFF) << "the root has no parent";
  EXPECT_EQ(shared::ReadU16BE(bytes.data() + 4 + 28), CPaneSplitter::kChildNode);
  EXPECT_EQ(shared::ReadU16BE(bytes.data() + 4 + 36 + 24), 0) << "the nested node's parent";

  VdaElement single;
  ASSERT_EQ(view->WriteSplitElement(single.Writer(), true), 4u + 36u);
  EXPECT_EQ(shared::ReadU32BE(single.Bytes().data()), 1u);

  // The nested node naming itself as its parent: no tree.
  std::vector<uint8_t> looped = bytes;
  shared::PutU16BE(looped.data() + 4 + 36 + 24, 1);
  VdaElement bad;
  bad.Put(looped);
  EXPECT_EQ(view->ReadSplitElement(bad.Reader()), 0u);
  std::vector<uint8_t> many = bytes;
  shared::PutU32BE(many.data(), 3);
  VdaElement tooMany;
  tooMany.Put(many);
  EXPECT_EQ(view->ReadSplitElement(tooMany.Reader()), 0u) << "three panes hold two nodes";
  EXPECT_EQ(view->GetRootSplitter(), root);

  EXPECT_EQ(view->ReadSplitElement(element.Reader()), 4u + 2 * 36u);
  CPaneSplitter* read = view->GetRootSplitter();
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->IsSplit());
  EXPECT_EQ(read->GetSplitPercent(), 50);
  ASSERT_NE(read->GetSecondNode(), nullptr);
  EXPECT_EQ(read->GetSecondNode()->GetSplitPercent(), 40);
  EXPECT_EQ(read->GetSecondNode()->GetParent(), read);
  EXPECT_EQ(view->GetPaneCount(), 3);
  view->UnsplitAll();
}

TEST_F(PaneSplitterTest, ANodesRecordIs36BytesMostSignificantFirstAndReadsBack) {
  CPaneSplitter* node = SplitSideBySide(1000);
  ASSERT_EQ(node->SetSplitPercent(40), 1);
  VdaElement element;
  ASSERT_EQ(node->Save(element.Writer()), 36u);
  const std::vector<uint8_t> b = element.Bytes();
  ASSERT_EQ(b.size(), 36u);
  auto i16 = [&](size_t at) { return static_cast<int16_t>(shared::ReadU16BE(b.data() + at)); };
  auto i32 = [&](size_t at) { return static_cast<int32_t>(shared::ReadU32BE(b.data() + at)); };
  EXPECT_EQ(i16(0), 1);
  EXPECT_EQ(i16(2), 0);
  EXPECT_EQ(i16(4), 40);
  EXPECT_EQ(i16(6), 0);
  EXPECT_EQ(i32(8), 0);
  EXPECT_EQ(i32(16), 1000);
  EXPECT_EQ(i32(20), 600);
  EXPECT_EQ(i16(24), -1);
  EXPECT_EQ(i16(26), 2);
  EXPECT_EQ(i16(28), 2);
  EXPECT_EQ(i16(30), 0);
  EXPECT_EQ(i16(32), 1);
  EXPECT_EQ(i16(34), 0);

  CEditPane* second = node->GetSecondPane();
  node->SetRect(RECT{});
  node->SetOrientation(1);
  ASSERT_EQ(node->Load(element.Reader()), 36u);
  EXPECT_EQ(node->GetSplitPercent(), 40);
  EXPECT_EQ(node->GetOrientation(), 0);
  EXPECT_EQ(node->GetRect().right, 1000);
  EXPECT_EQ(node->GetFirstPane(), pane);
  EXPECT_EQ(node->GetSecondPane(), second);
}

TEST_F(PaneSplitterTest, TheSingleRecordIsAnUndividedRootHoldingPane0) {
  VdaElement element;
  ASSERT_EQ(CPaneSplitter::SaveSingle(element.Writer()), 36u);
  const std::vector<uint8_t> want = {0,    0,    0, 0, 0, 0, 0, 0, 0,    0,    0, 0,
                                     0,    0,    0, 0, 0, 0, 0, 0, 0,    0,    0, 0,
                                     0xFF, 0xFF, 0, 2, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
  EXPECT_EQ(element.Bytes(), want);
}

TEST_F(PaneSplitterTest, ARecordNamingAMissingPaneOrNodeLoadsNothing) {
  CPaneSplitter* node = SplitSideBySide(1000);
  ASSERT_EQ(node->SetSplitPercent(40), 1);
  VdaElement good;
  ASSERT_EQ(node->Save(good.Writer()), 36u);
  struct Case {
    const char* what;
    size_t at;
    uint16_t value;
  };
  const Case cases[] = {{"a second pane 7", 32, 7}, {"a parent node 3", 24, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good.Bytes();
    shared::PutU16BE(bytes.data() + c.at, c.value);
    VdaElement bad;
    bad.Put(bytes);
    EXPECT_EQ(node->Load(bad.Reader()), 0u);
    EXPECT_EQ(node->GetSplitPercent(), 40) << "the node is unchanged";
  }
  std::vector<uint8_t> cut = good.Bytes();
  cut.resize(30);
  VdaElement shortElement;
  shortElement.Put(cut);
  EXPECT_EQ(node->Load(shortElement.Reader()), 0u);
}

TEST_F(PaneSplitterTest, AnOldDocumentsSplitAt4000OpensTwoPanesAt50Percent) {
  CPaneSplitter undivided(view, nullptr, nullptr, nullptr);
  ASSERT_EQ(undivided.FromOldSplit(0, 8000, 0), 1);
  EXPECT_FALSE(undivided.IsSplit());
  EXPECT_EQ(undivided.GetFirstPane(), pane);
  EXPECT_EQ(view->GetPaneCount(), 1);

  CPaneSplitter old(view, nullptr, nullptr, nullptr);
  ASSERT_EQ(old.FromOldSplit(0, 4000, 8000), 1);
  EXPECT_TRUE(old.IsSplit());
  EXPECT_EQ(old.GetOrientation(), 0);
  EXPECT_EQ(old.GetSplitPercent(), 50);
  EXPECT_EQ(old.GetFirstPane(), pane);
  ASSERT_EQ(view->GetPaneCount(), 2);
  EXPECT_EQ(old.GetSecondPane(), view->GetPaneAtIndex(1));
}

// The split box at the end of the horizontal scroll bar splits side by
// side where it is released.
TEST_F(PaneSplitterTest, ASplitBoxDragSplitsWhereItIsReleased) {
  CSplitterBox* box = pane->GetSplitBoxBesideHorizontal();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(IsWindowVisible(box->m_hWnd));
  const RECT area = pane->GetAreaRect();
  const int width = area.right - area.left;
  struct Case {
    const char* what;
    int x;        // view client x of the release
    int percent;  // 0: no split
  };
  const Case cases[] = {{"18 pixels from the start", area.left + 18, 0},
                        {"9 percent", area.left + width * 9 / 100, 0},
                        {"50 percent", area.left + width / 2, 50}};
  int press = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Presses far enough apart not to make a double click.
    const POINT from = OnScreen(box->m_hWnd, 2, 2 + 6 * press++);
    POINT to{c.x, 100};
    ClientToScreen(view->m_hWnd, &to);
    Feed([&] { BwFeedMouseMove(from.x, from.y); });
    ASSERT_EQ(WindowFromPoint(from), box->m_hWnd);
    Feed([] { BwFeedMouseButton(VK_LBUTTON, true); });
    ASSERT_NE(box->GetDragLine(), nullptr);
    EXPECT_TRUE(DragCodePosted()) << "posted for the drag";
    Feed([&] { BwFeedMouseMove(to.x, to.y); });
    EXPECT_TRUE(box->GetDragLine()->IsBandDrawn());
    Feed([] { BwFeedMouseButton(VK_LBUTTON, false); });
    EXPECT_EQ(box->GetDragLine(), nullptr);
    EXPECT_FALSE(DragCodePosted()) << "withdrawn after it";
    CPaneSplitter* root = view->GetRootSplitter();
    if (c.percent == 0) {
      EXPECT_EQ(root, nullptr);
      EXPECT_EQ(view->GetPaneCount(), 1);
      continue;
    }
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetSplitPercent(), c.percent);
    EXPECT_EQ(root->GetOrientation(), 0);
    EXPECT_EQ(view->GetPaneCount(), 2);
  }
}

TEST_F(PaneSplitterTest, ASplitBoxPressAndReleaseWithoutAMoveChangesNothing) {
  CSplitterBox* box = pane->GetSplitBoxBesideHorizontal();
  const POINT at = OnScreen(box->m_hWnd, 2, 2);
  Drag(at, at, false);
  EXPECT_EQ(box->GetDragLine(), nullptr);
  EXPECT_FALSE(DragCodePosted());
  EXPECT_EQ(view->GetRootSplitter(), nullptr);
  EXPECT_EQ(view->GetPaneCount(), 1);
}

TEST_F(PaneSplitterTest, TheSplitterBarMovesAndRemovesTheSplit) {
  struct Case {
    const char* what;
    int x;        // view client x of the release; 0 for a click
    int percent;  // -1: split removed
    bool doubleClick;
  };
  CPaneSplitter* node = view->SplitPaneAt(pane, 0, 50);
  ASSERT_NE(node, nullptr);
  const RECT rect = node->GetRect();
  const int width = rect.right - rect.left;
  const Case cases[] = {
      {"a click", 0, 50, false},
      {"to 30 percent", rect.left + width * 30 / 100, 30, false},
      {"within 18 pixels of the right end", rect.right - 10, -1, false},
      {"a double click", 0, -1, true},
      {"within 18 pixels of the left end", rect.left + 10, -1, false},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Presses of different cases far enough apart not to make a double
    // click.
    const int y = 50 + 10 * round++;
    CPaneSplitter* root = view->GetRootSplitter();
    if (!root) root = view->SplitPaneAt(view->GetDefaultPane(), 0, 50);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetBar(), nullptr);
    RECT bar{};
    GetWindowRect(root->GetBar()->m_hWnd, &bar);
    const POINT press{bar.left + 1, bar.top + y};
    ASSERT_EQ(WindowFromPoint(press), root->GetBar()->m_hWnd);
    if (c.doubleClick) {
      // The double click itself, without the release that would then
      // reach the pane under the pointer.
      SendMessageW(root->GetBar()->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, y));
    } else {
      // A click moves by one pixel, less than a third of the frame width.
      POINT to{c.x, 0};
      ClientToScreen(view->m_hWnd, &to);
      Drag(press, POINT{c.x ? to.x : press.x + 1, press.y});
    }
    EXPECT_FALSE(DragCodePosted());
    if (c.percent < 0) {
      EXPECT_EQ(view->GetRootSplitter(), nullptr);
      EXPECT_EQ(view->GetPaneCount(), 1);
    } else {
      ASSERT_EQ(view->GetRootSplitter(), root);
      EXPECT_EQ(root->GetSplitPercent(), c.percent);
    }
  }
}

// The splitter tests with the component's cursors loaded, as a started
// component has them.
class SplitCursorTest : public PaneSplitterTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TheDravApp().InitComponent(TheDravApp().m_hInstance));
    PaneSplitterTest::SetUp();
  }
  void TearDown() override {
    PaneSplitterTest::TearDown();
    TheDravApp().ExitInstance();
  }
};

// The split boxes and bars show the cursor of the axis their split line
// moves on (317 for x, 318 for y) when the pointer comes over them; the
// drag line shows 235 or 236 while a drag lays it over the view.
TEST_F(SplitCursorTest, SplitBoxesBarsAndTheDragLineShowTheCursorOfTheirAxis) {
  const HCURSOR moveX = TheDravApp().GetCursorOfResource(317);
  const HCURSOR moveY = TheDravApp().GetCursorOfResource(318);
  const HCURSOR dragX = TheDravApp().GetCursorOfResource(235);
  const HCURSOR dragY = TheDravApp().GetCursorOfResource(236);
  for (HCURSOR c : {moveX, moveY, dragX, dragY}) ASSERT_NE(c, nullptr);
  ASSERT_NE(moveX, moveY);
  ASSERT_NE(dragX, dragY);
  struct BoxCase {
    const char* what;
    CSplitterBox* box;
    HCURSOR over;
    HCURSOR dragging;
  };
  const BoxCase boxes[] = {
      {"the box beside the horizontal bar", pane->GetSplitBoxBesideHorizontal(), moveX, dragX},
      {"the box beside the vertical bar", pane->GetSplitBoxBesideVertical(), moveY, dragY}};
  for (const BoxCase& c : boxes) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.box, nullptr);
    ASSERT_TRUE(IsWindowVisible(c.box->m_hWnd));
    RECT client{};
    GetClientRect(c.box->m_hWnd, &client);
    const POINT at = OnScreen(c.box->m_hWnd, client.right / 2, client.bottom / 2);
    SetCursor(nullptr);
    // The pointer coming over the box: the input path sends WM_SETCURSOR.
    Feed([&] { BwFeedMouseMove(at.x, at.y); });
    ASSERT_EQ(WindowFromPoint(at), c.box->m_hWnd);
    EXPECT_EQ(GetCursor(), c.over);
    Feed([] { BwFeedMouseButton(VK_LBUTTON, true); });
    const CSplitDragLine* line = c.box->GetDragLine();
    ASSERT_NE(line, nullptr);
    SetCursor(nullptr);
    EXPECT_TRUE(SendMessageW(line->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(line->m_hWnd),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), c.dragging);
    Feed([] { BwFeedMouseButton(VK_LBUTTON, false); });
    EXPECT_EQ(view->GetRootSplitter(), nullptr) << "a press without a move splits nothing";
  }
  struct BarCase {
    int orientation;
    HCURSOR over;
  };
  for (const BarCase& c : {BarCase{0, moveX}, BarCase{1, moveY}}) {
    SCOPED_TRACE(c.orientation);
    CPaneSplitter* node = view->SplitPaneAt(view->GetDefaultPane(), c.orientation, 50);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetBar(), nullptr);
    RECT bar{};
    GetWindowRect(node->GetBar()->m_hWnd, &bar);
    const POINT at{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    ASSERT_EQ(WindowFromPoint(at), node->GetBar()->m_hWnd);
    SetCursor(nullptr);
    Feed([&] { BwFeedMouseMove(at.x, at.y); });
    EXPECT_EQ(GetCursor(), c.over);
    node->SetSplitPercent(CPaneSplitter::kWholePercent);
    ASSERT_EQ(view->GetRootSplitter(), nullptr);
  }
}

}  // namespace
