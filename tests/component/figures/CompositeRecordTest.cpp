/*
 * Checks the byte layout and the edit rules of a composite record: one flat buffer with a 52-byte
 * head, a table of 16-bit child offsets, the child records and, behind them, a chain of attached
 * blocks. A case builds an empty composite, adds children or blocks through the fixture's helpers,
 * and then reads the raw bytes back at fixed offsets. Adding or removing a child shifts what lies
 * behind it, so the expected offsets are written out as sums of the part sizes. Where a refused
 * edit must leave no trace, the whole buffer is compared with a copy taken before the call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FillRecord.h"
#include "RecordBuilders.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using figtest::Bytes;
using figtest::I32;
using figtest::U16;

// Head offsets the cases rely on: +0 plane, +1 flags, +2 kind in the low five bits, +4 total
// length, +6 child count, +8 subtype, +14 chain offset, +16 chain length, +18 key mask, +20 to +32
// bounds, +36 width, +40 height. The child table starts at +52.
class CompositeRecordTest : public testing::Test {
 protected:
  // Each test gets its own store, so an error or a change in one case cannot reach the next
  // through it.
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override { FdmDestroyStore(store_); }

  // An empty composite in a buffer that holds any composite.
  static Bytes Empty() {
    // The 0xCD filler makes untouched bytes visible: a test can tell a zero that was written from
    // a byte the code left alone. The buffer has full size from the start because edits grow the
    // record in place and cannot enlarge the vector.
    Bytes r(shared::kMaxCompositeBytes, 0xCD);
    figures::InitCompositeRecord(r.data());
    return r;
  }
  bool Append(Bytes& composite, const Bytes& child, figures::ChildPlacement how = {}) {
    return figures::AppendCompositeChild(store_, composite.data(), child.data(), how);
  }
  // The assertion needs a void function and, on failure, leaves just this helper; the calling test
  // runs on.
  void SetBlock(Bytes& composite, int key, std::vector<uint8_t> data) {
    ASSERT_EQ(FdmSetFigureData(store_, composite.data(), key, data.data(), int(data.size())), 1);
  }
  // A result of zero or below becomes an empty vector, so a missing block and a failed read look
  // the same to the caller. The 256 bytes leave room above the largest block set here, 192 bytes.
  std::vector<uint8_t> Block(const Bytes& composite, int key) {
    std::vector<uint8_t> data(256);
    int n = FdmGetFigureData(store_, composite.data(), key, data.data(), int(data.size()));
    data.resize(n > 0 ? n : 0);
    return data;
  }
  // Cuts the buffer at the length stored at +4. Bytes behind it may be leftovers of earlier,
  // longer states, so two equal composites can differ there.
  static Bytes Head(const Bytes& composite) {
    return Bytes(composite.begin(), composite.begin() + U16(composite, 4));
  }

  HFDM store_ = nullptr;
};

TEST_F(CompositeRecordTest, NewCompositeHead) {
  Bytes r = Empty();
  EXPECT_EQ(U16(r, 0), 0x00FF);
  EXPECT_EQ(U16(r, 2), 0x600B);
  EXPECT_EQ(U16(r, 4), 52);
  EXPECT_EQ(U16(r, 6), 0);
  EXPECT_EQ(r[8], 0);
  EXPECT_EQ(I32(r, 10), -1);
  for (int i = 14; i < 52; ++i) EXPECT_EQ(r[i], 0) << i;
  // The first byte behind the 52-byte head still holds the filler, which shows that the
  // initialiser writes no further than the head.
  EXPECT_EQ(r[52], 0xCD);
}

// A child of odd length is followed by a pad byte: 52 + 2 + 47 + 1 bytes for
// an odd record the store takes (a linked paste frame of 47 bytes, one more
// than its two rectangles need).
TEST_F(CompositeRecordTest, OddLengthChildIsPaddedBehindItsTableEntry) {
  Bytes r = Empty();
  Bytes child = figtest::Raw(14, 47);
  // Plane 3, flags 0x42 and the bits 8-9 set below must all be gone from the stored child: it
  // reads 0x00FF and 0x600E afterwards.
  child[0] = 3;
  child[1] = 0x42;
  shared::PutU16LE(child.data() + 2, 0x630E);  // bits 8-9 set
  child[6] = 0x5A;
  ASSERT_TRUE(Append(r, child));
  EXPECT_EQ(U16(r, 4), 52 + 2 + 47 + 1);
  EXPECT_EQ(U16(r, 6), 1);
  EXPECT_EQ(U16(r, 52), 54);
  EXPECT_EQ(U16(r, 54), 0x00FF);
  EXPECT_EQ(U16(r, 56), 0x600E);
  // The pad byte belongs to the composite, not to the child: the child's own length stays 47 while
  // the space it takes is 48.
  EXPECT_EQ(U16(r, 58), 47);
  EXPECT_EQ(r[60], 0x5A);
  EXPECT_EQ(r[54 + 47], 0);  // the pad byte

  ASSERT_TRUE(Append(r, child, {.generated = true}));
  EXPECT_EQ(U16(r, 4), 102 + 2 + 47 + 1);
  // A second child adds a second table entry, which pushes the first child from 54 to 56. The new
  // one follows at 56 + 48 = 104, and the total grows from 102 to 152.
  EXPECT_EQ(U16(r, 52), 56);
  EXPECT_EQ(U16(r, 54), 56 + 47 + 1);
  // A generated child is marked by 0x1000 in its first word; the plane byte stays 255.
  EXPECT_EQ(U16(r, 56 + 47 + 1), 0x10FF);
}

TEST_F(CompositeRecordTest, AddingRefreshesBoundsWidthAndHeight) {
  Bytes r = Empty();
  ASSERT_TRUE(Append(r, figtest::Line(10, 20, 110, 70)));
  ASSERT_TRUE(Append(r, figtest::Point(-40, 90)));
  EXPECT_EQ(U16(r, 4), 52 + 4 + 32 + 24);
  EXPECT_EQ(U16(r, 52), 56);
  EXPECT_EQ(U16(r, 54), 88);
  EXPECT_EQ(I32(r, 20), -40);
  EXPECT_EQ(I32(r, 24), 20);
  EXPECT_EQ(I32(r, 28), 110);
  EXPECT_EQ(I32(r, 32), 90);
  // Width and height come from the joint bounds of both children: x runs from -40 to 110, giving
  // 150, and y from 20 to 90, giving 70.
  EXPECT_EQ(I32(r, 36), 150);
  EXPECT_EQ(I32(r, 40), 70);
}

// Coordinates fill the whole 32-bit range, so a composite can span more than
// a width field holds: the width and height stop at the largest value.
TEST_F(CompositeRecordTest, ASpanBeyondTheWidthFieldStopsAtItsLargestValue) {
  Bytes r = Empty();
  // The spans are 4000000000 and 4200000000, both above 2147483647. A plain 32-bit subtraction
  // would overflow, while the bounds themselves still fit and are stored unchanged.
  ASSERT_TRUE(Append(r, figtest::Line(-2000000000, -2100000000, 2000000000, 2100000000)));
  EXPECT_EQ(I32(r, 20), -2000000000);
  EXPECT_EQ(I32(r, 28), 2000000000);
  EXPECT_EQ(I32(r, 36), INT32_MAX);
  EXPECT_EQ(I32(r, 40), INT32_MAX);
}

TEST_F(CompositeRecordTest, TwoHundredChildrenRefuseANormalAddAndAcceptAForcedOne) {
  Bytes r = Empty();
  Bytes point = figtest::Point(1, 2);
  // 200 points take 52 + 200 x 26 = 5252 bytes, far below the size bound, so the refusal that
  // follows comes from the child count alone.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(Append(r, point)) << i;
  Bytes before = r;
  EXPECT_FALSE(Append(r, point));
  EXPECT_FALSE(figures::InsertCompositeChild(store_, r.data(), 0, point.data()));
  EXPECT_EQ(r, before);
  ASSERT_TRUE(Append(r, point, {.forced = true}));
  EXPECT_EQ(U16(r, 6), 201);
  ASSERT_TRUE(figures::InsertCompositeChild(store_, r.data(), 0, point.data(), {.forced = true}));
  EXPECT_EQ(U16(r, 6), 202);
}

TEST_F(CompositeRecordTest, SizeBoundsOfAppendAndInsert) {
  // Four polylines of 6498 bytes: 52 + 4 x 6500 = 26052 bytes.
  Bytes r = Empty();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Append(r, figtest::PolylineOf(810)));
  ASSERT_EQ(U16(r, 4), 26052);
  Bytes before = r;
  Bytes odd = figtest::PolylineOf(241, 1947);  // 1947 + pad + 2 passes 28000
  EXPECT_FALSE(Append(r, odd));
  EXPECT_EQ(r, before);
  Bytes fits = figtest::PolylineOf(241);  // 1946 + 2 reaches 28000 exactly
  // Insert and append differ at the bound: a total of exactly 28000 bytes is refused by insert but
  // accepted by append below. The largest even total that insert takes is 27998.
  EXPECT_FALSE(figures::InsertCompositeChild(store_, r.data(), 0, fits.data()));
  EXPECT_EQ(r, before);
  ASSERT_TRUE(
      figures::InsertCompositeChild(store_, r.data(), 0, figtest::PolylineOf(240, 1944).data()));
  EXPECT_EQ(U16(r, 4), 27998);
  // Going back to the 26052-byte state lets append try the same child that insert refused.
  r = before;
  ASSERT_TRUE(Append(r, fits));
  EXPECT_EQ(U16(r, 4), 28000);
}

// A frame longer than 6500 bytes stands alone; the 28000-byte bound still
// holds for it (so a 100000-byte large image frame goes into no composite).
TEST_F(CompositeRecordTest, LongFramesOnlyStandAlone) {
  struct Case {
    int kind;
    // The offset of the 32-bit length, which differs by kind: 22 for kind 21 and 4 for kind 22.
    // Writing it elsewhere would leave the frame without a usable size.
    int sizeAt;
  };
  for (Case c : {Case{21, 22}, Case{22, 4}}) {
    SCOPED_TRACE(c.kind);
    auto frame = [&](uint32_t size) {
      Bytes f(size, 0);
      f[0] = 1;
      shared::PutU16LE(f.data() + 2, static_cast<uint16_t>(0x6000 | c.kind));
      shared::PutU32LE(f.data() + c.sizeAt, size);
      shared::PutI32LE(f.data() + (c.kind == 21 ? 6 : 8), 0);
      // A long text frame holds its text in its record (+26 = -1): one whose
      // text lies in the page set's text block goes into no composite.
      if (c.kind == 22) shared::PutU32LE(f.data() + 26, 0xFFFFFFFF);
      return f;
    };
    Bytes big = frame(20000);
    Bytes small = frame(c.kind == 21 ? 6500 : 72);
    Bytes alone = Empty();
    ASSERT_TRUE(Append(alone, big));
    EXPECT_EQ(U16(alone, 4), 52 + 2 + 20000);
    // The total would be 20054 + 26 = 20080 bytes, well under 28000, so it is the long frame
    // already inside that blocks the point.
    EXPECT_FALSE(Append(alone, figtest::Point(0, 0)));
    // Two such frames would need 20054 + 20002 = 40056 bytes; the forced flag, which lifts the
    // limit of 200 children, does not get this one in.
    EXPECT_FALSE(Append(alone, big, {.forced = true}));

    Bytes shared = Empty();
    ASSERT_TRUE(Append(shared, figtest::Point(0, 0)));
    // The rule works in both directions: a long frame is refused as soon as another child is
    // present, even though 78 + 20002 bytes would fit.
    EXPECT_FALSE(Append(shared, big));
    EXPECT_FALSE(Append(shared, frame(100000)));
    EXPECT_TRUE(Append(shared, small));  // 6500 bytes is not too long

    Bytes huge = frame(100000);
    Bytes empty = Empty();
    EXPECT_FALSE(Append(empty, huge));
    EXPECT_EQ(U16(empty, 4), 52);
  }
}

TEST_F(CompositeRecordTest, AttachedBlocksSurviveAChildChange) {
  Bytes r = Empty();
  ASSERT_TRUE(Append(r, figtest::Point(0, 0)));
  std::vector<uint8_t> name(16, 'g');
  std::vector<uint8_t> macro(32, 'm');
  SetBlock(r, 1, name);
  SetBlock(r, 3, macro);
  uint16_t chain = U16(r, 16);
  // Each block costs a 4-byte entry head besides its data, so 16 and 32 bytes make a chain of 56.
  ASSERT_EQ(chain, 4 + 16 + 4 + 32);
  ASSERT_TRUE(Append(r, figtest::Line(0, 0, 5, 5)));
  EXPECT_EQ(Block(r, 1), name);
  EXPECT_EQ(Block(r, 3), macro);
  EXPECT_EQ(U16(r, 14), 52 + 4 + 24 + 32);  // the chain stands behind the children
  EXPECT_EQ(U16(r, 4), 52 + 4 + 24 + 32 + chain);
  // Key k owns bit k - 1 of the mask: keys 1 and 3 give 0x01 + 0x04 = 0x05.
  EXPECT_EQ(U16(r, 18), 0x05);
  ASSERT_TRUE(figures::RemoveCompositeChild(store_, r.data(), 0));
  EXPECT_EQ(Block(r, 3), macro);
  // Removing the point frees its 24 bytes and one table entry. The chain moves down with its
  // length unchanged: 52 + 2 + 32 + 56 = 142.
  EXPECT_EQ(U16(r, 4), 52 + 2 + 32 + chain);
}

TEST_F(CompositeRecordTest, InsertAndRemoveKeepTheTableInStep) {
  Bytes r = Empty();
  Bytes a = figtest::Point(1, 1), b = figtest::Line(2, 2, 3, 3), c = figtest::PolylineOf(1);
  ASSERT_TRUE(Append(r, a));
  ASSERT_TRUE(Append(r, b));
  ASSERT_TRUE(figures::InsertCompositeChild(store_, r.data(), 1, c.data()));
  EXPECT_EQ(U16(r, 6), 3);
  EXPECT_EQ(U16(r, 52), 58);
  EXPECT_EQ(U16(r, 54), 82);
  EXPECT_EQ(U16(r, 56), 108);
  EXPECT_EQ(U16(r, 4), 140);
  const int kinds[] = {0, 6, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(U16(r, 2 + U16(r, 52 + 2 * i)) & 0x1F, kinds[i]);
  }
  // An index past the end is no error for insert: the child goes last, here as index 3 with its
  // table entry at 52 + 6 = 58.
  ASSERT_TRUE(figures::InsertCompositeChild(store_, r.data(), 7, a.data()));  // past the end
  EXPECT_EQ(U16(r, 6), 4);
  EXPECT_EQ(U16(r, 2 + U16(r, 58)) & 0x1F, 0);

  ASSERT_TRUE(figures::RemoveCompositeChild(store_, r.data(), 1));
  // Indexes close up after a removal: the point added last was index 3 and is index 2 once the
  // polyline is gone. What remains must match a composite that was built from the two children
  // directly.
  ASSERT_TRUE(figures::RemoveCompositeChild(store_, r.data(), 2));
  Bytes plain = Empty();
  ASSERT_TRUE(Append(plain, a));
  ASSERT_TRUE(Append(plain, b));
  EXPECT_EQ(Head(r), Head(plain));
  // Removal is stricter than insert: with two children left, index 2 is refused.
  EXPECT_FALSE(figures::RemoveCompositeChild(store_, r.data(), 2));
}

TEST_F(CompositeRecordTest, ExtractedChildTakesPlaneAndFlagsFromTheComposite) {
  Bytes r = Empty();
  ASSERT_TRUE(Append(r, figtest::Point(4, 5)));
  r[0] = 5;
  r[1] = 0x7F;  // 0x0100, 0x0200, 0x0C00, 0x1000, 0x2000, 0x4000
  uint8_t* child = r.data() + U16(r, 52);
  child[1] = 0x80;  // a flag of the child's own
  shared::PutU16LE(child + 2, 0x6300);
  Bytes out(24, 0);
  ASSERT_EQ(figures::ExtractCompositeChild(store_, r.data(), 0, out.data()), 24u);
  EXPECT_EQ(out[0], 5);
  // The child keeps its own 0x80 and takes 0x0100, 0x0200, 0x0C00 and 0x4000 from the composite.
  // 0x1000 and 0x2000 stay behind, so 0x7F becomes 0x4F.
  EXPECT_EQ(out[1], 0x80 | 0x4F);
  EXPECT_EQ(U16(out, 2), 0x6000);
  EXPECT_EQ(I32(out, 16), 4);
  // With the last argument false the child keeps plane 255 and does not take 0x4000, while the
  // flags in 0x0F00 still come across.
  ASSERT_EQ(figures::ExtractCompositeChild(store_, r.data(), 0, out.data(), false), 24u);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0x80 | 0x0F);
  EXPECT_EQ(figures::ExtractCompositeChild(store_, r.data(), 1, out.data()), 0u);
}

TEST_F(CompositeRecordTest, BreakingUpSkipsGeneratedParts) {
  Bytes r = Empty();
  ASSERT_TRUE(Append(r, figtest::Point(1, 1)));
  ASSERT_TRUE(Append(r, figtest::Line(0, 0, 9, 9), {.generated = true}));
  ASSERT_TRUE(Append(r, figtest::Point(2, 2)));
  r[0] = 7;
  auto children = figures::BreakUpComposite(store_, r.data(), true);
  ASSERT_EQ(children.size(), 2u);
  // The second result is the second point, since the generated line between them is left out and
  // the order of the others is kept.
  EXPECT_EQ(I32(children[1], 16), 2);
  EXPECT_EQ(children[0][0], 7);
}

TEST_F(CompositeRecordTest, UnwrappingASingleChild) {
  Bytes r = Empty();
  Bytes child = figtest::Line(1, 2, 3, 4);
  child[1] = 0x08;  // 0x0800 is the child's own
  ASSERT_TRUE(Append(r, child));
  r[1] = 0;  // the add wrote 0x00FF; give the composite flags of its own
  uint8_t* inside = r.data() + U16(r, 52);
  // Appending resets a child's first word to 0x00FF, so the flag set before the add is lost and
  // has to be written again into the stored record.
  inside[1] = 0x08;
  r[0] = 3;
  r[1] = 0x31;  // 0x0100, 0x1000, 0x2000
  shared::PutU16LE(r.data() + 2, 0x6B0B);
  // Unwrapping rewrites the buffer in place, so the variants that must be refused are copied off
  // first: one with a second child, one with an attached block.
  Bytes two = r;
  ASSERT_TRUE(Append(two, figtest::Point(0, 0)));
  Bytes named = r;
  SetBlock(named, 1, std::vector<uint8_t>(16, 'n'));

  ASSERT_TRUE(figures::UnwrapSingleChild(store_, r.data()));
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(r[1], 0x31 | 0x08);
  // The result joins both records: the low five bits are the child's kind 1, and the upper bits
  // 0x6B00 are the composite's. The flags are the two sets ORed, 0x31 | 0x08.
  EXPECT_EQ(U16(r, 2), 0x6B01);
  EXPECT_EQ(U16(r, 4), 32);
  EXPECT_EQ(I32(r, 28), 4);

  Bytes before = two;
  EXPECT_FALSE(figures::UnwrapSingleChild(store_, two.data()));
  EXPECT_EQ(two, before);
  EXPECT_FALSE(figures::UnwrapSingleChild(store_, named.data()));
}

TEST_F(CompositeRecordTest, MeasureLineBecomesAPlainGroup) {
  Bytes r = Empty();
  ASSERT_TRUE(Append(r, figtest::Line(0, 0, 500, 0), {.generated = true}));
  ASSERT_TRUE(Append(r, figtest::Point(10, 20)));
  ASSERT_TRUE(Append(r, figtest::Line(0, 0, 0, 500), {.generated = true}));
  r[8] = figures::kMeasureLine;
  r[9] = 0x33;
  SetBlock(r, 5, std::vector<uint8_t>(40, 's'));
  // The conversion drops both generated lines and the attached block, clears the chain fields and
  // recomputes the bounds. Without that last step the bounds would still reach to 500.
  ASSERT_TRUE(figures::MeasureLineToPlainGroup(store_, r.data()));
  EXPECT_EQ(r[8], 0);
  EXPECT_EQ(r[9], 0x33);
  EXPECT_EQ(U16(r, 6), 1);
  EXPECT_EQ(U16(r, 4), 52 + 2 + 24);
  EXPECT_EQ(U16(r, 14), 0);
  EXPECT_EQ(U16(r, 16), 0);
  EXPECT_EQ(U16(r, 18), 0);
  EXPECT_EQ(I32(r, 20), 10);
  EXPECT_EQ(I32(r, 32), 20);
  EXPECT_EQ(I32(r, 2 + U16(r, 52) + 14), 10);

  Bytes group = Empty();
  ASSERT_TRUE(Append(group, figtest::Point(0, 0), {.generated = true}));
  Bytes before = group;
  // This composite has subtype 0 and holds nothing but a generated child; the call refuses it and
  // changes no byte.
  EXPECT_FALSE(figures::MeasureLineToPlainGroup(store_, group.data()));
  EXPECT_EQ(group, before);
}

TEST_F(CompositeRecordTest, FindAttachedBlockWalksTheChainOfCompositesOnly) {
  Bytes r = Empty();
  ASSERT_TRUE(Append(r, figtest::Point(0, 0)));
  SetBlock(r, 1, std::vector<uint8_t>(16, 'n'));
  SetBlock(r, 3, std::vector<uint8_t>(32, 'm'));
  const uint8_t* entry = FindAttachedBlock(r.data(), 3);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(shared::ReadU16LE(entry), 3);
  // The entry's length word counts its own 4-byte head: 4 + 32 = 36. The data starts at entry + 4.
  EXPECT_EQ(shared::ReadU16LE(entry + 2), 36);
  EXPECT_EQ(entry[4], 'm');
  EXPECT_EQ(FindAttachedBlock(r.data(), 2), nullptr);  // its key bit is clear
  EXPECT_EQ(FindAttachedBlock(r.data(), 7), nullptr);

  // A key bit without its entry: the next entry up is returned.
  shared::PutU16LE(r.data() + 18, 0x07);
  entry = FindAttachedBlock(r.data(), 2);
  ASSERT_NE(entry, nullptr);
  // The lookup trusts the mask and does not compare the key it lands on. A caller that depends on
  // the exact key has to check the entry's first word.
  EXPECT_EQ(shared::ReadU16LE(entry), 3);

  // A polyline whose bytes 14-18 look like an attached chain.
  Bytes poly = figtest::PolylineOf(4, 80);
  shared::PutU16LE(poly.data() + 14, 50);
  shared::PutU16LE(poly.data() + 16, 8);
  shared::PutU16LE(poly.data() + 18, 0x3F);
  shared::PutU16LE(poly.data() + 50, 1);
  shared::PutU16LE(poly.data() + 52, 8);
  // Four points end at 18 + 4 x 8 = 50, so the imitation chain sits in the spare bytes up to 80.
  // The lookup must go by the record's kind before it reads the chain fields, which mean something
  // else in a polyline.
  EXPECT_EQ(FindAttachedBlock(poly.data(), 1), nullptr);
}

TEST_F(CompositeRecordTest, ResolveChildPathEntersFillsAndGroupsButNotMeasureLines) {
  Bytes fill(6500, 0);
  InitFigureRecordHeader(10, fill.data());
  figures::InitFillRecord(fill.data());
  Bytes outline = figtest::Ellipse(0, 0, 50, 50);
  std::memcpy(fill.data() + 46, outline.data(), outline.size());
  // The fill's length covers its 46-byte head and the 34-byte ellipse, and the next word counts
  // that one outline. Both must match the copied bytes for the walk to find the outline.
  shared::PutU16LE(fill.data() + 4, 46 + 34);
  shared::PutU16LE(fill.data() + 6, 1);

  Bytes r = Empty();
  ASSERT_TRUE(Append(r, figtest::Point(0, 0)));
  ASSERT_TRUE(Append(r, fill));
  const uint8_t* out = nullptr;
  // The composite has two children, so the leading 9 cannot be a child index; the path proper
  // starts at the second element. Here 1 picks the fill and 0 its first outline.
  const int intoOutline[3] = {9, 1, 0};
  int32_t offset = ResolveChildPath(r.data(), intoOutline, &out);
  EXPECT_EQ(offset, U16(r, 54) + 46);
  // The result is an offset from the start of the outermost record, and the out pointer names the
  // same place: the fill at 80 plus 46 gives 126.
  EXPECT_EQ(out, r.data() + offset);
  EXPECT_EQ(U16(r, offset + 2) & 0x1F, 4);

  const int toFill[3] = {0, 1, -1};
  out = nullptr;
  // A path that stops at the fill with -1 yields 0xFFFF in the low 16 bits, the part compared
  // here, and leaves the out pointer unset.
  EXPECT_EQ(ResolveChildPath(r.data(), toFill, &out) & 0xFFFF, 0xFFFF);
  EXPECT_EQ(out, nullptr);
  const int pastTheEnd[3] = {0, 2, 0};
  EXPECT_EQ(ResolveChildPath(r.data(), pastTheEnd, &out), -1);

  const int firstChild[3] = {0, 0, 5};  // a point is no container: the walk ends there
  EXPECT_EQ(ResolveChildPath(r.data(), firstChild, &out), U16(r, 52));

  r[8] = figures::kMeasureLine;
  // The same path that reached the outline stops at once when the composite is a measure line:
  // offset 0, which is the composite itself.
  EXPECT_EQ(ResolveChildPath(r.data(), intoOutline, &out), 0);
  EXPECT_EQ(out, r.data());
}

TEST_F(CompositeRecordTest, CopyAttachedBlocksByKeyMask) {
  Bytes source = Empty();
  SetBlock(source, 1, std::vector<uint8_t>(16, 'n'));
  SetBlock(source, 2, std::vector<uint8_t>(10, 'i'));
  SetBlock(source, 3, std::vector<uint8_t>(32, 'm'));
  Bytes target = Empty();
  ASSERT_TRUE(Append(target, figtest::Point(0, 0)));
  // Mask 0x05 selects keys 1 and 3, so key 2 is not copied although the source has it.
  figures::CopyAttachedBlocks(store_, target.data(), source.data(), 0x05);
  EXPECT_EQ(Block(target, 1), std::vector<uint8_t>(16, 'n'));
  EXPECT_TRUE(Block(target, 2).empty());
  EXPECT_EQ(Block(target, 3), std::vector<uint8_t>(32, 'm'));
  EXPECT_EQ(U16(target, 18), 0x05);

  Bytes full = Empty();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Append(full, figtest::PolylineOf(810)));
  ASSERT_TRUE(Append(full, figtest::PolylineOf(240)));  // 26052 + 1940 = 27992
  Bytes before = full;
  // The last error outlives a call, so it is cleared first; otherwise the check on its number
  // could pass on an old error. Clearing it again at the end keeps it from later tests.
  SprClearErrorState();
  try {
    // The name needs 4 + 16 = 20 bytes, and 27992 + 20 = 28012 passes the 28000-byte bound. The
    // call throws rather than returning a result, and the target stays as it was.
    figures::CopyAttachedBlocks(store_, full.data(), source.data(), 0x01);
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), figures::kCompositeTooLargeError);
    EXPECT_EQ(static_cast<uint32_t>(SprGetLastError()->number), figures::kCompositeTooLargeError);
  }
  EXPECT_EQ(full, before);
  SprClearErrorState();
}

// A block the store refuses to read from the source, or to write into the
// target, raises the store's own error (a damaged chain: 0x2020BAD) and
// leaves the target as it was.
TEST_F(CompositeRecordTest, CopyAttachedBlocksRaisesTheStoresErrorForARefusedReadOrWrite) {
  auto damageChain = [](Bytes& composite) {
    const uint16_t chainAt = U16(composite, 14);
    ASSERT_NE(chainAt, 0);
    shared::PutU16LE(composite.data() + chainAt + 2, 2);  // an entry shorter than its head
  };
  Bytes sound = Empty();
  SetBlock(sound, 1, std::vector<uint8_t>(16, 'n'));
  Bytes damagedSource = sound;
  damageChain(damagedSource);
  Bytes target = Empty();
  ASSERT_TRUE(Append(target, figtest::Point(0, 0)));
  Bytes damagedTarget = target;
  SetBlock(damagedTarget, 3, std::vector<uint8_t>(32, 'm'));
  damageChain(damagedTarget);

  struct Case {
    const char* what;
    Bytes* target;
    const Bytes* source;
  };
  const Case cases[] = {{"read", &target, &damagedSource}, {"write", &damagedTarget, &sound}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The copy is taken per case, after the chain was damaged, so the comparison shows that the
    // failed call itself changed nothing.
    const Bytes before = *c.target;
    SprClearErrorState();
    try {
      figures::CopyAttachedBlocks(store_, c.target->data(), c.source->data(), 0x01);
      // This failure does not leave the test, so the write case still runs if the read case throws
      // nothing.
      ADD_FAILURE() << "no exception";
    } catch (const CSprException& e) {
      EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BADu);
    }
    EXPECT_EQ(*c.target, before);
  }
  SprClearErrorState();
}

TEST_F(CompositeRecordTest, AttachedBlocksFollowTheRulesOfTheirKeys) {
  Bytes r = Empty();
  auto set = [&](int key, std::string_view text) {
    return figures::SetAttachedBlock(
        store_, r.data(), key,
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  };
  auto bytes = [](std::string_view text, size_t size) {
    std::vector<uint8_t> v(text.begin(), text.end());
    v.resize(size, 0);
    return v;
  };
  ASSERT_TRUE(set(1, "roof"));
  EXPECT_EQ(Block(r, 1), bytes("roof", 16));
  // Key 1 is a fixed 16-byte field filled up with zeros. A text of 17 letters is refused, not cut,
  // and the earlier value stays.
  EXPECT_FALSE(set(1, "seventeen letters"));
  EXPECT_EQ(Block(r, 1), bytes("roof", 16));
  ASSERT_TRUE(set(2, "odd"));
  EXPECT_EQ(Block(r, 2), bytes("odd", 4));
  // Key 2 is rounded up to an even length, so three letters take 4 bytes; the reported size adds
  // the 4-byte entry head and makes 8.
  EXPECT_EQ(figures::GroupInfoSize(store_, r.data()), 8);
  ASSERT_TRUE(set(3, "Sub Main"));
  EXPECT_EQ(Block(r, 3), bytes("Sub Main", 32));
  std::string longMacro(40, 'x');
  ASSERT_TRUE(set(4, longMacro));
  EXPECT_EQ(Block(r, 4).size(), 40u);
  // Key 5 is bounded at 192 bytes, and the refused 193 leave the accepted block in place.
  EXPECT_TRUE(set(5, std::string(192, 'p')));
  EXPECT_FALSE(set(5, std::string(193, 'p')));
  EXPECT_EQ(Block(r, 5).size(), 192u);
  EXPECT_FALSE(set(7, "x"));
  EXPECT_EQ(U16(r, 18), 0x1F);

  // An empty value removes the block: bit 1 of the mask is cleared, turning 0x1F into 0x1D, and
  // the other keys stay.
  ASSERT_TRUE(set(2, ""));
  EXPECT_EQ(figures::GroupInfoSize(store_, r.data()), 0);
  EXPECT_EQ(U16(r, 18), 0x1D);
  Bytes line = figtest::Line(0, 0, 1, 1);
  EXPECT_FALSE(figures::SetAttachedBlock(store_, line.data(), 1, bytes("x", 1)));
}

TEST_F(CompositeRecordTest, GroupObjectTypesAndSpecialFigures) {
  // Subtypes 3, 10 and 20 have types of their own; 7 and 255 stand for values without one, which
  // fall back to type 1 like subtype 0.
  const std::pair<int, int> rows[] = {{0, 1}, {3, 2}, {10, 3}, {20, 4}, {7, 1}, {255, 1}};
  for (auto [subtype, type] : rows) {
    EXPECT_EQ(figures::GroupObjectType(static_cast<uint8_t>(subtype)), type) << subtype;
  }
  Bytes r = Empty();
  r[8] = figures::kSpecialFigure;
  // Both conditions are needed: the subtype without a block under key 5 gives false, and so does
  // the block once the subtype is reset to 0.
  EXPECT_FALSE(figures::IsSpecialFigureWithParameters(r.data()));
  SetBlock(r, 5, {1, 0, 0, 0});
  EXPECT_TRUE(figures::IsSpecialFigureWithParameters(r.data()));
  r[8] = 0;
  EXPECT_FALSE(figures::IsSpecialFigureWithParameters(r.data()));
}

}  // namespace
