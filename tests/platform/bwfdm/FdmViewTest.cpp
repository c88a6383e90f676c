// The view interface: transforms, conversions, outputs, ordinals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "ViewTestSupport.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwgci/GciContext.h"
#include "bwgci/GciDraw.h"
#include "win/Modules.h"
#include "win/Resources.h"

namespace fdmviewtest {

namespace {

constexpr int kUnitsPerInch = 1016;  // 25.4 mm of 1/40 mm
constexpr int kPixelsPerInch = 96;
constexpr int kPageLeft = -16384;

// The device length the view's rule gives, rounded half away from zero.
int ExpectedPixels(int64_t units, int zoom, int resolution) {
  // The product is formed in double because it outgrows an int: 48000 units at zoom 8000 times 96
  // is about 3.7e10. For 400 units at zoom and resolution 1000 the quotient is 37.795, which
  // rounds to 38.
  double exact = double(units) * zoom * kPixelsPerInch / (double(resolution) * kUnitsPerInch);
  return static_cast<int>(std::lround(exact));
}

using FdmView = ViewTest;

TEST_F(FdmView, OriginPointLandsOnClientZeroAndAnInchTakes96PixelsAtZoom1000) {
  Place(kPageLeft, kPageLeft, 1000);
  EXPECT_EQ(FdmMapX(store_, view_, kPageLeft), 0);
  EXPECT_EQ(FdmMapY(store_, view_, kPageLeft), 0);
  EXPECT_EQ(FdmMapX(store_, view_, kPageLeft + kUnitsPerInch), 96);
  EXPECT_EQ(FdmMapY(store_, view_, kPageLeft + kUnitsPerInch), 96);
  EXPECT_EQ(FdmDocToDeviceLengthX(store_, view_, kUnitsPerInch), 96);
  // The origin is a whole pixel: client 0 shows the page's corner within
  // one pixel's width of document units and maps back onto pixel 0.
  int corner = FdmToDocX(store_, view_, 0);
  // At 96/1016 pixels a unit, -16384 falls at pixel -1548.09. A whole-pixel origin of -1548 stands
  // for unit -16383, so the corner read back may miss by a unit, and only the mapping to pixel 0
  // is exact.
  EXPECT_LE(std::abs(corner - kPageLeft), FdmDeviceToDocLengthX(store_, view_, 1));
  EXPECT_EQ(FdmMapX(store_, view_, corner), 0);
}

TEST_F(FdmView, LengthsFollowTheZoomAndZoom2000DoublesThem) {
  const int lengths[] = {1, 127, 400, 1016, 4000, 12345, 48000};
  for (int zoom : {50, 1000, 2000, 2500, 8000}) {
    Place(0, 0, zoom);
    for (int units : lengths) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " units " << units);
      EXPECT_EQ(FdmDocToDeviceLengthX(store_, view_, units), ExpectedPixels(units, zoom, 1000));
      EXPECT_EQ(FdmDocToDeviceLengthY(store_, view_, -units), -ExpectedPixels(units, zoom, 1000));
    }
  }
  for (int units : lengths) {
    Place(0, 0, 1000);
    int single = FdmDocToDeviceLengthX(store_, view_, units);
    Place(0, 0, 2000);
    // Rounding before doubling can differ from rounding after it: 12345 units are 1166.46 pixels,
    // so 1166 doubled is 2332, while zoom 2000 gives 2332.91, which rounds to 2333.
    EXPECT_NEAR(FdmDocToDeviceLengthX(store_, view_, units), 2 * single, 1) << units;
  }
}

TEST_F(FdmView, WithoutAResolution1024IsOneToOne) {
  // A newly opened view is used because no resolution has been set on it. The axes take their
  // zooms separately: 2048 / 1024 doubles X to 192 and 512 / 1024 halves Y to 48.
  int view = FdmOpenView(store_, &set_);
  ASSERT_NE(view, 0);
  ASSERT_EQ(FdmSetViewTransform(store_, view, 1, 0, 0, 1024, 1024), 1);
  EXPECT_EQ(FdmDocToDeviceLengthX(store_, view, kUnitsPerInch), 96);
  ASSERT_EQ(FdmSetViewTransform(store_, view, 1, 0, 0, 2048, 512), 1);
  EXPECT_EQ(FdmDocToDeviceLengthX(store_, view, kUnitsPerInch), 192);
  EXPECT_EQ(FdmDocToDeviceLengthY(store_, view, kUnitsPerInch), 48);
  EXPECT_EQ(FdmCloseView(store_, view), 1);
}

