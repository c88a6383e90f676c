// The figures laid out along a path: the railway's three lines, its dash
// patterns and widths, the road line, and the private railway's ticks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecordTool.h"
#include "figures/PrivateRailwayFigure.h"
#include "figures/RailwayFigure.h"
#include "figures/RoadLineFigure.h"
#include "SpecialFigureDocument.h"

using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;

namespace {

// Lays railway, road and private railway figures along small hand-built path records, then reads
// the raw bytes of the resulting child records and parameter blocks. A test makes a path, prepares
// an empty figure with NewLineFigure, calls the figure's layout method and checks child 0, which
// is the path itself, before the children built from it. Layout calls take widths in millimetres
// while records hold 40 units to the millimetre, so 3 mm is read back as 120. Edits are checked
// either on the live figure or on a stored copy of its record that the factory turns back into a
// figure.
constexpr int kRailway = 27;

// The two points sit at offsets 16 and 24, which is why later checks read +16 for a line's start
// and +24 for its end. The default weight of 8 units is 0.2 mm.
std::vector<uint8_t> RailLineRecord(FDMPOINT a, FDMPOINT b, uint16_t weight = 8,
                                    uint32_t colour = 0x0000FF) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 3;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutU16LE(r.data() + 8, weight);
  shared::PutU32LE(r.data() + 10, colour);
  figures::PutRecordPoint(r.data() + 16, a);
  figures::PutRecordPoint(r.data() + 24, b);
  return r;
}

// The list starts at offset 18, after the u16 point count at 16, so the record is 18 + 8n bytes:
// three points give 42. The length is stored in 16 bits, so the point list must stay small enough
// for that. The colour bytes are left at zero, which the colour checks on such paths rely on.
std::vector<uint8_t> RailPolylineRecord(const std::vector<FDMPOINT>& points) {
  std::vector<uint8_t> r(18 + 8 * points.size(), 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6006);
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
  shared::PutU16LE(r.data() + 8, 8);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    figures::PutRecordPoint(r.data() + 18 + 8 * i, points[i]);
  return r;
}

// The result is in record units, not millimetres: 40 stands for 1 mm.
uint16_t RailWeightOf(const uint8_t* r) { return shared::ReadU16LE(r + figures::kWeightAt); }

// The middle of a tick (a line across the path).
FDMPOINT RailTickMiddle(const uint8_t* tick) {
  // Works for two-point line records only, with points at 16 and 24. The integer division drops a
  // half towards zero, so a tick from y = 80 to y = -79 has its middle at y = 0 and can be
  // compared exactly with a point on the path.
  const FDMPOINT a = figures::ReadRecordPoint(tick + 16);
  const FDMPOINT b = figures::ReadRecordPoint(tick + 24);
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Gives back a figure with a document and a reset record but no children yet; the caller still has
// to run a layout method. The document pointer is the fixture's, so the figure must not be used
// after the fixture is gone.
template <typename Figure>
std::unique_ptr<Figure> NewLineFigure(IFigureDocument* document) {
  auto figure = std::make_unique<Figure>();
  figure->SetDocument(document);
  figure->ResetRecord();
  return figure;
}

// The test framework builds a new fixture for each test, so changes to the input settings or the
// figure store do not reach the next test. Inside one test they do last, for instance from one
// pass of a loop to the next.
class RailwayFiguresTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  figtest::SpecialFigureDocument document_;
};

