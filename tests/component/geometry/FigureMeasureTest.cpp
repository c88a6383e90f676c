// Lengths, areas and measure texts of figure records.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "geometry/FigureMeasure.h"
#include "MeasureRecords.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

constexpr double kPi = std::numbers::pi;

class FigureMeasureTest : public testing::Test {
 protected:
  FigureMeasureTest() : store_(FdmCreateStore()) {}
  ~FigureMeasureTest() override { FdmDestroyStore(store_); }

  int32_t Length(const MeasureBytes& r) const {
    return CFigureMeasure(store_).GetFigureLength(r.data());
  }
  long double Area(const MeasureBytes& r) const {
    return CFigureMeasure(store_).GetFigureArea(r.data());
  }

  HFDM store_;
};

TEST_F(FigureMeasureTest, LengthsOfTheMeasurableKinds) {
  struct Case {
    const char* what;
    MeasureBytes record;
    int32_t length;
  } cases[] = {
      {"circle", MeasureEllipse({0, 0}, 400, 400), 2513},
      {"quarter circle", MeasureEllipse({0, 0}, 400, 400, 0, 5760), 628},
      {"arc through angle 0", MeasureEllipse({0, 0}, 400, 400, 17280, 28800), 1256},
      {"line", MeasureLine({0, 0}, {300, 400}), 500},
      // Each segment counts its rounded length: 1 + 1 + 2, not 4.65.
      {"polyline", MeasurePolyline({{0, 0}, {1, 1}, {2, 2}, {3, 4}}), 4},
      {"free curve", MeasurePolyline({{0, 0}, {30, 40}, {30, 0}}, shared::FigureKind::FreeCurve),
       90},
      {"bezier", MeasureBezier({{0, 0}, {640, 0}, {640, 480}}), 1120},
      {"ellipse too large", MeasureEllipse({0, 0}, 25401, 100), 0},
      {"point", MeasurePoint({5, 5}), CFigureMeasure::kNoLength},
      {"fill", MeasureFill({MeasureSquare(0, 0, 400)}), CFigureMeasure::kNoLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Length(c.record), c.length);
  }
}

// Records come from files: a record too short for what its kind holds, or
// a point count its length does not cover, measures nothing; lengths past
// the 32-bit range stay at its end.
TEST_F(FigureMeasureTest, RecordsThatDoNotHoldTheirFiguresMeasureNothing) {
  // A buffer of exactly the record's length, so that a read past it is seen.
  const auto cut = [](const MeasureBytes& r, uint16_t length) {
    MeasureBytes shorter(r.begin(), r.begin() + length);
    shared::PutU16LE(shorter.data() + figures::kLengthAt, length);
    return shorter;
  };
  MeasureBytes countPastEnd = MeasurePolyline({{0, 0}, {400, 0}, {400, 400}});
  shared::PutU16LE(countPastEnd.data() + figures::kCountAt, 4);
  struct Case {
    const char* what;
    MeasureBytes record;
    long double area;  // a line has none
  } cases[] = {
      {"line without its end point", cut(MeasureLine({0, 0}, {300, 400}), 24), 0},
      {"polyline without its count", cut(MeasurePolyline({{0, 0}, {400, 0}}), 16),
       CFigureMeasure::kAreaError},
      {"bezier without its count", cut(MeasureBezier({{0, 0}, {400, 0}}), 16),
       CFigureMeasure::kAreaError},
      {"circle without its angles", cut(MeasureEllipse({0, 0}, 400, 400), 28),
       CFigureMeasure::kAreaError},
      {"polyline with a point too many", countPastEnd, CFigureMeasure::kAreaError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Length(c.record), CFigureMeasure::kNoLength);
    EXPECT_EQ(Area(c.record), c.area);
  }
}

TEST_F(FigureMeasureTest, LengthsPastTheRangeStayAtItsEnd) {
  constexpr int32_t kFar = 2000000000;
  EXPECT_EQ(Length(MeasureLine({-kFar, 0}, {kFar, 0})), INT32_MAX);
  EXPECT_EQ(Length(MeasurePolyline({{-kFar, 0}, {kFar, 0}})), INT32_MAX);
  EXPECT_EQ(Length(MeasurePolyline({{0, 0}, {kFar, 0}, {0, 0}, {kFar, 0}})), INT32_MAX);
  EXPECT_EQ(Length(MeasureBezier({{0, 0}, {kFar, 0}, {0, 0}, {kFar, 0}})), INT32_MAX);
}

