// The slide marker: its sizes, its document record, pen strokes and the
// spray with its timer.
#include <gtest/gtest.h>

#include <memory>

#include "ProcessStateGuard.h"
#include "SlideTestSupport.h"
#include "shared/ByteOrder.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"
#include "win/Window.h"

namespace {

using slidetest::MakeSlides;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// Painted reads the whole 80 x 80 square, so each coordinate the tests use must stay below 80. A
// spray of radius 10 about (40, 40) ends at 50, well clear of the edges, so none of it is cut off.
constexpr int kSide = 80;

// The markers' tests; one that runs the clock by hand gives it back.
class SlideMarker : public ::testing::Test {
 protected:
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;
};

// A top-level window standing for the slide pane, white all over.
class PaneWindow {
 public:
  PaneWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"SlideMarkerTestPane";
    // Each pane registers the class again. Win32 refuses a name that is already registered, and
    // the result is ignored because the first registration still serves.
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, u"SlideMarkerTestPane", u"", WS_POPUP | WS_VISIBLE, 0, 0, kSide,
                            kSide, nullptr, nullptr, nullptr, nullptr);
    // The class has no background brush, so DefWindowProc erases nothing. The white has to be
    // filled in here, or Painted would count pixels that no marker touched.
    HDC dc = GetDC(hwnd_);
    RECT all{0, 0, kSide, kSide};
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(dc, &all, white);
    DeleteObject(white);
    ReleaseDC(hwnd_, dc);
  }
  // Tests declare the pane before the marker. Locals are destroyed in reverse order, so the marker
  // goes first, while the window of its stroke still exists.
  ~PaneWindow() { DestroyWindow(hwnd_); }
  HWND Handle() const { return hwnd_; }
  // The pixels that are no longer white, and the farthest of them from a
  // point (squared).
  int Painted(POINT centre, int* farthest) const {
    HDC dc = GetDC(hwnd_);
    int count = 0;
    *farthest = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // A pixel counts as painted when it differs from white in any way, so this says nothing of
        // its colour. With no such pixel, farthest stays 0.
        if (GetPixel(dc, x, y) == kWhite) continue;
        ++count;
        // The distance is left squared to stay in whole numbers. A pixel 3 across and 4 down gives
        // 25, which callers compare with radius * radius.
        const int dx = x - centre.x;
        const int dy = y - centre.y;
        *farthest = std::max(*farthest, dx * dx + dy * dy);
      }
    }
    ReleaseDC(hwnd_, dc);
    return count;
  }

 private:
  HWND hwnd_ = nullptr;
};

TEST_F(SlideMarker, ANewMarkerIsAMediumRedPen) {
  auto slides = MakeSlides();
  const CSlideMarker& marker = slides->GetMarker();
  EXPECT_EQ(marker.GetType(), CSlideMarker::kPen);
  EXPECT_EQ(marker.GetPenSizeIndex(), 2);
  EXPECT_EQ(marker.GetPenWidth(), 5);
  EXPECT_EQ(marker.GetSpraySizeIndex(), 1);
  EXPECT_EQ(marker.GetSprayRadius(), 5);
  // COLORREF keeps red in its lowest byte, so 0x0000FF is pure red.
  EXPECT_EQ(marker.GetColour(), 0x0000FFu);
}

