// The drawing road through fed input: in a view control of the host's
// container the host chooses a drawing mode through "EC", the user presses,
// drags and releases, and the figure is on the page, undoable as one
// group, and on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "DrawingModeFixture.h"
#include "OverlayFixture.h"
#include "ReferencePicture.h"
#include "RoadPane.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "edit/UndoRecord.h"
#include "interaction/BezierInputMode.h"
#include "interaction/BoxInputMode.h"
#include "interaction/EllipseInputMode.h"
#include "interaction/LineInputMode.h"
#include "interaction/SpecialFigureModes.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

using drawtest::Bytes;
using drawtest::PointAt;
using drawtest::operator==;

// Feeds mouse and key input to a pane and checks the result in the page's records, the undo list
// and the painted pixels. A test calls EC to choose a mode, drags or clicks at client pixels, then
// looks at the record this added, whose points can be compared with what Doc gives for the same
// pixels. Pictures taken by Screen before and after a gesture show whether the figure was painted.
// SetUp has to run first, because it lays out the pane and gives the border the weight, colour and
// style that the line test looks for in its record.
class DrawingRoadTest : public drawtest::DrawingModeTest {
 protected:
  // The pane is laid out before the road is built on it, and a fatal failure in here keeps the
  // test body from running. The view is painted before the pane, which is invalidated as a whole,
  // so this painting is done before a test takes its first picture.
  void SetUp() override {
    DrawingModeTest::SetUp();
    pane = activePane;
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    ASSERT_EQ(pane->GetZoom(), 1000);
    doc->GetBorder(0)->m_lineStyle = 1;
    doc->GetBorder(0)->m_weight = 0.5;
    doc->GetBorder(0)->m_color = 0x0000FF;
    UpdateWindow(view->m_hWnd);
    InvalidateRect(pane->m_hWnd, nullptr, TRUE);
    UpdateWindow(pane->m_hWnd);
  }

  // Sends the mode number through the script call by name. A failed ASSERT in here leaves only
  // this helper, so it is the mode check after each call that stops a test.
  void EC(int number) {
    shared::OwnedScriptValue ignored;
    ASSERT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored),
              0);
  }
  // Pumps after feeding, so the press or release is handled before the next step of the gesture.
  void Button(bool down) {
    BwFeedMouseButton(VK_LBUTTON, down);
    PumpMessages();
  }
  // Press at the pixel, 96 pixels right and 48 down, release there.
  void DragPixels(int x, int y) {
    // The clock moves on before the press, which keeps this gesture apart in time from the one
    // before it.
    BwAdvanceClock(roadtest::kGesturePause);
    PumpMessages();
    road.MoveTo(x, y);
    Button(true);
    road.MoveTo(x + 96, y + 48);
    Button(false);
  }
  // Uses the pane's own conversion, so expected points carry the same rounding to pixels as the
  // fed input.
  FDMPOINT Doc(int x, int y) const {
    return FDMPOINT{pane->ClientToDocX(x), pane->ClientToDocY(y)};
  }

  // UpdateWindow paints whatever is still invalid at once; without it the picture could miss the
  // latest figure.
  testsupport::Picture Screen(const char* name) {
    UpdateWindow(pane->m_hWnd);
    return road.Written(std::string("drawing_road_") + name + ".png");
  }
  uint32_t Pixel(const testsupport::Picture& p, int x, int y) const { return road.Pixel(p, x, y); }

  // Pixels that differ between two pictures inside the client rectangle.
  int Changed(const testsupport::Picture& a, const testsupport::Picture& b, RECT area) const {
    int changed = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
      // Both loops include the far edge, unlike the usual reading of a RECT: an area from px to px
      // + 96 is 97 pixels wide.
      for (int x = area.left; x <= area.right; ++x) changed += Pixel(a, x, y) != Pixel(b, x, y);
    }
    return changed;
  }
  // Puts a value through the input setup's member, as the host does.
  void PutInputSetup(const char16_t* name, int value) {
    shared::OwnedScriptValue held;
    ASSERT_EQ(membercalls::Call(doc, u"InputSetup", kSprInvokeGet, {}, &held), 0);
    IScriptObject* setup = held.GetObject();
    ASSERT_NE(setup, nullptr);
    shared::OwnedScriptValue ignored;
    // This is an EXPECT so that a failed put still reaches the Release below.
    EXPECT_EQ(setupcalls::CallObject(setup, name, kSprInvokePut, {membercalls::S(value)}, &ignored),
              0);
    setup->Release();
  }
  void ClickPixels(POINT p) {
    BwAdvanceClock(roadtest::kGesturePause);
    PumpMessages();
    road.MoveTo(p.x, p.y);
    // There is no move between press and release, so the point is a click and not a drag.
    Button(true);
    Button(false);
  }

  CEditPane* pane = nullptr;
  roadtest::RoadPane road;
};

