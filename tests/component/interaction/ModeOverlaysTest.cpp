// The overlays of the mouse modes: markers, the rubber band, Bezier handles,
// the trace and the live figure, seen on a pane and through the coordinate
// window that shows the rubber band's record.
#include <gtest/gtest.h>

#include "shell/CoordinateWindow.h"
#include "shell/DravView.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "interaction/ModeOverlays.h"
#include "OverlayFixture.h"
#include "shared/ByteOrder.h"

namespace overlaytest {
namespace {

// Closes the coordinate window after each test. The window is reached through the application
// object, not the fixture, so without this it could stay on for the next test; TearDown also runs
// when an ASSERT has ended the test early.
class ModeOverlaysTest : public OverlayTest {
 protected:
  void TearDown() override {
    TheDravApp().ShowCoordinateWindow(0);
    OverlayTest::TearDown();
  }
};

using XY = std::pair<int32_t, int32_t>;

// The points of a polyline record.
std::vector<XY> PolylinePoints(const std::vector<uint8_t>& record) {
  // The count is a 16-bit little-endian word and the points follow 8 bytes apart, so point 2
  // starts at kListPointsAt + 16. The count alone bounds the reads, so the caller must pass a
  // complete polyline record.
  std::vector<XY> points;
  const int count = shared::ReadU16LE(record.data() + figures::kCountAt);
  for (int i = 0; i < count; ++i) {
    const FDMPOINT p = figures::ReadRecordPoint(record.data() + figures::kListPointsAt + 8 * i);
    points.emplace_back(p.x, p.y);
  }
  return points;
}

TEST_F(ModeOverlaysTest, ARubberBandIsTheClosedRectangleOfItsCorners) {
  TheDravApp().ShowCoordinateWindow(1);
  CCoordinateWindow* window = TheDravApp().GetCoordinateWindow();
  ASSERT_NE(window, nullptr);
  for (int16_t method : {int16_t{2}, int16_t{4}}) {
    SCOPED_TRACE(method);
    seltest::SelectionSettings settings;
    settings.method = method;
    seltest::ApplySelectionSettings(settings);
    const FDMPOINT first = DocAt(40, 30);
    const FDMPOINT second = DocAt(140, 90);
    const PanePicture page = Picture();
    CModeOverlay* band = overlays->CreateRubberBandOverlay(this->page, first, first, 0, 1);
    // Both corners are still the same point here, which counts as degenerate; moving the second
    // corner away ends that without a redraw.
    EXPECT_EQ(overlays->IsOverlayDegenerate(band), 1);
    overlays->SetPoint(band, second);
    EXPECT_EQ(overlays->IsOverlayDegenerate(band), 0);
    // The setter only stores the corner. The redraw brings it to the coordinate window's record
    // and to the pane, so both are read after it.
    overlays->RedrawOverlay(band);

    const std::vector<uint8_t>& record = window->GetLastRecord();
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record[0], 255);
    // The mask keeps bits 8 and 9 and the low five bits; the expected 0x206 is 2 in the upper pair
    // and 6 in the lower bits. The other bits of the word may vary.
    EXPECT_EQ(shared::ReadU16LE(record.data() + figures::kKindWordAt) & 0x31F, 0x206);
    const std::vector<XY> expected = {{first.x, first.y},
                                      {second.x, first.y},
                                      {second.x, second.y},
                                      {first.x, second.y},
                                      {first.x, first.y}};
    EXPECT_EQ(PolylinePoints(record), expected);
    EXPECT_EQ(shared::ReadU16LE(record.data() + figures::kStyleAt) & 0x7F, method == 2 ? 0 : 1);

    // On the pane: the rectangle's outline, the top edge whole when solid
    // and broken when dashed.
    const PanePicture shown = Picture();
    const RECT box = shown.DifferenceBox(page);
    EXPECT_EQ(std::make_tuple(box.left, box.top), std::make_tuple(40, 30));
    EXPECT_NEAR(box.right, 140, 1);
    EXPECT_NEAR(box.bottom, 90, 1);
    // Columns 40 to 139 of row 30 are the top edge, 100 pixels. A solid edge changes each of them;
    // a dashed one must change 51 to 89, so neither a solid line nor a nearly empty one passes.
    int drawnOnTop = 0;
    for (int x = 40; x < 140; ++x) drawnOnTop += shown.At(x, 30) != page.At(x, 30) ? 1 : 0;
    if (method == 2) {
      EXPECT_EQ(drawnOnTop, 100);
    } else {
      EXPECT_LT(drawnOnTop, 90);
      EXPECT_GT(drawnOnTop, 50);
    }
    overlays->DestroyOverlay(&band);
    EXPECT_EQ(Picture(), page);
  }
}

TEST_F(ModeOverlaysTest, ARedRubberBandIsLeftAloneByTheOperationsOnUnboundOverlays) {
  const PanePicture page = Picture();
  CModeOverlay* red =
      overlays->CreateRubberBandOverlay(this->page, DocAt(30, 30), DocAt(120, 80), 1, 1);
  EXPECT_EQ(Picture(), page) << "without the second feedback switch it draws nothing";
  // Creation marked the band as shown though nothing was drawn, and showing a shown overlay draws
  // nothing. The hide clears that mark, so that the Show after the switch really draws.
  overlays->Hide(red);
  view->SetSecondFeedbackSwitch(true);
  overlays->Show(red);
  const PanePicture shown = Picture();
  ASSERT_NE(shown, page);
  EXPECT_EQ(shown.At(30, 30), RGB(255, 0, 0));

  CModeOverlay* plain = overlays->CreatePointOverlay(this->page, DocAt(200, 120), 1, 1);
  ASSERT_NE(plain, nullptr);
  overlays->HideAll(0);
  EXPECT_EQ(Picture(), shown) << "the marker is off, the red band stays";
  EXPECT_TRUE(red->IsShown());
  overlays->HideAll(1);
  EXPECT_EQ(Picture(), page);
  view->SetSecondFeedbackSwitch(false);
}

// A marker's strokes reach the document length of 12 pixels, whatever the
// zoom: a plus 12 pixels each way, a cross 7/10 of that.
TEST_F(ModeOverlaysTest, PointMarkersReachTwelvePixels) {
  for (int16_t zoom : {int16_t{1000}, int16_t{2500}}) {
    Zoom(zoom);
    Repaint();
    const PanePicture page = Picture();
    for (int style : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " style " << style);
      CModeOverlay* marker = overlays->CreatePointOverlay(this->page, DocAt(100, 100), 1, style);
      const RECT box = Picture().DifferenceBox(page);
      // 7/10 of 12 is 8.4, cut to 8: the plus spans 88 to 112 and the cross 92 to 108, at both
      // zooms.
      const int h = style == 1 ? 12 : 8;
      EXPECT_NEAR(box.left, 100 - h, 1);
      EXPECT_NEAR(box.right, 100 + h, 1);
      EXPECT_NEAR(box.top, 100 - h, 1);
      EXPECT_NEAR(box.bottom, 100 + h, 1);
      overlays->DestroyOverlay(&marker);
      EXPECT_EQ(Picture(), page);
    }
  }
}

