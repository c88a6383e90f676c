// A pane's zoom setting, zoom about a point, point classification, its
// drawing of records at once and its private zoom/pan mode.
#include <stdexcept>

#include "PaneFixture.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using panetest::PaneTest;
using panetest::RecordingMode;
using panetest::StoreOutput;

constexpr int kDrawsFiguresItselfMode = 64;

class EditPaneViewOpsTest : public PaneTest {
 protected:
  CEditPane* LayoutPane() {
    view->SetLayout(CDravView::kLayoutDisplay);
    CEditPane* made = view->CreatePane(CEditPane::kKindLayoutFirst);
    view->SetLayout(CDravView::kLayoutNormal);
    return made;
  }
  int Shown(const std::vector<uint8_t>& line) {
    return panetest::CountPanePixels(pane, panetest::kProbeColour, line);
  }
};

TEST_F(EditPaneViewOpsTest, ZoomsRoundToWholePercentOutsideLayoutPanes) {
  CEditPane* layout = LayoutPane();
  ASSERT_NE(layout, nullptr);
  struct Case {
    int zoom;
    int16_t edit, inLayout;
  };
  for (const Case& c :
       {Case{1234, 1230, 1234}, Case{1235, 1240, 1235}, Case{995, 1000, 995}, Case{37, 40, 37}}) {
    SCOPED_TRACE(c.zoom);
    pane->SetZoom(c.zoom);
    layout->SetZoom(c.zoom);
    EXPECT_EQ(pane->GetZoom(), c.edit);
    EXPECT_EQ(layout->GetZoom(), c.inLayout);
  }
  // With special zoom 1 the zoom is the user's too.
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetZoom(1500);
  EXPECT_EQ(pane->GetLastUserZoom(), 1500);
  EXPECT_EQ(pane->GetPreviousZoom(), 40);
  pane->SetZoomSpecial(CEditPane::kSpecialZoomWholePaper);
  pane->SetZoom(700);
  EXPECT_EQ(pane->GetLastUserZoom(), 1500);
}