// A length at 1:1 on the output, without a view; the zoom made from it
// fits the length into the pixels it was made for.
TEST_F(FdmView, LengthsAtOneToOneGiveTheZoomThatFitsThem) {
  const std::pair<int, int> lengths[] = {{1016, 96}, {-1016, -96}, {40, 4}, {5, 0}, {0, 0}};
  for (const auto& [units, pixels] : lengths) {
    EXPECT_EQ(FdmLengthToDocX(store_, units), pixels) << units;
    EXPECT_EQ(FdmLengthToDocY(store_, units), pixels) << units;
  }
  EXPECT_EQ(FdmLengthToDocX(nullptr, 1016), 0);
  const int client = 180;
  for (int units : {8400, 11880, 29700}) {
    // The division cuts the zoom down, since rounding it up could push the length past the client
    // area. With 1024 as the 1:1 zoom, 29700 units are 2806 pixels and 180 * 1024 / 2806 gives 65,
    // which shows 178 pixels; 66 would show 181.
    const int zoom = client * FDM_DEFAULT_RESOLUTION / FdmLengthToDocX(store_, units);
    int view = FdmOpenView(store_, &set_);
    ASSERT_NE(view, 0);
    ASSERT_EQ(FdmSetViewTransform(store_, view, 1, 0, 0, zoom, zoom), 1);
    // The zoom is whole: it falls short by less than one step of it.
    const int shown = FdmDocToDeviceLengthX(store_, view, units);
    EXPECT_LE(shown, client) << units;
    // One zoom step is worth about client / zoom pixels, and the extra 1 covers the fractions lost
    // to integer division and rounding. At zoom 65 the lower bound is 180 - 2 - 1 = 177.
    EXPECT_GE(shown, client - client / zoom - 1) << units;
    EXPECT_EQ(FdmCloseView(store_, view), 1);
  }
}

TEST_F(FdmView, DeviceToDocumentToDeviceComesBackWithinOnePixel) {
  for (int zoom : {50, 1000, 2500, 8000, 30000}) {
    Place(kPageLeft, kPageLeft, zoom);
    for (int x = -700; x <= 700; x += 13) {
      int doc = FdmToDocX(store_, view_, x);
      int back = FdmMapX(store_, view_, doc);
      // Exact while a pixel spans at least one document unit.
      if (zoom * kPixelsPerInch <= 1000 * kUnitsPerInch) {
        // Up to zoom 10583 a pixel covers a unit or more, so rounding to a whole unit shifts the
        // position by less than half a pixel and the return rounds it back.
        EXPECT_EQ(back, x) << zoom;
      } else {
        // At zoom 30000 a unit spans about 2.83 pixels, so neighbouring pixels share a unit and
        // the way back can land one pixel off.
        EXPECT_LE(std::abs(back - x), 1) << zoom;
      }
    }
    POINT rect[2] = {{3, 5}, {517, 311}};
    ASSERT_EQ(FdmDeviceToDocPoints(store_, view_, rect, 2), 1);
    ASSERT_EQ(FdmPointToDevice(store_, view_, rect, 2), 1);
    EXPECT_LE(std::abs(rect[0].x - 3), 1);
    EXPECT_LE(std::abs(rect[0].y - 5), 1);
    EXPECT_LE(std::abs(rect[1].x - 517), 1);
    EXPECT_LE(std::abs(rect[1].y - 311), 1);
  }
}