TEST_F(SlideMarker, SizesFollowTheirIndexes) {
  CSlideMarker marker;
  struct Width {
    int32_t width;
    int32_t index;
  };
  // The pairs sit on both sides of each limit: 0 to 2 gives index 1, 3 to 7 index 2, and 8 index
  // 3. The width itself is kept as given and is not moved to the usual width of its index.
  for (const Width& w : {Width{0, 1}, Width{2, 1}, Width{3, 2}, Width{7, 2}, Width{8, 3}}) {
    SCOPED_TRACE(w.width);
    EXPECT_TRUE(marker.SetPenWidth(w.width));
    EXPECT_EQ(marker.GetPenSizeIndex(), w.index);
    EXPECT_EQ(marker.GetPenWidth(), w.width);
  }
  // A refused width leaves the last accepted one, 8, in place.
  EXPECT_FALSE(marker.SetPenWidth(-1));
  EXPECT_EQ(marker.GetPenWidth(), 8);
  // The other direction does replace the width: index 1 sets 1 and index 3 sets 10, whatever width
  // was there before.
  EXPECT_TRUE(marker.SetPenSizeIndex(1));
  EXPECT_EQ(marker.GetPenWidth(), 1);
  EXPECT_TRUE(marker.SetPenSizeIndex(3));
  EXPECT_EQ(marker.GetPenWidth(), 10);
  EXPECT_FALSE(marker.SetPenSizeIndex(4));
  EXPECT_TRUE(marker.SetSpraySizeIndex(2));
  EXPECT_EQ(marker.GetSprayRadius(), 10);
  EXPECT_FALSE(marker.SetSpraySizeIndex(3));
  EXPECT_FALSE(marker.SetType(3));

  // The second argument is a size index for the given type. Here it picks spray radius 10, while
  // the pen keeps its default width of 5.
  const CSlideMarker spray(CSlideMarker::kSpray, 2, 0x00FF00);
  EXPECT_EQ(spray.GetType(), CSlideMarker::kSpray);
  EXPECT_EQ(spray.GetSprayRadius(), 10);
  EXPECT_EQ(spray.GetPenWidth(), 5);
  // The constructor cannot refuse, so an unknown type 7 becomes a pen and size 9 the middle index
  // 2. The colour is still taken.
  const CSlideMarker odd(7, 9, 0x123456);
  EXPECT_EQ(odd.GetType(), CSlideMarker::kPen);
  EXPECT_EQ(odd.GetPenSizeIndex(), 2);
  EXPECT_EQ(odd.GetColour(), 0x123456u);
}

