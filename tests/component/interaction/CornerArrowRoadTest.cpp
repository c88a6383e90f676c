// The corner and arrow road through fed input: in a view control of the
// host's container the host sets the chamfer's size in the edit setup and
// starts the chamfer mode through "EC" (6077); the user clicks the
// right-angled inner vertex of an open polyline, which is chamfered 5 mm
// along both edges as one undo group; "EC" (6084) and a click near a
// line's end make the line an arrow. The screen shows the chamfer and the
// head, and two undos ("EC" 2031) give both records back byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "DrawingModeFixture.h"
#include "OverlayFixture.h"
#include "ReferencePicture.h"
#include "RoadPane.h"
#include "edit/CornerCurve.h"
#include "figures/CompositeRecord.h"
#include "interaction/ArrowEditMode.h"
#include "interaction/CornerMode.h"
#include "objectmodel/EditSetup.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

using drawtest::Bytes;

// At actual size 127 units are 12 pixels.
constexpr uint16_t kHalfMillimetre = 20;
constexpr uint32_t kRed = 0x0000FF;

class CornerArrowRoadTest : public drawtest::DrawingModeTest {
 protected:
  void SetUp() override {
    DrawingModeTest::SetUp();
    pane = activePane;
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    ASSERT_EQ(pane->GetZoom(), 1000);
    CEditSetup* setup = doc->GetEditSetup();
    savedWay_ = setup->m_chamferWay;
    savedSize_ = setup->m_chamferSize;
    savedInsWay_ = doc->GetChangeArrowStyle()->m_arrowInsWay;
  }
  void TearDown() override {
    doc->SetInputMode(1);
    doc->GetEditSetup()->m_chamferWay = savedWay_;
    doc->GetEditSetup()->m_chamferSize = savedSize_;
    doc->GetChangeArrowStyle()->m_arrowInsWay = savedInsWay_;
    DrawingModeTest::TearDown();
  }

  void EC(int number) {
    shared::OwnedScriptValue ignored;
    ASSERT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored),
              0);
  }
  // Puts a value through a setup object's member, as the host does.
  void Put(const char16_t* object, const char16_t* name, int value) {
    shared::OwnedScriptValue held;
    ASSERT_EQ(membercalls::Call(doc, object, kSprInvokeGet, {}, &held), 0);
    IScriptObject* setup = held.GetObject();
    ASSERT_NE(setup, nullptr);
    shared::OwnedScriptValue ignored;
    EXPECT_EQ(setupcalls::CallObject(setup, name, kSprInvokePut, {membercalls::S(value)}, &ignored),
              0);
    setup->Release();
  }
  void ClickPixels(POINT p) {
    BwAdvanceClock(roadtest::kGesturePause);
    PumpMessages();
    road.MoveTo(p.x, p.y);
    BwFeedMouseButton(VK_LBUTTON, true);
    PumpMessages();
    BwFeedMouseButton(VK_LBUTTON, false);
    PumpMessages();
  }
  // The record on the plane the pane draws into, 0.5 mm wide, red.
  Bytes Shown(Bytes record) const {
    record = seltest::OnPlane(record, static_cast<uint8_t>(pane->GetInputPlaneNumber()));
    record = seltest::Weighted(record, kHalfMillimetre);
    shared::PutU32LE(record.data() + figures::kColourAt, kRed);
    return record;
  }
  POINT Pixel(FDMPOINT p) const { return POINT{pane->DocToClientX(p.x), pane->DocToClientY(p.y)}; }

  testsupport::Picture Screen(const char* name) {
    BwAdvanceClock(roadtest::kGesturePause);
    PumpMessages();
    road.Repaint();
    return road.Written(std::string("corner_arrow_road_") + name + ".png");
  }
  uint32_t At(const testsupport::Picture& p, POINT client) const {
    return road.Pixel(p, client.x, client.y);
  }
  // Pixels that differ between two pictures in the square of radius r.
  int Changed(const testsupport::Picture& a, const testsupport::Picture& b, POINT centre,
              int r) const {
    int changed = 0;
    for (int y = centre.y - r; y <= centre.y + r; ++y) {
      for (int x = centre.x - r; x <= centre.x + r; ++x) {
        changed += At(a, POINT{x, y}) != At(b, POINT{x, y}) ? 1 : 0;
      }
    }
    return changed;
  }

  CEditPane* pane = nullptr;
  roadtest::RoadPane road;
  int16_t savedWay_ = 0;
  int32_t savedSize_ = 0;
  int16_t savedInsWay_ = 0;
};