TEST_F(RailwayFiguresTest, TheDashPatternOfEachInterval) {
  // The first pattern byte is twice the interval and the third has as many leading one bits as the
  // interval. Interval 3 gives 6 and 0xE0, binary 11100000: three bits set, then three clear.
  struct Case {
    int interval;
    std::array<uint8_t, 6> pattern;
  };
  const Case cases[] = {{1, {2, 0, 0x80, 0, 0, 0}},
                        {2, {4, 0, 0xC0, 0, 0, 0}},
                        {3, {6, 0, 0xE0, 0, 0, 0}},
                        {4, {8, 0, 0xF0, 0, 0, 0}},
                        {5, {10, 0, 0xF8, 0, 0, 0}},
                        // Intervals outside 1-5 are held to the range.
                        {0, {2, 0, 0x80, 0, 0, 0}},
                        {9, {10, 0, 0xF8, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    // The interval is read from the input settings when the figure is drawn, so it has to be set
    // before DrawSpecialFigure.
    document_.inputSetup.m_railLineInterval = c.interval;
    auto railway = DrawSpecialFigure(document_, kRailway, {0, 0}, {1000, 0});
    ASSERT_TRUE(railway);
    ASSERT_EQ(railway->ChildCount(), 3);
    const uint8_t* dashed = railway->GetChild(2);
    // A plain line record is 32 bytes and the dash pattern adds 6 behind it, hence 38.
    EXPECT_EQ(shared::ReadU16LE(dashed + 4), 38);
    const uint8_t* pattern = FigureRecordTool::GetLineStyleData(const_cast<uint8_t*>(dashed));
    ASSERT_NE(pattern, nullptr);
    EXPECT_TRUE(std::equal(c.pattern.begin(), c.pattern.end(), pattern));
    const std::vector<uint8_t> block = ParameterBlockOf(Store(), railway->GetRecord());
    ASSERT_EQ(block.size(), 56u);
    // The block stores the interval after it has been held to the range: 0 is stored as 1 and 9 as
    // 5. A later layout from the block therefore gives the same dashes.
    EXPECT_EQ(shared::ReadI32LE(block.data() + 24), std::clamp(c.interval, 1, 5));
  }
}

TEST_F(RailwayFiguresTest, TheInnerLinesAre24Narrower) {
  document_.inputBorder.m_color = 0x00FF00;
  auto railway = DrawSpecialFigure(document_, kRailway, {0, 0}, {1000, 0});
  ASSERT_TRUE(railway);
  // RailLineWidth 120; the input's colour on the outer and dashed lines.
  EXPECT_EQ(RailWeightOf(railway->GetChild(0)), 120);
  // The inner lines lie on the same path as the outer one, so being 24 narrower leaves 12 units of
  // the outer colour showing on each side: 120 - 24 = 96. The difference is a fixed amount, not a
  // proportion of the width.
  EXPECT_EQ(RailWeightOf(railway->GetChild(1)), 96);
  EXPECT_EQ(RailWeightOf(railway->GetChild(2)), 96);
  EXPECT_EQ(shared::ReadU32LE(railway->GetChild(0) + 10), 0x00FF00u);
  EXPECT_EQ(shared::ReadU32LE(railway->GetChild(1) + 10), 0xFFFFFFu);
  EXPECT_EQ(shared::ReadU32LE(railway->GetChild(2) + 10), 0x00FF00u);

  // The change is added to the outer width and the inner lines follow from the new total: (3 + 1)
  // x 40 = 160, then 160 - 24 = 136.
  railway->AddLineWeight(1.0);  // 3 mm + 1 mm
  EXPECT_EQ(RailWeightOf(railway->GetChild(0)), 160);
  EXPECT_EQ(RailWeightOf(railway->GetChild(1)), 136);
  EXPECT_EQ(RailWeightOf(railway->GetChild(2)), 136);
  EXPECT_DOUBLE_EQ(railway->GetLineWeight(), 4.0);

  CBorder border;
  // The mixed colour means that no colour is to be set, so only the weight of this border takes
  // effect.
  border.m_color = CBorder::kMixedColor;
  border.m_weight = 1.0;
  // With mode 0 the call returns 0 and the outer line keeps its 160; with mode 1 the same border
  // is applied, giving 40 outside and 40 - 24 = 16 inside.
  EXPECT_EQ(railway->ChangeBorder(border, 0), 0);
  EXPECT_EQ(RailWeightOf(railway->GetChild(0)), 160);
  EXPECT_EQ(railway->ChangeBorder(border, 1), 1);
  EXPECT_EQ(RailWeightOf(railway->GetChild(0)), 40);
  EXPECT_EQ(RailWeightOf(railway->GetChild(1)), 16);
  EXPECT_EQ(RailWeightOf(railway->GetChild(2)), 16);
}

TEST_F(RailwayFiguresTest, ARailwayAroundADrawnPolylineKeepsIts3Lines) {
  std::vector<uint8_t> path = RailPolylineRecord({{0, 0}, {500, 0}, {500, 500}});
  auto railway = NewLineFigure<CRailwayFigure>(&document_);
  // The arguments after the path are the dash interval, the width in millimetres and the colour. A
  // result of 0 means success here.
  ASSERT_EQ(railway->LayoutRailway(path.data(), 2, 1.0, 0x123456), 0u);
  EXPECT_EQ(railway->GetRecord()[0], 1);
  EXPECT_EQ(railway->GetRecord()[figures::kCompositeSubtypeAt], 20);
  ASSERT_EQ(railway->ChildCount(), 3);
  EXPECT_EQ(RailWeightOf(railway->GetChild(0)), 40);
  EXPECT_EQ(RailWeightOf(railway->GetChild(1)), 16);
  EXPECT_EQ(shared::ReadU32LE(railway->GetChild(2) + 10), 0x123456u);
  // A bent path has no end handles: the block is 40 bytes.
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), railway->GetRecord());
  // A straight railway's block is 56 bytes; the 16 bytes less are the room of two end points of 8
  // bytes each. Code that reads handle positions must not assume they are present.
  ASSERT_EQ(block.size(), 40u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 27);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 2);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 0);
  // Thin paths are raised to 1 mm.
  auto thin = NewLineFigure<CRailwayFigure>(&document_);
  // A width of -1 leaves the path's own weight of 8 as the starting point, which is below the
  // minimum of 40. The colour 0x1000000 lies outside the 24-bit range, and the line comes out with
  // the path's colour, 0.
  ASSERT_EQ(thin->LayoutRailway(path.data(), 2, -1, 0x1000000), 0u);
  EXPECT_EQ(RailWeightOf(thin->GetChild(0)), 40);
  EXPECT_EQ(shared::ReadU32LE(thin->GetChild(0) + 10), 0u);
}

