// Conversion of figures of old kinds: old splines become Bezier curves,
// fills and composites get their old parts normalised and converted (split
// when they no longer fit), and a page's figures are replaced in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecordTool.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An old spline (kind 8) with an empty first list and m defining points.
Bytes ConvSpline(int m, int32_t y = 0) {
  // After the 18-byte header, whose word at 16 is the empty first list's count, come the second
  // list's count at 18 and its points from 20. Three points make 44 bytes, forty make 340.
  uint16_t length = static_cast<uint16_t>(18 + 2 + 8 * m);
  Bytes r(length, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6008);
  shared::PutU16LE(r.data() + 4, length);
  shared::PutU16LE(r.data() + 18, static_cast<uint16_t>(m));
  for (int i = 0; i < m; ++i) {
    shared::PutI32LE(r.data() + 20 + 8 * i, 100 * i);
    // The y values alternate between y and y + 50, so the curve is not flat. The first point keeps
    // y itself, which lets a test recognise a spline after its conversion.
    shared::PutI32LE(r.data() + 24 + 8 * i, y + (i % 2) * 50);
  }
  return r;
}

// A horizontal line of length 10 at y 0. Its start x serves as a mark by which the tests tell one
// line from another.
Bytes ConvLine(int32_t x) {
  Bytes r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 24, x + 10);
  return r;
}

// A polyline outline of the old form: word 0 and the length field 0.
Bytes OldPolylineOutline() {
  // Only the kind, the point count and the points (0, 0), (500, 0), (0, 500) are filled in. The 42
  // bytes can therefore not be learned from the record's length field; they follow from the count.
  Bytes r(18 + 24, 0);
  shared::PutU16LE(r.data() + 2, 0x0006);
  shared::PutU16LE(r.data() + 16, 3);
  const int32_t xy[] = {0, 0, 500, 0, 0, 500};
  for (int i = 0; i < 6; ++i) shared::PutI32LE(r.data() + 18 + 4 * i, xy[i]);
  return r;
}

// A fill of the given outlines and extra blocks.
Bytes ConvFill(const std::vector<Bytes>& outlines, const std::vector<Bytes>& extras = {}) {
  size_t entries = outlines.size() + extras.size();
  // The outline count is at 6, the count of extra blocks in byte 13, and a table of 16-bit offsets
  // starts at 44. The table lists outlines first and extras after them, and the parts follow in
  // that order.
  Bytes r(44 + 2 * entries, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x600A);
  shared::PutU16LE(r.data() + 6, static_cast<uint16_t>(outlines.size()));
  r[13] = static_cast<uint8_t>(extras.size());
  int entry = 0;
  for (const std::vector<Bytes>* list : {&outlines, &extras}) {
    for (const Bytes& part : *list) {
      // The offset is taken before the part is appended, while the record's size still equals the
      // place where the part will start.
      shared::PutU16LE(r.data() + 44 + 2 * entry++, static_cast<uint16_t>(r.size()));
      r.insert(r.end(), part.begin(), part.end());
      // Outlines of the new form get 255 in byte 0. An old one must keep its word 0 at zero, since
      // that is what marks its form. The index is the start of the part just appended.
      if (list == &outlines && shared::ReadU16LE(part.data()) != 0) r[r.size() - part.size()] = 255;
    }
  }
  // The total length is known only when the last part is in place.
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
  return r;
}

// The low five bits of byte 2 hold the kind; the bits above them are masked off.
int KindOf(const uint8_t* r) { return r[2] & 0x1F; }

class FigureRecordToolConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FdmCreatePageSet(store, &set, 4, 0));
    source = MiscBlockCreate(0, 1);
    target = MiscBlockCreate(0, 1);
  }
  void TearDown() override {
    MiscBlockFree(source);
    MiscBlockFree(target);
    // The refresh takes both the store and the page set, so it runs before the set's blocks are
    // freed and the store is destroyed.
    FdmRefreshPageInfo(store, &set);
    for (uint32_t block : set.blocks) MiscBlockFree(block);
    FdmDestroyStore(store);
  }

  // Converts one record; the records written, in order.
  std::vector<Bytes> Convert(const Bytes& record, int expectedResult = 1) {
    // A test may convert several records in turn, so both blocks are emptied; otherwise the output
    // of an earlier call would be counted again.
    MiscBlockClear(source);
    MiscBlockClear(target);
    MiscBlockInsert(source, 0, static_cast<uint32_t>(record.size()), record.data());
    // Starting at -1 shows that the tool sets the count itself, also on failure, where it has to
    // be 0 to match the empty output.
    int count = -1;
    EXPECT_EQ(tool.ConvertFigureSet(source, target, &count), expectedResult);
    std::vector<Bytes> out;
    Bytes all(MiscBlockSize(target));
    MiscBlockRead(target, 0, static_cast<uint32_t>(all.size()), all.data());
    // The written records lie back to back without a separator; the length word at 4 of one record
    // leads to the next.
    for (size_t at = 0; at < all.size();) {
      uint16_t length = shared::ReadU16LE(all.data() + at + 4);
      out.emplace_back(all.begin() + at, all.begin() + at + length);
      at += length;
    }
    EXPECT_EQ(count, static_cast<int>(out.size()));
    return out;
  }

  void Append(const Bytes& record) {
    // The append call names no page, so the page to edit has to be selected first.
    ASSERT_TRUE(FdmSelectEditPage(store, &set, 2));
    ASSERT_TRUE(FdmAppendFigure(store, record.data()));
  }
  Bytes Read(int n) {
    // The buffer keeps its full size whatever the record's length, so callers look at single
    // fields and do not compare whole vectors.
    Bytes r(28000);
    EXPECT_TRUE(FdmSelectPage(store, &set, 2));
    EXPECT_GT(FdmReadFigure(store, n, r.data(), int(r.size()), FDM_PART_WHOLE), 0);
    return r;
  }

  HFDM store = FdmCreateStore();
  FDMPAGESET set{};
  // Built from the store, so it has to be declared after it: members are initialised in the order
  // of their declaration.
  FigureRecordTool tool{store};
  uint32_t source = 0, target = 0;
};

TEST_F(FigureRecordToolConversion, SplinesBecomeBezierCurvesOtherKindsAreCopiedOldTextFails) {
  std::vector<Bytes> spline = Convert(ConvSpline(3));
  ASSERT_EQ(spline.size(), 1u);
  EXPECT_EQ(KindOf(spline[0].data()), 9);
  EXPECT_EQ(shared::ReadU16LE(spline[0].data() + 16), 3);

  Bytes line = ConvLine(7);
  std::vector<Bytes> copied = Convert(line);
  ASSERT_EQ(copied.size(), 1u);
  // A figure that needs no conversion comes out byte for byte the same.
  EXPECT_EQ(copied[0], line);

  Bytes oldText(60, 0);
  shared::PutU16LE(oldText.data() + 2, 0x6014);
  shared::PutU16LE(oldText.data() + 4, 60);
  // Kind 20 (0x14 in the low five bits) is refused: result 0 and nothing written.
  EXPECT_TRUE(Convert(oldText, 0).empty());
}

