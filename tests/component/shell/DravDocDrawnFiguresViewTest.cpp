// Drawn figures and a page set taken over, with a view and its panes: the
// input plane comes from the active pane, and the panes follow the new page
// set's pages.
#include <memory>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/BridgeFigure.h"
#include "shell/DravControlApp.h"
#include "view/EditPane.h"
#include "figures/FigureObjectFactory.h"
#include "view/PaneLayout.h"
#include "PaneProbe.h"
#include "figures/SpecialFigureFactory.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"

namespace {

class DrawnFiguresViewTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    pane = activePane;
  }

  CEditPane* pane = nullptr;
};

TEST_F(DrawnFiguresViewTest, NewFigureTakesTheActivePanesInputPlane) {
  constexpr uint16_t kPlaneE = 1u << 4;
  view->SetActivePane(pane);
  pane->SetInputPlaneMask(kPlaneE);
  std::vector<uint8_t> line(32, 0);
  line[0] = 9;
  line[1] = 0x02;  // a display flag that the stamp keeps
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  auto figure = CreateFigureObjectFromRecord(doc_->get(), line.data());
  ASSERT_NE(figure, nullptr);
  int page = (*doc_)->GetFirstPageIndex();
  ASSERT_EQ((*doc_)->AddNewFigure(page, figure.get()), 1);
  std::vector<uint8_t> stored(CDravDoc::kFigureRecordBytes);
  ASSERT_EQ((*doc_)->ReadFigure(page, 0, stored.data(), int(stored.size()), FDM_PART_WHOLE), 1);
  EXPECT_EQ(stored[0], 5);
  EXPECT_EQ(stored[1], 0x02);
}

// A figure added after drawing is drawn at once in the panes that show its
// page.
TEST_F(DrawnFiguresViewTest, ANewFigureIsDrawnInThePaneShowingItsPage) {
  const int page = (*doc_)->GetFirstPageIndex();
  ASSERT_EQ(pane->GetCurrentPage(), page);
  std::vector<uint8_t> line = panetest::VisibleLineRecord(pane);
  auto figure = CreateFigureObjectFromRecord(doc_->get(), line.data());
  ASSERT_NE(figure, nullptr);
  panetest::ClearPane(pane);
  ASSERT_EQ((*doc_)->AddNewFigure(page, figure.get()), 1);
  EXPECT_GT(panetest::CountPanePixels(pane, panetest::kProbeColour, line), 0);
}

TEST_F(DrawnFiguresViewTest, PanesFollowThePagesOfAPageSetTakenOver) {
  ASSERT_EQ(pane->SetCurrentPage(50), 1);
  FDMPAGESET other{};
  ASSERT_TRUE(FdmCreatePageSet((*doc_)->GetStore(), &other, 3 + 1 + 2, 1));
  std::array<int32_t, 4> handles{};
  for (int i = 0; i < 4; ++i) handles[i] = static_cast<int32_t>(other.blocks[i]);
  (*doc_)->ChangePageSet(handles, 3, 1);
  EXPECT_EQ(pane->GetCurrentPage(), 2) << "the old page is gone: the first normal page";
  EXPECT_EQ(pane->SetCurrentPage(6), 0) << "six slots: 0 to 5";
  EXPECT_EQ(pane->SetCurrentPage(5), 1);
  doc_.reset();
  for (uint32_t block : other.blocks) EXPECT_EQ(MiscBlockFree(block), 1);
}