// A path record longer than a line figure may be (as a damaged file could
// give) is refused by every layout.
TEST_F(RailwayFiguresTest, APathLongerThanALineFigureIsRefused) {
  // 872 points make 18 + 8 x 872 = 6994 bytes. That still fits the 16-bit length field, so the
  // record is consistent in itself and is refused for its size alone.
  std::vector<FDMPOINT> points(872);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {static_cast<int32_t>(10 * i), 0};
  std::vector<uint8_t> path = RailPolylineRecord(points);
  ASSERT_EQ(path.size(), 6994u);
  auto railway = NewLineFigure<CRailwayFigure>(&document_);
  // The refusal comes before children are added, so the figure is left empty and not half laid
  // out.
  EXPECT_EQ(railway->LayoutRailway(path.data(), 3, -1, 0x1000000), 0x20209B9u);
  EXPECT_EQ(railway->ChildCount(), 0);
  auto road = NewLineFigure<CRoadLineFigure>(&document_);
  // LayoutRoad reports the other way round from the other two layouts: 1 is success and 0 is
  // failure, while LayoutRailway and BuildTickLine return 0 for success and an error number
  // otherwise. Callers must not test the three results alike.
  EXPECT_EQ(road->LayoutRoad(path.data(), -1, 0x1000000, -1, nullptr), 0);
  EXPECT_EQ(road->ChildCount(), 0);
  auto ticks = NewLineFigure<CPrivateRailwayFigure>(&document_);
  EXPECT_EQ(ticks->BuildTickLine(path.data(), 4.0, 1.0, -1, 0x1000000), 0x20209B9u);
  EXPECT_EQ(ticks->ChildCount(), 0);
}