TEST_F(SlideMarker, TheRecordIsTwentyEightBytes) {
  CSlideMarker marker(CSlideMarker::kSpray, 2, 0x00ABCDEF);
  const std::vector<uint8_t> record = marker.Write();
  // Big-endian 32-bit words: the length 28 comes first, the pen width 5 lies at byte 12, the spray
  // radius 10 at byte 20 and the colour at byte 24. Documents hold this layout, so the bytes are
  // compared one by one.
  const std::vector<uint8_t> expected = {0, 0, 0, 28, 0, 0, 0, 2, 0, 0,  0, 2,    0,    0,
                                         0, 5, 0, 0,  0, 2, 0, 0, 0, 10, 0, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(record, expected);
  CSlideMarker read;
  std::vector<uint8_t> wrong = record;
  // Only the length word is changed. Read must then report 0 bytes used and leave the marker the
  // default pen, although the rest of the record describes a spray.
  shared::PutU32BE(wrong.data(), 24);
  EXPECT_EQ(read.Read(wrong.data(), wrong.size()), 0u);
  EXPECT_EQ(read.GetType(), CSlideMarker::kPen);
  EXPECT_EQ(read.Read(record.data(), record.size()), 28u);
  EXPECT_EQ(read.GetType(), CSlideMarker::kSpray);
  EXPECT_EQ(read.GetSprayRadius(), 10);
  EXPECT_EQ(read.GetColour(), 0x00ABCDEFu);
}

TEST_F(SlideMarker, APenStrokeDrawsAndShiftKeepsItToTheStartRow) {
  PaneWindow pane;
  CSlideMarker marker(CSlideMarker::kPen, 1, RGB(255, 0, 0));
  marker.BeginStroke(pane.Handle(), MK_LBUTTON, 10, 10);
  EXPECT_TRUE(marker.IsDrawing());
  EXPECT_EQ(GetCapture(), pane.Handle());
  // Shift drops the 14 and keeps the start row 10, so the line runs from (10, 10) to (60, 10).
  // That is why (35, 10) is red and (59, 14) still white.
  marker.ContinueStroke(pane.Handle(), MK_LBUTTON | MK_SHIFT, 60, 14);
  marker.EndStroke(pane.Handle());
  EXPECT_FALSE(marker.IsDrawing());
  EXPECT_EQ(GetCapture(), nullptr);
  HDC dc = GetDC(pane.Handle());
  EXPECT_EQ(GetPixel(dc, 35, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 59, 14), kWhite);
  ReleaseDC(pane.Handle(), dc);
  // Moves without the button or outside a stroke draw nothing.
  marker.ContinueStroke(pane.Handle(), MK_LBUTTON, 10, 70);
  int farthest = 0;
  // The first stroke's red pixels are in this count as well as in the later one, so only the
  // difference between the two matters.
  const int before = pane.Painted(POINT{0, 0}, &farthest);
  marker.BeginStroke(pane.Handle(), MK_LBUTTON, 10, 70);
  marker.ContinueStroke(pane.Handle(), 0, 70, 70);
  marker.EndStroke(pane.Handle());
  // The one extra pixel leaves room for a dot set when the stroke begins. A line from x = 10 to 70
  // would add far more.
  EXPECT_LE(pane.Painted(POINT{0, 0}, &farthest), before + 1);
}

TEST_F(SlideMarker, EachSprayTickTriesThirtyOrFiftyDotsWithinTheRadius) {
  BwUseManualClock(true);
  // Registered at once, because a failing ASSERT leaves the test body early while TearDown still
  // runs.
  state_.AtEnd([] { BwUseManualClock(false); });
  struct Case {
    int32_t size;
    int dots;
    int radius;
  };
  for (const Case& c : {Case{1, 30, 5}, Case{2, 50, 10}}) {
    SCOPED_TRACE(c.size);
    PaneWindow pane;
    CSlideMarker marker(CSlideMarker::kSpray, c.size, RGB(0, 0, 255));
    const POINT centre{40, 40};
    marker.BeginStroke(pane.Handle(), MK_LBUTTON, centre.x, centre.y);
    ASSERT_NE(marker.GetSprayTimer(), 0u);
    // The table is keyed by the low 16 bits of the timer id and holds a plain pointer to the
    // marker. The entry must therefore go before the marker does.
    EXPECT_EQ(SlideMarkerTimers().at(static_cast<uint16_t>(marker.GetSprayTimer())), &marker);
    // The timer sprays on over a stroke held still, one burst a tick.
    int farthest = 0;
    const int first = pane.Painted(centre, &farthest);
    // Five periods pass with no ContinueStroke call, so new dots can come only from the timer's
    // ticks.
    BwAdvanceClock(5 * CSlideMarker::kSprayPeriod);
    EXPECT_GT(pane.Painted(centre, &farthest), first);
    // A burst draws at most the dots it tries, most of them inside the
    // circle, none outside it.
    int total = 0;
    constexpr int kBursts = 40;
    for (int i = 0; i < kBursts; ++i) {
      const int drawn = marker.Spray();
      EXPECT_LE(drawn, c.dots);
      total += drawn;
    }
    // The floor is half of all tries: 40 * 30 / 2 = 600 dots for size 1 and 40 * 50 / 2 = 1000 for
    // size 2.
    EXPECT_GT(total, kBursts * c.dots / 2);
    // The count is dropped here. The call is made for farthest, which may reach 25 for radius 5
    // and 100 for radius 10.
    pane.Painted(centre, &farthest);
    EXPECT_LE(farthest, c.radius * c.radius);
    // EndStroke sets the marker's timer id to 0, so the id is saved first to look up its table
    // entry afterwards.
    const UINT_PTR timer = marker.GetSprayTimer();
    marker.EndStroke(pane.Handle());
    EXPECT_EQ(marker.GetSprayTimer(), 0u);
    EXPECT_EQ(SlideMarkerTimers().count(static_cast<uint16_t>(timer)), 0u);
  }
}

TEST_F(SlideMarker, ARecordWithAnOutlandishRadiusOrWidthStillSpraysAndDrawsSafely) {
  std::vector<uint8_t> record = CSlideMarker(CSlideMarker::kSpray, 1, RGB(0, 0, 255)).Write();
  constexpr size_t kWidthAt = 12;
  constexpr size_t kRadiusAt = 20;
  // Read as a signed 32-bit number, 0xFFFFFFF0 is -16. The radius 0x40000000 is positive, but its
  // square does not fit in 32 bits.
  shared::PutU32BE(record.data() + kWidthAt, 0xFFFFFFF0u);
  shared::PutU32BE(record.data() + kRadiusAt, 0x40000000u);
  CSlideMarker marker;
  ASSERT_EQ(marker.Read(record.data(), record.size()), 28u);
  PaneWindow pane;
  marker.BeginStroke(pane.Handle(), MK_LBUTTON, 40, 40);
  for (int i = 0; i < 10; ++i) EXPECT_LE(marker.Spray(), 30);
  marker.EndStroke(pane.Handle());

  // The same marker goes on as a pen, so this stroke depends on what Read made of the width. It
  // still has to cover (40, 60), halfway along its row.
  ASSERT_TRUE(marker.SetType(CSlideMarker::kPen));
  marker.BeginStroke(pane.Handle(), MK_LBUTTON, 10, 60);
  marker.ContinueStroke(pane.Handle(), MK_LBUTTON, 70, 60);
  marker.EndStroke(pane.Handle());
  HDC dc = GetDC(pane.Handle());
  EXPECT_EQ(GetPixel(dc, 40, 60), RGB(0, 0, 255));
  ReleaseDC(pane.Handle(), dc);
}

TEST_F(SlideMarker, ATickWithoutAnEntryDrawsNothingAndAGoneMarkerStopsItsTimer) {
  PaneWindow pane;
  int farthest = 0;
  // The third argument is the timer id the procedure looks up. No marker has begun a stroke yet,
  // so 0xBEEF has no entry.
  SlideMarkerTimerProc(nullptr, WM_TIMER, 0xBEEF, 0);
  EXPECT_EQ(pane.Painted(POINT{0, 0}, &farthest), 0);
  uint16_t key = 0;
  {
    CSlideMarker marker(CSlideMarker::kSpray, 1, RGB(0, 0, 255));
    // The stroke is left open on purpose. The marker's destructor has to remove the entry, or a
    // later tick would follow a pointer to a destroyed marker.
    marker.BeginStroke(pane.Handle(), MK_LBUTTON, 20, 20);
    key = static_cast<uint16_t>(marker.GetSprayTimer());
    ASSERT_EQ(SlideMarkerTimers().count(key), 1u);
  }
  EXPECT_EQ(SlideMarkerTimers().count(key), 0u);
  // No EndStroke ran in this test, so the mouse capture is given back here.
  ReleaseCapture();
}

}  // namespace

