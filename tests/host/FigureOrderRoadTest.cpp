// Bringing a figure to the front through both deliverables: a host document
// whose first page holds three overlapping filled squares, red, green and
// blue in page order (blue on top). A click on red's top edge selects red
// alone; command 101 reached by the macro request DRAV_STDFUNCTION sends
// the component's method 6043, which moves red to the end of the page, so
// that it is drawn last and covers the area all three share in the window
// written as a PNG and read back with libpng. The move is one undo step:
// command 15 gives the page its order and the window its picture back.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "HostCore.h"
#include "HostRoad.h"
#include "ReferencePicture.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "win/ByteOrder.h"
#include "win/Window.h"

namespace {

constexpr int32_t kOrigin = -16384;
constexpr int32_t kSide = 3000, kStep = 1000;
constexpr int32_t kLeft = kOrigin + 2000, kTop = kOrigin + 2000;

// The colours as the records keep them (0x00BBGGRR) and as a picture holds
// them (0x00RRGGBB).
constexpr uint32_t kRedRecord = 0x0000FF, kGreenRecord = 0x00FF00, kBlueRecord = 0xFF0000;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

constexpr uint16_t kKindFlags = 0x6000, kPolylineKind = 6, kFillKind = 10;
constexpr uint16_t kClosed = 0x0400, kWeight = 40;
constexpr uint8_t kPlaneA = 1, kChildPlane = 0xFF;
// The fill record: its fixed part, the offset of its fill and back
// colours and of its outline.
constexpr size_t kFillHeader = 46;
constexpr size_t kFillColourAt = 36, kBackColourAt = 40, kOutlineAt = 44;

// A closed square of five points, 1 mm wide, as the outline of a fill.
std::vector<uint8_t> Square(int32_t l, int32_t t, uint32_t colour) {
  const int32_t r = l + kSide, b = t + kSide;
  const int32_t points[][2] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  std::vector<uint8_t> bytes(18 + 8 * 5, 0);
  bytes[0] = kChildPlane;
  win::PutU16LE(&bytes[2], kKindFlags | kPolylineKind);
  win::PutU16LE(&bytes[4], static_cast<uint16_t>(bytes.size()));
  win::PutU16LE(&bytes[6], kClosed);
  win::PutU16LE(&bytes[8], kWeight);
  win::PutI32LE(&bytes[10], static_cast<int32_t>(colour));
  win::PutU16LE(&bytes[16], 5);
  for (size_t i = 0; i < 5; ++i) {
    win::PutI32LE(&bytes[18 + 8 * i], points[i][0]);
    win::PutI32LE(&bytes[22 + 8 * i], points[i][1]);
  }
  return bytes;
}

// The square filled in its own colour.
std::vector<uint8_t> FilledSquare(int32_t l, int32_t t, uint32_t colour) {
  std::vector<uint8_t> bytes(kFillHeader, 0);
  bytes[0] = kPlaneA;
  win::PutU16LE(&bytes[2], kKindFlags | kFillKind);
  win::PutU16LE(&bytes[6], 1);
  win::PutI32LE(&bytes[kFillColourAt], static_cast<int32_t>(colour));
  win::PutI32LE(&bytes[kBackColourAt], 0);
  win::PutU16LE(&bytes[kOutlineAt], static_cast<uint16_t>(kFillHeader));
  const std::vector<uint8_t> outline = Square(l, t, colour);
  bytes.insert(bytes.end(), outline.begin(), outline.end());
  win::PutU16LE(&bytes[4], static_cast<uint16_t>(bytes.size()));
  return bytes;
}

// The fill colours of the page's figures in page order.
std::vector<uint32_t> FillColours(const std::vector<std::vector<uint8_t>>& figures) {
  std::vector<uint32_t> colours;
  for (const std::vector<uint8_t>& figure : figures) {
    colours.push_back(static_cast<uint32_t>(win::ReadI32LE(&figure[kFillColourAt])));
  }
  return colours;
}

struct Box {
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
};

Box PixelsBox(const std::vector<POINT>& pixels) {
  Box box;
  for (POINT p : pixels) {
    box.left = std::min<int32_t>(box.left, p.x);
    box.right = std::max<int32_t>(box.right, p.x);
    box.top = std::min<int32_t>(box.top, p.y);
    box.bottom = std::max<int32_t>(box.bottom, p.y);
  }
  return box;
}

uint32_t PixelAt(const testsupport::Picture& picture, POINT at) {
  return picture.pixels[static_cast<size_t>(at.y) * picture.width + at.x];
}

using FigureOrderRoad = hosttest::RoadTest;

TEST_F(FigureOrderRoad, CommandOneHundredOneDrawsTheSelectedFigureLastAndOneUndoPutsItBack) {
  BwFdmPutFiguresOnNextView({FilledSquare(kLeft, kTop, kRedRecord),
                             FilledSquare(kLeft + kStep, kTop + kStep, kGreenRecord),
                             FilledSquare(kLeft + 2 * kStep, kTop + 2 * kStep, kBlueRecord)});
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND window = road.window;
  SetFocus(GetWindow(window, GW_CHILD));
  hosttest::PumpMessages();

  const std::vector<std::vector<uint8_t>> original = hosttest::PageFigures();
  ASSERT_EQ(FillColours(original), (std::vector<uint32_t>{kRedRecord, kGreenRecord, kBlueRecord}));
  const testsupport::Picture plain =
      hosttest::RedrawnWindowPicture(window, "figure-order-road-plain.png");
  const Box redBox = PixelsBox(hosttest::PixelsOf(plain, kRed));
  const Box blueBox = PixelsBox(hosttest::PixelsOf(plain, kBlue));
  ASSERT_FALSE(hosttest::PixelsOf(plain, kGreen).empty());
  ASSERT_GT(redBox.right - redBox.left, 40);
  // The centre of the area the three squares share: blue, on top.
  const POINT common{
      (std::max(redBox.left, blueBox.left) + std::min(redBox.right, blueBox.right)) / 2,
      (std::max(redBox.top, blueBox.top) + std::min(redBox.bottom, blueBox.bottom)) / 2};
  ASSERT_GT(std::min(redBox.right, blueBox.right) - std::max(redBox.left, blueBox.left), 10);
  EXPECT_EQ(PixelAt(plain, common), kBlue);

  // A click on the middle of red's top edge, which nothing covers.
  hosttest::Click(
      hosttest::OnScreen(window, POINT{(redBox.left + blueBox.left) / 2, redBox.top + 1}));
  ASSERT_EQ(hosttest::SelectedCount(road.drawing), 1);
  const testsupport::Picture before =
      hosttest::RedrawnWindowPicture(window, "figure-order-road-selected.png");
  EXPECT_EQ(PixelAt(before, common), kBlue);

  EXPECT_EQ(hosttest::StandardFunction(101), 1);
  const std::vector<std::vector<uint8_t>> moved = hosttest::PageFigures();
  EXPECT_EQ(FillColours(moved), (std::vector<uint32_t>{kGreenRecord, kBlueRecord, kRedRecord}));
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[2], original[0]);
  const testsupport::Picture front =
      hosttest::RedrawnWindowPicture(window, "figure-order-road-front.png");
  EXPECT_EQ(PixelAt(front, common), kRed);
  // The whole red square shows now: its box is the one it had.
  EXPECT_EQ(PixelsBox(hosttest::PixelsOf(front, kRed)).left, redBox.left);
  EXPECT_EQ(PixelsBox(hosttest::PixelsOf(front, kRed)).bottom, redBox.bottom);

  // One undo step gives the page its order and the window its picture.
  EXPECT_EQ(hosttest::StandardFunction(15), 1);
  EXPECT_EQ(hosttest::PageFigures(), original);
  const testsupport::Picture undone =
      hosttest::RedrawnWindowPicture(window, "figure-order-road-undone.png");
  EXPECT_EQ(PixelAt(undone, common), kBlue);
  EXPECT_EQ(testsupport::DifferentPixels(before, undone), 0u);

  hosttest::EndRoadDocument(core, road.drawing);
}

}  // namespace