TEST_F(RailwayFiguresTest, AStraightRailwayHasItsEndsAsHandles) {
  auto railway = NewLineFigure<CRailwayFigure>(&document_);
  // The first point is deliberately right of and below the second. The handles must come back in
  // the order of the path and not sorted by position, since the handle index decides which end is
  // moved.
  ASSERT_EQ(railway->BuildRailway({1000, 500}, {0, 0}, 2.0, 4, 0, 2), 0u);
  EXPECT_EQ(railway->GetRecord()[0], 2);
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(railway->GetShapeHandles(&handles, &count, 0), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(handles[0], (FDMPOINT{1000, 500}));
  EXPECT_EQ(handles[1], (FDMPOINT{0, 0}));
  std::vector<uint8_t> record = figtest::StoredCopy(railway->GetRecord());
  CSpecialFigureFactory factory(&document_);
  // The move works on the bytes of the stored copy, not on the live figure, so the result is seen
  // only after a new figure is created from that record. Handle 1 is the second end, which each
  // line holds at offset 24.
  ASSERT_EQ(factory.MoveSpecialFigureHandle(record.data(), {0, 800}, 1, 0), 1);
  auto moved = factory.CreateFromRecord(record.data());
  ASSERT_TRUE(moved);
  for (int16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(figures::ReadRecordPoint(moved->GetChild(i) + 24), (FDMPOINT{0, 800}));
  }
  // The interval of 4 must survive the move, since the new layout takes it from the block. The
  // vector returned by ParameterBlockOf is a temporary, so its bytes are read within the same
  // expression.
  EXPECT_EQ(shared::ReadI32LE(ParameterBlockOf(Store(), record.data()).data() + 24), 4);
}

TEST_F(RailwayFiguresTest, ARailwayEditedAtItsPathIsLaidOutAgain) {
  auto railway = NewLineFigure<CRailwayFigure>(&document_);
  ASSERT_EQ(railway->BuildRailway({0, 0}, {1000, 0}, 2.0, 3, 0, 1), 0u);
  const uint8_t name[16] = {'r', 'a', 'i', 'l'};
  ASSERT_TRUE(railway->SetAttachedBlock1(name));
  // Only the first child is edited. RebuildAfterEdit takes it as the path and lays all three lines
  // on it, so an edit made to another child would not serve as the source.
  figures::PutRecordPoint(railway->GetChild(0) + 24, {1000, 1000});
  ASSERT_EQ(railway->RebuildAfterEdit(), 0u);
  for (int16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(figures::ReadRecordPoint(railway->GetChild(i) + 24), (FDMPOINT{1000, 1000}));
  }
  uint8_t kept[16] = {};
  // Laying the railway out again replaces its children, but data block 1 has to be carried across
  // along with the parameters. The length returned, 16, shows that the whole block is still there.
  EXPECT_EQ(FdmGetFigureData(Store(), railway->GetRecord(), 1, kept, 16), 16);
  EXPECT_EQ(kept[0], 'r');
  EXPECT_EQ(shared::ReadI32LE(ParameterBlockOf(Store(), railway->GetRecord()).data() + 24), 3);
  // A point edit keeps the parameters; only mode 0 drops them.
  EXPECT_TRUE(railway->DropSpecialFigureParameters(1, 1));
  EXPECT_EQ(GetCompositeFigureType(railway->GetRecord()), 27);
  EXPECT_TRUE(railway->DropSpecialFigureParameters(0, 0));
  EXPECT_EQ(GetCompositeFigureType(railway->GetRecord()), 0);
}

TEST_F(RailwayFiguresTest, AMirroredRailwayKeepsItsParametersAndTakesNoFill) {
  auto railway = NewLineFigure<CRailwayFigure>(&document_);
  ASSERT_EQ(railway->BuildRailway({0, 0}, {1000, 0}, 2.0, 3, 0, 1), 0u);
  FDMMATRIX mirror;
  FdmMatrixIdentity(&mirror);
  // The matrix holds the x factor twice, as an element and as a scale, and both are set so that
  // they agree.
  mirror.m00 = mirror.scaleX = -1.0;
  CFigureObject* object = railway.get();
  ASSERT_TRUE(object->TransformEx(&mirror));
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), railway->GetRecord());
  // The corners are stored as ten-thousandths of the frame and keep their roles under a mirror.
  // The path now runs from x = 0 to x = -1000, so its start is at the right side of the frame,
  // 10000, and its end at the left, 0.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 8), 10000) << "corner A on the right";
  EXPECT_EQ(shared::ReadI32LE(block.data() + 16), 0);
  EXPECT_EQ(figures::ReadRecordPoint(railway->GetChild(2) + 24), (FDMPOINT{-1000, 0}));
  const std::vector<uint8_t> before = figtest::CopyOf(railway->GetRecord());
  CInterior fill;
  fill.m_interiorType = 1;
  // A fill counts as accepted, with result 1, although nothing is changed; the byte comparison is
  // what shows that the record stayed the same.
  EXPECT_EQ(railway->ChangeInterior(fill), 1);
  EXPECT_EQ(figtest::CopyOf(railway->GetRecord()), before);
}

TEST_F(RailwayFiguresTest, ARoadOnANewPathKeepsItsOtherBlocks) {
  std::vector<uint8_t> path = RailLineRecord({0, 0}, {600, 800});
  auto road = NewLineFigure<CRoadLineFigure>(&document_);
  ASSERT_EQ(road->LayoutRoad(path.data(), 0.5, 0x00FF00, 3, nullptr), 1);
  const uint8_t name[16] = {'r', 'o', 'a', 'd'};
  ASSERT_TRUE(road->SetAttachedBlock1(name));
  std::vector<uint8_t> other = RailLineRecord({0, 0}, {0, 500}, 80, 0xFF0000);
  // The new path brings its own weight: the road was laid out at 0.5 mm, or 20 units, but the line
  // now has the 80 of the new path. What stays with the figure is its type and its attached data.
  ASSERT_EQ(road->ReplaceRoadPath(other.data()), 1);
  ASSERT_EQ(road->ChildCount(), 1);
  EXPECT_EQ(figures::ReadRecordPoint(road->GetChild(0) + 24), (FDMPOINT{0, 500}));
  EXPECT_EQ(RailWeightOf(road->GetChild(0)), 80);
  uint8_t kept[16] = {};
  EXPECT_EQ(FdmGetFigureData(Store(), road->GetRecord(), 1, kept, 16), 16);
  EXPECT_EQ(kept[0], 'r');
  EXPECT_EQ(GetCompositeFigureType(road->GetRecord()), 57);
  EXPECT_EQ(road->ChangeInterior(CInterior()), 1);
}

TEST_F(RailwayFiguresTest, TheRailwaysRecordDataIsItsPath) {
  auto railway = NewLineFigure<CRailwayFigure>(&document_);
  ASSERT_EQ(railway->BuildRailway({0, 0}, {1000, 0}, 2.0, 3, 0, 1), 0u);
  const uint8_t* data = railway->GetRecordData();
  // The pointers are equal, so the caller gets the child inside the figure's own record and not a
  // copy. It must not be kept across a new layout, which may replace the children.
  EXPECT_EQ(data, railway->GetChild(0));
  EXPECT_EQ(data[0], 0xFF);
  EXPECT_EQ(shared::ReadU16LE(data + 2) & 0x0300, 0x0200);
  CBorder border;
  int present = 0;
  ASSERT_TRUE(railway->GetBorder(&border, &present));
  // The border describes the railway as a whole by its outer line: 80 units are 2.0 mm, whereas
  // the inner lines, at 56, would give 1.4. The style is -1 and not that of one of the three
  // lines.
  EXPECT_EQ(present, 1);
  EXPECT_EQ(border.m_lineStyle, -1);
  EXPECT_DOUBLE_EQ(border.m_weight, 2.0);
}

TEST_F(RailwayFiguresTest, ARoadLineIsItsPathWithTheRoadsStyle) {
  std::vector<uint8_t> path = RailLineRecord({0, 0}, {600, 800});
  auto road = NewLineFigure<CRoadLineFigure>(&document_);
  ASSERT_EQ(road->LayoutRoad(path.data(), 0.5, 0x00FF00, 3, nullptr), 1);
  ASSERT_EQ(road->ChildCount(), 1);
  const uint8_t* line = road->GetChild(0);
  EXPECT_EQ(RailWeightOf(line), 20);
  // The style passed as 3 is stored as 2 in the low byte of the style word, so the argument and
  // the record count styles from different starting points.
  EXPECT_EQ(shared::ReadU16LE(line + 6) & 0xFF, 2);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), road->GetRecord());
  ASSERT_EQ(block.size(), 56u);
  EXPECT_EQ(shared::ReadU16LE(block.data()), 57);
  // The two ends of the path in ten-thousandths of its frame, as x and y pairs: (0, 0) is the
  // start and (10000, 10000) the end at (600, 800).
  EXPECT_EQ(
      (std::array{shared::ReadI32LE(block.data() + 32), shared::ReadI32LE(block.data() + 36),
                  shared::ReadI32LE(block.data() + 40), shared::ReadI32LE(block.data() + 44)}),
      (std::array{0, 0, 10000, 10000}));

  // With a pattern given, its 6 bytes are put behind the 32 of the line, making 38, and the third
  // byte is read back as the first byte of dash bits.
  const uint8_t user[6] = {3, 0, 0xAA, 0, 0, 0};
  auto styled = NewLineFigure<CRoadLineFigure>(&document_);
  ASSERT_EQ(styled->LayoutRoad(path.data(), -1, 0x1000000, 0, user), 1);
  const uint8_t* userLine = styled->GetChild(0);
  EXPECT_EQ(shared::ReadU16LE(userLine + 4), 38);
  EXPECT_EQ(FigureRecordTool::GetLineStyleData(const_cast<uint8_t*>(userLine))[2], 0xAA);

  std::vector<uint8_t> record = figtest::StoredCopy(road->GetRecord());
  // Handle 0 is the start of the path, so the point at offset 16 moves.
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {0, 100}, 0, 0), 1);
  auto moved = CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  EXPECT_EQ(figures::ReadRecordPoint(moved->GetChild(0) + 16), (FDMPOINT{0, 100}));
}