TEST_F(FdmView, ArrayAndPointConversionsAgreeWithTheSingleOnes) {
  Place(-5000, 2000, 1500);
  int32_t xs[] = {-5000, 0, 3333, 100000};
  int32_t ys[] = {2000, -7, 44444};
  ASSERT_EQ(FdmDocToDeviceXs(store_, view_, xs, 4), 1);
  ASSERT_EQ(FdmDocToDeviceYs(store_, view_, ys, 3), 1);
  EXPECT_EQ(xs[0], 0);
  EXPECT_EQ(xs[2], FdmMapX(store_, view_, 3333));
  EXPECT_EQ(ys[1], FdmMapY(store_, view_, -7));
  // The arrays now hold the device values written over the inputs, so this converts them back. The
  // results are compared with a round trip, not with the inputs: at zoom 1500, 3333 units are 472
  // pixels, which give back 3330.
  ASSERT_EQ(FdmDeviceToDocXs(store_, view_, xs, 4), 1);
  ASSERT_EQ(FdmDeviceToDocYs(store_, view_, ys, 3), 1);
  EXPECT_EQ(xs[2], FdmToDocX(store_, view_, FdmMapX(store_, view_, 3333)));
  POINT p{3333, -7};
  ASSERT_EQ(FdmDocToDevicePoint(store_, view_, &p), 1);
  EXPECT_EQ(p.x, FdmMapX(store_, view_, 3333));
  EXPECT_EQ(p.y, FdmMapY(store_, view_, -7));
  ASSERT_EQ(FdmDeviceToDocPoint(store_, view_, &p), 1);
  EXPECT_EQ(p.x, FdmToDocX(store_, view_, FdmMapX(store_, view_, 3333)));
  // At zoom 1500, 8000 units take 1133.86 pixels, so 1134, and those give back 8001 units. The
  // length route therefore has to match the difference of two mapped positions, not 8000 itself.
  EXPECT_EQ(FdmDeviceToDocLengthX(store_, view_, FdmDocToDeviceLengthX(store_, view_, 8000)),
            FdmToDocX(store_, view_, FdmMapX(store_, view_, 8000)) -
                FdmToDocX(store_, view_, FdmMapX(store_, view_, 0)));
}

TEST_F(FdmView, ResultsBeyondThe32BitRangeAreHeldAtItsEnds) {
  // A unit is about 2.83 pixels here, so the ends of the int range map to about 6.1e9 either way,
  // past 32 bits. At zoom 1 a pixel is about 10583 units, and the overflow comes on the way back
  // to document units.
  Place(0, 0, 30000);
  EXPECT_EQ(FdmMapX(store_, view_, 2147483647), 2147483647);
  EXPECT_EQ(FdmMapX(store_, view_, -2147483647 - 1), -2147483647 - 1);
  Place(0, 0, 1);
  EXPECT_EQ(FdmToDocX(store_, view_, 2000000000), 2147483647);
}

// The scroll unit (400 / gcd(u, 400)) x (1000 / gcd(z, 1000)) of the panes
// uses the unit: the device pixels of 1 cm at 1:1, rounded.
TEST_F(FdmView, ScaleUnitIsThePixelsOfOneCentimetreAtOneToOne) {
  Place(0, 0, 1000);
  // The scale unit is asked of the store without a view, so the view has to be at 1:1 for the two
  // to agree.
  EXPECT_EQ(FdmGetScaleUnit(store_), FdmDocToDeviceLengthX(store_, view_, 400));
  EXPECT_EQ(FdmGetScaleUnit(store_), 38);
}

TEST_F(FdmView, ViewStateReportsThePageShown) {
  int view = FdmOpenView(store_, &set_);
  FDMVIEWSTATE state{};
  ASSERT_EQ(FdmGetViewState(store_, view, &state), 1);
  // Opening a view selects no page; the transform call below assigns one.
  EXPECT_EQ(state.page, FDM_NO_PAGE);
  ASSERT_EQ(FdmSetViewTransform(store_, view, 3, 0, 0, 1024, 1024), 1);
  ASSERT_EQ(FdmGetViewState(store_, view, &state), 1);
  EXPECT_EQ(state.page, 3);
  FdmCloseView(store_, view);
}

