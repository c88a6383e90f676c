// The quick rotation's road through both deliverables: a host document
// whose first page holds one crimson rectangle 2000 units wide and 1000
// high, selected; command 1712 reached by the macro request
// DRAV_STDFUNCTION turns it 90 degrees about its centre (the edit setup's
// SetRotate and the component's method 6003), so that it stands upright
// with the same centre, on the page and in the window written as a PNG
// and read back with libpng. One undo (command 15) gives the figure's
// record back byte for byte and the window its picture. The rectangle
// command 185 then puts the document into its rectangle mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByNameCalls.h"
#include "win/ByteOrder.h"
#include "win/Window.h"

namespace {

constexpr int32_t kOrigin = -16384;
constexpr int32_t kLeft = kOrigin + 2000, kTop = kOrigin + 2000;
constexpr int32_t kWidth = 2000, kHeight = 1000;
constexpr int32_t kRectangleEditMode = 140;

// A closed polyline of five points, 1 mm wide, crimson.
std::vector<uint8_t> Rectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
  constexpr uint16_t kPolylineKind = 6, kKindFlags = 0x6000, kClosed = 0x0400, kWeight = 40;
  constexpr uint32_t kCrimson = 0x3C14DC;
  const int32_t points[][2] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  std::vector<uint8_t> bytes(18 + 8 * 5, 0);
  bytes[0] = 1;  // plane A
  win::PutU16LE(&bytes[2], kKindFlags | kPolylineKind);
  win::PutU16LE(&bytes[4], static_cast<uint16_t>(bytes.size()));
  win::PutU16LE(&bytes[6], kClosed);
  win::PutU16LE(&bytes[8], kWeight);
  win::PutI32LE(&bytes[10], static_cast<int32_t>(kCrimson));
  win::PutU16LE(&bytes[16], 5);
  for (size_t i = 0; i < 5; ++i) {
    win::PutI32LE(&bytes[18 + 8 * i], points[i][0]);
    win::PutI32LE(&bytes[22 + 8 * i], points[i][1]);
  }
  return bytes;
}

struct Box {
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  void Add(int32_t x, int32_t y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
};

// The box of a polyline record's points.
Box PointsBox(const std::vector<uint8_t>& record) {
  Box box;
  const uint16_t count = win::ReadU16LE(&record[16]);
  for (size_t i = 0; i < count && 26 + 8 * i <= record.size(); ++i) {
    box.Add(win::ReadI32LE(&record[18 + 8 * i]), win::ReadI32LE(&record[22 + 8 * i]));
  }
  return box;
}

Box PixelsBox(const std::vector<POINT>& pixels) {
  Box box;
  for (POINT p : pixels) box.Add(p.x, p.y);
  return box;
}

int32_t EditMode(IScriptObject* drawing) {
  shared::OwnedScriptValue mode;
  EXPECT_TRUE(shared::CallMethodByName(drawing, u"GetEditMode", &mode, 0, nullptr));
  return mode.ToLong();
}

using TransformRoad = hosttest::RoadTest;

TEST_F(TransformRoad, CommandSeventeenTwelveTurnsTheRectangleUprightAndOneUndoGivesItBack) {
  BwFdmPutFiguresOnNextView({Rectangle(kLeft, kTop, kLeft + kWidth, kTop + kHeight)});
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  IScriptObject* drawing = road.drawing;
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();

  ASSERT_EQ(hosttest::SelectAllFigures(drawing), 1);
  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "transform-road-before.png");
  const Box wide = PixelsBox(hosttest::PixelsOf(before, hosttest::kSampleCrimson));
  ASSERT_GT(wide.right - wide.left, 40);
  ASSERT_GT(wide.right - wide.left, wide.bottom - wide.top);
  const std::vector<std::vector<uint8_t>> original = hosttest::PageFigures();
  ASSERT_EQ(original.size(), 1u);

  EXPECT_EQ(hosttest::StandardFunction(1712), 1);
  const std::vector<std::vector<uint8_t>> turned = hosttest::PageFigures();
  ASSERT_EQ(turned.size(), 1u);
  const Box box = PointsBox(turned[0]);
  EXPECT_EQ(box.right - box.left, kHeight);
  EXPECT_EQ(box.bottom - box.top, kWidth);
  EXPECT_EQ(box.left + box.right, 2 * kLeft + kWidth);
  EXPECT_EQ(box.top + box.bottom, 2 * kTop + kHeight);
  // A quarter turn to the left, as the screen shows it: the first corner,
  // the top left, goes to the bottom left.
  EXPECT_EQ(win::ReadI32LE(&turned[0][18]), box.left);
  EXPECT_EQ(win::ReadI32LE(&turned[0][22]), box.bottom);
  EXPECT_EQ(hosttest::SelectedCount(drawing), 1);

  // The window shows the outline upright about the same centre.
  const testsupport::Picture upright =
      hosttest::RedrawnWindowPicture(window, "transform-road-turned.png");
  const Box tall = PixelsBox(hosttest::PixelsOf(upright, hosttest::kSampleCrimson));
  EXPECT_GT(tall.bottom - tall.top, tall.right - tall.left);
  EXPECT_NEAR(tall.bottom - tall.top, wide.right - wide.left, 2);
  EXPECT_NEAR(tall.right - tall.left, wide.bottom - wide.top, 2);
  EXPECT_NEAR(tall.left + tall.right, wide.left + wide.right, 2);
  EXPECT_NEAR(tall.top + tall.bottom, wide.top + wide.bottom, 2);

  // The turn was one step: one undo gives the record back as it was.
  EXPECT_EQ(hosttest::StandardFunction(15), 1);
  EXPECT_EQ(hosttest::PageFigures(), original);
  hosttest::ExpectWindowShows(window, before, "transform-road-undone.png");

  EXPECT_EQ(hosttest::StandardFunction(185), 1);
  EXPECT_EQ(EditMode(drawing), kRectangleEditMode);

  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