TEST_F(RailwayFiguresTest, TicksFollowThePathAcrossItsCorners) {
  // Ticks of 4 mm every 160; the first segment is 1.5 steps long.
  std::vector<uint8_t> path = RailPolylineRecord({{0, 0}, {240, 0}, {240, 1000}});
  auto ticks = NewLineFigure<CPrivateRailwayFigure>(&document_);
  // The tick length is 4.0 mm x 40 = 160 units, and the next argument multiplies that length to
  // give the spacing, here 160 x 1.0. The width of 0.2 mm becomes 8 on both path and ticks.
  ASSERT_EQ(ticks->BuildTickLine(path.data(), 4.0, 1.0, 0.2, 0x1000000), 0u);
  ASSERT_GE(ticks->ChildCount(), 3);
  EXPECT_EQ(RailWeightOf(ticks->GetChild(0)), 8);
  EXPECT_EQ(RailTickMiddle(ticks->GetChild(1)), (FDMPOINT{160, 0}));
  // The distance left over at a corner is carried on: the tick at 160 leaves 80 of the first 240,
  // so the next one stands 80 down the second segment. Starting afresh at each corner would put it
  // at 160.
  EXPECT_EQ(RailTickMiddle(ticks->GetChild(2)), (FDMPOINT{240, 80}));
  // Then every 160 down the second segment: 240, 400, 560, 720, 880.
  ASSERT_EQ(ticks->ChildCount(), 8);
  EXPECT_EQ(RailTickMiddle(ticks->GetChild(7)), (FDMPOINT{240, 880}));
  // A tick across a horizontal segment: 160 long, the point half a unit
  // nearer its far end.
  EXPECT_EQ(figures::ReadRecordPoint(ticks->GetChild(1) + 16), (FDMPOINT{160, 80}));
  EXPECT_EQ(figures::ReadRecordPoint(ticks->GetChild(1) + 24), (FDMPOINT{160, -79}));
  EXPECT_EQ(RailWeightOf(ticks->GetChild(1)), 8);
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), ticks->GetRecord());
  ASSERT_EQ(block.size(), 56u);
  // Offset 24 holds the tick length and offset 48 the spacing as a multiple of it, not as a
  // distance. Both are needed to lay the ticks out again.
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 160);
  EXPECT_EQ(shared::ReadI32LE(block.data() + 28), 0);
  EXPECT_DOUBLE_EQ(shared::ReadF64LE(block.data() + 48), 1.0);
}

TEST_F(RailwayFiguresTest, ATickOnASegmentsEndMovesToTheNextSegmentsStart) {
  std::vector<uint8_t> path = RailPolylineRecord({{0, 0}, {320, 0}, {320, 200}});
  auto ticks = NewLineFigure<CPrivateRailwayFigure>(&document_);
  ASSERT_EQ(ticks->BuildTickLine(path.data(), 4.0, 1.0, -1, 0x1000000), 0u);
  // The path is 320 + 200 = 520 long, so three ticks fit at 160, 320 and 480, and the path itself
  // makes the fourth child.
  ASSERT_EQ(ticks->ChildCount(), 4);
  EXPECT_EQ(RailTickMiddle(ticks->GetChild(1)), (FDMPOINT{160, 0}));
  // The tick at 320 would lie on the corner: it is placed at the start of
  // the next segment, across that segment's direction.
  const FDMPOINT a = figures::ReadRecordPoint(ticks->GetChild(2) + 16);
  const FDMPOINT b = figures::ReadRecordPoint(ticks->GetChild(2) + 24);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(b.y, 0);
  EXPECT_EQ(RailTickMiddle(ticks->GetChild(2)), (FDMPOINT{320, 0}));
  EXPECT_EQ(RailTickMiddle(ticks->GetChild(3)), (FDMPOINT{320, 160}));
}

TEST_F(RailwayFiguresTest, TheTwoHundredthChildEndsTheTicksWithAnError) {
  // 10000 units with a tick every 40 would need far more than the 199 ticks that fit beside the
  // path.
  std::vector<uint8_t> path = RailLineRecord({0, 0}, {40 * 250, 0});
  auto ticks = NewLineFigure<CPrivateRailwayFigure>(&document_);
  EXPECT_EQ(ticks->BuildTickLine(path.data(), 1.0, 1.0, -1, 0x1000000), 0x202125Bu);
  // Unlike a refused path, this error leaves the children made so far in place. A caller that sees
  // it must not assume the figure is empty.
  EXPECT_EQ(ticks->ChildCount(), 200);
}

