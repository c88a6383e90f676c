// The layout display: labels by cell width, plane thumbnails, the column
// commands, key navigation and the ghost copies of the previous page.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "shell/DravDoc.h"
#include "figures/FigureRecord.h"
#include "view/LayoutDisplay.h"
#include "ProcessStateGuard.h"
#include "RecordBuilders.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "win/SystemInfo.h"

namespace layout_display_test {

// Drives a layout display through the view that creates it and reads the results back from its
// thumbnail panes, the document and the view's prohibited commands. A test picks a kind, then a
// column count, and only then reads rows, panes or labels, because both choices shape the grid.
// Cell sizes hang on system metrics, which the fixture sets itself so that the expected numbers
// hold on any machine. Each test ends by choosing kNone, which closes the display while its view
// is still there.
constexpr int kMenuHeight = 19;

class LayoutDisplayTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    state_.Reset(BwResetSystemMetrics);
    // Set before the display is created, so anything it reads of the menu height at creation is
    // already 19.
    BwSetSystemMetric(SM_CYMENU, kMenuHeight);
    view->GetClientRect(&client);
    display = view->CreateLayoutDisplay();
  }
  void TearDown() override {
    // The state guard goes first, while the view that the base class tears down still exists.
    state_.Release();
    ActiveViewTest::TearDown();
  }
  // The thumbnails get width pixels of the client area beside the scroll
  // control.
  void SetGridWidth(int width) { BwSetSystemMetric(SM_CYHSCROLL, client.right - width); }
  int ShownPanes() const {
    int shown = 0;
    for (int i = 0; i < display->GetPaneCount(); ++i) {
      // IsWindowVisible is also false when a parent is hidden, so the count means something only
      // while the view itself is shown.
      shown += IsWindowVisible(display->GetPane(i)->m_hWnd) ? 1 : 0;
    }
    return shown;
  }
  std::vector<uint8_t> Figure(int page, int index) const {
    std::vector<uint8_t> record(4096);
    // EXPECT does not stop the helper: after a failed read the caller still gets a 4096-byte
    // record, zero wherever nothing was read.
    EXPECT_EQ(doc_->get()->ReadFigure(page, index, record.data(), 4096, FDM_PART_WHOLE), 1);
    return record;
  }

  RECT client{};
  CLayoutDisplay* display = nullptr;

 private:
  testsupport::ProcessStateGuard state_;
};

TEST_F(LayoutDisplayTest, LabelsFollowTheCellWidth) {
  struct Case {
    int cellWidth;
    int format;
  };
  // Text height 15: the long form from 135 (9 h), the short one from 30.
  for (const Case& c : {Case{100, 1}, Case{60, 2}, Case{20, 0}}) {
    SCOPED_TRACE(c.cellWidth);
    // The text height is 19 - 4 = 15. The expectations fit a measure of twice the cell width less
    // 16: 100 gives 184, past 135; 60 gives 104, between 30 and 135; 20 gives 24, below 30.
    EXPECT_EQ(CLayoutDisplay::LabelFormat(c.cellWidth, kMenuHeight - 4, false), c.format);
  }
  EXPECT_EQ(CLayoutDisplay::LabelFormat(68, 15, true), 1);  // 120 = 8 h
  EXPECT_EQ(CLayoutDisplay::LabelFormat(16, 15, true), 2);  // 16 = h
  // One pixel less gives 2 * 15 - 16 = 14, just under the text height, so the label is dropped.
  EXPECT_EQ(CLayoutDisplay::LabelFormat(15, 15, true), 0);

  struct Grid {
    int columns;
    std::u16string page;
    std::u16string plane;
  };
  const int first = doc_->get()->GetFirstPageIndex();
  SetGridWidth(300);
  display->SetKind(CLayoutDisplay::kNormalPages);
  // 300 pixels in 3, 5 and 15 columns give cells of 100, 60 and 20, the widths tried above. Plane
  // labels have lower limits than page labels, so B still shows at 20, where the page number is
  // gone.
  for (const Grid& g :
       {Grid{3, u"１ページ", u"Ｂプレーン"}, Grid{5, u"1", u"B"}, Grid{15, u"", u"B"}}) {
    SCOPED_TRACE(g.columns);
    display->SetColumns(g.columns);
    ASSERT_EQ(display->GetCellWidth(), 300 / g.columns);
    EXPECT_EQ(display->LabelText(CLayoutDisplay::kNormalPages, first), g.page);
    // Plane 2 is B: this argument counts planes from 1, while pane indices count from 0.
    EXPECT_EQ(display->LabelText(CLayoutDisplay::kPlanes, 2), g.plane);
  }
  display->SetKind(CLayoutDisplay::kNone);
}