TEST_F(ModeOverlaysTest, ATraceKeeps700PointsAndIgnoresThe701st) {
  const PanePicture page = Picture();
  CModeOverlay* trace = overlays->CreateTraceOverlay(this->page, DocAt(20, 20), 1);
  // Creation already stored point 0, so 699 more fill the trace to 700. They lie in seven rows of
  // 100 columns; the last, i = 699, is at 119, 26.
  for (int i = 1; i < 700; ++i)
    overlays->SetOverlayOption(trace, DocAt(20 + i % 100, 20 + i / 100));
  overlays->RedrawOverlay(trace);
  const PanePicture full = Picture();
  EXPECT_EQ(static_cast<CTraceOverlay*>(trace)->GetPointCount(), 700);
  overlays->SetOverlayOption(trace, DocAt(250, 200));
  overlays->RedrawOverlay(trace);
  EXPECT_EQ(Picture(), full);
  EXPECT_EQ(static_cast<CTraceOverlay*>(trace)->GetPointCount(), 700);
  // One step back makes room: the far point is drawn.
  overlays->UndoOverlayStep(trace);
  overlays->SetOverlayOption(trace, DocAt(250, 200));
  overlays->RedrawOverlay(trace);
  const PanePicture reaching = Picture();
  // The step back leaves point 698 at 118, 26 as the last one, so the new stroke runs down 174
  // rows to 250, 200 and changes far more than 100 pixels.
  EXPECT_GT(reaching.CountDifferences(full), 100);
  EXPECT_NEAR(reaching.DifferenceBox(page).bottom, 200, 1);
  EXPECT_EQ(reaching.At(20, 20), RGB(255, 0, 0));
  overlays->DestroyOverlay(&trace);
  EXPECT_EQ(Picture(), page);
}