TEST_F(RailwayFiguresTest, ATransformedPrivateRailwayKeepsItsTickLengthAndSpacing) {
  std::vector<uint8_t> path = RailLineRecord({0, 0}, {1000, 0});
  auto ticks = NewLineFigure<CPrivateRailwayFigure>(&document_);
  ASSERT_EQ(ticks->BuildTickLine(path.data(), 4.0, 1.5, -1, 0x1000000), 0u);
  ASSERT_EQ(ticks->ChildCount(), 5);  // at 240, 480, 720, 960
  FDMMATRIX scale;
  FdmMatrixIdentity(&scale);
  scale.m00 = scale.scaleX = 2.0;
  // The transform acts on the path, and the ticks are then made anew from the stored values.
  // Scaling the ticks themselves would leave four of them 480 apart instead of eight at 240.
  ASSERT_TRUE(ticks->Transform(&scale));
  ASSERT_EQ(ticks->ChildCount(), 9);  // every 240 up to 2000
  for (int16_t i = 1; i < 9; ++i) {
    EXPECT_EQ(RailTickMiddle(ticks->GetChild(i)), (FDMPOINT{240 * i, 0})) << i;
    const FDMPOINT a = figures::ReadRecordPoint(ticks->GetChild(i) + 16);
    const FDMPOINT b = figures::ReadRecordPoint(ticks->GetChild(i) + 24);
    // The ends are at y = 80 and y = -79, so their difference is 159 for a length of 160.
    EXPECT_EQ(a.y - b.y, 159) << i;
  }
  const std::vector<uint8_t> block = ParameterBlockOf(Store(), ticks->GetRecord());
  EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 160);
  EXPECT_DOUBLE_EQ(shared::ReadF64LE(block.data() + 48), 1.5);
}

TEST_F(RailwayFiguresTest, MovingAnEndOfAPrivateRailwayLaysItsTicksOutAgain) {
  std::vector<uint8_t> path = RailLineRecord({0, 0}, {1000, 0});
  auto ticks = NewLineFigure<CPrivateRailwayFigure>(&document_);
  ASSERT_EQ(ticks->BuildTickLine(path.data(), 4.0, 1.0, -1, 0x1000000), 0u);
  uint8_t* record = ticks->GetRecord();
  // Sets a bit of the kind word in the figure's own record before it is copied, so that the final
  // check can tell whether the new layout kept it or wrote a fresh kind word.
  shared::PutU16LE(record + 2, shared::ReadU16LE(record + 2) | 0x0100);
  std::vector<uint8_t> stored = figtest::StoredCopy(record);
  CSpecialFigureFactory factory(&document_);
  // The path shrinks from 1000 to 500, so the record goes from seven children to four. A move can
  // thus change the number of children and not just their points.
  ASSERT_EQ(factory.MoveSpecialFigureHandle(stored.data(), {0, 500}, 1, 0), 1);
  auto moved = factory.CreateFromRecord(stored.data());
  ASSERT_TRUE(moved);
  EXPECT_EQ(figures::ReadRecordPoint(moved->GetChild(0) + 24), (FDMPOINT{0, 500}));
  // 500 long: ticks at 160, 320 and 480, across the vertical path.
  ASSERT_EQ(moved->ChildCount(), 4);
  EXPECT_EQ(RailTickMiddle(moved->GetChild(3)), (FDMPOINT{0, 480}));
  EXPECT_EQ(shared::ReadU16LE(stored.data() + 2) & 0x0300, 0x0100) << "kind-word bits kept";
}

// A width that is no number (from a macro) changes neither the railway's
// lines nor the private railway's ticks.
TEST_F(RailwayFiguresTest, AWidthThatIsNoNumberChangesNothing) {
  // Comparisons with a NaN are false, so a plain check against a lower and an upper limit can let
  // it pass, and converting it to an integer is undefined. It has to be caught before the width is
  // used.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto railway = DrawSpecialFigure(document_, kRailway, {0, 0}, {1000, 0});
  ASSERT_TRUE(railway);
  std::vector<uint8_t> before = figtest::CopyOf(railway->GetRecord());
  railway->AddLineWeight(nan);
  EXPECT_EQ(figtest::CopyOf(railway->GetRecord()), before);
  CBorder border;
  // With the mixed colour the weight is the only thing this border could change, so the records
  // can be compared byte for byte.
  border.m_color = CBorder::kMixedColor;
  border.m_weight = nan;
  EXPECT_EQ(railway->ChangeBorder(border, 1), 1);
  EXPECT_EQ(figtest::CopyOf(railway->GetRecord()), before);

  std::vector<uint8_t> path = RailLineRecord({0, 0}, {1000, 0});
  auto ticks = NewLineFigure<CPrivateRailwayFigure>(&document_);
  ASSERT_EQ(ticks->BuildTickLine(path.data(), 4.0, 1.0, -1, 0x1000000), 0u);
  before = figtest::CopyOf(ticks->GetRecord());
  ticks->AddLineWeight(nan);
  EXPECT_EQ(figtest::CopyOf(ticks->GetRecord()), before);
  EXPECT_EQ(ticks->ChangeBorder(border, 1), 1);
  EXPECT_EQ(figtest::CopyOf(ticks->GetRecord()), before);
}

