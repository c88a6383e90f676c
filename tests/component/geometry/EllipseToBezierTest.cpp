/*
 * Converts ellipse and arc records to Bezier curve records and checks the result against the true
 * ellipse. EllipseArcRecord() builds the input, the converter either returns a new record or fills
 * a given buffer, and BezierView reads the anchors and handles back out of it. OffEllipse() then
 * measures how far points evaluated on the curve stray from the ellipse. The other checks cover
 * the number of segments, the closed bit, the length word and the data carried over behind the
 * geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "geometry/EllipseToBezier.h"
#include "figures/FigureRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

// The centre lies off the origin on both axes, so a handle written as a position instead of an
// offset would show at once.
constexpr int32_t kCentreX = 5000;
constexpr int32_t kCentreY = -3000;

std::vector<uint8_t> EllipseArcRecord(int16_t rx, int16_t ry, uint16_t start, uint16_t end,
                                      uint16_t slant = 0) {
  std::vector<uint8_t> r(6500, 0);
  InitFigureRecordHeader(4, r.data());
  shared::PutU16LE(r.data() + 4, 34);
  shared::PutI32LE(r.data() + 16, kCentreX);
  shared::PutI32LE(r.data() + 20, kCentreY);
  shared::PutI16LE(r.data() + 24, rx);
  shared::PutI16LE(r.data() + 26, ry);
  shared::PutU16LE(r.data() + 28, start);
  shared::PutU16LE(r.data() + 30, end);
  shared::PutU16LE(r.data() + 32, slant);
  return r;
}

struct CurvePoint {
  double x, y;
};

// Reads a curve record in place. It owns nothing, so the record has to outlive the view.
struct BezierView {
  const uint8_t* r;
  int Count() const { return shared::ReadU16LE(r + 16); }
  FDMPOINT Anchor(int i) const {
    return {shared::ReadI32LE(r + 18 + 8 * i), shared::ReadI32LE(r + 22 + 8 * i)};
  }
  // Control point 0 (leaving) or 1 (entering) of segment s, as an offset.
  FDMPOINT Handle(int s, int which) const {
    // The handles start behind the last anchor, so their place depends on the count: with 5
    // anchors the entering handle of segment 1 is at 18 + 40 + 16 + 8 = 82.
    const int at = 18 + 8 * Count() + 16 * s + 8 * which;
    return {shared::ReadI32LE(r + at), shared::ReadI32LE(r + at + 4)};
  }
  // The curve of segment s at parameter t.
  CurvePoint At(int s, double t) const {
    const FDMPOINT a = Anchor(s), b = Anchor(s + 1);
    const FDMPOINT h0 = Handle(s, 0), h1 = Handle(s, 1);
    // The leaving offset counts from the segment's start anchor and the entering one from its end
    // anchor.
    const double p[4][2] = {{double(a.x), double(a.y)},
                            {double(a.x) + h0.x, double(a.y) + h0.y},
                            {double(b.x) + h1.x, double(b.y) + h1.y},
                            {double(b.x), double(b.y)}};
    const double u = 1 - t;
    const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    CurvePoint out{0, 0};
    for (int i = 0; i < 4; ++i) {
      out.x += w[i] * p[i][0];
      out.y += w[i] * p[i][1];
    }
    return out;
  }
};

double HandleLength(FDMPOINT h) { return std::hypot(double(h.x), double(h.y)); }

// How far (relative) a point lies off the ellipse: |(x/a)^2 + (y/b)^2 - 1|
// in the ellipse's own frame.
double OffEllipse(CurvePoint p, double a, double b, int slant) {
  // Turns the point back by the slant, where 11520 units are 180 degrees, so that the axes line up
  // with x and y. The result is 0 on the ellipse and about twice the relative distance near it: a
  // point 1 percent too far out gives 1.01^2 - 1 = 0.0201.
  const double angle = -slant * 3.14159265358979323846 / 11520;
  const double dx = p.x - kCentreX, dy = p.y - kCentreY;
  const double x = dx * std::cos(angle) - dy * std::sin(angle);
  const double y = dx * std::sin(angle) + dy * std::cos(angle);
  return std::fabs((x / a) * (x / a) + (y / b) * (y / b) - 1);
}

class EllipseToBezierTest : public testing::Test {
 protected:
  EllipseToBezierTest() : store_(FdmCreateStore()) {}
  ~EllipseToBezierTest() override { FdmDestroyStore(store_); }
  HFDM store_;
};

TEST_F(EllipseToBezierTest, FullCircleGivesFourClosedQuarters) {
  auto circle = EllipseArcRecord(1000, 1000, 0, 23040);
  std::unique_ptr<uint8_t[]> curve = EllipseToBezierConverter(store_).Convert(circle.data());
  ASSERT_TRUE(curve);
  const BezierView b{curve.get()};
  EXPECT_EQ(curve[2] & 0x1F, 9);
  ASSERT_EQ(b.Count(), 5);
  // A curve of n anchors has n - 1 handle pairs: 18 + 8n + 16(n - 1) = 24n + 2, here 122 bytes.
  EXPECT_EQ(shared::ReadU16LE(curve.get() + 4), 24 * 5 + 2);
  EXPECT_EQ(shared::ReadU16LE(curve.get() + 6), 0x6000);
  EXPECT_EQ(b.Anchor(0).x, kCentreX + 1000);
  EXPECT_EQ(b.Anchor(1).y, kCentreY + 1000);
  EXPECT_EQ(b.Anchor(4).x, b.Anchor(0).x);
  EXPECT_EQ(b.Anchor(4).y, b.Anchor(0).y);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(HandleLength(b.Handle(s, 0)), 552) << s;  // 0.5522847 r truncated
    EXPECT_EQ(HandleLength(b.Handle(s, 1)), 552) << s;
  }
  EXPECT_EQ(b.Handle(0, 0).y, 552);  // leaving the 0-degree point toward +y
  EXPECT_EQ(b.Handle(0, 1).x, 552);  // entering the 90-degree point from +x
}

TEST_F(EllipseToBezierTest, SegmentsPerQuarterCovered) {
  struct Case {
    uint16_t start, end;
    int segments;
    bool closed;
  };
  // The arc is cut at the quarter points, so the count is that of the quarters touched, not the
  // sweep divided by 90 degrees. The arc 100..23140 is one full turn but starts inside a quarter
  // and comes back into it, which makes 5 segments. An end below the start runs on through 0:
  // 20000..3000 covers the same arc as 20000..26040.
  const Case cases[] = {{0, 5760, 1, false},      {1000, 2000, 1, false}, {20000, 3000, 2, false},
                        {20000, 26040, 2, false}, {100, 23140, 5, true},  {5760, 17280, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
    auto arc = EllipseArcRecord(1000, 1000, c.start, c.end);
    std::vector<uint8_t> out(6500, 0);
    ASSERT_TRUE(EllipseToBezierConverter(store_).ConvertInto(arc.data(), out.data()));
    const BezierView b{out.data()};
    EXPECT_EQ(b.Count(), c.segments + 1);
    EXPECT_EQ((shared::ReadU16LE(out.data() + 6) & 0x4000) != 0, c.closed);
    FDMPOINT start{}, end{};
    // The expected ends come from the store's own arc function, so the curve has to meet
    // neighbouring figures at exactly the same unit.
    ASSERT_TRUE(FdmArcPointAt(store_, &start, arc.data(), c.start));
    ASSERT_TRUE(FdmArcPointAt(store_, &end, arc.data(), c.end));
    EXPECT_EQ(b.Anchor(0).x, start.x);
    EXPECT_EQ(b.Anchor(0).y, start.y);
    EXPECT_EQ(b.Anchor(c.segments).x, end.x);
    EXPECT_EQ(b.Anchor(c.segments).y, end.y);
    for (int s = 0; s < c.segments; ++s) {
      EXPECT_LT(OffEllipse(b.At(s, 0.5), 1000, 1000, 0), 0.002) << s;
    }
  }
}

TEST_F(EllipseToBezierTest, APartialQuarterTakesTheTangentLengthRule) {
  auto arc = EllipseArcRecord(1000, 1000, 0, 5760);
  shared::PutU16LE(arc.data() + 28, 1000);
  shared::PutU16LE(arc.data() + 30, 2000);
  std::unique_ptr<uint8_t[]> curve = EllipseToBezierConverter(store_).Convert(arc.data());
  ASSERT_TRUE(curve);
  const BezierView b{curve.get()};
  const double d = 1000 * 3.14159265358979323846 / 11520;
  // The sweep of 1000 units is 0.2727 radians, and 4/3 * tan(0.0682) * 1000 gives a handle of
  // about 91. The tolerance covers handles being held in whole units.
  const double h = 4.0 / 3.0 * std::tan(d / 4) * 1000;
  EXPECT_NEAR(HandleLength(b.Handle(0, 0)), h, 1.5);
  EXPECT_NEAR(HandleLength(b.Handle(0, 1)), h, 1.5);
}

TEST_F(EllipseToBezierTest, FlatAndSlantedEllipsesStayOnTheirCurve) {
  struct Case {
    int16_t rx, ry;
    uint16_t start, end, slant;
  };
  const Case cases[] = {{2000, 1000, 1000, 4000, 0},
                        {2000, 1000, 1000, 4000, 3000},
                        {800, 2400, 7000, 21000, 0},
                        {800, 2400, 0, 23040, 17000},
                        {2000, 1000, 4000, 1000, 9000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rx << " " << c.start << ".." << c.end << " " << c.slant);
    auto arc = EllipseArcRecord(c.rx, c.ry, c.start, c.end, c.slant);
    std::unique_ptr<uint8_t[]> curve = EllipseToBezierConverter(store_).Convert(arc.data());
    ASSERT_TRUE(curve);
    const BezierView b{curve.get()};
    for (int s = 0; s + 1 < b.Count(); ++s) {
      for (double t : {0.25, 0.5, 0.75}) {
        EXPECT_LT(OffEllipse(b.At(s, t), c.rx, c.ry, c.slant), 0.003) << s << " " << t;
      }
    }
  }
}

TEST_F(EllipseToBezierTest, CarriesTheUserLineStyleAndAttachedData) {
  auto arc = EllipseArcRecord(1000, 1000, 0, 5760);
  // Of this style word the low byte 0x83 survives. The bits 0x5200 are dropped, and 0x2000 is
  // present in converted curves even when the source style is 0.
  shared::PutU16LE(arc.data() + 6, 0x7283);
  const uint8_t pattern[6] = {1, 2, 3, 4, 5, 6};
  std::memcpy(arc.data() + 34, pattern, 6);
  arc[40] = 0x77;
  // The word at 14 holds the offset of the attached data, here one byte behind the 34-byte ellipse
  // and its six line style bytes.
  shared::PutU16LE(arc.data() + 14, 40);
  shared::PutU16LE(arc.data() + 4, 41);
  std::unique_ptr<uint8_t[]> curve = EllipseToBezierConverter(store_).Convert(arc.data());
  ASSERT_TRUE(curve);
  const uint8_t* r = curve.get();
  EXPECT_EQ(shared::ReadU16LE(r + 6), 0x2083);
  // One segment takes 24 * 2 + 2 = 50 bytes. The line style follows at 50 and the attached byte at
  // 56, so the offset word has to be moved from 40 to 56.
  EXPECT_EQ(0, std::memcmp(r + 50, pattern, 6));
  EXPECT_EQ(shared::ReadU16LE(r + 14), 56);
  EXPECT_EQ(r[56], 0x77);
  EXPECT_EQ(shared::ReadU16LE(r + 4), 57);
}

}  // namespace
