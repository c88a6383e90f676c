// The add-vertex and rotate road through fed input: in a view control of
// the host's container a click selects an open polyline; "EC" (6090) and a
// quick click on its second segment insert one vertex there as one undo
// group; the host asks for the centre by mouse (SetRotate), "EC" (6008), a
// click places the centre and a drag turns the polyline a quarter about
// it. The screen shows the turned polyline, and two undos ("EC" 2031) give
// the record back byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "ClickModeFixture.h"
#include "DocumentMemberCalls.h"
#include "OverlayFixture.h"
#include "RoadPane.h"
#include "edit/UndoList.h"
#include "figures/FigureRecord.h"
#include "interaction/AddVertexMode.h"
#include "interaction/ReferenceTransformMode.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

using seltest::Bytes;

constexpr uint16_t kHalfMillimetre = 20;
constexpr uint32_t kRed = 0x0000FF;

class VertexRotateRoadTest : public clickmode::ClickModeTest {
 protected:
  void SetUp() override {
    ClickModeTest::SetUp();
    pane = activePane;
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    ASSERT_EQ(pane->GetZoom(), 1000);
    road = roadtest::RoadPane(pane);
    BwUseManualClock(true);
  }
  void TearDown() override {
    BwUseManualClock(false);
    ClickModeTest::TearDown();
  }

  void EC(int number) {
    shared::OwnedScriptValue ignored;
    ASSERT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored),
              0);
  }
  // Calls a method of the edit setup by name, as the host does.
  void CallEditSetup(const char16_t* name, std::vector<membercalls::Value> args) {
    shared::OwnedScriptValue held;
    ASSERT_EQ(membercalls::Call(doc, u"EditSetup", kSprInvokeGet, {}, &held), 0);
    IScriptObject* object = held.GetObject();
    ASSERT_NE(object, nullptr);
    shared::OwnedScriptValue ignored;
    EXPECT_EQ(setupcalls::CallObject(object, name, kSprInvokeMethod, args, &ignored), 0);
    object->Release();
  }
  void FeedAt(POINT client) { road.MoveTo(client.x, client.y); }
  void Button(bool down) {
    BwFeedMouseButton(VK_LBUTTON, down);
    PumpMessages();
  }
  void ClickPixels(POINT p) {
    BwAdvanceClock(roadtest::kGesturePause);
    PumpMessages();
    FeedAt(p);
    Button(true);
    Button(false);
  }
  POINT Pixel(FDMPOINT p) const { return POINT{pane->DocToClientX(p.x), pane->DocToClientY(p.y)}; }
  // The record on the plane the pane draws into, 0.5 mm wide, red.
  Bytes Shown(Bytes record) const {
    record = seltest::OnPlane(record, static_cast<uint8_t>(pane->GetInputPlaneNumber()));
    record = seltest::Weighted(record, kHalfMillimetre);
    shared::PutU32LE(record.data() + figures::kColourAt, kRed);
    return record;
  }
  testsupport::Picture Screen(const char* name) {
    BwAdvanceClock(roadtest::kGesturePause);
    PumpMessages();
    road.Repaint();
    return road.Written(std::string("vertex_rotate_road_") + name + ".png");
  }
  uint32_t At(const testsupport::Picture& p, POINT client) const {
    return road.Pixel(p, client.x, client.y);
  }
  std::vector<FDMPOINT> Vertices(int figure) {
    return figtest::PointsOf(PageRecords(page)[static_cast<size_t>(figure)].data());
  }

  CEditPane* pane = nullptr;
  roadtest::RoadPane road;
};

// The points agree within the pane's rounding of a pixel to units.
bool Near(const std::vector<FDMPOINT>& a, const std::vector<FDMPOINT>& b) {
  constexpr int32_t kRounding = 3;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::abs(a[i].x - b[i].x) > kRounding || std::abs(a[i].y - b[i].y) > kRounding) {
      return false;
    }
  }
  return true;
}

