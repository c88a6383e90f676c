// The intersection fill road through fed input: in a view control of the
// host's container the host starts the intersection fill mode through "EC"
// (4013); the user clicks the inner stretches of a "#" of lines and the
// last one again. The square between them is filled below the lines and
// shown on the screen, and one undo ("EC" 2031) gives the page back byte
// for byte. The measure line input ("EC" 4014) then adds a horizontal
// dimension line over the square from clicked points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentMemberCalls.h"
#include "DrawingModeFixture.h"
#include "RoadPane.h"
#include "figures/CompositeRecord.h"
#include "figures/FillRecord.h"
#include "figures/MeasureLineFigure.h"
#include "interaction/IntersectionFillMode.h"
#include "interaction/MeasureLineInputMode.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/attributes/Pattern.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

using drawtest::Bytes;

// Green fills only the middle byte, so the value reads the same in RGB and in BGR order.
constexpr uint32_t kGreen = 0x00FF00;

// Works through the window: the tests feed mouse moves and clicks at pixels and read back page
// records and painted pixels. SetUp changes the document's interior and the tests change its
// measure line setup, so both are saved first and put back in TearDown.
class IntersectionFillRoadTest : public drawtest::DrawingModeTest {
 protected:
  void SetUp() override {
    DrawingModeTest::SetUp();
    pane = activePane;
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    // The clicks are worked out in pixels from document points, so each test has to start from one
    // known zoom. A fatal failure here keeps the test body from running.
    ASSERT_EQ(pane->GetZoom(), 1000);
    CInterior* interior = doc->GetInterior();
    saved_ = {interior->m_interiorType, interior->Pattern().m_color};
    // A green pattern interior makes the fill differ from the bare page, which the pixel
    // comparison inside the square relies on.
    interior->m_interiorType = CInterior::kPatternInterior;
    interior->Pattern().m_color = kGreen;
    CMLineSetup* mline = doc->GetMLineSetup();
    // TearDown reads these back by index, so the order here and the order there have to stay the
    // same.
    savedMeasure_ = {mline->m_measureLineType, mline->m_style, mline->m_autoValue,
                     mline->m_builtMeasureLineType};
  }
  void TearDown() override {
    // The mode a test ended in is left first, before the settings are changed back and the base
    // fixture is taken down.
    doc->SetInputMode(1);
    doc->GetInterior()->m_interiorType = static_cast<int16_t>(saved_[0]);
    doc->GetInterior()->Pattern().m_color = saved_[1];
    CMLineSetup* mline = doc->GetMLineSetup();
    mline->m_measureLineType = savedMeasure_[0];
    mline->m_style = savedMeasure_[1];
    mline->m_autoValue = savedMeasure_[2];
    mline->m_builtMeasureLineType = savedMeasure_[3];
    DrawingModeTest::TearDown();
  }

  // Calls the document's "EC" member by name with the number as its only argument, and expects the
  // result 0. A failed ASSERT returns only from this helper, not from the test, so the tests check
  // the current mode or the page themselves afterwards.
  void EC(int number) {
    shared::OwnedScriptValue ignored;
    ASSERT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored),
              0);
  }
  // Moving the clock on first keeps this click apart in time from the one before. The tests click
  // the same pixel twice running, and those have to count as two single clicks.
  void ClickPixels(POINT p) {
    BwAdvanceClock(roadtest::kGesturePause);
    PumpMessages();
    road.MoveTo(p.x, p.y);
    BwFeedMouseButton(VK_LBUTTON, true);
    // The press is handled before the release is fed, so the view sees two separate steps.
    PumpMessages();
    BwFeedMouseButton(VK_LBUTTON, false);
    PumpMessages();
  }
  // Builds the line on the plane the pane currently takes input for, so the drawn lines share a
  // plane with what the modes add.
  Bytes Line(FDMPOINT a, FDMPOINT b) const {
    return seltest::OnPlane(figtest::Line(a.x, a.y, b.x, b.y),
                            static_cast<uint8_t>(pane->GetInputPlaneNumber()));
  }
  POINT Pixel(FDMPOINT p) const { return POINT{pane->DocToClientX(p.x), pane->DocToClientY(p.y)}; }

  // Lets time pass and pending messages run before repainting, so the picture shows the settled
  // state. The name goes into the file name, which keeps one test's pictures apart.
  testsupport::Picture Screen(const char* name) {
    BwAdvanceClock(roadtest::kGesturePause);
    PumpMessages();
    road.Repaint();
    return road.Written(std::string("intersection_fill_road_") + name + ".png");
  }
  uint32_t At(const testsupport::Picture& p, POINT client) const {
    return road.Pixel(p, client.x, client.y);
  }

  CEditPane* pane = nullptr;
  roadtest::RoadPane road;
  std::vector<uint32_t> saved_;
  std::vector<uint8_t> savedMeasure_;
};