// Records come from pasted or dropped data: a length, count or offset that
// leads past the bytes the block holds fails the conversion, nothing
// written, instead of reading behind the record.
TEST_F(FigureRecordToolConversion, RecordsWhoseFieldsLeadPastTheirBytesFail) {
  Bytes longLine = ConvLine(0);
  // The line claims 4000 bytes while the block holds 32.
  shared::PutU16LE(longLine.data() + 4, 4000);

  Bytes splineListPastEnd = ConvSpline(3);
  // Forty points would need 20 + 8 * 40 = 340 bytes, but the record has 44.
  shared::PutU16LE(splineListPastEnd.data() + 18, 40);

  Bytes fillTablePastEnd = ConvFill({ConvLine(0)});
  // An offset table of 3000 entries alone would take 6000 bytes.
  shared::PutU16LE(fillTablePastEnd.data() + 6, 3000);

  Bytes oldOutline = OldPolylineOutline();
  // Made a spline, the outline has the word at 16 as the count of its first list: 3000 points, or
  // 24000 bytes, in an outline of 42.
  shared::PutU16LE(oldOutline.data() + 2, 0x0008);
  shared::PutU16LE(oldOutline.data() + 16, 3000);
  Bytes oldSplineOutlinePastEnd = ConvFill({oldOutline});

  Bytes group(28000);
  figures::InitCompositeRecord(group.data());
  ASSERT_TRUE(figures::AppendCompositeChild(store, group.data(), ConvLine(0).data()));
  // Cut to the record's own length, so that the block later holds no spare bytes behind it.
  group.resize(shared::ReadU16LE(group.data() + 4));
  Bytes childPastEnd = group;
  // The word at 52 is the offset of the first child, and the child's own length lies 4 bytes into
  // it. The composite's length stays correct; only the child leads too far.
  shared::PutU16LE(childPastEnd.data() + shared::ReadU16LE(group.data() + 52) + 4, 5000);
  Bytes tablePastEnd = group;
  shared::PutU16LE(tablePastEnd.data() + figures::kCompositeCountAt, 4000);

  const Bytes* cases[] = {&longLine,         &splineListPastEnd,
                          &fillTablePastEnd, &oldSplineOutlinePastEnd,
                          &childPastEnd,     &tablePastEnd};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(Convert(*cases[i], 0).empty()) << "case " << i;
  }
}

TEST_F(FigureRecordToolConversion, OldFillOutlinesGetPlaneStyleAndTheSolidUserLineStyle) {
  const Bytes extra = {8, 8, 1, 2, 3, 4, 5, 6, 7, 8};
  // One outline of the old form and one old spline, so both ways of bringing an outline up to date
  // meet in one fill.
  std::vector<Bytes> out = Convert(ConvFill({OldPolylineOutline(), ConvSpline(4)}, {extra}));
  ASSERT_EQ(out.size(), 1u);
  const Bytes& fill = out[0];
  ASSERT_EQ(shared::ReadU16LE(fill.data() + 6), 2);
  EXPECT_EQ(fill[13], 1);
  const uint8_t* old = fill.data() + shared::ReadU16LE(fill.data() + 44);
  EXPECT_EQ(old[0], 255);
  EXPECT_EQ(old[6], 0x80);
  // The length that was 0 is now filled in and counts the six bytes of line style added behind the
  // three points: 42 + 6 = 48. The 0x80 in byte 6 announces that style.
  EXPECT_EQ(shared::ReadU16LE(old + 4), 18 + 24 + 6);
  const uint8_t solid[6] = {1, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(solid, solid + 6, old + 18 + 24));
  const uint8_t* curve = fill.data() + shared::ReadU16LE(fill.data() + 46);
  EXPECT_EQ(KindOf(curve), 9);
  EXPECT_EQ(curve[0], 255);
  const uint8_t* block = fill.data() + shared::ReadU16LE(fill.data() + 48);
  EXPECT_TRUE(std::equal(extra.begin(), extra.end(), block));
  EXPECT_EQ(shared::ReadU16LE(fill.data() + 4), fill.size());
  // Header 44, three table entries 6, polyline 48, curve of four anchors 98 and extra block 10:
  // 206 bytes in all.
  EXPECT_EQ(fill.size(), size_t(44 + 6 + 48 + (24 * 4 + 2) + extra.size()));
  // The input left the bounds at zero. The largest x is 500, from the polyline; the spline reaches
  // only 300.
  EXPECT_EQ(shared::ReadI32LE(fill.data() + 28), 500) << "bounds refreshed (right)";
}

TEST_F(FigureRecordToolConversion, FillThatNoLongerFitsIsSplitIntoOneFillPerOutline) {
  // An outline grows from 340 to 24 * 40 + 2 = 962 bytes, so seven of them would take the fill
  // from 2438 to 6792 bytes.
  std::vector<Bytes> outlines(7, ConvSpline(40));
  std::vector<Bytes> out = Convert(ConvFill(outlines));
  ASSERT_EQ(out.size(), 7u);
  for (const Bytes& fill : out) {
    EXPECT_EQ(shared::ReadU16LE(fill.data() + 6), 1);
    EXPECT_EQ(KindOf(fill.data() + shared::ReadU16LE(fill.data() + 44)), 9);
  }
}