TEST_F(DrawingRoadTest, ADragAfterEC4001AddsOneUndoableLine) {
  EC(4001);
  ASSERT_NE(dynamic_cast<CLineInputMode*>(doc->GetCurrentMode()), nullptr);
  const std::vector<Bytes> before = PageRecords(page);
  const testsupport::Picture empty = Screen("before");
  const int px = road.X(1270);
  const int py = road.Y(1270);

  DragPixels(px, py);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), before.size() + 1);
  const Bytes& line = after.back();
  ASSERT_EQ(figures::RecordKindOf(line.data()), shared::FigureKind::Line);
  EXPECT_EQ(line.size(), 32u);
  // The two end points take 8 bytes each from offset 16, which accounts for the record's 32 bytes:
  // 16 + 2 * 8.
  EXPECT_TRUE(PointAt(line, 16) == Doc(px, py));
  EXPECT_TRUE(PointAt(line, 24) == Doc(px + 96, py + 48));
  // The weight is stored in fortieths of a millimetre: 0.5 * 40 = 20.
  EXPECT_EQ(shared::ReadU16LE(line.data() + figures::kWeightAt), 20) << "0.5 mm";
  EXPECT_EQ(shared::ReadU32LE(line.data() + figures::kColourAt), 0x0000FFu);
  // The border's line style 1 appears in the record as 0 under the mask.
  EXPECT_EQ(shared::ReadU16LE(line.data() + figures::kStyleAt) & figures::kStyleLineMask, 0);
  EXPECT_EQ(line[figures::kPlaneAt], pane->GetInputPlaneNumber());
  CUndoRecord* head = Manager()->GetMainList()->GetUndoHead();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 2);

  // The line's pixels are on the screen, absent before.
  const testsupport::Picture drawn = Screen("after");
  ASSERT_EQ(drawn.width, empty.width);
  int changed = 0;
  // The drag goes 96 across and 48 down, so y rises by half of t: t = 40 samples (px + 40, py +
  // 20). The ends are left out, and 9 of the 11 samples have to differ.
  for (int t = 8; t <= 88; t += 8) {
    const int x = px + t;
    const int y = py + t / 2;
    changed += Pixel(drawn, x, y) != Pixel(empty, x, y) ? 1 : 0;
  }
  EXPECT_GE(changed, 9) << "pixels along the line";

  // One undo must remove the whole line, and one redo must bring back the same bytes.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
}

TEST_F(DrawingRoadTest, TheSameDragAfterEC4003AddsARectangleAndAfterEC4005AnEllipse) {
  EC(4003);
  ASSERT_NE(dynamic_cast<CBoxInputMode*>(doc->GetCurrentMode()), nullptr);
  const int px = road.X(1270);
  const int py = road.Y(1270);
  DragPixels(px, py);
  ASSERT_EQ(Count(), 1);
  const Bytes box = LastRecord();
  ASSERT_EQ(figures::RecordKindOf(box.data()), shared::FigureKind::Polyline);
  // Four corners plus the first one again make 5 points. They start at offset 18 with 8 bytes
  // each, so the fifth lies at 18 + 32.
  EXPECT_EQ(shared::ReadU16LE(box.data() + 16), 5);
  EXPECT_EQ(box[7], 4) << "closed";
  EXPECT_TRUE(PointAt(box, 18) == PointAt(box, 18 + 32));

  EC(4005);
  ASSERT_NE(dynamic_cast<CEllipseInputMode*>(doc->GetCurrentMode()), nullptr);
  // The drag is 48 pixels high, so starting 200 lower keeps the ellipse clear of the rectangle.
  DragPixels(px, py + 200);
  ASSERT_EQ(Count(), 2);
  const Bytes ellipse = LastRecord();
  ASSERT_EQ(figures::RecordKindOf(ellipse.data()), shared::FigureKind::Circle);
  EXPECT_GT(shared::ReadI16LE(ellipse.data() + 24), 0);
  EXPECT_GT(shared::ReadI16LE(ellipse.data() + 26), 0);
}