TEST_F(IntersectionFillRoadTest, EC4013AndClicksOnAHashFillItsSquareAndOneUndoTakesItAway) {
  // The lines run from 60 to 300 and cross at 120 and 240, so they enclose a square 120 units wide
  // and stick out 60 units on each side.
  Draw(Line(roadtest::UnitAt(60, 120), roadtest::UnitAt(300, 120)));
  Draw(Line(roadtest::UnitAt(60, 240), roadtest::UnitAt(300, 240)));
  Draw(Line(roadtest::UnitAt(120, 60), roadtest::UnitAt(120, 300)));
  Draw(Line(roadtest::UnitAt(240, 60), roadtest::UnitAt(240, 300)));
  const std::vector<Bytes> before = PageRecords(page);
  const testsupport::Picture plain = Screen("before");

  EC(4013);
  ASSERT_NE(dynamic_cast<CIntersectionFillMode*>(doc->GetCurrentMode()), nullptr);
  // Each click is halfway along one side of the square: 180 lies midway between 120 and 240. The
  // order is top, right, bottom, left.
  const std::vector<FDMPOINT> clicks = {roadtest::UnitAt(180, 120), roadtest::UnitAt(240, 180),
                                        roadtest::UnitAt(180, 240), roadtest::UnitAt(120, 180)};
  for (FDMPOINT p : clicks) ClickPixels(Pixel(p));
  ClickPixels(Pixel(clicks.back()));

  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), before.size() + 1);
  // The fill is expected at index 0, beneath the lines, and not at the end of the list.
  ASSERT_EQ(figures::RecordKindOf(after[0].data()), shared::FigureKind::Fill);
  const std::vector<FDMPOINT> outline = figtest::PointsOf(FillOutlineAt(after[0].data(), 0));
  // Five points on four corners mean that a corner comes twice, as in an outline that ends where
  // it began.
  EXPECT_EQ(outline.size(), 5u);
  for (const FDMPOINT& p : outline) {
    // An x from one of the vertical lines together with a y from one of the horizontal lines can
    // only be a corner. The comparison is exact, so the crossings must be found without rounding
    // error.
    EXPECT_TRUE((p.x == roadtest::UnitAt(120, 0).x || p.x == roadtest::UnitAt(240, 0).x) &&
                (p.y == roadtest::UnitAt(0, 120).y || p.y == roadtest::UnitAt(0, 240).y))
        << p.x << "," << p.y;
  }
  // The fill pushes the old records up by one, so before[0] must now be after[1], unchanged.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i + 1], before[i]);

  // On the screen the square is filled, the outside of the "#" is not.
  const testsupport::Picture filled = Screen("filled");
  // Both points keep clear of the lines: (160, 200) is inside the square and off its centre, (90,
  // 90) is left of and above the crossing at (120, 120).
  const POINT inside = Pixel(roadtest::UnitAt(160, 200));
  const POINT outside = Pixel(roadtest::UnitAt(90, 90));
  EXPECT_NE(At(filled, inside), At(plain, inside));
  EXPECT_EQ(At(filled, outside), At(plain, outside));

  EC(2031);
  EXPECT_EQ(PageRecords(page), before);
  const testsupport::Picture undone = Screen("undone");
  EXPECT_EQ(At(undone, inside), At(plain, inside));
}

TEST_F(IntersectionFillRoadTest, EC4014WithFreePointsAddsAHorizontalDimensionLineOverTheFill) {
  Draw(Line(roadtest::UnitAt(60, 120), roadtest::UnitAt(300, 120)));
  Draw(Line(roadtest::UnitAt(60, 240), roadtest::UnitAt(300, 240)));
  Draw(Line(roadtest::UnitAt(120, 60), roadtest::UnitAt(120, 300)));
  Draw(Line(roadtest::UnitAt(240, 60), roadtest::UnitAt(240, 300)));
  const std::vector<Bytes> before = PageRecords(page);
  EC(4013);
  const std::vector<FDMPOINT> clicks = {roadtest::UnitAt(180, 120), roadtest::UnitAt(240, 180),
                                        roadtest::UnitAt(180, 240), roadtest::UnitAt(120, 180)};
  for (FDMPOINT p : clicks) ClickPixels(Pixel(p));
  ClickPixels(Pixel(clicks.back()));
  ASSERT_EQ(PageRecords(page).size(), before.size() + 1);

  // The horizontal kind from two free points: the square's lower corners,
  // then the dimension line placed below the "#" and its label beside it.
  CMLineSetup* mline = doc->GetMLineSetup();
  // These settings are made before "EC" 4014 starts the mode, and TearDown puts the old ones back.
  mline->m_measureLineType = figures::kMeasureHorizontal;
  mline->m_style = CMeasureLineInputMode::kFreePoints;
  mline->m_autoValue = 0;
  EC(4014);
  ASSERT_NE(dynamic_cast<CMeasureLineInputMode*>(doc->GetCurrentMode()), nullptr);
  // The last point lies at 330, 30 units past the ends of the vertical lines, and is clicked
  // twice: once for the dimension line, once for the label.
  for (FDMPOINT p : {roadtest::UnitAt(120, 240), roadtest::UnitAt(240, 240),
                     roadtest::UnitAt(180, 330), roadtest::UnitAt(180, 330)}) {
    ClickPixels(Pixel(p));
  }
  const std::vector<Bytes> after = PageRecords(page);
  // Two records more than the bare "#": the fill and the dimension line, which is last and so lies
  // on top.
  ASSERT_EQ(after.size(), before.size() + 2);
  const Bytes& dimension = after.back();
  EXPECT_EQ(figures::RecordKindOf(dimension.data()), shared::FigureKind::Composite);
  EXPECT_EQ(dimension[figures::kCompositeSubtypeAt], 10);

  // The window shows the filled square, the "#" and the dimension line.
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Screen("measured"),
                                                   "interaction/intersection-fill-measure-line.png"));

  // One undo for each gesture, the dimension line first and then the fill. The four lines, drawn
  // before the snapshot, stay.
  EC(2031);
  EC(2031);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace
