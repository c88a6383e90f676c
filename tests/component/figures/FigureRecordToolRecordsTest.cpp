// The record tool's layout services: the line-style and point-type offsets,
// the overlapping byte shift and the conversion of old splines to Bezier
// curves.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

class FigureRecordToolRecords : public testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override { FdmDestroyStore(store_); }
  HFDM store_ = nullptr;
};

// An old spline (kind 8): no first-list points, then the second list.
std::vector<uint8_t> OldSpline(const std::vector<FDMPOINT>& points, uint16_t flags) {
  // With a first count of 0 the second count follows directly at 18 and its points start at 20.
  // The length word at 4 stays 0, so a conversion of this record has to work from the counts.
  size_t m = points.size();
  std::vector<uint8_t> r(6500, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6008);
  shared::PutU16LE(r.data() + 6, flags);
  // A value other than zero, so that the converted record's 0 at this place shows that the text
  // position was not carried over.
  shared::PutU16LE(r.data() + 14, 0x1234);
  shared::PutU16LE(r.data() + 16, 0);
  shared::PutU16LE(r.data() + 18, static_cast<uint16_t>(m));
  for (size_t i = 0; i < m; ++i) {
    shared::PutI32LE(r.data() + 20 + 8 * i, points[i].x);
    shared::PutI32LE(r.data() + 24 + 8 * i, points[i].y);
  }
  return r;
}

// Reads a handle of a Bezier record: m points of 8 bytes start at 18, then come 16 bytes for each
// of the m - 1 segments, the outgoing handle (which 0) before the incoming one (which 1). For m =
// 2 the handles lie at 34 and 42 and the geometry ends at 50, which is 24 * 2 + 2. Handles are
// offsets from their own point, not positions.
FDMPOINT Handle(const std::vector<uint8_t>& r, int m, int segment, int which) {
  const uint8_t* at = r.data() + 18 + 8 * m + 16 * segment + 8 * which;
  return {shared::ReadI32LE(at), shared::ReadI32LE(at + 4)};
}

TEST_F(FigureRecordToolRecords, LineStyleOfAThreePointPolylineWithTypeBytesIsAt46) {
  std::vector<uint8_t> r(64, 0);
  InitFigureRecordHeader(6, r.data());
  shared::PutU16LE(r.data() + 6, 0x8080);
  shared::PutU16LE(r.data() + 16, 3);
  // Three points take 24 bytes and their type bytes 3; one pad byte brings the style to an even
  // offset, 46.
  EXPECT_EQ(FigureRecordTool::GetLineStyleData(r.data()) - r.data(), 18 + 24 + 3 + 1);
  EXPECT_EQ(FigureRecordTool::GetPointTypeBytes(r.data()) - r.data(), 42);
  // Without 0x8000 there are no type bytes, so the style moves up to 42, directly behind the
  // points.
  shared::PutU16LE(r.data() + 6, 0x0080);
  EXPECT_EQ(FigureRecordTool::GetLineStyleData(r.data()) - r.data(), 42);
  EXPECT_EQ(FigureRecordTool::GetPointTypeBytes(r.data()), nullptr);

  std::vector<uint8_t> bezier(128, 0);
  InitFigureRecordHeader(9, bezier.data());
  shared::PutU16LE(bezier.data() + 6, 0xA080);
  shared::PutU16LE(bezier.data() + 16, 3);
  // The geometry of a three-point Bezier curve ends at 24 * 3 + 2 = 74, where the type bytes
  // start; three of them and a pad byte put the style at 78.
  EXPECT_EQ(FigureRecordTool::GetPointTypeBytes(bezier.data()) - bezier.data(), 74);
  EXPECT_EQ(FigureRecordTool::GetLineStyleData(bezier.data()) - bezier.data(), 78);
}