TEST_F(DrawingRoadTest, ClickedBezierAndDraggedStarUndoAndRedoAsTwoGroups) {
  // The input setup is the application's: its kind and star style go back
  // however the test ends.
  struct Restore {
    CInputSetup* setup;
    int16_t kind;
    int32_t starType;
    // Runs on an early return from a failed ASSERT too. The old values were read when the object
    // was initialised, before the test changes them.
    ~Restore() {
      setup->m_specialFigureKind = kind;
      setup->m_starType = starType;
    }
  } restore{doc->GetInputSetup(), doc->GetInputSetup()->m_specialFigureKind,
            doc->GetInputSetup()->m_starType};
  const std::vector<Bytes> before = PageRecords(page);
  const testsupport::Picture empty = Screen("curves_before");
  const int px = road.X(1270);
  const int py = road.Y(1270);

  EC(4008);
  ASSERT_NE(dynamic_cast<CBezierInputMode*>(doc->GetCurrentMode()), nullptr);
  const POINT clicks[] = {{px, py}, {px + 120, py + 30}, {px + 240, py - 30}};
  for (POINT c : clicks) ClickPixels(c);
  // The three clicks only place points; the Return key ends the curve.
  BwFeedKey(VK_RETURN, true);
  PumpMessages();
  BwFeedKey(VK_RETURN, false);
  PumpMessages();
  const std::vector<Bytes> withCurve = PageRecords(page);
  ASSERT_EQ(withCurve.size(), before.size() + 1);
  const Bytes& curve = withCurve.back();
  ASSERT_EQ(figures::RecordKindOf(curve.data()), shared::FigureKind::Bezier);
  ASSERT_EQ(shared::ReadU16LE(curve.data() + 16), 3);
  for (size_t i = 0; i < 3; ++i) {
    // The points follow the count at offset 16, so they lie at 18, 26 and 34.
    EXPECT_TRUE(PointAt(curve, 18 + 8 * i) == Doc(clicks[i].x, clicks[i].y)) << i;
  }
  CUndoRecord* head = Manager()->GetMainList()->GetUndoHead();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 2);

  // Kind and star type are put before EC(4011) chooses the mode that draws with them.
  PutInputSetup(u"SpecialFigureKind", 7);
  // The free star is kept as a special figure.
  PutInputSetup(u"StarType", 3);
  EC(4011);
  ASSERT_NE(dynamic_cast<CSpecialFigureDragMode*>(doc->GetCurrentMode()), nullptr);
  DragPixels(px, py + 150);
  const std::vector<Bytes> withStar = PageRecords(page);
  ASSERT_EQ(withStar.size(), before.size() + 2);
  const Bytes& star = withStar.back();
  ASSERT_EQ(figures::RecordKindOf(star.data()), shared::FigureKind::Composite);
  EXPECT_EQ(star[8], 0x14);
  EXPECT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), 2);

  const testsupport::Picture drawn = Screen("curves_after");
  ASSERT_EQ(drawn.width, empty.width);
  // The two areas don't overlap: the curve's ends at py + 30 and the star's starts at py + 150.
  // Each figure therefore has to show its own changed pixels.
  EXPECT_GE(Changed(empty, drawn, RECT{px, py - 30, px + 240, py + 30}), 60) << "the curve";
  EXPECT_GE(Changed(empty, drawn, RECT{px, py + 150, px + 96, py + 198}), 40) << "the star";

  // The star goes first and the curve second, one undo each, and redo returns them in the opposite
  // order.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), withCurve);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), withCurve);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), withStar);
}

}  // namespace
