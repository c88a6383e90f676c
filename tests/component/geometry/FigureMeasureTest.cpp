// Lengths, areas and measure texts of figure records.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "FigureMeasure.h"
#include "FigureRecord.h"
#include "FigureRecordBuilders.h"
#include "FillRecord.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

using MeasureBytes = std::vector<uint8_t>;
constexpr double kPi = std::numbers::pi;

MeasureBytes MeasurePolyline(std::initializer_list<FDMPOINT> points) {
  MeasureBytes r(figures::kListPointsAt + figures::kRecordPointBytes * points.size());
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Polyline), r.data());
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  int at = figures::kListPointsAt;
  for (FDMPOINT p : points) {
    figures::PutRecordPoint(r.data() + at, p);
    at += figures::kRecordPointBytes;
  }
  return r;
}

MeasureBytes MeasureSquare(int32_t left, int32_t top, int32_t side) {
  MeasureBytes r(kRectangleOutlineBytes);
  BuildRectangleRecord(nullptr, {left, left + side, top, top + side}, r.data());
  return r;
}

MeasureBytes MeasureEllipse(FDMPOINT centre, int16_t rx, int16_t ry, uint16_t start = 0,
                            uint16_t end = figures::kFullArc, uint16_t slant = 0,
                            uint16_t style = 0) {
  MeasureBytes r(34);
  BuildEllipseRecord({centre.x - rx, centre.x + rx, centre.y - ry, centre.y + ry}, r.data());
  shared::PutU16LE(r.data() + figures::kStyleAt, style);
  shared::PutU16LE(r.data() + figures::kArcStartAt, start);
  shared::PutU16LE(r.data() + figures::kArcEndAt, end);
  shared::PutU16LE(r.data() + figures::kSlantAt, slant);
  return r;
}

// A Bezier curve of straight segments through the anchors.
MeasureBytes MeasureBezier(const std::vector<FDMPOINT>& anchors) {
  MeasureBytes r(24 * anchors.size() + 2);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Bezier), r.data());
  BuildBezierFromPoints(r.data(), anchors.data(), static_cast<int>(anchors.size()), false, nullptr);
  return r;
}

MeasureBytes MeasureFill(const std::vector<MeasureBytes>& outlines, uint16_t extraFlags = 0) {
  const size_t tableEnd = figures::kFillTableAt + 2 * outlines.size();
  MeasureBytes fill(tableEnd);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Fill), fill.data());
  figures::InitFillRecord(fill.data());
  shared::PutU16LE(fill.data() + figures::kFillOutlineCountAt,
                   static_cast<uint16_t>(outlines.size()));
  for (size_t i = 0; i < outlines.size(); ++i) {
    shared::PutU16LE(fill.data() + figures::kFillTableAt + 2 * i,
                     static_cast<uint16_t>(fill.size()));
    const size_t at = fill.size();
    fill.insert(fill.end(), outlines[i].begin(), outlines[i].end());
    fill[at] = 255;  // the plane of a record held in a fill
  }
  const uint16_t flags = shared::ReadU16LE(fill.data() + figures::kFillFlagsAt);
  shared::PutU16LE(fill.data() + figures::kFillFlagsAt, flags | extraFlags);
  shared::PutU16LE(fill.data() + figures::kLengthAt, static_cast<uint16_t>(fill.size()));
  return fill;
}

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
      {"line", MeasureBytes(), 500},
      // Each segment counts its rounded length: 1 + 1 + 2, not 4.65.
      {"polyline", MeasurePolyline({{0, 0}, {1, 1}, {2, 2}, {3, 4}}), 4},
      {"bezier", MeasureBezier({{0, 0}, {640, 0}, {640, 480}}), 1120},
      {"ellipse too large", MeasureEllipse({0, 0}, 25401, 100), 0},
      {"point", MeasureBytes(24), CFigureMeasure::kNoLength},
      {"fill", MeasureFill({MeasureSquare(0, 0, 400)}), CFigureMeasure::kNoLength},
  };
  cases[3].record = MeasureBytes(32);
  InitFigureRecordHeader(1, cases[3].record.data());
  shared::PutU16LE(cases[3].record.data() + figures::kLengthAt, 32);
  figures::PutRecordPoint(cases[3].record.data() + 24, {300, 400});
  InitFigureRecordHeader(0, cases[7].record.data());
  shared::PutU16LE(cases[7].record.data() + figures::kLengthAt, 24);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Length(c.record), c.length);
  }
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
      {"closed square", MeasureSquare(-100, 300, 400), 160000},
      {"open square", MeasurePolyline({{0, 0}, {400, 0}, {400, 400}, {0, 400}}), 160000},
      {"ellipse", MeasureEllipse({0, 0}, 800, 400), ellipse},
      {"upper half", MeasureEllipse({0, 0}, 800, 400, 0, 11520), ellipse / 2},
      {"quarter", MeasureEllipse({0, 0}, 800, 400, 0, 5760), ellipse / 4},
      {"half from 90 degrees", MeasureEllipse({0, 0}, 800, 400, 5760, 17280), ellipse / 2},
      {"point", MeasureBytes(24), 0},
  };
  InitFigureRecordHeader(0, cases[8].record.data());
  shared::PutU16LE(cases[8].record.data() + figures::kLengthAt, 24);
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

TEST_F(FigureMeasureTest, AFillOfOneEllipseTakesTheFormula) {
  EXPECT_NEAR(static_cast<double>(Area(MeasureFill({MeasureEllipse({0, 0}, 800, 400)}))),
              kPi * 800 * 400, 1e-6);
  EXPECT_NEAR(static_cast<double>(Area(MeasureFill({MeasureEllipse({0, 0}, 400, 400, 0, 5760)}))),
              kPi * 400 * 400 / 4, 1e-6);
}

TEST_F(FigureMeasureTest, FillsWithEllipseOutlinesAreScanned) {
  const MeasureBytes farSquare = MeasureSquare(3000, 3000, 400);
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
  // S-shaped segments cross the middle scanline three times each: 777
  // crossings.
  std::vector<FDMPOINT> zigzag;
  for (int i = 0; i < 260; ++i) zigzag.push_back({10 * i, i % 2 == 0 ? -100 : 100});
  MeasureBytes curve = MeasureBezier(zigzag);
  for (int i = 0; i + 1 < 260; ++i) {
    const int32_t swing = i % 2 == 0 ? 400 : -400;
    shared::PutI32LE(curve.data() + 18 + 8 * 260 + 16 * i + 4, swing);
    shared::PutI32LE(curve.data() + 26 + 8 * 260 + 16 * i + 4, -swing);
  }
  EXPECT_EQ(Area(curve), CFigureMeasure::kAreaError);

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