TEST_F(FigureRecordToolConversion, CompositeChildrenAreConvertedInPlace) {
  Bytes group(28000);
  figures::InitCompositeRecord(group.data());
  group[0] = 3;
  ASSERT_TRUE(figures::AppendCompositeChild(store, group.data(), ConvLine(0).data()));
  ASSERT_TRUE(figures::AppendCompositeChild(store, group.data(), ConvSpline(3).data()));
  group.resize(shared::ReadU16LE(group.data() + 4));
  std::vector<Bytes> out = Convert(group);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(KindOf(out[0].data()), 11);
  ASSERT_EQ(shared::ReadU16LE(out[0].data() + figures::kCompositeCountAt), 2);
  // The line keeps its place as the first child although the spline behind it changes its size.
  EXPECT_EQ(KindOf(CompositeChildAt(out[0].data(), 0)), 1);
  EXPECT_EQ(KindOf(CompositeChildAt(out[0].data(), 1)), 9);
}

TEST_F(FigureRecordToolConversion, CompositeWhoseConvertedChildrenNoLongerFitIsWrittenApart) {
  // 30 splines of 40 points fit as they are (356 bytes each) but not as
  // Bezier curves (962 bytes each).
  Bytes group(28000);
  figures::InitCompositeRecord(group.data());
  group[0] = 5;
  for (int i = 0; i < 30; ++i) {
    // The y offset i numbers the splines, so their order can be checked once they stand alone.
    ASSERT_TRUE(figures::AppendCompositeChild(store, group.data(), ConvSpline(40, i).data()));
  }
  group.resize(shared::ReadU16LE(group.data() + 4));
  std::vector<Bytes> out = Convert(group);
  ASSERT_EQ(out.size(), 30u);
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(KindOf(out[i].data()), 9);
    EXPECT_EQ(out[i][0], 5) << "the composite's plane";
    // Offset 22 is the y of a curve's first anchor, which is the i given to ConvSpline.
    EXPECT_EQ(shared::ReadI32LE(out[i].data() + 22), int32_t(i)) << "in child order";
  }
}

TEST_F(FigureRecordToolConversion, PageFiguresAreReplacedInOrderByTheirConversions) {
  Append(ConvLine(0));
  Append(ConvFill(std::vector<Bytes>(7, ConvSpline(40))));
  Append(ConvSpline(2));
  Append(ConvLine(1));
  tool.ConvertPageFigures(set, 2);
  // One line, seven fills from the split one, one curve and one line make ten figures. The parts
  // of the split fill take its place, and the figures behind it move up by six.
  ASSERT_EQ(FdmGetFigureCount(store, &set, 2), 10);
  EXPECT_EQ(shared::ReadI32LE(Read(0).data() + 16), 0);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(KindOf(Read(n).data()), 10) << n;
  EXPECT_EQ(KindOf(Read(8).data()), 9);
  EXPECT_EQ(shared::ReadI32LE(Read(9).data() + 16), 1);
}

TEST_F(FigureRecordToolConversion, AFigureThatCannotBeConvertedRaises) {
  Bytes bad = ConvSpline(2);
  shared::PutU16LE(bad.data() + 18, 41);  // a second list of 41 points
  // The record really holds its 41 points, the added ones being zero, and its length agrees. It
  // thus fails for the number of points and not for leading past its end; splines of 40 points
  // convert in the tests above.
  bad.resize(18 + 2 + 8 * 41);
  shared::PutU16LE(bad.data() + 4, static_cast<uint16_t>(bad.size()));
  Append(bad);
  try {
    tool.ConvertPageFigures(set, 2);
    FAIL() << "no error raised";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BC2u);
  }
  // The figure that failed is still on the page, neither removed nor doubled.
  EXPECT_EQ(FdmGetFigureCount(store, &set, 2), 1);
}

}  // namespace