TEST_F(FdmView, BadViewsPagesZoomsAndOutputsAreRefused) {
  FDMPAGESET notASet{};
  int closed = FdmOpenView(store_, &set_);
  ASSERT_EQ(FdmCloseView(store_, closed), 1);
  struct Case {
    const char* what;
    // Each call is kept as a closure and run in the loop, so that the error read straight after it
    // belongs to that call. The closures capture by reference, so closed must stay in scope until
    // the loop ends.
    std::function<int()> call;
    int32_t error;
  };
  const Case cases[] = {
      {"unknown view", [&] { return FdmSetViewColor(store_, 999, 1); }, FDM_ERROR_NO_VIEW},
      {"closed view", [&] { return FdmSetViewMode(store_, closed, 0); }, FDM_ERROR_NO_VIEW},
      {"background pages of an unknown view", [&] { return FdmSetViewPattern(store_, 999, 0xFF); },
       FDM_ERROR_NO_VIEW},
      {"close twice", [&] { return FdmCloseView(store_, closed); }, FDM_ERROR_NO_VIEW},
      {"page beyond the slots",
       [&] { return FdmSetViewTransform(store_, view_, 4, 0, 0, 1000, 1000); },
       FDM_ERROR_NO_FIGURE},
      {"zoom 0", [&] { return FdmSetViewTransform(store_, view_, 1, 0, 0, 0, 1000); },
       FDM_ERROR_BAD_ARGUMENT},
      {"negative resolution", [&] { return FdmOrd130(store_, view_, -1000, 1000); },
       FDM_ERROR_BAD_ARGUMENT},
      {"not an output",
       [&] { return FdmSetDC(store_, reinterpret_cast<HANDLE>(uintptr_t{0x7777})); },
       FDM_ERROR_BAD_ARGUMENT},
      {"points without a buffer", [&] { return FdmPointToDevice(store_, view_, nullptr, 2); },
       FDM_ERROR_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(FdmGetLastError(store_), c.error);
  }
  // Without a store there is nothing to keep a pattern or a callback in.
  EXPECT_EQ(FdmSetViewPattern(nullptr, view_, 0xFF), 0);
  EXPECT_EQ(FdmEnumPages(nullptr, nullptr, nullptr), 0);
  // A page set the store cannot read fails as the store's page-set calls do.
  EXPECT_EQ(FdmGetPageCount(store_, &notASet, nullptr, nullptr), 0);
  // The code is taken from a call that fails on the same page set instead of being named, so the
  // test holds the two calls to the same answer whatever that code is.
  int32_t unreadable = FdmGetLastError(store_);
  EXPECT_EQ(FdmOpenView(store_, &notASet), 0);
  EXPECT_EQ(FdmGetLastError(store_), unreadable);
  // The refused transform left the view as it was.
  EXPECT_EQ(FdmDocToDeviceLengthX(store_, view_, kUnitsPerInch), 96);
  Rec line = fdmtest::Line(0, 0, 1000, 0);
  // This comes last because it takes away the fixture's output: drawing then fails, and a second
  // release has nothing to let go of and returns 0.
  ASSERT_EQ(FdmReleaseDC(store_), 1);
  EXPECT_EQ(Draw(line), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_OUTPUT);
  EXPECT_EQ(FdmReleaseDC(store_), 0);
}

TEST_F(FdmView, SetDcKeepsThePreviousOutputForTheCallerToRestore) {
  Surface other(200, 50);
  HANDLE previous = nullptr;
  ASSERT_EQ(FdmSetDC(store_, other.dc(), &previous), 1);
  EXPECT_EQ(previous, surface_->dc());
  Rec line = Styled(fdmtest::Line(0, 100, 2000, 100), 0, 0, kRed);
  ASSERT_EQ(Draw(line), 1);
  EXPECT_GT(other.Count(kRed), 0);
  EXPECT_EQ(surface_->Count(kRed), 0);
  // The handle handed back is all the caller needs to undo the switch; the equal pixel counts
  // below show that drawing reaches the first surface again.
  ASSERT_EQ(FdmSetDC(store_, previous), 1);
  ASSERT_EQ(Draw(line), 1);
  EXPECT_EQ(surface_->Count(kRed), other.Count(kRed));
}

TEST_F(FdmView, AGraphicsContextDrawsIntoItsAttachedDeviceContext) {
  HGCI context = GciCreateContext(nullptr);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(FdmSetDC(store_, context), 0);  // nothing attached to draw into
  Surface attached(200, 50);
  ASSERT_TRUE(GciAttachDC(context, attached.dc()));
  ASSERT_EQ(FdmSetDC(store_, context), 1);
  Rec line = Styled(fdmtest::Line(0, 100, 2000, 100), 0, 0, kRed);
  ASSERT_EQ(Draw(line), 1);
  // The line is horizontal and one pixel thick, so its red pixels equal its length: 2000 units at
  // 1:1 are 188.98, drawn as 189, which fits the 200-pixel surface.
  EXPECT_EQ(attached.Count(kRed), FdmDocToDeviceLengthX(store_, view_, 2000));
  // The context stays set as the store's output, yet the next draw fails: what is attached matters
  // at the time of drawing, not just when FdmSetDC is called.
  GciDetachDC(context);
  EXPECT_EQ(Draw(line), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_OUTPUT);
  GciDestroyContext(context);
}

TEST_F(FdmView, EntriesCalledByNumberAreInTheStoresOrdinalTable) {
  HMODULE module = LoadLibraryW(u"BWFDM.dll");
  ASSERT_NE(module, nullptr);
  struct Entry {
    WORD ordinal;
    FARPROC entry;
  };
  const Entry entries[] = {
      {13, reinterpret_cast<FARPROC>(&FdmSetViewTransform)},
      {25, reinterpret_cast<FARPROC>(&FdmSetDC)},
      {26, reinterpret_cast<FARPROC>(&FdmOpenView)},
      {27, reinterpret_cast<FARPROC>(&FdmSetViewColor)},
      {28, reinterpret_cast<FARPROC>(&FdmSetViewBackground)},
      {30, reinterpret_cast<FARPROC>(&FdmSetViewMode)},
      {31, reinterpret_cast<FARPROC>(&FdmSetViewPattern)},
      {33, reinterpret_cast<FARPROC>(&FdmSetViewClip)},
      {34, reinterpret_cast<FARPROC>(&FdmOrd34)},
      {47, reinterpret_cast<FARPROC>(&FdmDrawFigureInView)},
      {48, reinterpret_cast<FARPROC>(&FdmDrawView)},
      {50, reinterpret_cast<FARPROC>(&FdmOrd50)},
      {76, reinterpret_cast<FARPROC>(&FdmOrd76)},
      {102, reinterpret_cast<FARPROC>(&FdmPointToDevice)},
      {105, reinterpret_cast<FARPROC>(&FdmDocToDeviceLengthX)},
      {106, reinterpret_cast<FARPROC>(&FdmDocToDeviceLengthY)},
      {109, reinterpret_cast<FARPROC>(&FdmMapX)},
      {110, reinterpret_cast<FARPROC>(&FdmMapY)},
      {130, reinterpret_cast<FARPROC>(&FdmOrd130)},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal)), e.entry) << e.ordinal;
  }
  // Through its ordinal, the resolution entry makes 1000 the 1:1 zoom.
  using ResolutionEntry = int (*)(HFDM, int, int, int);
  // The pointer type must match the signature of FdmOrd130, because the cast from FARPROC leaves
  // the compiler nothing to check.
  auto resolution =
      reinterpret_cast<ResolutionEntry>(GetProcAddress(module, MAKEINTRESOURCEA(130)));
  int view = FdmOpenView(store_, &set_);
  ASSERT_EQ(resolution(store_, view, 1000, 1000), 1);
  ASSERT_EQ(FdmSetViewTransform(store_, view, 1, 0, 0, 1000, 1000), 1);
  // Measured against 1024, zoom 1000 would give 93.75, so 94 pixels; 96 shows that the resolution
  // set through the ordinal took effect.
  EXPECT_EQ(FdmDocToDeviceLengthX(store_, view, kUnitsPerInch), 96);
  FdmCloseView(store_, view);
  // The program that links the store offers none of them itself.
  EXPECT_EQ(GetProcAddress(GetModuleHandleW(nullptr), MAKEINTRESOURCEA(130)), nullptr);
  FreeLibrary(module);
}

}  // namespace

}  // namespace fdmviewtest