namespace {

// A tick still queued when its spray stroke ended finds no entry and draws
// nothing, while the live timer's ticks spray.
TEST_F(SlideMarker, AStaleTickOfAnEndedSprayStrokeDrawsNothing) {
  PaneWindow pane;
  CSlideMarker marker(CSlideMarker::kSpray, 1, RGB(0, 0, 255));
  marker.BeginStroke(pane.Handle(), MK_LBUTTON, 40, 40);
  // Saved because EndStroke zeroes it, and the late tick below has to carry the id of the ended
  // stroke.
  const UINT_PTR timer = marker.GetSprayTimer();
  ASSERT_NE(timer, 0u);
  const RECT all{0, 0, 200, 200};
  HDC dc = GetDC(pane.Handle());
  // Wipes what the stroke has drawn so far, so that the dots counted next come from the tick
  // alone. The rectangle is larger than the pane, and drawing is clipped to the window.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(pane.Handle(), dc);
  int farthest = 0;
  SlideMarkerTimerProc(nullptr, WM_TIMER, timer, 0);
  EXPECT_GT(pane.Painted(POINT{40, 40}, &farthest), 0);
  marker.EndStroke(pane.Handle());
  dc = GetDC(pane.Handle());
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(pane.Handle(), dc);
  SlideMarkerTimerProc(nullptr, WM_TIMER, timer, 0);
  EXPECT_EQ(pane.Painted(POINT{40, 40}, &farthest), 0);
  ReleaseCapture();
}

}  // namespace