// The draw quality goes to the store view as its drawing mode (1 gives 1,
// 2 gives 49, any other 0); -1 keeps the quality the pane has.
TEST_F(EditPaneViewOpsTest, TheDrawQualitySetsTheStoreModeAndMinusOneKeepsIt) {
  struct Case {
    int16_t given;
    int16_t kept;
    int32_t storeMode;
  };
  const Case cases[] = {{1, 1, 1}, {-1, 1, 1}, {2, 2, 49}, {-1, 2, 49}, {0, 0, 0}, {3, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    pane->SetDrawQuality(c.given);
    EXPECT_EQ(pane->GetDraftMode(), c.kept);
    EXPECT_EQ(pane->GetStoreDrawingMode(), c.storeMode);
    EXPECT_EQ(ViewState(pane).mode, c.storeMode);
  }
  pane->SetDrawQuality(0);
}

TEST_F(EditPaneViewOpsTest, ZoomingAboutAPointBeyondTheLimitsAtTheLimitChangesNothing) {
  panetest::ZoomIn(pane);
  struct Case {
    int limit, beyond;
  };
  for (const Case& c : {Case{8000, 9000}, Case{50, 40}}) {
    SCOPED_TRACE(c.beyond);
    pane->ZoomAtPoint(c.limit, POINT{100, 100});
    ASSERT_EQ(pane->GetZoom(), c.limit);
    const PaneDisplayState before = pane->GetDisplayState();
    pane->ZoomAtPoint(c.beyond, POINT{10, 20});
    const PaneDisplayState& after = pane->GetDisplayState();
    EXPECT_EQ(after.zoom, before.zoom);
    EXPECT_EQ(after.specialZoom, before.specialZoom);
    EXPECT_EQ(after.visible.left, before.visible.left);
    EXPECT_EQ(after.visible.top, before.visible.top);
  }
}

// The document point under the given client point comes to the client
// centre at the new zoom.
TEST_F(EditPaneViewOpsTest, ZoomingAboutAPointCentresIt) {
  panetest::ZoomIn(pane);
  pane->KeyScroll(19, 0);
  pane->KeyScroll(19, 0);
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  const POINT at{client.right / 3, client.bottom / 3};
  POINT doc = at;
  pane->ClientToDocPoint(&doc);
  pane->ZoomAtPoint(3000, at);
  EXPECT_EQ(pane->GetZoom(), 3000);
  EXPECT_EQ(pane->GetZoomSpecial(), CEditPane::kSpecialZoomNone);
  EXPECT_NEAR(pane->DocToClientX(doc.x), client.right / 2, 1);
  EXPECT_NEAR(pane->DocToClientY(doc.y), client.bottom / 2, 1);
}

TEST_F(EditPaneViewOpsTest, PointsAreOnThePageOnTheDeskOrOutside) {
  doc->SetWorkSpaceLengths(FDMRECT{400, 400, 400, 400});
  const int32_t o = CDravDoc::kPageOrigin;
  const int32_t right = o + doc->GetPageWidth();
  struct Case {
    int32_t x, y;
    int expected;
  };
  for (const Case& c : {Case{o, o, 0}, Case{right, o + 10, 0}, Case{o - 400, o, 1},
                        Case{right + 401, o, 2}, Case{o, o - 401, 2}}) {
    EXPECT_EQ(pane->ClassifyPoint(c.x, c.y), c.expected) << c.x << "," << c.y;
  }
  EXPECT_EQ(pane->ClassifySegment(o + 10, o + 10, right + 1000, o), 2);
  EXPECT_EQ(pane->ClassifySegment(o + 10, o + 10, o - 10, o), 1);
  FDMRECT first{30, 40, 10, 20};  // given right to left and bottom to top
  EXPECT_EQ(CEditPane::IntersectRects(&first, FDMRECT{25, 0, 100, 35}), 1);
  EXPECT_EQ(first.left, 25);
  EXPECT_EQ(first.top, 20);
  EXPECT_EQ(first.right, 30);
  EXPECT_EQ(first.bottom, 35);
  FDMRECT apart{0, 0, 10, 10};
  EXPECT_EQ(CEditPane::IntersectRects(&apart, FDMRECT{20, 20, 30, 30}), 0);
}

// With the contents hidden only a call whose first record is marked to be
// drawn regardless (kind word bits 8-9 equal to 2) draws.
TEST_F(EditPaneViewOpsTest, WithTheContentsHiddenOnlyMarkedRecordsAreDrawn) {
  std::vector<uint8_t> line = panetest::VisibleLineRecord(pane);
  const uint8_t* records[] = {line.data()};
  struct Case {
    uint16_t kindWord;
    int32_t contents;
    int32_t updating;
    bool drawn;
  };
  const Case cases[] = {
      {0x6001, 1, 1, true},  {0x6001, 0, 1, false}, {0x6201, 0, 1, true},
      {0x6101, 0, 1, false}, {0x6301, 0, 1, false}, {0x6201, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.kindWord << " " << c.contents << " " << c.updating);
    shared::PutU16LE(line.data() + 2, c.kindWord);
    doc->SetDisplayContents(c.contents);
    TheDravApp().MutableSettings().updating = c.updating;
    panetest::ClearPane(pane);
    EXPECT_EQ(pane->DrawRecordsNow(records, 1, 0), c.drawn ? 1 : 0);
    EXPECT_EQ(Shown(line) > 0, c.drawn);
  }
  EXPECT_EQ(StoreOutput(Store()), nullptr);
  EXPECT_EQ(pane->DrawRecordsNow(records, 0, 0), 0);
}

// A mode that draws the figures itself draws during the paint: the store
// draws into the paint's context throughout, also when it refuses a record,
// and is unbound once the paint ends.
TEST_F(EditPaneViewOpsTest, DrawingInsideAPaintUsesThePaintContext) {
  RecordingMode* mode = InstallMode(kDrawsFiguresItselfMode);
  ASSERT_NE(mode, nullptr);
  std::vector<uint8_t> line = panetest::VisibleLineRecord(pane);
  std::vector<uint8_t> bad = line;
  shared::PutU16LE(bad.data() + 4, 9);  // shorter than a line
  struct Seen {
    HDC paint = nullptr;
    HANDLE before = nullptr, after = nullptr, afterBound = nullptr, afterRaise = nullptr;
    bool raised = false;
  } seen;
  mode->draw = [&](HDC dc, CEditPane* p) {
    seen.paint = p->GetPaintContext();
    EXPECT_EQ(dc, seen.paint);
    const uint8_t* good[] = {line.data()};
    const uint8_t* refused[] = {bad.data()};
    seen.before = StoreOutput(Store());
    p->DrawRecordsNow(good, 1, 0);
    seen.after = StoreOutput(Store());
    const int kept = p->AttachStoreDC();
    p->DrawRecordsNow(good, 1, 1);
    seen.afterBound = StoreOutput(Store());
    try {
      p->DrawRecordsNow(refused, 1, 1);
    } catch (const CSprException&) {
      seen.raised = true;
    }
    seen.afterRaise = StoreOutput(Store());
    p->DetachStoreDC(kept);
  };
  pane->SetDrawQuality(2);
  InvalidateRect(pane->m_hWnd, nullptr, TRUE);
  UpdateWindow(pane->m_hWnd);
  ASSERT_NE(seen.paint, nullptr);
  EXPECT_EQ(seen.before, seen.paint);
  EXPECT_EQ(seen.after, seen.paint);
  EXPECT_EQ(seen.afterBound, seen.paint);
  EXPECT_TRUE(seen.raised);
  EXPECT_EQ(seen.afterRaise, seen.paint);
  EXPECT_EQ(StoreOutput(Store()), nullptr);
  EXPECT_EQ(pane->GetStoreDrawingMode(), 49);  // mode 1 gave the quality back
  EXPECT_GT(Shown(line), 0);
  SprClearErrorState();
}

TEST_F(EditPaneViewOpsTest, ThePrivateZoomPanModeRunsUntilItIsEnded) {
  constexpr uint32_t kPrivateModeCode = 0x202003F;
  EXPECT_EQ(pane->StartPrivateZoomPan(1, 0), 1);
  ASSERT_NE(pane->GetPrivateMode(), nullptr);
  EXPECT_TRUE(Prohibited(kPrivateModeCode));
  pane->EndPrivateZoomPan();
  EXPECT_EQ(pane->GetPrivateMode(), nullptr);
  EXPECT_FALSE(Prohibited(kPrivateModeCode));
  pane->EndPrivateZoomPan();  // ended already: nothing
  EXPECT_FALSE(Prohibited(kPrivateModeCode));
}

}  // namespace