// A new figure is drawn at once in the panes that show its page, and only
// when it was added.
TEST_F(DrawnFiguresViewTest, ANewFigureIsDrawnInThePanesThatShowItsPage) {
  CPaneSplitter* splitter = view->SplitPane(pane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* other = splitter->GetSecondPane();
  ASSERT_NE(other, nullptr);
  const int page = (*doc_)->GetFirstPageIndex();
  ASSERT_EQ(pane->SetCurrentPage(static_cast<int16_t>(page)), 1);
  // Side by side, both showing the same part of their pages.
  RECT client{};
  GetClientRect(view->m_hWnd, &client);
  const int half = client.right / 2;
  MoveWindow(pane->m_hWnd, 0, 0, half, client.bottom, TRUE);
  MoveWindow(other->m_hWnd, half, 0, half, client.bottom, TRUE);
  const RECT shown = pane->GetVisibleRect();
  ASSERT_EQ(other->ShowPoint(page + 1, shown.left, shown.top, 0, pane->GetZoom()), 1);
  ASSERT_EQ(other->GetVisibleRect().left, shown.left);
  std::vector<uint8_t> line = panetest::VisibleLineRecord(pane);
  auto figure = CreateFigureObjectFromRecord(doc_->get(), line.data());
  ASSERT_NE(figure, nullptr);
  auto drawn = [&line](CEditPane* p) {
    return panetest::CountPanePixels(p, panetest::kProbeColour, line);
  };
  panetest::ClearPane(pane);
  panetest::ClearPane(other);

  ASSERT_EQ((*doc_)->AddNewFigure(page, figure.get()), 1);
  EXPECT_GT(drawn(pane), 0);
  EXPECT_EQ(drawn(other), 0);

  panetest::ClearPane(pane);
  EXPECT_EQ((*doc_)->AddNewFigure((*doc_)->GetPageSlotCount() + 5, figure.get()), 0);
  EXPECT_EQ(drawn(pane), 0);
  EXPECT_EQ(drawn(other), 0);

  ASSERT_EQ((*doc_)->AddDrawnFigure(page + 1, figure.get(), 0), 1);
  EXPECT_EQ(drawn(pane), 0);
  EXPECT_GT(drawn(other), 0);
}

// The next-operation command each drawn figure posts to the active view,
// also when the figure is refused, and not at all with EditContinue off.
TEST_F(DrawnFiguresViewTest, DrawnFiguresPostTheNextOperationToTheActiveView) {
  constexpr UINT kNextOperation = 32781;
  CDravControlApp& app = TheDravApp();
  app.SetActiveView(view);
  auto taken = [&] {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      if (LOWORD(msg.wParam) == kNextOperation) ++count;
    }
    return count;
  };
  taken();
  const int page = (*doc_)->GetFirstPageIndex();
  std::vector<uint8_t> line(32, 0);
  line[0] = 1;
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  auto figure = CreateFigureObjectFromRecord(doc_->get(), line.data());
  ASSERT_NE(figure, nullptr);
  ASSERT_EQ((*doc_)->AddNewFigure(page, figure.get()), 1);
  EXPECT_EQ(taken(), 1);
  EXPECT_EQ((*doc_)->AddNewFigure((*doc_)->GetPageSlotCount() + 5, figure.get()), 0);
  EXPECT_EQ(taken(), 1);

  const int32_t kept = app.Settings().editContinue;
  app.MutableSettings().editContinue = 0;
  ASSERT_EQ((*doc_)->AddNewFigure(page, figure.get()), 1);
  app.MutableSettings().editContinue = kept;
  EXPECT_EQ(taken(), 0);
}

// The trace smoothing's screen millimetres go through the active pane.
TEST_F(DrawnFiguresViewTest, ScreenMillimetresFollowTheActivePane) {
  int32_t length = -1;
  EXPECT_FALSE((*doc_)->ScreenMmToDocLength(10.0, &length));  // no active view yet
  (*doc_)->SetActiveView(view);
  ASSERT_TRUE((*doc_)->ScreenMmToDocLength(10.0, &length));
  EXPECT_EQ(length, pane->ScreenMmToDocLength(10.0));
  EXPECT_GT(length, 0);
  EXPECT_FALSE((*doc_)->ScreenMmToDocLength(10.0, nullptr));
  CDravDoc detached;
  EXPECT_FALSE(detached.ScreenMmToDocLength(10.0, &length));
}

}  // namespace

namespace {

// A bridge started on a line of the active pane's page spans that line: its
// width is 128 plus the line's weight; elsewhere the bridge input's border
// gives the weight.
TEST_F(DrawnFiguresViewTest, ABridgeTakesItsWidthFromTheLineUnderItsStart) {
  SetFocus(view->m_hWnd);
  ASSERT_EQ((*doc_)->GetActiveViewPane(), pane);
  const int page = (*doc_)->GetFirstPageIndex();
  ASSERT_EQ(pane->GetCurrentPage(), page);
  std::vector<uint8_t> line(32, 0);
  line[0] = 1;
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  shared::PutU16LE(line.data() + 8, 40);
  shared::PutI32LE(line.data() + 24, 1000);
  ASSERT_EQ((*doc_)->AppendFigure(page, line.data()), 1);

  CBorder border;
  ASSERT_TRUE((*doc_)->GetBorderOfFigureAt({500, 0}, &border));
  EXPECT_DOUBLE_EQ(border.m_weight, 1.0);
  EXPECT_FALSE((*doc_)->GetBorderOfFigureAt({500, 3000}, &border));

  CBorder* bridgeBorder = TheDravApp().GetBorderSet(CBridgeFigure::kBridgeCommand);
  const double weight = bridgeBorder->m_weight;
  bridgeBorder->m_weight = 2.0;
  struct Case {
    FDMPOINT start;
    int32_t width;
  };
  for (const Case& c : {Case{{500, 0}, 168}, Case{{500, 3000}, 208}}) {
    auto bridge = CSpecialFigureFactory(doc_->get()).CreateSpecialFigure(56);
    ASSERT_NE(bridge, nullptr);
    bridge->ResetRecord();
    ASSERT_EQ(bridge->BeginShape(c.start), 1);
    EXPECT_EQ(static_cast<CBridgeFigure*>(bridge.get())->GetWidth(), c.width) << c.start.y;
  }
  bridgeBorder->m_weight = weight;
}

}  // namespace