// Both directions are tried because each breaks a different simple copy loop. Moving bytes 5 to 10
// up by 3 overwrites 8 to 10 before a forward loop has read them; moving them down by 3 does the
// same to a backward loop.
TEST_F(FigureRecordToolRecords, ShiftBytesKeepsOverlappingRanges) {
  for (int shift : {3, -3}) {
    SCOPED_TRACE(shift);
    std::vector<uint8_t> buffer(16);
    std::iota(buffer.begin(), buffer.end(), 0);
    FigureRecordTool::ShiftBytes(buffer.data() + 5, shift, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(buffer[5 + shift + i], 5 + i);
  }
}

TEST_F(FigureRecordToolRecords, SplineToBezierRefusesCountsOutside2To40) {
  FigureRecordTool tool(store_);
  // The counts 1 and 41 lie directly outside the accepted range, and 0 is the empty spline.
  for (int count : {0, 1, 41}) {
    SCOPED_TRACE(count);
    std::vector<FDMPOINT> points(static_cast<size_t>(count), FDMPOINT{5, 5});
    std::vector<uint8_t> spline = OldSpline(points, 0);
    std::vector<uint8_t> out(6500, 0xEE);
    EXPECT_EQ(tool.SplineToBezier(spline.data(), out.data()), 0);
  }
}

TEST_F(FigureRecordToolRecords, SplineToBezierOpenTwoPointsGivesSixthHandles) {
  FigureRecordTool tool(store_);
  // The high byte 0x1F must vanish from the result. It includes bit 11, which the closed spline of
  // the next test also has, yet this curve comes out open: its end points differ.
  std::vector<uint8_t> spline = OldSpline({{0, 0}, {600, -1200}}, 0x1F05);
  std::vector<uint8_t> out(6500, 0);
  ASSERT_EQ(tool.SplineToBezier(spline.data(), out.data()), 1);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 2) & 0x1F, 9);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 6), 0x2005);  // low byte kept, bit 13, open
  EXPECT_EQ(shared::ReadU16LE(out.data() + 14), 0);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 16), 2);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 4), 24 * 2 + 2);
  // An end of an open curve has one neighbour only. The rule (next - previous) / 6 still gives
  // these values when the end point stands in for the missing one: (600 - 0) / 6 = 100.
  FDMPOINT outgoing = Handle(out, 2, 0, 0), incoming = Handle(out, 2, 0, 1);
  EXPECT_EQ(outgoing.x, 100);  // (P1 - P0) / 6
  EXPECT_EQ(outgoing.y, -200);
  EXPECT_EQ(incoming.x, -100);  // (P0 - P1) / 6
  EXPECT_EQ(incoming.y, 200);
}

TEST_F(FigureRecordToolRecords, SplineToBezierClosedWrapsAroundTheRepeatedPoint) {
  FigureRecordTool tool(store_);
  const std::vector<FDMPOINT> square = {{0, 0}, {600, 0}, {600, 600}, {0, 600}, {0, 0}};
  std::vector<uint8_t> spline = OldSpline(square, 0x0880);
  // A user line style behind the second list.
  const uint8_t style[6] = {1, 2, 3, 4, 5, 6};
  // The second list starts behind both counts, at 20, and its five points take 40 bytes, so the
  // style lies at 60.
  std::memcpy(spline.data() + 18 + 2 + 8 * 5, style, 6);
  std::vector<uint8_t> out(6500, 0);
  ASSERT_EQ(tool.SplineToBezier(spline.data(), out.data()), 1);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 6), 0x6080);  // closed
  // First segment: P[-1] is P[3] (the repeated end is skipped).
  FDMPOINT outgoing = Handle(out, 5, 0, 0);
  // Handle of P[0] = (P[1] - P[3]) / 6, with P[1] = (600, 0) and P[3] = (0, 600), which gives
  // (100, -100). Taking the repeated end P[4] as the neighbour would give (100, 0).
  EXPECT_EQ(outgoing.x, (600 - 0) / 6);
  EXPECT_EQ(outgoing.y, (0 - 600) / 6);
  // Last segment: P[5] is P[1].
  FDMPOINT incoming = Handle(out, 5, 3, 1);
  EXPECT_EQ(incoming.x, (0 - 600) / 6);
  EXPECT_EQ(incoming.y, (600 - 0) / 6);
  // The style moves from 60 in the spline to 122 in the curve, behind five points and four pairs
  // of handles, and the length ends after it at 128.
  EXPECT_EQ(std::memcmp(out.data() + 24 * 5 + 2, style, 6), 0);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 4), 24 * 5 + 2 + 6);
}

}  // namespace

namespace {

class FigureRecordToolCopies : public testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override { FdmDestroyStore(store_); }
  HFDM store_ = nullptr;
};

TEST_F(FigureRecordToolCopies, CopyTextDataPutsTheSourceTextBehindTheTargetContent) {
  FigureRecordTool tool(store_);
  std::vector<uint8_t> source(64, 0);
  InitFigureRecordHeader(1, source.data());
  // The text has no length field in this record: its five bytes are the record length, 37, less
  // the text position, 32.
  shared::PutU16LE(source.data() + 4, 32 + 5);
  shared::PutU16LE(source.data() + 14, 32);
  std::memcpy(source.data() + 32, "abcde", 5);
  std::vector<uint8_t> target(128, 0);
  InitFigureRecordHeader(6, target.data());
  shared::PutU16LE(target.data() + 16, 2);
  shared::PutU16LE(target.data() + 4, 34);
  ASSERT_EQ(tool.CopyTextData(source.data(), target.data()), 1);
  // The text lands where the target's content ended, at 34 (18 + 2 * 8). That old length becomes
  // the text position, and the new length is 34 + 5 = 39.
  EXPECT_EQ(shared::ReadU16LE(target.data() + 14), 34);
  EXPECT_EQ(shared::ReadU16LE(target.data() + 4), 39);
  EXPECT_EQ(std::memcmp(target.data() + 34, "abcde", 5), 0);

  shared::PutU16LE(source.data() + 14, 0);
  EXPECT_EQ(tool.CopyTextData(source.data(), target.data()), 0) << "no text position";
}

