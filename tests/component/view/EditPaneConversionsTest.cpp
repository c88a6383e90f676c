// The conversions between client pixels and document units through the
// pane's store view, and the device-context bracket around them.
#include "PaneFixture.h"

namespace {

using panetest::PaneTest;
using panetest::StoreOutput;

class EditPaneConversionsTest : public PaneTest {
 protected:
  // Shows the pane at zoom from its current top-left corner.
  void ShowAt(int zoom) {
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(zoom);
    pane->ApplyViewTransform();
  }
};

TEST_F(EditPaneConversionsTest, ScreenMillimetresScaleWithTheZoom) {
  struct Case {
    int zoom;
    double mm;
    int32_t length;
  };
  for (const Case& c : {Case{1000, 1, 40}, Case{2000, 1, 20}, Case{500, 0.25, 20},
                        Case{3000, 1, 13}}) {  // 40 / 3 truncated
    pane->SetZoom(c.zoom);
    EXPECT_EQ(pane->ScreenMmToDocLength(c.mm), c.length) << c.zoom;
  }
}

// At 100 % an inch of 1016 document units takes 96 pixels, and client
// (0, 0) shows the visible rectangle's top-left corner.
TEST_F(EditPaneConversionsTest, ConversionsFollowTheZoomAndTheVisibleCorner) {
  for (int zoom : {1000, 2000}) {
    SCOPED_TRACE(zoom);
    ShowAt(zoom);
    const RECT v = pane->GetVisibleRect();
    EXPECT_EQ(pane->DocToClientX(v.left), 0);
    EXPECT_EQ(pane->DocToClientY(v.top), 0);
    EXPECT_EQ(pane->DocToClientLengthX(1016), 96 * zoom / 1000);
    EXPECT_EQ(pane->DocToClientLengthY(1016), 96 * zoom / 1000);
    EXPECT_EQ(pane->ClientToDocLengthX(96 * zoom / 1000), 1016);
    int32_t lengths[2] = {1016, 2032};
    pane->DocToClientLengthsX(lengths, 2);
    EXPECT_EQ(lengths[1], 2 * 96 * zoom / 1000);
    SIZE size{1016, 508};
    pane->DocToClientSizes(&size, 1);
    EXPECT_EQ(size.cx, 96 * zoom / 1000);
    EXPECT_EQ(size.cy, 48 * zoom / 1000);
  }
}

TEST_F(EditPaneConversionsTest, AClientRectangleComesBackWithinAPixel) {
  ShowAt(750);
  const RECT client{3, 7, 201, 133};
  RECT rect = client;
  pane->ClientRectToDoc(&rect);
  pane->DocRectToClient(&rect);
  EXPECT_NEAR(rect.left, client.left, 1);
  EXPECT_NEAR(rect.top, client.top, 1);
  EXPECT_NEAR(rect.right, client.right, 1);
  EXPECT_NEAR(rect.bottom, client.bottom, 1);
  POINT points[2] = {{10, 20}, {30, 40}};
  pane->ClientToDocPoints(points, 2);
  pane->DocToClientPoints(points, 2);
  EXPECT_NEAR(points[1].x, 30, 1);
  EXPECT_NEAR(points[1].y, 40, 1);
}

// Outside a paint, a conversion takes a window context for the store and
// gives the store back the output it had; inside a bracket no further
// context is taken.
TEST_F(EditPaneConversionsTest, TheBracketBindsOneContextAndRestoresTheStoresOutput) {
  ASSERT_EQ(StoreOutput(Store()), nullptr);
  pane->DocToClientX(0);
  EXPECT_EQ(StoreOutput(Store()), nullptr);
  EXPECT_EQ(pane->GetBoundDC(), nullptr);

  EXPECT_EQ(pane->AttachStoreDC(), 0);
  HDC bound = pane->GetBoundDC();
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(StoreOutput(Store()), bound);
  EXPECT_EQ(pane->AttachStoreDC(), 1);  // nested: nothing more
  pane->ClientToDocX(5);
  EXPECT_EQ(pane->GetBoundDC(), bound);
  EXPECT_EQ(StoreOutput(Store()), bound);
  pane->DetachStoreDC(1);
  EXPECT_EQ(StoreOutput(Store()), bound);
  pane->DetachStoreDC(0);
  EXPECT_EQ(pane->GetBoundDC(), nullptr);
  EXPECT_EQ(StoreOutput(Store()), nullptr);

  // An output another part of the view gave the store is given back.
  HDC other = GetDC(view->m_hWnd);
  FdmSetDC(Store(), other);
  pane->DocToClientY(0);
  EXPECT_EQ(StoreOutput(Store()), other);
  FdmReleaseDC(Store());
  ReleaseDC(view->m_hWnd, other);
}

TEST_F(EditPaneConversionsTest, AConversionAtAnotherZoomLeavesThePanesMapping) {
  ShowAt(1000);
  const RECT v = pane->GetVisibleRect();
  EXPECT_EQ(pane->DocLengthToClientAtZoom(1016, 2000), 192);
  EXPECT_EQ(pane->ClientLengthToDocAtZoom(48, 500), 1016);
  EXPECT_EQ(pane->DocToClientLengthX(1016), 96);
  EXPECT_EQ(pane->DocToClientX(v.left), 0);
  EXPECT_EQ(ViewState(pane).zoomX, 1000);
}

}  // namespace
