// Turning the page and zooming through the host as a user does it: a host
// document whose second page holds one crimson rectangle. Command 34
// (next page), reached by the macro request DRAV_STDFUNCTION, turns the
// window's pane from page 1 to page 2; command 53 then zooms it to 200 %,
// about the point the user clicks (the rectangle). The window, written as
// a PNG and read back, shows the rectangle twice as wide, and its line
// twice as thick, as command 51 (100 %) shows it.
//
// The commands reach the view's pane through Window.Panes.Current, which
// the host answers once the view has been activated (the road gives it
// the focus, as a user's click does).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "HostCore.h"
#include "HostRoad.h"
#include "bwfdm/FdmSample.h"
#include "shared/ByNameCalls.h"
#include "win/ByteOrder.h"

namespace {

using shared::OwnedScriptValue;

// The document's unit is 1/40 mm; a page's top-left corner lies at -16384.
constexpr int32_t kPageOrigin = -16384;
constexpr int32_t kUnitsPerMm = 40;
// 20 mm from the page's corner, 30 mm wide and 20 mm high, its line 1 mm.
constexpr int32_t kBoxLeft = kPageOrigin + 20 * kUnitsPerMm;
constexpr int32_t kBoxTop = kPageOrigin + 20 * kUnitsPerMm;
constexpr int32_t kBoxWidth = 30 * kUnitsPerMm, kBoxHeight = 20 * kUnitsPerMm;
constexpr uint16_t kLineWeight = 1 * kUnitsPerMm;
constexpr int kFigurePage = 2;

constexpr int32_t kNextPageCommand = 34;
constexpr int32_t kZoom200Command = 53;
constexpr int32_t kZoom100Command = 51;
constexpr int32_t kCommandDone = 1;
// The pane's special zoom codes of 200 % and 100 %, and that of a new
// window, which fits the whole paper.
constexpr int32_t kZoom200Code = 108;
constexpr int32_t kZoom100Code = 105;
constexpr int32_t kWholePaperCode = 4;

// A closed polyline of five points, crimson.
std::vector<uint8_t> CrimsonBox() {
  constexpr uint16_t kPolylineKind = 6, kKindFlags = 0x6000, kClosed = 0x0400;
  constexpr uint32_t kCrimson = 0x3C14DC;  // 0x00BBGGRR
  const int32_t l = kBoxLeft, t = kBoxTop, r = kBoxLeft + kBoxWidth, b = kBoxTop + kBoxHeight;
  const int32_t points[][2] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  std::vector<uint8_t> bytes(18 + 8 * 5, 0);
  bytes[0] = 1;  // plane A
  win::PutU16LE(&bytes[2], kKindFlags | kPolylineKind);
  win::PutU16LE(&bytes[4], static_cast<uint16_t>(bytes.size()));
  win::PutU16LE(&bytes[6], kClosed);
  win::PutU16LE(&bytes[8], kLineWeight);
  win::PutI32LE(&bytes[10], static_cast<int32_t>(kCrimson));
  win::PutU16LE(&bytes[16], 5);
  for (size_t i = 0; i < 5; ++i) {
    win::PutI32LE(&bytes[18 + 8 * i], points[i][0]);
    win::PutI32LE(&bytes[22 + 8 * i], points[i][1]);
  }
  return bytes;
}

// The rectangle as the window shows it: the bounds of its crimson pixels
// and the thickness of its left side, counted along the row through the
// middle of the rectangle.
struct ShownBox {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  int lineThickness = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

ShownBox BoxIn(const testsupport::Picture& picture) {
  ShownBox box;
  const std::vector<POINT> pixels = hosttest::PixelsOf(picture, hosttest::kSampleCrimson);
  for (POINT p : pixels) {
    box.left = std::min(box.left, static_cast<int>(p.x));
    box.right = std::max(box.right, static_cast<int>(p.x));
    box.top = std::min(box.top, static_cast<int>(p.y));
    box.bottom = std::max(box.bottom, static_cast<int>(p.y));
  }
  if (pixels.empty()) return box;
  const int middle = (box.top + box.bottom) / 2;
  for (int x = box.left;
       x < picture.width &&
       picture.pixels[static_cast<size_t>(middle) * picture.width + x] == hosttest::kSampleCrimson;
       ++x) {
    ++box.lineThickness;
  }
  return box;
}

// A member of the current pane as a double (INT32_MIN without a pane).
double PaneValue(host::HostCore& core, const char16_t* member) {
  IScriptObject* pane = hosttest::CurrentPane(core);
  if (!pane) return INT32_MIN;
  OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(pane, member, &value));
  pane->Release();
  return value.ToReal();
}

using PageAndZoomRoad = hosttest::RoadTest;

TEST_F(PageAndZoomRoad, NextPageThenTwoHundredPercentShowsPageTwosFigureTwiceAsWide) {
  BwFdmPutFiguresOnNextView({CrimsonBox()}, kFigurePage);
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  // The user clicks into the view: the host's window now has its pane.
  SetFocus(GetWindow(road.window, GW_CHILD));
  hosttest::PumpMessages();
  ASSERT_EQ(hosttest::PageFigures().size(), 1u);

  // A new window shows page 1, empty, with the whole paper fitted.
  EXPECT_EQ(PaneValue(core, u"ViewPage"), 1);
  EXPECT_EQ(PaneValue(core, u"ZoomSpecial"), kWholePaperCode);
  const testsupport::Picture pageOne =
      hosttest::RedrawnWindowPicture(road.window, "page-zoom-road-page1.png");
  EXPECT_TRUE(hosttest::PixelsOf(pageOne, hosttest::kSampleCrimson).empty());

  // Next page: page 2 and its rectangle, at the same zoom.
  EXPECT_EQ(hosttest::StandardFunction(kNextPageCommand), kCommandDone);
  EXPECT_EQ(PaneValue(core, u"ViewPage"), kFigurePage);
  EXPECT_EQ(PaneValue(core, u"ZoomSpecial"), kWholePaperCode);
  const testsupport::Picture pageTwo =
      hosttest::RedrawnWindowPicture(road.window, "page-zoom-road-page2.png");
  EXPECT_FALSE(hosttest::PixelsOf(pageTwo, hosttest::kSampleCrimson).empty());

  // 200 %: the view waits for the user to place it, showing the frame of
  // the area 200 % shows; the user clicks the rectangle's middle, which
  // the view then shows in its own middle.
  const double wholePaperZoom = PaneValue(core, u"Zoom");
  EXPECT_EQ(hosttest::StandardFunction(kZoom200Command), kCommandDone);
  EXPECT_EQ(PaneValue(core, u"Zoom"), wholePaperZoom) << "nothing changes before the click";
  const ShownBox small = BoxIn(pageTwo);
  ASSERT_GT(small.Width(), 0);
  hosttest::Click(hosttest::OnScreen(
      road.window, POINT{(small.left + small.right) / 2, (small.top + small.bottom) / 2}));
  EXPECT_EQ(PaneValue(core, u"ViewPage"), kFigurePage);
  EXPECT_EQ(PaneValue(core, u"ZoomSpecial"), kZoom200Code);
  EXPECT_DOUBLE_EQ(PaneValue(core, u"Zoom"), 200.0);
  const testsupport::Picture atDouble =
      hosttest::RedrawnWindowPicture(road.window, "page-zoom-road-200.png");

  // 100 %, to compare with.
  EXPECT_EQ(hosttest::StandardFunction(kZoom100Command), kCommandDone);
  EXPECT_EQ(PaneValue(core, u"ZoomSpecial"), kZoom100Code);
  EXPECT_DOUBLE_EQ(PaneValue(core, u"Zoom"), 100.0);
  const testsupport::Picture atFull =
      hosttest::RedrawnWindowPicture(road.window, "page-zoom-road-100.png");

  const ShownBox full = BoxIn(atFull);
  const ShownBox twice = BoxIn(atDouble);
  ASSERT_GT(full.Width(), 0) << "100 % shows the rectangle";
  ASSERT_GT(twice.Width(), 0) << "200 % shows the rectangle";
  // At 100 % a millimetre of the page is a millimetre of a 96 dpi screen:
  // the rectangle with its line is 31 mm by 21 mm.
  constexpr double kPixelsPerMm = 96 / 25.4;
  EXPECT_NEAR(full.Width(), 31 * kPixelsPerMm, 2);
  EXPECT_NEAR(full.Height(), 21 * kPixelsPerMm, 2);
  EXPECT_NEAR(full.lineThickness, kPixelsPerMm, 1);
  // At 200 % twice that, the whole rectangle in the window.
  EXPECT_GT(twice.left, 0);
  EXPECT_GT(twice.top, 0);
  EXPECT_LT(twice.right, atDouble.width - 1);
  EXPECT_LT(twice.bottom, atDouble.height - 1);
  EXPECT_NEAR(twice.Width(), 2 * full.Width(), 2);
  EXPECT_NEAR(twice.Height(), 2 * full.Height(), 2);
  EXPECT_NEAR(twice.lineThickness, 2 * full.lineThickness, 2);

  hosttest::EndRoadDocument(core, road.drawing);
}

}  // namespace
