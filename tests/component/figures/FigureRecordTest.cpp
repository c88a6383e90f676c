/*
 * Checks the free functions that edit figure records in place: header setup, Bezier and polyline
 * building, folding per-vertex types into the style word and back, line and polyline conversion,
 * and dropping solid user patterns. Builders assemble a record byte by byte, the function under
 * test changes it, and the test compares offsets or the whole buffer. A record's tail keeps a
 * fixed order of geometry, vertex types with padding to an even length, user pattern and attached
 * data, so a change of size must shift what follows and correct the words at 4 and 14. Growth past
 * the 6500-byte buffer or the vertex limit has to raise an error and leave the bytes untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "shell/services/DocumentError.h"
#include "figures/FigureRecord.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using shared::ReadI32LE;
using shared::ReadU16LE;

// The 0xCD fill makes unwritten bytes visible: a 0 found later must have been stored by the
// function under test.
std::vector<uint8_t> Buffer() { return std::vector<uint8_t>(6500, 0xCD); }

TEST(FigureRecordTest, InitHeaderPerKind) {
  auto r = Buffer();
  InitFigureRecordHeader(9, r.data());
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], 0);
  // The kind sits in the low bits of the word at 2, under the fixed 0x6000.
  EXPECT_EQ(ReadU16LE(r.data() + 2), 0x6009);
  EXPECT_EQ(ReadU16LE(r.data() + 6), 0x2000);
  EXPECT_EQ(ReadU16LE(r.data() + 16), 0);
  EXPECT_EQ(ReadU16LE(r.data() + 4), 0);
  EXPECT_EQ(ReadU16LE(r.data() + 14), 0);

  r = Buffer();
  InitFigureRecordHeader(4, r.data(), 7);
  EXPECT_EQ(r[0], 7);
  EXPECT_EQ(ReadU16LE(r.data() + 2), 0x6004);
  EXPECT_EQ(ReadU16LE(r.data() + 28), 0);
  // 23040 is a full turn at 64 units to the degree, so a new record of kind 4 spans the whole
  // circle.
  EXPECT_EQ(ReadU16LE(r.data() + 30), 23040);
  EXPECT_EQ(ReadU16LE(r.data() + 32), 0);
  EXPECT_EQ(ReadU16LE(r.data() + 6), 0);

  r = Buffer();
  // The extra 0x40 bit must be masked off the kind, which leaves 0x600B and not 0x604B.
  InitFigureRecordHeader(11 | 0x40, r.data());
  EXPECT_EQ(ReadU16LE(r.data() + 2), 0x600B);
  EXPECT_EQ(r[4], 0xCD);  // kinds 10 and above: only the first four bytes
  // A null buffer is accepted and does nothing; reaching the end of the test is the check.
  InitFigureRecordHeader(1, nullptr);
}

TEST(FigureRecordTest, ClosedBezierOfThreeAnchorsRepeatsTheFirst) {
  auto r = Buffer();
  InitFigureRecordHeader(9, r.data());
  const FDMPOINT anchors[] = {{0, 0}, {100, 0}, {50, 80}};
  BuildBezierFromPoints(r.data(), anchors, 3, true, nullptr);
  EXPECT_EQ(ReadU16LE(r.data() + 16), 4);
  // A Bezier of n anchors takes 24 * n + 2 bytes. Four anchors give 98: 18 bytes up to the first
  // point, then ten points of 8 bytes, namely 4 anchors and 2 control points for each of the 3
  // segments.
  EXPECT_EQ(ReadU16LE(r.data() + 4), 98);
  EXPECT_EQ(GetNodeRecordLength(r.data()), 98);
  EXPECT_TRUE(ReadU16LE(r.data() + 6) & 0x4000);
  // Anchors are stored together ahead of the control points, so the fourth one starts at 18 + 3 *
  // 8.
  EXPECT_EQ(ReadI32LE(r.data() + 18 + 24), 0);  // the fourth anchor is the first

  const uint8_t solid[6] = {1, 0, 0, 0, 0, 0};
  const FDMPOINT open[] = {{0, 0}, {10, 10}};
  // The record still carries the closed flag from the first build, so the exact style word below
  // also shows that an open build clears 0x4000. The pattern adds the 0x80 flag and 6 bytes behind
  // the 50 of geometry.
  BuildBezierFromPoints(r.data(), open, 2, false, solid);
  EXPECT_EQ(ReadU16LE(r.data() + 4), 50 + 6);
  EXPECT_EQ(ReadU16LE(r.data() + 6), 0x2080);
}

// Builds a Bezier that carries one type byte per anchor. At least two types are needed, because
// types[1] stands for the interior ones. The result is cut to its record length, so callers resize
// it to 6500 before passing it to a function that may use the full buffer.
std::vector<uint8_t> BezierWithTypes(std::vector<uint8_t> types, bool closed) {
  auto r = Buffer();
  InitFigureRecordHeader(9, r.data());
  std::vector<FDMPOINT> points;
  for (size_t i = 0; i < types.size(); ++i) points.push_back({int32_t(10 * i), 0});
  BuildBezierFromPoints(r.data(), points.data(), int(points.size()), false, nullptr);
  size_t n = types.size();
  // The style word says what the array says, so folding and unfolding give
  // the record back.
  uint16_t style = static_cast<uint16_t>(0x2000 & ~0x3000);
  // Two-bit fields hold the interior type at bits 12-13, the last at 10-11 and, for an open curve,
  // the first at 8-9. A closed curve sets 0x4000 and has no field for its first type, so folding
  // works only if that equals the interior type.
  style |= static_cast<uint16_t>((types[1] & 3) << 12 | (types[n - 1] & 3) << 10);
  if (closed) {
    style |= 0x4000;
  } else {
    style |= static_cast<uint16_t>((types[0] & 3) << 8);
  }
  shared::PutU16LE(r.data() + 6, style);
  // The type array starts right behind the geometry at 24 * n + 2 and is padded to an even length:
  // five anchors give 122 + 5 + 1 = 128.
  uint16_t length = static_cast<uint16_t>(24 * n + 2 + n + (n & 1));
  std::memcpy(r.data() + 24 * n + 2, types.data(), n);
  // The pad has to be zeroed because the buffer is filled with 0xCD and the round trip compares
  // whole records byte for byte.
  if (n & 1) r[24 * n + 2 + n] = 0;
  // Bit 0x8000 announces the type array. It is added after the style word has been written above,
  // which would otherwise overwrite it.
  shared::PutU16LE(r.data() + 6, ReadU16LE(r.data() + 6) | 0x8000);
  shared::PutU16LE(r.data() + 4, length);
  r.resize(length);
  return r;
}

TEST(FigureRecordTest, BezierVertexTypesCompactAndExpandBack) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    // The closed case starts with 2, matching its interior types, while the open one may start
    // with 1 because it has a field for the first type.
    std::vector<uint8_t> types = {closed ? uint8_t{2} : uint8_t{1}, 2, 2, 2, 3};
    auto r = BezierWithTypes(types, closed);
    EXPECT_EQ(ReadU16LE(r.data() + 4), 128);
    std::vector<uint8_t> original = r;
    // Gives the in-place functions their full working buffer; the bytes added lie beyond the
    // record's length.
    r.resize(6500);
    ASSERT_TRUE(CompactBezierVertexTypes(r.data()));
    uint16_t style = ReadU16LE(r.data() + 6);
    // Folding removes the five type bytes and the pad, 128 - 6 = 122.
    EXPECT_EQ(ReadU16LE(r.data() + 4), 122);
    EXPECT_FALSE(style & 0x8000);
    EXPECT_EQ((style >> 10) & 3, 3);
    EXPECT_EQ((style >> 12) & 3, 2);
    if (!closed) {
      EXPECT_EQ((style >> 8) & 3, 1);
    }
    ExpandBezierVertexTypes(r.data());
    r.resize(ReadU16LE(r.data() + 4));
    EXPECT_EQ(r, original);
  }
  // The interior types 1 and 2 differ, and the style word has just one field for them, so the
  // array must stay.
  auto mixed = BezierWithTypes({0, 1, 2, 0}, false);
  mixed.resize(6500);
  EXPECT_FALSE(CompactBezierVertexTypes(mixed.data()));
  // Corner and smooth nodes keep their bytes, also as the only interior
  // anchor; so does a closed curve whose first anchor differs.
  for (const std::vector<uint8_t>& kept :
       {std::vector<uint8_t>{1, 0x32, 0}, std::vector<uint8_t>{1, 0x62, 0x62, 0},
        std::vector<uint8_t>{1, 2, 2, 0}}) {
    // Only the third list is built as closed: it has four entries and its second is 2. The values
    // 0x32 and 0x62 use the high nibble, which a two-bit field cannot hold.
    auto r = BezierWithTypes(kept, kept.size() == 4 && kept[1] == 2);
    r.resize(6500);
    EXPECT_FALSE(CompactBezierVertexTypes(r.data())) << int(kept[1]);
  }
}

TEST(FigureRecordTest, CompactingMovesTheTrailingBlocks) {
  auto r = BezierWithTypes({1, 2, 2, 0, 0}, false);
  r.resize(6500);
  // 0 as an interior type differs from 2: this curve keeps its array.
  EXPECT_FALSE(CompactBezierVertexTypes(r.data()));
  auto s = BezierWithTypes({1, 2, 2, 2, 0}, false);
  size_t length = s.size();
  const uint8_t user[6] = {3, 0, 0xF0, 0x0F, 0, 0};
  const uint8_t attached[4] = {5, 0, 4, 0};
  s.resize(6500);
  std::memcpy(s.data() + length, user, 6);
  std::memcpy(s.data() + length + 6, attached, 4);
  // The 0x80 flag and the offset at 14 must agree with the bytes just copied: pattern at 128,
  // attached data at 134, total 138.
  shared::PutU16LE(s.data() + 6, ReadU16LE(s.data() + 6) | 0x0080);
  shared::PutU16LE(s.data() + 14, static_cast<uint16_t>(length + 6));
  shared::PutU16LE(s.data() + 4, static_cast<uint16_t>(length + 10));
  ASSERT_TRUE(CompactBezierVertexTypes(s.data()));
  // Losing the 6 bytes of type array moves both blocks down by 6, so the pattern starts at 122 and
  // the attached data at 128, with their contents unchanged.
  EXPECT_EQ(ReadU16LE(s.data() + 4), 122 + 10);
  EXPECT_EQ(ReadU16LE(s.data() + 14), 122 + 6);
  EXPECT_EQ(std::memcmp(s.data() + 122, user, 6), 0);
  EXPECT_EQ(std::memcmp(s.data() + 128, attached, 4), 0);
}

// The second argument becomes the whole style word, not just its high byte. It is written as
// given, so passing 0x8000 or 0x0080 promises a type array or pattern that the caller must then
// add and count in the length.
std::vector<uint8_t> Polyline(int n, uint16_t styleHigh) {
  auto r = Buffer();
  InitFigureRecordHeader(6, r.data());
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, i);
    shared::PutI32LE(r.data() + 22 + 8 * i, -i);
  }
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(18 + 8 * n));
  shared::PutU16LE(r.data() + 6, styleHigh);
  return r;
}

TEST(FigureRecordTest, PolylineVertexTypesRoundTrip) {
  // Bits 8-9 hold the interior type and bits 10-11 the form. 0x0100 and 0x0300 are open with types
  // 1 and 3, while 0x0600 has form 1, which is closed, with type 2.
  for (uint16_t style : {uint16_t{0x0100}, uint16_t{0x0600}, uint16_t{0x0300}}) {
    SCOPED_TRACE(style);
    auto r = Polyline(3, style);
    std::vector<uint8_t> before(r.begin(), r.begin() + ReadU16LE(r.data() + 4));
    ExpandPolylineVertexTypes(r.data());
    // Three points end at 18 + 24 = 42; three type bytes and a pad bring the length to 46.
    EXPECT_EQ(ReadU16LE(r.data() + 4), 42 + 4);
    const uint8_t* types = r.data() + 42;
    bool closed = ((style >> 10) & 3) == 1 || ((style >> 10) & 3) == 2;
    // An open polyline has type 0 at its ends, whereas a closed one gives its first vertex the
    // interior type. The last entry is 0 in both.
    EXPECT_EQ(types[0], closed ? (style >> 8) & 3 : 0);
    EXPECT_EQ(types[1], (style >> 8) & 3);
    EXPECT_EQ(types[2], 0);
    ASSERT_TRUE(CompactPolylineVertexTypes(r.data()));
    EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.begin() + ReadU16LE(r.data() + 4)), before);
  }
}

TEST(FigureRecordTest, LineAndTwoPointPolylineConvert) {
  auto line = Buffer();
  InitFigureRecordHeader(1, line.data());
  shared::PutU16LE(line.data() + 4, 32);
  // In 0x0902 the first end's type is (word >> 8) & 3 = 1 and the second's is (word >> 10) & 3 =
  // 2.
  shared::PutU16LE(line.data() + 6, 0x0902);  // types 1 and 2, style 3
  shared::PutI32LE(line.data() + 16, 5);
  shared::PutI32LE(line.data() + 28, 9);
  auto poly = Buffer();
  LineToPolyline(line.data(), poly.data());
  EXPECT_EQ(ReadU16LE(poly.data() + 2) & 0x1F, 6);
  // The end types leave the style word for the type array, so 0x0902 becomes the array flag 0x8000
  // with the low style bits 2 kept.
  EXPECT_EQ(ReadU16LE(poly.data() + 6), 0x8002);
  EXPECT_EQ(ReadU16LE(poly.data() + 16), 2);
  // A polyline has a count word at 16 that a line lacks, so each coordinate moves up by 2: 16 to
  // 18, and 28 to 30.
  EXPECT_EQ(ReadI32LE(poly.data() + 18), 5);
  EXPECT_EQ(ReadI32LE(poly.data() + 30), 9);
  EXPECT_EQ(poly[34], 1);
  EXPECT_EQ(poly[35], 2);
  EXPECT_EQ(ReadU16LE(poly.data() + 4), 36);
  // This direction works in place and folds the two type bytes back into the style word, so the
  // first 32 bytes match the source line again.
  ASSERT_TRUE(PolylineToLine(poly.data()));
  EXPECT_EQ(std::vector<uint8_t>(poly.begin(), poly.begin() + 32),
            std::vector<uint8_t>(line.begin(), line.begin() + 32));
  // Just two points can become a line; a third makes the function return false.
  EXPECT_FALSE(PolylineToLine(Polyline(3, 0).data()));
}

TEST(FigureRecordTest, DropSolidUserLineStyleKeepsTheLength) {
  auto r = Polyline(2, 0x0080);
  // This pattern counts as solid, which the plain line style already expresses, so the flag can go
  // without changing how the line looks.
  const uint8_t solid[6] = {1, 0, 0, 0, 0, 0};
  std::memcpy(r.data() + 34, solid, 6);
  shared::PutU16LE(r.data() + 4, 40);
  DropSolidUserLineStyle(r.data());
  EXPECT_EQ(ReadU16LE(r.data() + 6), 0);
  // Only the flag is cleared. The six bytes remain inside the record, so the length word and
  // anything behind them need no adjustment.
  EXPECT_EQ(ReadU16LE(r.data() + 4), 40);
  r[35] = 1;  // not solid
  shared::PutU16LE(r.data() + 6, 0x0080);
  DropSolidUserLineStyle(r.data());
  EXPECT_EQ(ReadU16LE(r.data() + 6), 0x0080);
}

TEST(FigureRecordTest, PolylineVertexLimitRaises) {
  auto r = Polyline(249, 0);
  // Vertex 250 is the last one accepted. The new point goes to 18 + 8 * 249, and the next call
  // must raise.
  AppendPolylineVertex(r.data(), {7, 8});
  EXPECT_EQ(ReadU16LE(r.data() + 16), 250);
  EXPECT_EQ(ReadI32LE(r.data() + 18 + 8 * 249), 7);
  try {
    AppendPolylineVertex(r.data(), {1, 1});
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BB0u);
  }
}

// A polyline with a vertex-type array and attached data behind it, built in
// a buffer of exactly the 6500 bytes a figure object reserves.
std::vector<uint8_t> PolylineWithTypesAndAttached(int n, int attachedBytes) {
  std::vector<uint8_t> r = Polyline(n, 0x8000);
  int typesAt = 18 + 8 * n;
  // The ends get type 0 and the interior vertices 2.
  for (int i = 0; i < n; ++i) r[typesAt + i] = (i == 0 || i == n - 1) ? 0 : 2;
  // For n = 247 the types end at an odd offset and one pad byte follows: 18 + 1976 + 247 + 1 =
  // 2242. For n = 248 no pad is needed and the attached data starts at 2250.
  int attachedAt = typesAt + n + (n & 1);
  for (int i = 0; i < attachedBytes; ++i) r[attachedAt + i] = static_cast<uint8_t>(i * 7);
  shared::PutU16LE(r.data() + 14, static_cast<uint16_t>(attachedAt));
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(attachedAt + attachedBytes));
  return r;
}

TEST(FigureRecordTest, PolylineVertexRefusedWhenTheRecordWouldPassItsBuffer) {
  // Both records are 6491 bytes, under the 6492-byte limit. A vertex adds 8
  // bytes of point and a type byte; with an even count it also adds a pad
  // byte (6501, refused), with an odd count it fills the pad (6499).
  struct Case {
    int n;
    int attachedBytes;
    bool accepted;
  };
  const Case cases[] = {{248, 4241, false}, {247, 4249, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    auto r = PolylineWithTypesAndAttached(c.n, c.attachedBytes);
    ASSERT_EQ(ReadU16LE(r.data() + 4), 6491);
    // Saved beforehand because appending a vertex moves this block and overwrites part of its old
    // position.
    std::vector<uint8_t> attached(r.begin() + ReadU16LE(r.data() + 14), r.begin() + 6491);
    std::vector<uint8_t> before = r;
    if (!c.accepted) {
      try {
        AppendPolylineVertex(r.data(), {7, 8});
        FAIL() << "no exception";
      } catch (const CSprException& e) {
        EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BB0u);
      }
      // The comparison spans the whole 6500 bytes, so the size check has to come before the first
      // write, including writes behind the record's end.
      EXPECT_EQ(r, before);
      continue;
    }
    AppendPolylineVertex(r.data(), {7, 8});
    EXPECT_EQ(ReadU16LE(r.data() + 4), 6499);
    EXPECT_EQ(ReadU16LE(r.data() + 16), c.n + 1);
    uint16_t attachedAt = ReadU16LE(r.data() + 14);
    // With 247 vertices this is 6499 - 4249 = 2250, 8 above the old offset: the point adds 8 bytes
    // and the new type byte takes over the pad.
    EXPECT_EQ(attachedAt, 6499 - c.attachedBytes);
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + attachedAt, r.begin() + 6499), attached);
  }
}

// Attached data behind the geometry of a record in a 6500-byte buffer, so
// that the record is length bytes long.
void FillWithAttached(std::vector<uint8_t>& r, int geometryBytes, int length) {
  // A varying byte pattern makes a block that was shifted by the wrong amount show up in the
  // comparison.
  for (int i = geometryBytes; i < length; ++i) r[i] = static_cast<uint8_t>(i * 7);
  shared::PutU16LE(r.data() + 14, static_cast<uint16_t>(geometryBytes));
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(length));
}

TEST(FigureRecordTest, GrowingRecordsRefusedPastTheirBuffer) {
  // Expanding the vertex types of a 5-anchor Bezier adds 5 type bytes and a
  // pad byte, of a 3-point polyline 3 and a pad byte; a line with vertex
  // types becomes a polyline 2 count bytes and 2 type bytes longer. Each
  // record grown to 6500 bytes fits its buffer, to 6501 is refused.
  enum class Change { ExpandBezier, ExpandPolyline, LineToPolyline };
  // The length is that of the record before the change, so accepted rows sit exactly on the limit:
  // 6494 + 6, 6496 + 4 and 6496 + 4 are each 6500.
  struct Case {
    Change change;
    int length;
    bool accepted;
  };
  const Case cases[] = {
      {Change::ExpandBezier, 6494, true},   {Change::ExpandBezier, 6495, false},
      {Change::ExpandPolyline, 6496, true}, {Change::ExpandPolyline, 6497, false},
      {Change::LineToPolyline, 6496, true}, {Change::LineToPolyline, 6497, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.change) << " " << c.length);
    std::vector<uint8_t> r = Buffer();
    // Only the line conversion writes here, as it builds its result in a second buffer. For the
    // other two changes this buffer is expected to stay as it is.
    std::vector<uint8_t> out = Buffer();
    std::function<void()> change;
    switch (c.change) {
      case Change::ExpandBezier: {
        InitFigureRecordHeader(9, r.data());
        const FDMPOINT anchors[] = {{0, 0}, {10, 0}, {20, 5}, {30, 0}, {40, 0}};
        BuildBezierFromPoints(r.data(), anchors, 5, false, nullptr);
        FillWithAttached(r, 122, c.length);
        // The lambda holds r by reference and runs after the switch, so r must not go out of scope
        // or be replaced by another vector before then. The anchors are local to this case but
        // have already been copied into the record.
        change = [&] { ExpandBezierVertexTypes(r.data()); };
        break;
      }
      case Change::ExpandPolyline:
        r = Polyline(3, 0x0100);
        FillWithAttached(r, 42, c.length);
        change = [&] { ExpandPolylineVertexTypes(r.data()); };
        break;
      case Change::LineToPolyline:
        InitFigureRecordHeader(1, r.data());
        // 0x0900 gives the ends types 1 and 2, which forces a type array in the polyline and so
        // the two extra type bytes.
        shared::PutU16LE(r.data() + 6, 0x0900);
        FillWithAttached(r, 32, c.length);
        change = [&] { LineToPolyline(r.data(), out.data()); };
        break;
    }
    const std::vector<uint8_t> before = r;
    const std::vector<uint8_t> outBefore = out;
    const std::vector<uint8_t> attached(r.begin() + ReadU16LE(r.data() + 14), r.begin() + c.length);
    if (!c.accepted) {
      try {
        change();
        FAIL() << "no exception";
      } catch (const CSprException& e) {
        EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BB0u);
      }
      EXPECT_EQ(r, before);
      // A refused conversion must also leave its target alone, not just its source.
      EXPECT_EQ(out, outBefore);
      continue;
    }
    change();
    const std::vector<uint8_t>& grown = c.change == Change::LineToPolyline ? out : r;
    EXPECT_EQ(ReadU16LE(grown.data() + 4), 6500);
    EXPECT_TRUE(ReadU16LE(grown.data() + 6) & 0x8000);
    uint16_t attachedAt = ReadU16LE(grown.data() + 14);
    // The attached block ends exactly at the buffer's end. For the Bezier it holds 6494 - 122 =
    // 6372 bytes, so it moves from 122 to 128.
    EXPECT_EQ(attachedAt, 6500 - attached.size());
    EXPECT_EQ(std::vector<uint8_t>(grown.begin() + attachedAt, grown.end()), attached);
  }
}

// A composite holding one polyline whose record ends in a solid user line
// style; the table entry of the child is given.
std::vector<uint8_t> CompositeWithSolidChild(int kind, uint16_t childEntry) {
  // The offset table of the children follows the container's fixed part, at 44 for kind 10 and 52
  // for kind 11. With a single two-byte entry the child begins right behind it.
  const int tableAt = kind == 10 ? 44 : 52;
  const int childAt = tableAt + 2;
  auto child = Polyline(2, 0x0080);
  const uint8_t solid[6] = {1, 0, 0, 0, 0, 0};
  std::memcpy(child.data() + 34, solid, 6);
  shared::PutU16LE(child.data() + 4, 40);
  child[0] = 255;
  std::vector<uint8_t> r(childAt + 40, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, static_cast<uint16_t>(0x6000 | kind));
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
  shared::PutU16LE(r.data() + 6, 1);
  // Entries count from the container's start. The child's bytes are placed at childAt whatever
  // entry is given, so a wrong entry damages the table but not the child.
  shared::PutU16LE(r.data() + tableAt, childEntry);
  std::memcpy(r.data() + childAt, child.data(), 40);
  return r;
}

TEST(FigureRecordTest, DropSolidUserLineStyleReachesChildrenOfSoundContainers) {
  for (int kind : {10, 11}) {
    SCOPED_TRACE(kind);
    const int childAt = (kind == 10 ? 44 : 52) + 2;
    auto r = CompositeWithSolidChild(kind, static_cast<uint16_t>(childAt));
    DropSolidUserLineStyle(r.data());
    // The child's own style word is at offset 6 within it. Since its length stays 40, the
    // container's length and table need no change.
    EXPECT_EQ(ReadU16LE(r.data() + childAt + 6), 0);
    EXPECT_EQ(ReadU16LE(r.data() + childAt + 4), 40);
  }
}

TEST(FigureRecordTest, DropSolidUserLineStyleLeavesDamagedContainersAlone) {
  // Entries the figure store refuses: 0 (the container itself), inside the
  // table, at or past the container's end, and a child running past it.
  for (int kind : {10, 11}) {
    const int tableAt = kind == 10 ? 44 : 52;
    const int length = tableAt + 2 + 40;
    // The last entry points one byte past the child's real start, so its length word is read from
    // the child's bytes 5 and 6. These are 0x00 and 0x80, a length of 32768, which runs far beyond
    // the container.
    for (int entry : {0, tableAt, tableAt + 1, length, 0xFFFF, tableAt + 3}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " entry " << entry);
      auto r = CompositeWithSolidChild(kind, static_cast<uint16_t>(entry));
      std::vector<uint8_t> before = r;
      DropSolidUserLineStyle(r.data());
      EXPECT_EQ(r, before);
    }
  }
  // A sound child beside a damaged one: the container is refused as a whole.
  auto r = CompositeWithSolidChild(11, 54);
  // Makes room for a second table entry, which pushes the child from 54 to 56. The length, the
  // count and the first entry are then corrected, leaving the second entry of 0 as the sole
  // damage.
  r.insert(r.begin() + 54, {0, 0});
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
  shared::PutU16LE(r.data() + 6, 2);
  shared::PutU16LE(r.data() + 52, 56);
  shared::PutU16LE(r.data() + 54, 0);
  std::vector<uint8_t> before = r;
  DropSolidUserLineStyle(r.data());
  // The first child is valid and has a solid pattern, yet its flag must survive. This requires
  // checking the entire table before any child is changed.
  EXPECT_EQ(r, before);
}

// Kinds 12-22 have no style word at offset 6 (a frame's left coordinate, a
// text frame's length or text position lies there): a tail that looks like
// a solid user style changes nothing in them, alone or inside a composite.
TEST(FigureRecordTest, DropSolidUserLineStyleLeavesFramesAndReferencesAsTheyAre) {
  const uint8_t solid[6] = {1, 0, 0, 0, 0, 0};
  for (int kind : {12, 13, 14, 15, 20, 21, 22}) {
    SCOPED_TRACE(kind);
    std::vector<uint8_t> r(92, 0);
    r[0] = 1;
    shared::PutU16LE(r.data() + 2, static_cast<uint16_t>(0x6000 | kind));
    shared::PutU16LE(r.data() + 4, 92);
    // 0x00FF contains the 0x80 bit, and the last six of the 92 bytes are the solid pattern, so a
    // function that skipped the kind check would clear the bit here.
    shared::PutU16LE(r.data() + 6, 0x00FF);
    std::memcpy(r.data() + 86, solid, 6);
    const std::vector<uint8_t> before = r;
    DropSolidUserLineStyle(r.data());
    EXPECT_EQ(r, before);
  }
}

TEST(FigureRecordTest, KindNamesAndShapeTypes) {
  EXPECT_EQ(figures::FigureKindInfo(9).displayName, u"ﾍﾞｼﾞｴ曲線");
  EXPECT_EQ(figures::FigureKindInfo(12).shapeType, 11);
  EXPECT_EQ(figures::FigureKindInfo(3).shapeType, 0);
  EXPECT_TRUE(figures::FigureKindInfo(8).displayName.empty());
  auto trace = Polyline(2, 0x0C00);
  EXPECT_EQ(figures::FigureDisplayName(trace.data()), u"連続直線(軌跡)");
  auto frame = Buffer();
  InitFigureRecordHeader(20, frame.data());
  // For kind 20 the display name also depends on the word at 32, and -1 there selects the simple
  // form.
  shared::PutI16LE(frame.data() + 32, -1);
  EXPECT_EQ(figures::FigureDisplayName(frame.data()), u"簡易文字枠");
  EXPECT_EQ(figures::WorkingRecordSize(22), 72u);
  EXPECT_EQ(figures::WorkingRecordSize(11), 28000u);
  EXPECT_EQ(figures::WorkingRecordSize(15), 0u);
}

TEST(FigureRecordTest, ObjectModelAngles) {
  EXPECT_EQ(figures::StoreAngleToDegrees(0), 0);
  EXPECT_EQ(figures::StoreAngleToDegrees(23040), 0);
  EXPECT_EQ(figures::StoreAngleToDegrees(5760), 270);
  EXPECT_EQ(figures::DegreesToStoreAngle(90), 17280);
  EXPECT_EQ(figures::DegreesToStoreAngle(450), 17280);
  // The angle is 23040 less degrees * 64. A result that rounds up to the full turn stays 23040 and
  // is not folded to 0; both values read back as 0 degrees.
  EXPECT_EQ(figures::DegreesToStoreAngle(0.5 / 64), 23040);  // 23039.5 rounds up
}

TEST(PointTypeNibble, SetsTheHighNibbleAndBothEndsOfAClosedRun) {
  // Type 5 replaces only the high nibble, so 0x02 becomes 0x52. In a closed run the first and last
  // entries describe the same point, so index 0 or 3 changes both. Indexes -1 and 4 lie outside
  // the four entries and change nothing.
  struct Case {
    int index;
    bool closed;
    std::array<uint8_t, 4> expected;
  };
  const Case cases[] = {
      {1, false, {0x01, 0x52, 0x03, 0x04}}, {0, false, {0x51, 0x02, 0x03, 0x04}},
      {0, true, {0x51, 0x02, 0x03, 0x54}},  {3, true, {0x51, 0x02, 0x03, 0x54}},
      {4, true, {0x01, 0x02, 0x03, 0x04}},  {-1, false, {0x01, 0x02, 0x03, 0x04}},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 4> types = {0x01, 0x02, 0x03, 0x04};
    SetPointTypeNibble(types.data(), 4, c.index, 5, c.closed);
    EXPECT_EQ(types, c.expected) << c.index << " " << c.closed;
  }
}

}  // namespace