TEST_F(FigureMeasureTest, ABezierCurveIsMeasuredAlongItsBend) {
  // One segment from (0, 0) to (4000, 0) whose control points lie 3000
  // above its ends: far longer than its chord.
  MeasureBytes arch = MeasureBezier({{0, 0}, {4000, 0}});
  const int vectorsAt = figures::kListPointsAt + 2 * figures::kRecordPointBytes;
  shared::PutI32LE(arch.data() + vectorsAt + 4, -3000);
  shared::PutI32LE(arch.data() + vectorsAt + 12, -3000);
  // Its length by fine steps along the cubic.
  constexpr int kSteps = 100000;
  const auto at = [](double t) {
    const double u = 1 - t;
    return std::pair{3 * u * t * t * 4000 + t * t * t * 4000,
                     -3 * u * u * t * 3000 - 3 * u * t * t * 3000};
  };
  double length = 0;
  for (int i = 0; i < kSteps; ++i) {
    const auto [x0, y0] = at(double(i) / kSteps);
    const auto [x1, y1] = at(double(i + 1) / kSteps);
    length += std::hypot(x1 - x0, y1 - y0);
  }
  EXPECT_NEAR(Length(arch), length, length * 0.01);
}

TEST_F(FigureMeasureTest, EllipseLengthsFollowTheOutline) {
  // Ramanujan's approximation of an ellipse's circumference.
  const auto circumference = [](double a, double b) {
    return kPi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
  };
  struct Case {
    MeasureBytes record;
    double length;
  } cases[] = {
      {MeasureEllipse({0, 0}, 800, 400), circumference(800, 400)},
      {MeasureEllipse({100, -50}, 800, 400, 0, 11520), circumference(800, 400) / 2},
      {MeasureEllipse({0, 0}, 800, 400, 0, figures::kFullArc, 4000), circumference(800, 400)},
      {MeasureEllipse({0, 0}, 200, 100, 0, figures::kFullArc, 3000), circumference(200, 100)},
      {MeasureEllipse({0, 0}, 3000, 500, 0, figures::kFullArc, 1234), circumference(3000, 500)},
      // Long enough to be walked in many pieces.
      {MeasureEllipse({0, 0}, 25000, 20000), circumference(25000, 20000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_NEAR(Length(c.record), c.length, c.length * 0.01);
  }
}

TEST_F(FigureMeasureTest, AreasOfCirclesEllipsesAndPolylines) {
  const double ellipse = kPi * 800 * 400;
  struct Case {
    const char* what;
    MeasureBytes record;
    double area;
  } cases[] = {
      {"circle", MeasureEllipse({0, 0}, 400, 400), kPi * 400 * 400},
      {"sector", MeasureEllipse({0, 0}, 400, 400, 5760, 11520), kPi * 400 * 400 / 4},
      // An end below the start is taken a turn later.
      {"sector through angle 0", MeasureEllipse({0, 0}, 400, 400, 17280, 5760),
       kPi * 400 * 400 / 2},
      {"free curve", MeasurePolyline({{0, 0}, {400, 0}, {0, 300}}, shared::FigureKind::FreeCurve),
       60000},
      {"closed square", MeasureSquare(-100, 300, 400), 160000},
      {"open square", MeasurePolyline({{0, 0}, {400, 0}, {400, 400}, {0, 400}}), 160000},
      {"ellipse", MeasureEllipse({0, 0}, 800, 400), ellipse},
      {"upper half", MeasureEllipse({0, 0}, 800, 400, 0, 11520), ellipse / 2},
      {"quarter", MeasureEllipse({0, 0}, 800, 400, 0, 5760), ellipse / 4},
      {"half from 90 degrees", MeasureEllipse({0, 0}, 800, 400, 5760, 17280), ellipse / 2},
      {"point", MeasurePoint({5, 5}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(static_cast<double>(Area(c.record)), c.area, 1e-6 * (1 + c.area));
  }
}

TEST_F(FigureMeasureTest, AnOpenPolylineIsMeasuredClosedAndLeftAsItIs) {
  const MeasureBytes open = MeasurePolyline({{0, 0}, {400, 0}, {400, 400}, {0, 400}});
  MeasureBytes measured = open;
  EXPECT_EQ(Area(measured), 160000);
  EXPECT_EQ(measured, open);
}

// An elliptic arc measures the part of the ellipse that a vertical line
// sweeps from the rightmost point along the outline, from the start to the
// end: over the half of angles up to 180 degrees right to left, then over
// the other half left to right. The arc's points are found on the upright
// ellipse, so that turning it changes nothing.
TEST_F(FigureMeasureTest, EllipticArcsMeasureTheSweptArea) {
  constexpr int16_t kRadiusX = 800;
  constexpr int16_t kRadiusY = 400;
  constexpr double a = kRadiusX;
  constexpr double b = kRadiusY;
  // The half ellipse's area between -a and x, by the midpoint rule.
  const auto leftOf = [&](double x) {
    constexpr int kSteps = 200000;
    const double h = (x + a) / kSteps;
    double area = 0;
    for (int i = 0; i < kSteps; ++i) {
      const double u = -a + (i + 0.5) * h;
      area += b * std::sqrt(1 - u * u / (a * a)) * h;
    }
    return area;
  };
  // The x of the outline point at a polar angle, as the store rounds it.
  const auto pointX = [&](int angle) {
    const double t = angle * kPi / 11520;
    return std::round(a * b / std::hypot(b * std::cos(t), a * std::sin(t)) * std::cos(t));
  };
  const double half = kPi * a * b / 2;
  struct Case {
    uint16_t start, end;
    double area;
  } cases[] = {
      // Both ends on the first half.
      {3000, 9000, leftOf(pointX(3000)) - leftOf(pointX(9000))},
      // From the first half into the second.
      {3000, 14000, leftOf(pointX(3000)) + leftOf(pointX(14000))},
      // Both ends on the second half.
      {13000, 20000, leftOf(pointX(20000)) - leftOf(pointX(13000))},
      // On through angle 0 into the first half again.
      {20000, 26000, half - leftOf(pointX(20000)) + half - leftOf(pointX(26000 - 23040))},
  };
  for (const Case& c : cases) {
    for (const uint16_t slant : {0, 4000}) {
      SCOPED_TRACE(testing::Message() << c.start << " " << slant);
      EXPECT_NEAR(static_cast<double>(
                      Area(MeasureEllipse({100, 50}, kRadiusX, kRadiusY, c.start, c.end, slant))),
                  c.area, 1e-6 * c.area);
    }
  }
}

TEST_F(FigureMeasureTest, TwoArcsThatMakeAWholeEllipseAddUpToIt) {
  const double whole = kPi * 800 * 400;
  const std::pair<uint16_t, uint16_t> splits[] = {{3000, 14000}, {7000, 20000}, {12000, 16000}};
  for (const auto& [from, to] : splits) {
    SCOPED_TRACE(from);
    const long double first = Area(MeasureEllipse({0, 0}, 800, 400, from, to));
    const long double second =
        Area(MeasureEllipse({0, 0}, 800, 400, to, static_cast<uint16_t>(from + 23040)));
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NEAR(static_cast<double>(first + second), whole, whole * 1e-9);
  }
}

TEST_F(FigureMeasureTest, BezierAreasAreCountedByScanlines) {
  const MeasureBytes square = MeasureBezier({{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}});
  EXPECT_NEAR(static_cast<double>(Area(square)), 160000, 1600);
  // Rows 1 to 9 count 400 each; the edges on rows 0 and 10 half of 400.
  const MeasureBytes strip = MeasureBezier({{0, 0}, {400, 0}, {400, 10}, {0, 10}, {0, 0}});
  EXPECT_EQ(Area(strip), 4000);
  // A scanline passing along the step's horizontal edge: inside beyond it,
  // outside before it.
  const MeasureBytes steps = MeasureBezier({{0, -50},
                                            {400, -50},
                                            {400, 100},
                                            {200, 100},
                                            {200, 50},
                                            {100, 50},
                                            {100, 0},
                                            {0, 0},
                                            {0, -50}});
  EXPECT_EQ(Area(steps), 45000);
}

TEST_F(FigureMeasureTest, AFillOfTwoSquaresByEvenOddAndByUnion) {
  const std::vector<MeasureBytes> squares = {MeasureSquare(0, 0, 400),
                                             MeasureSquare(200, 200, 400)};
  EXPECT_NEAR(static_cast<double>(Area(MeasureFill(squares))), 240000, 400);
  EXPECT_NEAR(static_cast<double>(Area(MeasureFill(squares, figures::kFillStyle2))), 280000, 400);
}

TEST_F(FigureMeasureTest, FillOutlinesByScanlines) {
  const MeasureBytes square = MeasureSquare(0, 0, 400);
  struct Case {
    const char* what;
    MeasureBytes fill;
    long double area;
  } cases[] = {
      // Rows 1 to 399 count 400 each; the top and bottom edges half of 400.
      {"square", MeasureFill({square}), 160000},
      // The notch's vertex only touches row 50, and the corners at y 100
      // only touch row 100: the rows count what lies inside, 200 for row 0,
      // 400 for rows 1 to 50, 400 - 8 t for row 50 + t, 0 for row 100.
      {"notched rectangle",
       MeasureFill({MeasurePolyline({{0, 0}, {400, 0}, {400, 100}, {200, 50}, {0, 100}})}), 30000},
      // Only polylines, Bezier curves and ellipses bound a fill's inside.
      {"square and a line", MeasureFill({square, MeasureLine({0, 0}, {900, 900})}), 160000},
      {"square and a free curve",
       MeasureFill({square, MeasurePolyline({{0, 0}, {900, 0}, {900, 900}},
                                            shared::FigureKind::FreeCurve)}),
       160000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Area(c.fill), c.area);
  }
}

TEST_F(FigureMeasureTest, AFillOfOneEllipseTakesTheFormula) {
  EXPECT_NEAR(static_cast<double>(Area(MeasureFill({MeasureEllipse({0, 0}, 800, 400)}))),
              kPi * 800 * 400, 1e-6);
  EXPECT_NEAR(static_cast<double>(Area(MeasureFill({MeasureEllipse({0, 0}, 400, 400, 0, 5760)}))),
              kPi * 400 * 400 / 4, 1e-6);
}

// The area an upright ellipse sweeps from its centre between two polar
// angles (radians), by the midpoint rule.
double EllipseSectorArea(double a, double b, double from, double to) {
  constexpr int kSteps = 20000;
  double area = 0;
  for (int i = 0; i < kSteps; ++i) {
    const double t = from + (to - from) * (i + 0.5) / kSteps;
    const double c = std::cos(t);
    const double s = std::sin(t);
    area += a * a * b * b / (b * b * c * c + a * a * s * s) / 2 * (to - from) / kSteps;
  }
  return area;
}

// The signed area of the triangle of the centre and the ellipse's points at
// two polar angles.
double EllipseChordTriangle(double a, double b, double from, double to) {
  const auto point = [&](double t) {
    const double r = a * b / std::hypot(b * std::cos(t), a * std::sin(t));
    return std::pair{r * std::cos(t), r * std::sin(t)};
  };
  const auto [sx, sy] = point(from);
  const auto [ex, ey] = point(to);
  return (sx * ey - sy * ex) / 2;
}

TEST_F(FigureMeasureTest, FillsWithEllipseOutlinesAreScanned) {
  const MeasureBytes farSquare = MeasureSquare(3000, 3000, 400);
  // An arc of a turned ellipse from 3000 to 15000 (more than half a turn).
  const double from = 3000 * kPi / 11520;
  const double to = 15000 * kPi / 11520;
  const double sector = EllipseSectorArea(600, 300, from, to);
  const double segment = sector - EllipseChordTriangle(600, 300, from, to);
  struct Case {
    const char* what;
    MeasureBytes fill;
    double area;
    double tolerance;  // relative
  } cases[] = {
      {"circle in a square, even-odd",
       MeasureFill({MeasureSquare(0, 0, 1000), MeasureEllipse({500, 500}, 300, 300)}),
       1e6 - kPi * 300 * 300, 0.005},
      {"circle in a square, union",
       MeasureFill({MeasureSquare(0, 0, 1000), MeasureEllipse({500, 500}, 300, 300)},
                   figures::kFillStyle2),
       1e6, 0.002},
      {"circle beside a square", MeasureFill({MeasureEllipse({0, 0}, 400, 400), farSquare}),
       kPi * 400 * 400 + 160000, 0.005},
      {"turned ellipse",
       MeasureFill({MeasureEllipse({0, 0}, 600, 200, 0, figures::kFullArc, 3000), farSquare}),
       kPi * 600 * 200 + 160000, 0.01},
      {"half disc closed by its chord",
       MeasureFill(
           {MeasureEllipse({0, 0}, 400, 400, 0, 11520, 0, figures::kArcFillMode2), farSquare}),
       kPi * 400 * 400 / 2 + 160000, 0.01},
      {"quarter disc closed by its radii",
       MeasureFill({MeasureEllipse({0, 0}, 400, 400, 0, 5760), farSquare}),
       kPi * 400 * 400 / 4 + 160000, 0.01},
      {"turned elliptic arc closed by its radii",
       MeasureFill({MeasureEllipse({0, 0}, 600, 300, 3000, 15000, 1000), farSquare}),
       sector + 160000, 0.002},
      {"turned elliptic arc closed by its chord, union",
       MeasureFill(
           {MeasureEllipse({0, 0}, 600, 300, 3000, 15000, 1000, figures::kArcFillMode2), farSquare},
           figures::kFillStyle2),
       segment + 160000, 0.002},
      {"half disc and quarter disc, union",
       MeasureFill({MeasureEllipse({0, 0}, 400, 400, 0, 11520, 0, figures::kArcFillMode2),
                    MeasureEllipse({0, 0}, 400, 400, 0, 5760)},
                   figures::kFillStyle2),
       kPi * 400 * 400 / 2, 0.005},
      {"turned three-quarter arc closed by its radii",
       MeasureFill({MeasureEllipse({0, 0}, 400, 400, 5760, 23040, 2000), farSquare}),
       kPi * 400 * 400 * 3 / 4 + 160000, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(static_cast<double>(Area(c.fill)), c.area, c.area * c.tolerance);
  }
}

TEST_F(FigureMeasureTest, AreaComputationsThatCannotFinishAreMeasuringErrors) {
  EXPECT_EQ(Area(MeasureCrowdedCurve()), CFigureMeasure::kAreaError);

  MeasureBytes broken = MeasureFill({MeasureSquare(0, 0, 400), MeasureSquare(500, 0, 400)});
  shared::PutU16LE(broken.data() + figures::kFillTableAt + 2, static_cast<uint16_t>(broken.size()));
  EXPECT_EQ(Area(broken), CFigureMeasure::kAreaError);

  EXPECT_EQ(Area(MeasureBezier({{5, 5}})), CFigureMeasure::kAreaError);
}

TEST_F(FigureMeasureTest, FullEllipsesSpanAWholeTurn) {
  struct Case {
    uint16_t start, end;
    bool full;
  } cases[] = {{0, 23040, true}, {100, 23140, true}, {0, 11520, false}, {5760, 28800, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(CFigureMeasure::IsFullEllipse(MeasureEllipse({0, 0}, 80, 40, c.start, c.end).data()),
              c.full);
  }
}

TEST_F(FigureMeasureTest, MeasureTextsInTheUnit) {
  const MeasureUnit millimetres{0, 2, 40, 40, 40, 0};
  const MeasureUnit xReversed{0, 2, 40, -40, 40, 0};
  const MeasureUnit xReversedTenths{0, 1, 40, -40, 40, 0};
  const MeasureUnit bothReversed{0, 2, 40, -40, -40, 0};
  const MeasureUnit inches{1, 2, 40, 1016, 1016, 0};
  const MeasureUnit centimetresE3{2, 2, 400, 400, 400, 3};
  const MeasureUnit wholeCentimetres{2, 0, 400, 400, 400, 0};
  struct Case {
    const char* what;
    MeasureUnit unit;
    int32_t length;
    double area;
    const char* lengthText;
    const char* areaText;
  } cases[] = {
      {"mm", millimetres, 2513, 160000, "     62.83", "  100.0000"},
      {"x reversed", xReversed, 2513, 160000, "     62.83", "- 100.0000"},
      {"both reversed", bothReversed, 2513, 160000, "     62.83", "  100.0000"},
      {"inch", inches, 2513, 160000, "      2.47", "    0.1550"},
      {"custom with exponent", centimetresE3, 2513, 160000, "      6.28 E3", "    1.0000 E6"},
      {"custom without decimals", wholeCentimetres, 2513, 1600000, "         6", "        10"},
      // Half a unit of the last place rounds away from zero.
      {"halves", xReversedTenths, 2, 8, "       0.1", "-     0.01"},
      // 40000000 units show 100000000 hundredths of a millimetre.
      {"too long for the field", millimetres, 40000000, 0, "1.000 E6", "    0.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CFigureMeasure measure(store_, c.unit);
    EXPECT_EQ(measure.FormatLength(c.length), c.lengthText);
    EXPECT_EQ(measure.FormatArea(c.area), c.areaText);
  }
}

}  // namespace