TEST_F(CornerArrowRoadTest, AChamferByEC6077AndAHeadByEC6084AreShownAndTwoUndosGiveTheRecordsBack) {
  // An open polyline turning a right angle at the vertex, and a line.
  const FDMPOINT vertex = roadtest::UnitAt(240, 120);
  Draw(Shown(seltest::Polyline({roadtest::UnitAt(120, 120), vertex, roadtest::UnitAt(240, 240)})));
  const int polyline = doc->GetFigureCount(page) - 1;
  const FDMPOINT lineEnd = roadtest::UnitAt(360, 300);
  Draw(Shown(figtest::Line(roadtest::UnitAt(120, 300).x, roadtest::UnitAt(120, 300).y, lineEnd.x,
                           lineEnd.y)));
  const int line = doc->GetFigureCount(page) - 1;
  const std::vector<Bytes> before = PageRecords(page);
  const testsupport::Picture plain = Screen("before");

  Put(u"EditSetup", u"ChamferWay", CCornerMode::kWaySetback);
  Put(u"EditSetup", u"ChamferSize", 5);
  ASSERT_EQ(doc->GetEditSetup()->m_chamferSize, 200) << "5 mm";
  EC(6077);
  ASSERT_NE(dynamic_cast<CCornerMode*>(doc->GetCurrentMode()), nullptr);
  const CUndoRecord* headBefore = Manager()->GetMainList()->GetUndoHead();
  ClickPixels(Pixel(vertex));
  const Bytes chamfered = PageRecords(page)[static_cast<size_t>(polyline)];
  const std::vector<FDMPOINT> points = cornercurve::ReadCurve(chamfered.data()).points;
  ASSERT_EQ(points.size(), 4u);
  EXPECT_TRUE(drawtest::operator==(points[1], FDMPOINT{vertex.x - 200, vertex.y}));
  EXPECT_TRUE(drawtest::operator==(points[2], FDMPOINT{vertex.x, vertex.y + 200}));
  // One undo group holds the change.
  EXPECT_NE(Manager()->GetMainList()->GetUndoHead(), headBefore);

  Put(u"ChangeArrowStyle", u"ArrowInsWay", 1);
  EC(6084);
  ASSERT_NE(dynamic_cast<CArrowEditMode*>(doc->GetCurrentMode()), nullptr);
  ClickPixels(Pixel(FDMPOINT{lineEnd.x - 3 * roadtest::kUnits, lineEnd.y}));
  const Bytes arrow = PageRecords(page)[static_cast<size_t>(line)];
  ASSERT_EQ(figures::RecordKindOf(arrow.data()), shared::FigureKind::Composite);
  EXPECT_EQ(arrow[figures::kCompositeSubtypeAt], figures::kUnitGroup);
  EXPECT_EQ(ContainerChildCount(arrow.data()), 2);

  // On the screen: the corner's tip is gone and the chamfer drawn across;
  // the head spreads round the line's end.
  const testsupport::Picture edited = Screen("edited");
  const POINT tip = Pixel(vertex);
  EXPECT_NE(At(edited, tip), At(plain, tip)) << "the corner's tip";
  const POINT middle = Pixel(FDMPOINT{vertex.x - 100, vertex.y + 100});
  EXPECT_NE(At(edited, middle), At(plain, middle)) << "the chamfer's middle";
  EXPECT_GT(Changed(plain, edited, Pixel(lineEnd), 8), 8) << "the head";

  EC(2031);
  EC(2031);
  EXPECT_EQ(PageRecords(page), before);
  const testsupport::Picture undone = Screen("undone");
  EXPECT_EQ(Changed(plain, undone, Pixel(lineEnd), 8), 0);
  // The corner's tip is drawn again (in the colour of the selection that
  // undo leaves on the polyline).
  EXPECT_NE(At(undone, tip), At(edited, tip));
}

}  // namespace