TEST_F(VertexRotateRoadTest, AVertexByEC6090AndATurnByEC6008AreShownAndTwoUndosGiveTheRecordBack) {
  const FDMPOINT start = roadtest::UnitAt(120, 120);
  const FDMPOINT corner = roadtest::UnitAt(240, 120);
  const FDMPOINT end = roadtest::UnitAt(240, 240);
  ASSERT_EQ(doc->AppendFigure(page, Shown(seltest::Polyline({start, corner, end})).data()), 1);
  const int polyline = doc->GetFigureCount(page) - 1;
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(doc->SetInputMode(1), 1);
  const testsupport::Picture plain = Screen("before");

  // A click on the first segment selects the polyline.
  ClickPixels(Pixel(roadtest::UnitAt(180, 120)));
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);

  EC(6090);
  ASSERT_NE(dynamic_cast<CAddVertexMode*>(doc->GetCurrentMode()), nullptr);
  const CUndoRecord* headBefore = Manager()->GetMainList()->GetUndoHead();
  const FDMPOINT inserted = roadtest::UnitAt(240, 180);
  ClickPixels(Pixel(inserted));
  EXPECT_TRUE(Near(Vertices(polyline), {start, corner, inserted, end}));
  const CUndoRecord* insertion = Manager()->GetMainList()->GetUndoHead();
  EXPECT_NE(insertion, headBefore);
  EXPECT_EQ(const_cast<CUndoRecord*>(insertion)->GetCategory(), CAddVertexMode::kUndoCategory);
  // The mode has ended: the view asked the host to renew the input mode.
  EXPECT_EQ(LastArg(kEventXbwRenewEditMode), doc->GetEditModeOf(3));
  sink->Clear();

  CallEditSetup(u"SetRotate", {membercalls::B(false), membercalls::S(0), membercalls::S(1),
                               membercalls::B(true), membercalls::B(false)});
  EC(6008);
  auto* rotate = dynamic_cast<CReferenceTransformMode*>(doc->GetCurrentMode());
  ASSERT_NE(rotate, nullptr);
  EXPECT_EQ(rotate->GetModeState(), CReferenceTransformMode::kChoosingCentre);
  ClickPixels(Pixel(start));
  EXPECT_EQ(rotate->GetModeState(), CReferenceTransformMode::kCentreKnown);
  EXPECT_TRUE(Near(Vertices(polyline), {start, corner, inserted, end}));
  // The drag takes the corner a quarter turn clockwise about the start.
  BwAdvanceClock(roadtest::kGesturePause);
  FeedAt(Pixel(corner));
  Button(true);
  FeedAt(Pixel(roadtest::UnitAt(180, 180)));
  FeedAt(Pixel(roadtest::UnitAt(120, 240)));
  Button(false);
  EXPECT_TRUE(Near(Vertices(polyline), {start, roadtest::UnitAt(120, 240),
                                        roadtest::UnitAt(60, 240), roadtest::UnitAt(0, 240)}));
  EXPECT_EQ(LastArg(kEventXbwRenewEditMode), doc->GetEditModeOf(1)) << "back to the select mode";

  // On the screen: the turned polyline is drawn, the old one gone.
  const testsupport::Picture turned = Screen("turned");
  const POINT oldMiddle = Pixel(roadtest::UnitAt(180, 120));
  const POINT newMiddle = Pixel(roadtest::UnitAt(120, 180));
  EXPECT_NE(At(turned, newMiddle), At(plain, newMiddle)) << "the turned first segment";
  EXPECT_NE(At(turned, oldMiddle), At(plain, oldMiddle)) << "the first segment's old place";

  EC(2031);
  EXPECT_TRUE(Near(Vertices(polyline), {start, corner, inserted, end}));
  EC(2031);
  EXPECT_EQ(PageRecords(page), before);
  const testsupport::Picture undone = Screen("undone");
  EXPECT_EQ(At(undone, newMiddle), At(plain, newMiddle));
}

}  // namespace