TEST_F(FigureRecordToolCopies, UnionBoundsHeaderWidensEachSide) {
  uint8_t a[24] = {}, b[24] = {};
  const int32_t av[] = {0, 100, 10, 50}, bv[] = {-5, 80, 20, 70};  // left right top bottom
  for (int i = 0; i < 4; ++i) {
    shared::PutI32LE(a + 6 + 4 * i, av[i]);
    shared::PutI32LE(b + 6 + 4 * i, bv[i]);
  }
  // The union is written into the first header. Left and top take the smaller value, right and
  // bottom the larger, so here left and bottom come from b, while right and top stay as a had
  // them.
  FigureRecordTool::UnionBoundsHeader(a, b);
  const int32_t expected[] = {-5, 100, 10, 70};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shared::ReadI32LE(a + 6 + 4 * i), expected[i]);
}

}  // namespace

namespace {

TEST(FigureRecordToolAngles, RadiansAndStoreAnglesConvertWithTruncation) {
  // Store angles count 64 to the degree: 11520 / 64 = 180 degrees.
  EXPECT_DOUBLE_EQ(FigureRecordTool::AngleToRadians(11520), 3.14159265358979323846);
  EXPECT_DOUBLE_EQ(FigureRecordTool::AngleToRadians(-5760), -3.14159265358979323846 / 2);
  EXPECT_EQ(FigureRecordTool::RadiansToAngle(3.14159265358979323846 / 2), 5760);
  // Truncation toward zero makes the results for 0.001 and -0.001 mirror each other; rounding down
  // would give -4 for the second.
  EXPECT_EQ(FigureRecordTool::RadiansToAngle(0.001), 3);    // 3.667 truncated
  EXPECT_EQ(FigureRecordTool::RadiansToAngle(-0.001), -3);  // toward zero
}

// A line (32 bytes of geometry) with a user line style and 4 bytes of
// attached data, converted into a two-point polyline.
TEST_F(FigureRecordToolRecords, FinishConvertedRecordCarriesStyleAndAttachedData) {
  // The extras move with the geometry: the style goes from 32 to 34 and the attached data from 38
  // to 40, so the position at 14 and the length at 4 have to be worked out anew (40 and 44).
  FigureRecordTool tool(store_);
  std::vector<uint8_t> line(6500, 0);
  InitFigureRecordHeader(1, line.data());
  shared::PutU16LE(line.data() + 6, 0x0080);
  const uint8_t style[6] = {2, 3, 4, 5, 6, 7};
  std::memcpy(line.data() + 32, style, 6);
  const uint8_t attached[4] = {0xA1, 0xA2, 0xA3, 0xA4};
  std::memcpy(line.data() + 38, attached, 4);
  shared::PutU16LE(line.data() + 14, 38);
  shared::PutU16LE(line.data() + 4, 42);

  std::vector<uint8_t> polyline(6500, 0);
  InitFigureRecordHeader(6, polyline.data());
  // The converted record needs its kind and point count before the call, since the end of its
  // geometry follows from them. Its style flag is still clear and is set from the source.
  shared::PutU16LE(polyline.data() + 16, 2);
  ASSERT_TRUE(tool.FinishConvertedRecord(polyline.data(), line.data()));

  const int styleAt = 18 + 2 * 8;
  EXPECT_TRUE(shared::ReadU16LE(polyline.data() + 6) & 0x0080);
  EXPECT_EQ(std::memcmp(polyline.data() + styleAt, style, 6), 0);
  EXPECT_EQ(shared::ReadU16LE(polyline.data() + 14), styleAt + 6);
  EXPECT_EQ(std::memcmp(polyline.data() + styleAt + 6, attached, 4), 0);
  EXPECT_EQ(shared::ReadU16LE(polyline.data() + 4), styleAt + 6 + 4);
}

TEST_F(FigureRecordToolRecords, FinishConvertedRecordWithoutExtrasSetsTheStoreSize) {
  FigureRecordTool tool(store_);
  std::vector<uint8_t> line(64, 0);
  InitFigureRecordHeader(1, line.data());
  shared::PutU16LE(line.data() + 4, 32);
  std::vector<uint8_t> polyline(6500, 0);
  InitFigureRecordHeader(6, polyline.data());
  shared::PutU16LE(polyline.data() + 16, 3);
  ASSERT_TRUE(tool.FinishConvertedRecord(polyline.data(), line.data()));
  EXPECT_FALSE(shared::ReadU16LE(polyline.data() + 6) & 0x0080);
  EXPECT_EQ(shared::ReadU16LE(polyline.data() + 14), 0);
  // Three points end the record at 18 + 24 = 42. The source's length of 32 must not be taken over.
  EXPECT_EQ(shared::ReadU16LE(polyline.data() + 4), 18 + 3 * 8);
}

}  // namespace