// A macro may ask for any number of columns: the grid never holds more
// thumbnails than there are page slots to show (0 to 107), nor does the
// count of columns times rows overflow.
TEST_F(LayoutDisplayTest, HugeColumnCountsKeepTheGridToOneThumbnailPerPageSlot) {
  constexpr int kPageSlots = CLayoutDisplay::kLastShownPage + 1;
  display->SetKind(CLayoutDisplay::kNormalPages);
  // 108 is the largest count kept as asked and 109 the first one cut. At 40 columns two rows fit
  // (80 panes), but a third would make 120.
  for (int columns : {40, kPageSlots, kPageSlots + 1, 100000, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(columns);
    display->SetColumns(columns);
    EXPECT_EQ(display->GetColumns(), std::min(columns, kPageSlots));
    EXPECT_GE(display->GetRows(), 1);
    EXPECT_EQ(display->GetPaneCount(), display->GetColumns() * display->GetRows());
    EXPECT_LE(display->GetPaneCount(), kPageSlots);
  }
  // A small count after a huge one is taken as it is, so the earlier cut leaves nothing behind.
  display->SetColumns(3);
  EXPECT_EQ(display->GetColumns(), 3);
  EXPECT_EQ(display->GetPaneCount(), 3 * display->GetRows());
  display->SetKind(CLayoutDisplay::kNone);
}

TEST_F(LayoutDisplayTest, PlaneThumbnailsStopAtPlaneN) {
  display->SetKind(CLayoutDisplay::kPlanes);
  // Widens the grid in steps of 4 pixels until no more than four rows are left. The assertion
  // after the loop wants exactly four, since only a 4 by 4 grid has two cells beyond the 14
  // planes.
  for (int width = 60; width < client.right; width += 4) {
    SetGridWidth(width);
    display->SetColumns(4);
    if (display->GetRows() <= 4) break;
  }
  ASSERT_EQ(display->GetRows(), 4);
  ASSERT_EQ(display->GetPaneCount(), 16);
  EXPECT_EQ(ShownPanes(), 14);
  EXPECT_FALSE(IsWindowVisible(display->GetPane(14)->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(display->GetPane(15)->m_hWnd));
  // Pane indices start at 0, so pane 13 is the fourteenth plane, N, and takes bit 13.
  EXPECT_EQ(display->GetPane(13)->GetInputPlaneMask(), 1u << 13);
  display->SetKind(CLayoutDisplay::kNone);
}

TEST_F(LayoutDisplayTest, OneColumnAndEightColumnsPostTheirCommandsAndWithdrawTheOther) {
  display->SetKind(CLayoutDisplay::kNormalPages);
  struct Case {
    int columns;
    bool oneColumn;
    bool manyColumns;
  };
  // The order matters: 8 must lift what 1 column prohibited, and 3 must lift what 8 did.
  for (const Case& c : {Case{1, true, false}, Case{8, false, true}, Case{3, false, false}}) {
    SCOPED_TRACE(c.columns);
    display->SetColumns(c.columns);
    EXPECT_EQ(view->IsCommandProhibited(0x202004C), c.oneColumn);
    EXPECT_EQ(view->IsCommandProhibited(0x202004B), c.manyColumns);
  }
  display->SetKind(CLayoutDisplay::kNone);
}

TEST_F(LayoutDisplayTest, PageDownInTheLastScreenChoosesTheFirstShownThumbnail) {
  // Three columns: the last screen of pages 9 to 107 holds more than one.
  display->SetKind(CLayoutDisplay::kNormalPages);
  display->SetColumns(3);
  // No page has index -1, so the loop runs at least once; it ends when a page down no longer moves
  // the first thumbnail.
  int shown = -1;
  while (display->GetFirst(CLayoutDisplay::kNormalPages) != shown) {
    shown = display->GetFirst(CLayoutDisplay::kNormalPages);
    display->NavigateKey(VK_NEXT);
  }
  // Moves the choice off the first thumbnail; otherwise the last check would hold even if the key
  // did nothing.
  display->NavigateKey(VK_RIGHT);
  ASSERT_NE(display->GetChosen(), shown);
  display->NavigateKey(VK_NEXT);
  EXPECT_EQ(display->GetFirst(CLayoutDisplay::kNormalPages), shown);
  EXPECT_EQ(display->GetChosen(), shown);
  display->SetKind(CLayoutDisplay::kNone);
}

TEST_F(LayoutDisplayTest, TheChosenPageCarriesGhostsUntilTheDisplayEnds) {
  CDravDoc* doc = doc_->get();
  const int first = doc->GetFirstPageIndex();
  const figtest::Bytes line = figtest::Line(1000, 1000, 5000, 4000);
  ASSERT_EQ(doc->AppendFigure(first, const_cast<uint8_t*>(line.data())), 1);
  doc->StoreForePageOutline(1);
  // The ghosts come from the page being left, so the pane must start on the page that has the
  // line.
  ASSERT_EQ(activePane->GetCurrentPage(), first);
  display->SetKind(CLayoutDisplay::kNormalPages);
  display->SetColumns(2);
  display->NavigateKey(VK_RIGHT);
  ASSERT_EQ(display->GetChosen(), first + 1);
  ASSERT_EQ(doc->GetFigureCount(first + 1), 1);
  const std::vector<uint8_t> ghost = Figure(first + 1, 0);
  // Outside the 14 planes A to N, whether they are counted from 0 or from 1.
  EXPECT_EQ(ghost[figures::kPlaneAt], 15);
  EXPECT_EQ(ghost[figures::kDisplayFlagsAt] & 0x02, 0x02);
  EXPECT_EQ(shared::ReadU32LE(ghost.data() + figures::kColourAt), 0xDDDDDDu);
  // The ghost is a copy: the source page keeps its own figure.
  EXPECT_EQ(doc->GetFigureCount(first), 1);

  display->SetKind(CLayoutDisplay::kNone);
  EXPECT_EQ(doc->GetFigureCount(first + 1), 0);
  EXPECT_EQ(doc->GetFigureCount(first), 1);
}

TEST_F(LayoutDisplayTest, EveryThumbnailTakesTheDisplayFlag) {
  constexpr int32_t kOtherFlag = 0;
  display->SetKind(CLayoutDisplay::kNormalPages);
  ASSERT_GT(display->GetPaneCount(), 0);
  for (int i = 0; i < display->GetPaneCount(); ++i) {
    EXPECT_EQ(display->GetPane(i)->GetDisplayFlag(), 1);
  }
  // Set before the column count changes, so that panes added for the wider grid are checked as
  // well as those already there.
  display->SetDisplayFlag(kOtherFlag);
  display->SetColumns(8);
  ASSERT_GT(display->GetPaneCount(), 2);
  for (int i = 0; i < display->GetPaneCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(display->GetPane(i)->GetDisplayFlag(), kOtherFlag);
  }
  display->SetKind(CLayoutDisplay::kNone);
}

// The page kinds keep the pane that was active as their companion, whose
// planes every page thumbnail takes; the planes kind and the normal
// display have none.
TEST_F(LayoutDisplayTest, ThePageKindsKeepTheActivePaneAsTheirCompanion) {
  CEditPane* active = view->GetActivePane();
  EXPECT_EQ(display->GetCompanionPane(), nullptr);
  const struct {
    int16_t kind;
    bool hasCompanion;
  } cases[] = {{CLayoutDisplay::kNormalPages, true},
               {CLayoutDisplay::kBackPages, true},
               {CLayoutDisplay::kPlanes, false},
               {CLayoutDisplay::kNone, false}};
  // The kinds follow each other without kNone in between, so kPlanes has to drop the companion
  // that kBackPages kept.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    display->SetKind(c.kind);
    EXPECT_EQ(display->GetCompanionPane(), c.hasCompanion ? active : nullptr);
  }
  display->SetKind(CLayoutDisplay::kNormalPages);
  active->SetViewPlanes(0x0005);
  display->Refresh();
  // Only the 14 plane bits are compared; bits 14 and 15 are left out.
  EXPECT_EQ(display->GetPane(0)->GetViewPlaneMask() & 0x3FFF, 0x0005);
  display->SetKind(CLayoutDisplay::kNone);
}

}  // namespace layout_display_test