TEST_F(ModeOverlaysTest, AnAnchorMarkerTogglesBetweenSquareAndDiamond) {
  const PanePicture page = Picture();
  CModeOverlay* anchor = overlays->CreateAnchorOverlay(this->page, DocAt(100, 100), 1, 1);
  RECT box = Picture().DifferenceBox(page);
  // The edges of a difference box are inclusive, so the square's 97 to 102 is six pixels and the
  // diamond's 96 to 104 below is nine.
  EXPECT_EQ(std::make_tuple(box.left, box.top, box.right, box.bottom),
            std::make_tuple(97, 97, 102, 102));
  EXPECT_EQ(anchor->ToggleState(), 0);
  overlays->RedrawOverlay(anchor);
  box = Picture().DifferenceBox(page);
  EXPECT_EQ(std::make_tuple(box.left, box.top, box.right, box.bottom),
            std::make_tuple(96, 96, 104, 104));
  // ToggleState returns the new state. The diamond was drawn in state 0; these three toggles end
  // in state 1, so the one redraw after them must bring back the square, whose edges lie 5 apart.
  EXPECT_EQ(anchor->ToggleState(), 1);
  EXPECT_EQ(anchor->ToggleState(), 0);
  EXPECT_EQ(anchor->ToggleState(), 1);
  overlays->RedrawOverlay(anchor);
  box = Picture().DifferenceBox(page);
  EXPECT_EQ(box.right - box.left, 5);
  overlays->Hide(anchor);
  EXPECT_EQ(Picture(), page);
}

TEST_F(ModeOverlaysTest, BezierHandlesShowTheirVisibleSidesAndTakeOffWhatTheyDrew) {
  const PanePicture page = Picture();
  CModeOverlay* handles = overlays->CreateHandleOverlay(this->page, DocAt(100, 100), DocAt(60, 100),
                                                        DocAt(160, 100), 1, 1, 1);
  const PanePicture both = Picture();
  RECT box = both.DifferenceBox(page);
  // The handles sit at 60 and 160 and their marks reach 2 pixels further, giving 58 to 162. When
  // one side is left out below, the box ends at the point between them, 100.
  EXPECT_EQ(std::make_pair(box.left, box.right), std::make_pair(58, 162));
  // Locked: handle 0 is left out.
  overlays->SetHandleOverlayLocked(handles, 1);
  overlays->RedrawOverlay(handles);
  box = Picture().DifferenceBox(page);
  EXPECT_EQ(std::make_pair(box.left, box.right), std::make_pair(100, 162));
  // A change of what shows still takes off what was drawn.
  overlays->SetHandleOverlayLocked(handles, 0);
  overlays->SetHandleOverlayVisibility(handles, 1, 0);
  overlays->RedrawOverlay(handles);
  box = Picture().DifferenceBox(page);
  EXPECT_EQ(std::make_pair(box.left, box.right), std::make_pair(58, 100));
  overlays->Hide(handles);
  EXPECT_EQ(Picture(), page);
}

TEST_F(ModeOverlaysTest, AFigureOverlayDrawsTheLiveFigureAndKeepsItsWorkCopy) {
  const PanePicture page = Picture();
  const FDMPOINT a = DocAt(30, 50);
  const FDMPOINT b = DocAt(130, 50);
  figtest::Bytes record = figtest::Line(a.x, a.y, b.x, b.y);
  std::unique_ptr<CFigureObject> live = CreateFigureObjectFromRecord(doc, record.data());
  ASSERT_NE(live, nullptr);
  // The overlay is given a raw pointer, and its redraw follows later moves of the live figure, so
  // the figure must outlive the overlay; here DestroyOverlay comes before live goes out of scope.
  CModeOverlay* figure = overlays->CreateFigureOverlay(this->page, live.get(), 1);
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(live->GetRecord()[0], 255);
  CFigureObject* work = overlays->GetOverlayFigure(figure);
  ASSERT_NE(work, nullptr);
  EXPECT_NE(work, live.get());
  EXPECT_EQ(shared::ReadU16LE(work->GetRecord() + figures::kKindWordAt) & 0x300, 0x200);
  EXPECT_EQ(Picture().DifferenceBox(page).top, 50);

  // The live figure moves; the redraw takes the work copy off.
  ASSERT_TRUE(live->Move({0, DocAt(0, 80).y - a.y}));
  overlays->RedrawOverlay(figure);
  RECT box = Picture().DifferenceBox(page);
  // Top and bottom both at 80 mean that the flat line is drawn at its new height and nothing of
  // the one at 50 is left.
  EXPECT_EQ(std::make_pair(box.top, box.bottom), std::make_pair(80, 80));
  overlays->DestroyOverlay(&figure);
  EXPECT_EQ(Picture(), page);

  // Without a figure or an active pane none is made.
  EXPECT_EQ(overlays->CreateFigureOverlay(this->page, nullptr, 1), nullptr);
}

}  // namespace
}  // namespace overlaytest