TEST_F(RailwayFiguresTest, ThePrivateRailwaysWeightIsItsTickLength) {
  std::vector<uint8_t> path = RailLineRecord({0, 0}, {1000, 0});
  auto ticks = NewLineFigure<CPrivateRailwayFigure>(&document_);
  ASSERT_EQ(ticks->BuildTickLine(path.data(), 4.0, 1.0, -1, 0x1000000), 0u);
  CBorder border;
  int present = 0;
  ASSERT_TRUE(ticks->GetBorder(&border, &present));
  // The lines themselves are 8 units, or 0.2 mm, wide; the 4.0 given as the border weight is the
  // tick length, so the weight calls below change ticks and spacing.
  EXPECT_DOUBLE_EQ(border.m_weight, 4.0);
  ticks->AddLineWeight(1.0);
  EXPECT_EQ(shared::ReadI32LE(ParameterBlockOf(Store(), ticks->GetRecord()).data() + 24), 200);
  // Every 200; the one at 1000 would lie on the path's end.
  EXPECT_EQ(ticks->ChildCount(), 5);
  border.m_weight = 500;
  border.m_color = 0x00FF00;
  ASSERT_EQ(ticks->ChangeBorder(border, 1), 1);
  // 500 mm would be 20000 units; the length is held to 4000, which is 100 mm.
  EXPECT_EQ(shared::ReadI32LE(ParameterBlockOf(Store(), ticks->GetRecord()).data() + 24), 4000);
  for (int16_t i = 0; i < ticks->ChildCount(); ++i) {
    EXPECT_EQ(shared::ReadU32LE(ticks->GetChild(i) + 10), 0x00FF00u);
  }
}

TEST_F(RailwayFiguresTest, TicksAlongACircleFollowItsCurve) {
  std::vector<uint8_t> circle(34, 0);
  circle[0] = 1;
  shared::PutU16LE(circle.data() + 2, 0x6004);
  shared::PutU16LE(circle.data() + 4, 34);
  figures::PutRecordPoint(circle.data() + 16, {0, 0});
  shared::PutI16LE(circle.data() + 24, 1000);
  shared::PutI16LE(circle.data() + 26, 1000);
  shared::PutU16LE(circle.data() + 30, 23040);
  auto ticks = NewLineFigure<CPrivateRailwayFigure>(&document_);
  // A tick length of 160 with a factor of 2.0 gives a spacing of 320. The circumference is about
  // 6283, and 6283 / 320 = 19.6, so 19 ticks fit.
  ASSERT_EQ(ticks->BuildTickLine(circle.data(), 4.0, 2.0, -1, 0x1000000), 0u);
  // 2 pi 1000 / 320: 19 ticks, each about 1000 from the centre.
  EXPECT_EQ(ticks->ChildCount(), 20);
  for (int16_t i = 1; i < ticks->ChildCount(); ++i) {
    const FDMPOINT m = RailTickMiddle(ticks->GetChild(i));
    // The ticks have whole-number ends and their middles are truncated, so the distance from the
    // centre is checked within 3 units and not exactly.
    EXPECT_NEAR(std::hypot(m.x, m.y), 1000, 3) << i;
  }
  auto text = NewLineFigure<CPrivateRailwayFigure>(&document_);
  std::vector<uint8_t> point(24, 0);
  shared::PutU16LE(point.data() + 2, 0x6000);
  shared::PutU16LE(point.data() + 4, 24);
  // A single point has no length to lay ticks along and gets the same error number as a path that
  // is too long.
  EXPECT_EQ(text->BuildTickLine(point.data(), 4.0, 1.0, -1, 0x1000000), 0x20209B9u);
}

}  // namespace
