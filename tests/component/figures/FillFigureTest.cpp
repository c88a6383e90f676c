/*
 * Checks the fill figure, a record of at most 6500 bytes that holds a 44-byte header, a table of
 * 16-bit offsets, the outlines, and behind them the gradation or pattern blocks of its interior.
 * Outline edits change the table and move what follows, so the tests compare offsets, lengths and
 * whole outlines after each step. Where an edit is refused, many of them also compare the record
 * with a copy taken before. Gradation blocks depend on the bounding box and are worked out anew
 * when it changes; pattern blocks only move. The last tests cut a fill into pieces and look at the
 * interior each piece keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FillFigure.h"
#include "objectmodel/attributes/Interior.h"
#include "RecordBuilders.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "bwpre/Errors.h"

namespace {

using namespace figtest;

// A closed polyline through the points (the first repeated last).
Bytes ClosedPolyline(std::vector<FDMPOINT> points) {
  // The copy of the first point counts as a point of its own: a box has five points and is 18 + 8
  // * 5 = 58 bytes long.
  points.push_back(points.front());
  const int n = static_cast<int>(points.size());
  Bytes r = Raw(6, static_cast<uint16_t>(18 + 8 * n));
  shared::PutU16LE(r.data() + 6, 1 << 10);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, points[i].x);
    shared::PutI32LE(r.data() + 22 + 8 * i, points[i].y);
  }
  return r;
}

// Runs from the top left corner over the top right, with y growing downward. Point 1 is therefore
// the top right corner and the segment from point 0 to point 1 is the top edge, which the vertex
// tests rely on.
Bytes Box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return ClosedPolyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

// A polyline of n points spread over a 1000 x 600 box.
Bytes LongPolyline(int n) {
  // The remainders keep x within 0 to 1000 and y within 0 to 600 however many points are asked
  // for, so n changes only the record's length, 18 + 8 * n. Point 1 is (37, 53).
  Bytes r = PolylineOf(n);
  for (int i = 0; i < n; ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, (i * 37) % 1001);
    shared::PutI32LE(r.data() + 22 + 8 * i, (i * 53) % 601);
  }
  return r;
}

// An empty fill has length 0, but its header and first table entry take 46 bytes. Copying at least
// those lets the before-and-after comparisons see a change in the header of an empty fill too.
Bytes RecordOf(CFillFigure& fill) {
  const uint8_t* r = fill.GetRecord();
  return Bytes(r, r + std::max<uint16_t>(shared::ReadU16LE(r + 4), 46));
}

class FillFigureTest : public testing::Test {
 protected:
  static uint16_t U16Of(const uint8_t* r, size_t at) { return shared::ReadU16LE(r + at); }
  // The fill keeps working with the fixture's document. Fills are local to a test body and go away
  // before the fixture and its document do.
  std::unique_ptr<CFillFigure> NewFill() {
    auto fill = std::make_unique<CFillFigure>();
    fill->SetDocument(&document_);
    return fill;
  }
  uint16_t U16At(CFillFigure& fill, size_t at) { return U16Of(fill.GetRecord(), at); }
  int32_t I32At(CFillFigure& fill, size_t at) { return shared::ReadI32LE(fill.GetRecord() + at); }
  // The pointer leads into the fill's own record. An outline edit can move the blocks, so tests
  // fetch it again after each edit.
  const uint8_t* Block(CFillFigure& fill) {
    return CFillFigure::GetFirstAttachedBlock(fill.GetRecord());
  }

  TestFigureDocument document_;
};

TEST_F(FillFigureTest, NewFillIsAnEmptyWhiteFill) {
  auto fill = NewFill();
  const uint8_t* r = fill->GetRecord();
  EXPECT_EQ(U16At(*fill, 2) & 0x1F, 10);
  EXPECT_EQ(U16At(*fill, 4), 0);    // length
  EXPECT_EQ(U16At(*fill, 6), 0);    // outline count
  // The table already has its first entry although there is no outline: 46 is where the first one
  // will start, behind 44 bytes of header and the entry itself.
  EXPECT_EQ(U16At(*fill, 44), 46);  // table {46}
  EXPECT_EQ(shared::ReadU32LE(r + 36), 0xFFFFFFu);
  EXPECT_EQ(shared::ReadU32LE(r + 40), 0u);
  EXPECT_EQ(U16At(*fill, 16), 8);
  EXPECT_EQ(CFillFigure::GetFillType(r), CFillFigure::kPlainFill);
}

// Each outline costs its own bytes plus a 2-byte table entry, and a new entry pushes the earlier
// outlines back by 2. For two boxes of 58 bytes the first moves from 46 to 48, the second starts
// at 106, and the length goes from 104 to 164.
TEST_F(FillFigureTest, SetThenAddOutlineLaysOutTheTable) {
  struct Case {
    Bytes first, second;
  };
  const Case cases[] = {
      {Ellipse(100, 100, 50, 40), Box(0, 0, 300, 200)},
      {Box(-50, -60, 10, 20), Ellipse(500, 400, 30, 30)},
      {Box(0, 0, 10, 10), Box(20, 20, 30, 30)},
  };
  for (const Case& c : cases) {
    auto fill = NewFill();
    const uint16_t l1 = U16(c.first, 4), l2 = U16(c.second, 4);
    ASSERT_TRUE(fill->SetOutline(c.first.data()));
    EXPECT_EQ(U16At(*fill, 44), 46);
    EXPECT_EQ(U16At(*fill, 4), l1 + 46);
    ASSERT_TRUE(fill->AddOutline(c.second.data()));
    EXPECT_EQ(U16At(*fill, 6), 2);
    EXPECT_EQ(U16At(*fill, 44), 48);
    EXPECT_EQ(U16At(*fill, 46), l1 + 48);
    EXPECT_EQ(U16At(*fill, 4), l1 + l2 + 48);
    EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), fill->GetOutline(0)));
    EXPECT_TRUE(std::equal(c.second.begin(), c.second.end(), fill->GetOutline(1)));
  }
}

// The box at 20 is stored as left, top, right, bottom. Left and bottom come from the second
// outline, top and right from the first, so neither outline alone would give it.
TEST_F(FillFigureTest, OutlinesKeepTheBoundingBoxOfAllOutlines) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 300, 200).data()));
  ASSERT_TRUE(fill->AddOutline(Box(-100, 50, 100, 400).data()));
  EXPECT_EQ(I32At(*fill, 20), -100);
  EXPECT_EQ(I32At(*fill, 24), 0);
  EXPECT_EQ(I32At(*fill, 28), 300);
  EXPECT_EQ(I32At(*fill, 32), 400);
  FDMPOINT* corners = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(fill->GetHandlePoints(&corners, &count));
  ASSERT_EQ(count, 4);
  // The handles start at the top left corner and go down first, the other way round than the
  // points of Box.
  const FDMPOINT expected[] = {{-100, 0}, {-100, 400}, {300, 400}, {300, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(corners[i].x, expected[i].x);
    EXPECT_EQ(corners[i].y, expected[i].y);
  }
  EXPECT_FALSE(fill->GetHandlePoints(nullptr, &count));
}

TEST_F(FillFigureTest, SetOutlineRefusesAnOutlineThatLeavesNoRoom) {
  auto fill = NewFill();
  // The sum must stay below 6500: reaching it exactly is already refused, and the fill remains
  // empty.
  Bytes big = Raw(6, 6452);  // 6452 + 48 reaches 6500
  EXPECT_FALSE(fill->SetOutline(big.data()));
  EXPECT_EQ(U16At(*fill, 4), 0);
  // A line encloses nothing and is refused as an outline; an ellipse is taken.
  EXPECT_FALSE(fill->SetOutlineFigure(Line(0, 0, 1, 1).data()));
  EXPECT_TRUE(fill->SetOutlineFigure(Ellipse(0, 0, 5, 5).data()));
}

TEST_F(FillFigureTest, InsertAndDeleteOutlinesKeepTheTableInStep) {
  auto fill = NewFill();
  const Bytes a = Box(0, 0, 10, 10), b = Ellipse(50, 50, 5, 5), c = Box(100, 100, 120, 130);
  ASSERT_TRUE(fill->SetOutline(a.data()));
  ASSERT_TRUE(fill->AddOutline(c.data()));
  ASSERT_TRUE(fill->InsertOutline(1, b.data()));
  ASSERT_EQ(U16At(*fill, 6), 3);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), fill->GetOutline(0)));
  EXPECT_TRUE(std::equal(b.begin(), b.end(), fill->GetOutline(1)));
  EXPECT_TRUE(std::equal(c.begin(), c.end(), fill->GetOutline(2)));
  // The header of 44 bytes and three table entries of 2 bytes come to 50, here written as 46 + 4.
  EXPECT_EQ(U16At(*fill, 4), 46 + 4 + a.size() + b.size() + c.size());
  // At or past the count it appends.
  ASSERT_TRUE(fill->InsertOutline(7, b.data()));
  EXPECT_TRUE(std::equal(b.begin(), b.end(), fill->GetOutline(3)));

  // The outlines were a, b, c, b. Removing index 1 must close the gap both in the table and in the
  // data, leaving a, c, b.
  ASSERT_TRUE(fill->DeleteOutline(1));
  ASSERT_EQ(U16At(*fill, 6), 3);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), fill->GetOutline(0)));
  EXPECT_TRUE(std::equal(c.begin(), c.end(), fill->GetOutline(1)));
  EXPECT_TRUE(std::equal(b.begin(), b.end(), fill->GetOutline(2)));
  EXPECT_EQ(U16At(*fill, 4), 44 + 6 + a.size() + b.size() + c.size());
  // Deleting accepts existing indexes only, so the count itself is refused, whereas inserting
  // there appends.
  EXPECT_FALSE(fill->DeleteOutline(3));
  EXPECT_FALSE(fill->InsertOutline(-1, b.data()));
}

TEST_F(FillFigureTest, InsertOutlineRefusesThe256thOutline) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 10, 10).data()));
  // The count is forced because 255 real outlines do not fit: even ellipses of 34 bytes with their
  // 2-byte entries would need 9180 bytes.
  shared::PutU16LE(fill->GetRecord() + 6, 255);
  const Bytes before = RecordOf(*fill);
  EXPECT_FALSE(fill->InsertOutline(0, Ellipse(0, 0, 4, 4).data()));
  EXPECT_EQ(RecordOf(*fill), before);
}

// A fill without an outline has no box for a gradation and nothing to paint with a pattern.
// Deleting the last outline therefore also clears the block count at 13 and the box, and puts the
// first table entry back to 46. Both interiors are tried, since a gradation has a single block and
// the pattern flags 0x3 ask for two.
TEST_F(FillFigureTest, DeletingTheOnlyOutlineDropsTheBlocks) {
  for (bool gradation : {true, false}) {
    auto fill = NewFill();
    ASSERT_TRUE(fill->SetOutline(Box(0, 0, 1000, 600).data()));
    CInterior interior;
    if (gradation) {
      interior.m_interiorType = CInterior::kGradationInterior;
    } else {
      interior.m_interiorType = CInterior::kPatternInterior;
      interior.Pattern().m_patternStyle = 0;
      interior.Pattern().UserPattern().m_flags = 0x3;
    }
    ASSERT_TRUE(fill->ApplyInterior(interior));
    ASSERT_NE(fill->GetRecord()[13], 0);
    ASSERT_TRUE(fill->DeleteOutline(0));
    EXPECT_EQ(U16At(*fill, 4), 0);
    EXPECT_EQ(U16At(*fill, 6), 0);
    EXPECT_EQ(fill->GetRecord()[13], 0);
    EXPECT_EQ(U16At(*fill, 44), 46);
    EXPECT_EQ(I32At(*fill, 28), 0);
  }
}

TEST_F(FillFigureTest, GradationBlockSizeFollowsTheTransitionColours) {
  struct Case {
    std::vector<TransitionColorEntry> colours;
    int form, length, stops;
  };
  // Without transition colours the block has form 1 and 32 bytes. Form 2 adds a stop count at 32
  // and 6 bytes for each inner colour, so three of them give 34 + 18 = 52. The stop count includes
  // both ends, hence 5. Entries at 0 and 100 are dropped, which leaves one inner colour, 40 bytes
  // and 3 stops in the last case.
  const Case cases[] = {
      {{{20, 0x0000FF}, {50, 0x00FF00}, {80, 0xFF0000}}, 2, 52, 5},
      {{}, 1, 32, 0},
      // The ends are not transition colours.
      {{{0, 0x111111}, {40, 0x222222}, {100, 0x333333}}, 2, 40, 3},
  };
  for (const Case& c : cases) {
    auto fill = NewFill();
    const Bytes box = Box(0, 0, 1000, 600);
    ASSERT_TRUE(fill->SetOutline(box.data()));
    CGradation gradation;
    gradation.m_colorList = c.colours;
    ASSERT_TRUE(fill->ApplyGradation(gradation));
    const uint8_t* block = Block(*fill);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(shared::ReadU16LE(block), c.form);
    EXPECT_EQ(shared::ReadU16LE(block + 2), c.length);
    EXPECT_EQ(fill->GetAttachedBlocksSize(), c.length);
    // The added 2 is the block's own entry in the table.
    EXPECT_EQ(U16At(*fill, 4), 46 + box.size() + 2 + c.length);
    if (c.form == 2) {
      EXPECT_EQ(shared::ReadU16LE(block + 32), c.stops);
    }
    EXPECT_EQ(CFillFigure::GetFillType(fill->GetRecord()), CFillFigure::kGradationFill);
  }
}

TEST_F(FillFigureTest, GradationGeometryInA1000By600Box) {
  struct Case {
    int type, cx, cy, slant;
    int32_t startX, startY, endX, endY;
    uint8_t code;
  };
  // The block's coordinates count from the box's top left corner, not from the page, so the offset
  // (2000, 1000) does not show in them. For type 1 the axis runs from the centre to the farther
  // edge: with the centre at 60 % it has 600 units to the left and 400 to the right, so it ends at
  // x = 0.
  const Case cases[] = {
      {1, 50, 50, 0, 500, 300, 1000, 300, 34}, {1, 50, 50, 90, 500, 300, 500, 600, 34},
      {1, 60, 50, 0, 600, 300, 0, 300, 34},    {2, 50, 50, 0, 500, 300, 200, 0, 40},
      {4, 50, 50, 0, 500, 300, 1000, 600, 40}, {5, 50, 50, 0, 500, 300, 1000, 600, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " cx " << c.cx << " slant " << c.slant);
    auto fill = NewFill();
    ASSERT_TRUE(fill->SetOutline(Box(2000, 1000, 3000, 1600).data()));
    CGradation gradation;
    gradation.m_gradationType = static_cast<int16_t>(c.type);
    gradation.m_centerX = static_cast<int16_t>(c.cx);
    gradation.m_centerY = static_cast<int16_t>(c.cy);
    gradation.m_slantAngle = static_cast<int16_t>(c.slant);
    ASSERT_TRUE(fill->ApplyGradation(gradation));
    const uint8_t* block = Block(*fill);
    EXPECT_EQ(shared::ReadI32LE(block + 4), c.startX);
    EXPECT_EQ(shared::ReadI32LE(block + 8), c.startY);
    EXPECT_EQ(shared::ReadI32LE(block + 12), c.endX);
    EXPECT_EQ(shared::ReadI32LE(block + 16), c.endY);
    EXPECT_EQ(fill->GetRecord()[18], c.code);

    CGradation read;
    ASSERT_TRUE(fill->GetGradationInfo(&read));
    EXPECT_EQ(read.m_gradationType, c.type);
    EXPECT_EQ(read.m_centerX, c.cx);
    EXPECT_EQ(read.m_centerY, c.cy);
    // In the case with the centre at 60 % the axis points left, yet the slant has to read back as
    // 0 and not as 180.
    EXPECT_EQ(read.m_slantAngle, c.slant);
  }
}

TEST_F(FillFigureTest, SlantedGradationsReadBackTheirSlant) {
  for (int type : {1, 3}) {
    for (int slant : {30, 45, 135, 200, 315}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " slant " << slant);
      auto fill = NewFill();
      ASSERT_TRUE(fill->SetOutline(Box(0, 0, 1000, 600).data()));
      CGradation gradation;
      gradation.m_gradationType = static_cast<int16_t>(type);
      gradation.m_centerX = gradation.m_centerY = 50;
      gradation.m_slantAngle = static_cast<int16_t>(slant);
      ASSERT_TRUE(fill->ApplyGradation(gradation));
      CGradation read;
      ASSERT_TRUE(fill->GetGradationInfo(&read));
      EXPECT_EQ(read.m_gradationType, type);
      // The block stores the axis in whole units, so the angle worked out from it can be off by a
      // little.
      EXPECT_NEAR(read.m_slantAngle, slant, 1);
    }
  }
}

TEST_F(FillFigureTest, OlderGradationCodeReadsBackFromTheTable) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 1000, 600).data()));
  uint8_t* r = fill->GetRecord();
  // Bit 4 marks a gradation, but no block is attached. In this state the type, centre and slant
  // can come only from the code byte at 18.
  shared::PutU16LE(r + 16, 8 | 4);
  const struct {
    uint8_t code;
    int type, cx, cy, slant;
  } cases[] = {
      {0x90, 5, 50, 50, 0}, {0x86, 1, 0, 100, 45}, {0xC0, 4, 50, 50, 0}, {0x7F, 1, 0, 0, 0}};
  for (const auto& c : cases) {
    r[18] = c.code;
    CGradation read;
    ASSERT_TRUE(fill->GetGradationInfo(&read));
    EXPECT_EQ(read.m_gradationType, c.type);
    EXPECT_EQ(read.m_centerX, c.cx);
    EXPECT_EQ(read.m_centerY, c.cy);
    EXPECT_EQ(read.m_slantAngle, c.slant);
  }
}

TEST_F(FillFigureTest, TransitionColoursReadBackInPositionOrder) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 100, 100).data()));
  CGradation gradation;
  gradation.m_centerColor = 0x123456;
  gradation.m_borderColor = 0x654321;
  // The positions are given out of order on purpose: 70, 30, 50 must come back as 30, 50, 70.
  gradation.m_colorList = {{70, 7}, {30, 3}, {50, 5}};
  ASSERT_TRUE(fill->ApplyGradation(gradation));
  CGradation read;
  // An entry left in the list before the read must be gone afterwards: the read replaces the list
  // and does not append to it.
  read.m_colorList = {{10, 1}};
  ASSERT_TRUE(fill->GetGradationInfo(&read));
  EXPECT_EQ(read.m_centerColor, 0x123456u);
  EXPECT_EQ(read.m_borderColor, 0x654321u);
  const TransitionColorList expected{{30, 3}, {50, 5}, {70, 7}};
  EXPECT_EQ(read.m_colorList, expected);
}

TEST_F(FillFigureTest, UserPatternBlocksFollowTheSizeMask) {
  auto fill = NewFill();
  const Bytes box = Box(0, 0, 100, 100);
  ASSERT_TRUE(fill->SetOutline(box.data()));
  CInterior interior;
  interior.m_interiorType = CInterior::kPatternInterior;
  CUserPattern& user = interior.Pattern().UserPattern();
  interior.Pattern().m_patternStyle = 0;
  // Bit k of the mask stands for a square pattern with a side of 8 * (k + 1) pixels, so 0x1, 0x2,
  // 0x4 and 0x8 mean 8, 16, 24 and 32.
  user.m_flags = 0x2 | 0x8;  // 16 and 32
  for (size_t i = 0; i < sizeof user.m_pattern16; ++i) user.m_pattern16[i] = uint8_t(i + 1);
  for (size_t i = 0; i < sizeof user.m_pattern32; ++i) user.m_pattern32[i] = uint8_t(200 - i);
  ASSERT_TRUE(fill->ApplyInterior(interior));
  uint8_t* r = fill->GetRecord();
  ASSERT_EQ(r[13], 2);
  // The three entries end at 50 and the blocks follow the 58-byte box, at 108. A block is 2 bytes
  // of size and one bit for each pixel: 2 + 16 * 16 / 8 = 34 for the first, so the second starts
  // at 142, and 2 + 32 * 32 / 8 = 130 for that one.
  const uint16_t b = U16At(*fill, 46);  // entries: outline, block 1, block 2
  EXPECT_EQ(b, 50 + box.size());
  EXPECT_EQ(U16At(*fill, 48), b + 34);
  EXPECT_EQ(r[b], 16);
  EXPECT_EQ(r[b + 34], 32);
  int mask = 0;
  ASSERT_TRUE(fill->GetPatternSizeMask(&mask));
  EXPECT_EQ(mask, 0xA);
  EXPECT_EQ(fill->GetAttachedBlocksSize(), 34 + 130);
  EXPECT_EQ(CFillFigure::GetFillType(r), CFillFigure::kPatternFill);

  CPattern read;
  // A flag for a size the fill does not have must be cleared by the read.
  read.UserPattern().m_flags = 0x1;
  ASSERT_TRUE(fill->GetPatternInfo(&read));
  EXPECT_EQ(read.m_patternStyle, 0);
  EXPECT_EQ(read.UserPattern().m_flags, 0xA);
  EXPECT_TRUE(read.UserPattern().Equals(user));
}

TEST_F(FillFigureTest, PatternBlocksFollowAnAddedOutline) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 100, 100).data()));
  CInterior interior;
  interior.m_interiorType = CInterior::kPatternInterior;
  interior.Pattern().m_patternStyle = 0;
  interior.Pattern().UserPattern().m_flags = 0x1;
  interior.Pattern().UserPattern().m_pattern8[3] = 0x5A;
  ASSERT_TRUE(fill->ApplyInterior(interior));
  const Bytes added = Ellipse(500, 500, 20, 20);
  ASSERT_TRUE(fill->AddOutline(added.data()));
  EXPECT_TRUE(std::equal(added.begin(), added.end(), fill->GetOutline(1)));
  const uint8_t* block = Block(*fill);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 8);
  // The rows start behind the two size bytes, so row 3 of the pattern is byte 5 of the block.
  EXPECT_EQ(block[2 + 3], 0x5A);
  // An 8 by 8 block takes 10 bytes. The new outline went in before it, so the block had to move
  // and is still the last thing in the record.
  EXPECT_EQ(block + 10, fill->GetRecord() + U16At(*fill, 4));  // the blocks end the record
}

TEST_F(FillFigureTest, AddOutlineReappliesTheGradationToTheNewBox) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 1000, 600).data()));
  CGradation gradation;
  gradation.m_centerX = gradation.m_centerY = 50;
  ASSERT_TRUE(fill->ApplyGradation(gradation));
  ASSERT_TRUE(fill->AddOutline(Box(0, 0, 2000, 600).data()));
  const uint8_t* block = Block(*fill);
  // Moving the block would not do here: the centre of 50 % was 500 in the old box and is 1000 in
  // the one twice as wide, and the axis now ends at 2000.
  EXPECT_EQ(shared::ReadI32LE(block + 4), 1000);
  EXPECT_EQ(shared::ReadI32LE(block + 12), 2000);
}

// A failed re-attach used to leave the new outline in place without the
// blocks: the record comes back as it was.
TEST_F(FillFigureTest, FailedReattachRestoresTheRecord) {
  for (bool gradation : {false, true}) {
    SCOPED_TRACE(gradation ? "gradation" : "user pattern");
    auto fill = NewFill();
    // The outline takes 18 + 8 * 390 = 3138 bytes, and the fill with it 3184. Two such outlines
    // fit into 6500 bytes only while no blocks are attached.
    ASSERT_TRUE(fill->SetOutline(LongPolyline(390).data()));
    CInterior interior;
    if (gradation) {
      interior.m_interiorType = CInterior::kGradationInterior;
      // Positions 1 to 40 are all inner colours, so the block takes 34 + 40 * 6 = 274 bytes. The
      // four pattern blocks of the other case take 10 + 34 + 74 + 130 = 248.
      for (int16_t p = 1; p <= 40; ++p) interior.Gradation().m_colorList.push_back({p, 0x10});
    } else {
      interior.m_interiorType = CInterior::kPatternInterior;
      interior.Pattern().m_patternStyle = 0;
      interior.Pattern().UserPattern().m_flags = 0xF;
    }
    ASSERT_TRUE(fill->ApplyInterior(interior));
    const Bytes before = RecordOf(*fill);
    // Fits without the blocks (3184 + 3138 < 6498), not with them.
    EXPECT_FALSE(fill->AddOutline(LongPolyline(390).data()));
    EXPECT_EQ(RecordOf(*fill), before);
    EXPECT_FALSE(fill->InsertOutline(0, LongPolyline(390).data()));
    EXPECT_EQ(RecordOf(*fill), before);
  }
}

// A stored fill whose block entry leads past its length (a file can hold
// anything) refuses the outline edits, which take the blocks out first,
// instead of reading behind the record; the record stays as it was.
TEST_F(FillFigureTest, OutlineEditsRefuseABlockEntryPastTheRecord) {
  for (bool gradation : {false, true}) {
    SCOPED_TRACE(gradation ? "gradation" : "user pattern");
    auto fill = NewFill();
    ASSERT_TRUE(fill->SetOutline(Box(0, 0, 100, 100).data()));
    CInterior interior;
    if (gradation) {
      interior.m_interiorType = CInterior::kGradationInterior;
    } else {
      interior.m_interiorType = CInterior::kPatternInterior;
      interior.Pattern().m_patternStyle = 0;
      interior.Pattern().UserPattern().m_flags = 0x1;
    }
    ASSERT_TRUE(fill->ApplyInterior(interior));
    ASSERT_EQ(fill->GetRecord()[13], 1);
    // Entry 0 belongs to the outline and entry 1 to the block. The value lies even past the 6500
    // bytes a record can have.
    shared::PutU16LE(fill->GetRecord() + 44 + 2, 6600);  // the block entry
    const Bytes before = RecordOf(*fill);
    EXPECT_FALSE(fill->AddOutline(Box(0, 0, 10, 10).data()));
    EXPECT_FALSE(fill->InsertOutline(0, Box(0, 0, 10, 10).data()));
    EXPECT_FALSE(fill->DeleteOutline(0));
    EXPECT_EQ(RecordOf(*fill), before);
    if (gradation) {
      CGradation read;
      EXPECT_FALSE(fill->GetGradationInfo(&read));
    }
  }
}

TEST_F(FillFigureTest, SpliceMovesWhatFollowsTheOutline) {
  auto fill = NewFill();
  const Bytes a = Box(0, 0, 10, 10), b = Box(20, 20, 30, 30);
  ASSERT_TRUE(fill->SetOutline(a.data()));
  ASSERT_TRUE(fill->AddOutline(b.data()));
  CGradation gradation;
  ASSERT_TRUE(fill->ApplyGradation(gradation));
  const uint16_t length = U16At(*fill, 4);
  // Five corners and the repeated first one make six points, one more than in a, so the outline
  // grows by 8 bytes. The second outline and the block behind it must move by the same 8, and so
  // must their table entries.
  Bytes grown = ClosedPolyline({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
  ASSERT_TRUE(fill->SpliceOutline(0, grown.data()));
  EXPECT_EQ(U16At(*fill, 4), length + 8);
  EXPECT_TRUE(std::equal(grown.begin(), grown.end(), fill->GetOutline(0)));
  EXPECT_TRUE(std::equal(b.begin(), b.end(), fill->GetOutline(1)));
  EXPECT_EQ(shared::ReadU16LE(Block(*fill)), 1);  // the block followed
  // A gradation without transition colours is 32 bytes long, so the block still ends exactly at
  // the record's end.
  EXPECT_EQ(Block(*fill) + 32, fill->GetRecord() + U16At(*fill, 4));
}

// The splice used to check only a 28000-byte bound against a 6500-byte
// record: it now refuses with 0x2020CAB and leaves the record alone.
TEST_F(FillFigureTest, SplicePastTheRecordRaises0x2020CAB) {
  auto fill = NewFill();
  // The outlines take 2418 and 3218 bytes; with the header and two entries the fill is 5684 bytes
  // long.
  ASSERT_TRUE(fill->SetOutline(LongPolyline(300).data()));
  ASSERT_TRUE(fill->AddOutline(LongPolyline(400).data()));
  const Bytes before = RecordOf(*fill);
  const Bytes grown = LongPolyline(300 + 110);  // 880 more bytes: 6564 in all
  try {
    fill->SpliceOutline(0, grown.data());
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    // Clears the error state inside the handler, so that this expected failure leaves nothing
    // behind for the checks that follow.
    SprClearErrorState();
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020CABu);
  }
  EXPECT_EQ(RecordOf(*fill), before);
  // Up to exactly 6500 bytes it is taken.
  const int room = 6500 - U16At(*fill, 4);
  // The room is 6500 - 5684 = 816 bytes, exactly 102 points, so the result fills the record to its
  // last byte. The splice allows 6500 itself, while SetOutline has to stay below it.
  ASSERT_TRUE(fill->SpliceOutline(0, LongPolyline(300 + room / 8).data()));
  EXPECT_LE(U16At(*fill, 4), 6500);
}

TEST_F(FillFigureTest, InsertVertexNeedsASelectedOutline) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 10, 10).data()));
  const Bytes before = RecordOf(*fill);
  CSelectionItem item;
  // An item without a child names no outline. The child added next has index 3, but the fill has
  // one outline only.
  EXPECT_FALSE(fill->InsertVertex({5, 0}, &item));
  item.AddChild(3, 0);
  EXPECT_FALSE(fill->InsertVertex({5, 0}, &item));
  EXPECT_FALSE(fill->InsertVertex({5, 0}, nullptr));
  EXPECT_EQ(RecordOf(*fill), before);
}

TEST_F(FillFigureTest, ApplyInteriorWritesTheAttributes) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Ellipse(0, 0, 50, 50).data()));
  ASSERT_TRUE(fill->AddOutline(Box(0, 0, 10, 10).data()));
  // Gives the outline a plane of its own, so that the 255 expected below proves that ApplyInterior
  // writes this byte in the outlines.
  fill->GetOutline(0)[0] = 1;
  CInterior interior;
  interior.m_interiorType = CInterior::kPatternInterior;
  interior.m_fillStyle = 2;
  interior.m_arcFillMode = 2;
  interior.Pattern().m_color = 0x00ABCDEF;
  // This value is not stored as a colour but means that the present one stays, so the background
  // remains the 0 of a new fill.
  interior.Pattern().m_backgroundColor = 0xFF000000;  // unchanged
  interior.Pattern().m_patternStyle = 7;
  interior.Pattern().m_transparent = 1;
  ASSERT_TRUE(fill->ApplyInterior(interior));
  const uint8_t* r = fill->GetRecord();
  EXPECT_EQ(shared::ReadU32LE(r + 36), 0xABCDEFu);
  EXPECT_EQ(shared::ReadU32LE(r + 40), 0u);
  // The byte holds the pattern style less one: style 7 is stored as 6 and reads back as 7.
  EXPECT_EQ(r[12], 6);
  EXPECT_EQ(U16At(*fill, 16), 8 | 2 | 1);
  EXPECT_EQ(fill->GetOutline(0)[0], 255);
  EXPECT_EQ(fill->GetOutline(1)[0], 255);
  EXPECT_EQ(shared::ReadU16LE(fill->GetOutline(0) + 6) & 0x200, 0x200);

  CInterior read;
  int present = 0;
  ASSERT_TRUE(fill->GetInterior(&read, &present));
  EXPECT_EQ(present, 1);
  EXPECT_EQ(read.m_interiorType, 1);
  EXPECT_EQ(read.m_fillStyle, 2);
  EXPECT_EQ(read.m_arcFillMode, 2);
  EXPECT_EQ(read.m_displayFrame, 1);
  EXPECT_EQ(read.Pattern().m_patternStyle, 7);
  EXPECT_EQ(read.Pattern().m_transparent, 1);
  EXPECT_EQ(read.Pattern().m_color, 0xABCDEFu);
  // The fill now has a pattern, so asking it for a gradation is refused.
  EXPECT_FALSE(fill->GetGradationInfo(&read.Gradation()));
}

TEST_F(FillFigureTest, FillTypeOfRawRecords) {
  auto fill = NewFill();
  uint8_t* r = fill->GetRecord();
  EXPECT_EQ(CFillFigure::GetFillType(r), 1);
  r[12] = 3;
  EXPECT_EQ(CFillFigure::GetFillType(r), 2);
  // The style byte at 12 still says pattern, yet the answer becomes 3: the gradation bit takes
  // precedence over it.
  shared::PutU16LE(r + 16, 8 | 4);
  EXPECT_EQ(CFillFigure::GetFillType(r), 3);
  // A record of another kind gives -1 instead of a fill type.
  EXPECT_EQ(CFillFigure::GetFillType(Line(0, 0, 1, 1).data()), -1);
}

TEST_F(FillFigureTest, BorderMergesTheOutlinesLines) {
  auto fill = NewFill();
  Bytes a = Box(0, 0, 10, 10), b = Ellipse(0, 0, 5, 5);
  for (Bytes* r : {&a, &b}) shared::PutU32LE(r->data() + 10, 0x0000FF);
  shared::PutU16LE(a.data() + 8, 8);
  shared::PutU16LE(b.data() + 8, 20);
  ASSERT_TRUE(fill->SetOutline(a.data()));
  ASSERT_TRUE(fill->AddOutline(b.data()));
  CBorder border;
  int present = 0;
  ASSERT_TRUE(fill->GetBorder(&border, &present));
  EXPECT_EQ(present, 1);
  EXPECT_EQ(border.m_color, 0x0000FFu);
  EXPECT_EQ(border.m_lineStyle, 1);
  // The two widths, 8 and 20, differ, so no single weight holds for the fill and -1 says so. The
  // colour is the same in both outlines and is reported as it is.
  EXPECT_DOUBLE_EQ(border.m_weight, -1.0);
  EXPECT_FALSE(fill->GetBorder(nullptr, &present));
}

TEST_F(FillFigureTest, FindOutlineOfLineKindStopsAtPlaneZero) {
  auto fill = NewFill();
  EXPECT_EQ(fill->FindOutlineOfLineKind(), -1);
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 10, 10).data()));
  ASSERT_TRUE(fill->AddOutline(Ellipse(0, 0, 5, 5).data()));
  EXPECT_EQ(fill->FindOutlineOfLineKind(), 0);
  // Clearing the first byte of the first outline is enough to get -1, although the second outline
  // is still there.
  fill->GetOutline(0)[0] = 0;
  EXPECT_EQ(fill->FindOutlineOfLineKind(), -1);
}

TEST_F(FillFigureTest, MoveRecordBytesStaysInsideTheRecord) {
  auto fill = NewFill();
  uint8_t* r = fill->GetRecord();
  r[100] = 7;
  // The arguments are the start, the distance and the number of bytes: byte 100 moves by 3 to 103.
  EXPECT_TRUE(fill->MoveRecordBytes(100, 3, 1));
  EXPECT_EQ(r[103], 7);
  EXPECT_TRUE(fill->MoveRecordBytes(100, 3, -5));  // nothing
  // Both refusals concern the target: 6499 + 1 lies behind the 6500 bytes of the record, and 2 - 3
  // lies before its start. The negative count above is no error and moves nothing.
  EXPECT_FALSE(fill->MoveRecordBytes(6499, 1, 1));
  EXPECT_FALSE(fill->MoveRecordBytes(2, -3, 1));
}

TEST_F(FillFigureTest, SetOutlineKeepsTheBlocksAndAddOutlineStartsAnEmptyFill) {
  auto fill = NewFill();
  const Bytes first = Box(0, 0, 100, 100);
  // On an empty fill this does the same as SetOutline: one entry, and the outline at 46.
  ASSERT_TRUE(fill->AddOutline(first.data()));
  EXPECT_EQ(U16At(*fill, 4), 46 + first.size());
  CGradation gradation;
  gradation.m_colorList = {{25, 0xABCDEF}};
  ASSERT_TRUE(fill->ApplyGradation(gradation));
  const Bytes other = Ellipse(0, 0, 50, 50);
  ASSERT_TRUE(fill->SetOutline(other.data()));
  EXPECT_EQ(U16At(*fill, 6), 1);
  EXPECT_TRUE(std::equal(other.begin(), other.end(), fill->GetOutline(0)));
  const uint8_t* block = Block(*fill);
  ASSERT_NE(block, nullptr);
  // The replaced outline brings a new box, but the block comes back with its colour: 34 + 6 = 40
  // bytes with the position 25 at 34. The record then holds 44 bytes of header, two entries, the
  // 34-byte ellipse and the block, 122 in all.
  EXPECT_EQ(shared::ReadU16LE(block + 2), 40);
  EXPECT_EQ(shared::ReadU16LE(block + 34), 25);
  EXPECT_EQ(U16At(*fill, 4), 48 + other.size() + 40);
}

TEST_F(FillFigureTest, PatternBlocksComeOutAndGoBackWithTheirMask) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 100, 100).data()));
  const uint16_t bare = U16At(*fill, 4);
  // Two blocks lie back to back, one of 10 bytes for size 8 and one of 74 for size 24. Each starts
  // with its size twice, and byte 12 is the first pattern byte of the second.
  Bytes data(10 + 74, 0);
  data[0] = data[1] = 8;
  data[10] = data[11] = 24;
  data[12] = 0x77;
  EXPECT_FALSE(fill->AttachPatternBlocks(2, 84, 0x3, data.data()));  // the mask says 8 and 16
  ASSERT_TRUE(fill->AttachPatternBlocks(2, 84, 0x5, data.data()));
  // The blocks add their 84 bytes and two table entries. The second entry points 10 bytes past the
  // first, the length of the smaller block.
  EXPECT_EQ(U16At(*fill, 4), bare + 4 + 84);
  EXPECT_EQ(U16At(*fill, 48), U16At(*fill, 46) + 10);
  int count = 0, length = 0, mask = 0;
  uint8_t buffer[CFillFigure::kPatternBufferBytes] = {};
  // Extracting hands out the blocks and also removes them with their entries, so the length falls
  // back to the bare outline's and there is nothing left to remove afterwards.
  ASSERT_TRUE(fill->ExtractPatternBlocks(&count, &length, &mask, buffer));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(length, 84);
  EXPECT_EQ(mask, 0x5);
  EXPECT_EQ(buffer[12], 0x77);
  EXPECT_EQ(U16At(*fill, 4), bare);
  EXPECT_EQ(fill->GetRecord()[13], 0);
  EXPECT_FALSE(fill->RemoveAttachedBlocks());
}

TEST_F(FillFigureTest, ApplyGradationToAttachesOnlyWhatWasGiven) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 1000, 600).data()));
  CGradation gradation;
  gradation.m_colorList = {{30, 1}, {60, 2}};
  ASSERT_TRUE(fill->ApplyGradation(gradation));
  int length = 0;
  uint8_t block[CFillFigure::kGradationBufferBytes] = {};
  // The block is now out of the fill and only in the local buffer: 34 + 2 * 6 = 46 bytes. Both
  // calls below work from this copy.
  ASSERT_TRUE(fill->ExtractGradationBlock(&length, block));
  EXPECT_EQ(length, 46);

  CGradation nothing;
  nothing.m_gradationType = -1;
  nothing.m_centerColor = CGradation::kNotSetColor;
  // The result 4 counts the two inner colours and both ends. It is not zero although nothing was
  // attached, so an attach has to be recognised by the result 1.
  EXPECT_EQ(fill->ApplyGradationTo(nothing, block), 4);  // the stop count; nothing attached
  EXPECT_EQ(fill->GetRecord()[13], 0);

  CGradation shape;
  shape.m_centerX = shape.m_centerY = 50;
  shape.m_centerColor = CGradation::kNotSetColor;
  // The centre is given and the colour is not: the axis is worked out for the new centre, 50 % of
  // 1000, while the four stops are taken from the block passed in.
  ASSERT_EQ(fill->ApplyGradationTo(shape, block), 1);
  const uint8_t* attached = Block(*fill);
  EXPECT_EQ(shared::ReadI32LE(attached + 4), 500);
  EXPECT_EQ(shared::ReadU16LE(attached + 32), 4);  // the colours stay
  EXPECT_EQ(shared::ReadU16LE(attached + 40), 60);
}

TEST_F(FillFigureTest, RefreshGradationBlockFollowsTheBox) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 1000, 600).data()));
  CGradation gradation;
  gradation.m_centerX = gradation.m_centerY = 50;
  ASSERT_TRUE(fill->ApplyGradation(gradation));
  // The box grew to the right: the centre is read back from the block in
  // the new box (25 %) and the end moves to the new far edge.
  shared::PutI32LE(fill->GetRecord() + 28, 2000);
  uint8_t* block = CFillFigure::RefreshGradationBlock(fill->GetRecord());
  // The block is rewritten where it lies; neither its place nor the table changes.
  ASSERT_EQ(block, Block(*fill));
  EXPECT_EQ(shared::ReadI32LE(block + 4), 500);
  EXPECT_EQ(shared::ReadI32LE(block + 12), 2000);
  // The height did not change, so the y values stay.
  EXPECT_EQ(shared::ReadI32LE(block + 16), 300);
  auto plain = NewFill();
  EXPECT_EQ(CFillFigure::RefreshGradationBlock(plain->GetRecord()), nullptr);
}

TEST_F(FillFigureTest, ReplaceAndCopyOutlines) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 10, 10).data()));
  const Bytes moved = Box(5, 5, 15, 15);
  // A replacement is written over the old bytes, so kind and length must match: the ellipse fails
  // on the kind, and the closed pair of points has 42 bytes instead of 58.
  EXPECT_FALSE(fill->ReplaceOutline(0, Ellipse(0, 0, 3, 3).data()));               // another kind
  EXPECT_FALSE(fill->ReplaceOutline(0, ClosedPolyline({{0, 0}, {1, 1}}).data()));  // another length
  ASSERT_TRUE(fill->ReplaceOutline(0, moved.data()));
  // The bounding box follows the replaced outline.
  EXPECT_EQ(I32At(*fill, 20), 5);
  // CopyOutline gets no buffer size, so the caller has to provide room for the whole outline.
  Bytes copy(moved.size(), 0);
  ASSERT_TRUE(fill->CopyOutline(0, copy.data()));
  EXPECT_EQ(copy, moved);
  EXPECT_FALSE(fill->CopyOutline(1, copy.data()));
  EXPECT_EQ(fill->GetOutline(1), nullptr);
}

TEST_F(FillFigureTest, VertexDirectionsComeFromTheSelectedOutline) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 10, 10).data()));
  FDMPOINT at{};
  // The 5 serves as a mark: as long as it stands, nothing was written.
  double previous = 5, next = 5;
  CSelectionItem item;
  fill->GetVertexDirections(&item, &at, &previous, &next);
  EXPECT_EQ(previous, 5);  // no child selected: nothing written
  item.AddChild(0, 0)->TogglePoint(1);
  // One missing output pointer makes the call write nothing, not even the direction that does have
  // a place.
  fill->GetVertexDirections(&item, &at, &previous, nullptr);
  EXPECT_EQ(previous, 5);
  fill->GetVertexDirections(&item, &at, &previous, &next);
  EXPECT_NE(previous, 5);  // the outline's object answered
}

TEST_F(FillFigureTest, OutlineKindsReportNoInterior) {
  for (const Bytes& record : {Ellipse(0, 0, 4, 4), Box(0, 0, 1, 1), Line(0, 0, 1, 1)}) {
    std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(&document_, record.data());
    ASSERT_NE(figure, nullptr);
    CInterior interior;
    interior.m_interiorType = 2;
    int present = 1;
    // The call succeeds and says through present that there is no interior. The flag starts at 1,
    // so that the 0 must have been written.
    ASSERT_TRUE(figure->GetInterior(&interior, &present));
    EXPECT_EQ(present, 0);
    // A line, kind 1, leaves the caller's interior type as it was; the other two kinds reset it to
    // 0.
    EXPECT_EQ(interior.m_interiorType, (record[2] & 0x1F) == 1 ? 2 : 0);
    EXPECT_FALSE(figure->GetInterior(nullptr, &present));
  }
}

TEST_F(FillFigureTest, InformationOfAFillOfOneOutlineIsTheOutlines) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Ellipse(400, 400, 200, 120).data()));
  // Plane and lock are set on the fill itself, so the values read below show that they come from
  // the fill, while type and size come from its only outline.
  fill->GetRecord()[0] = 3;
  fill->SetLocked(1);
  CShapeInfo info;
  ASSERT_EQ(fill->FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_shapeType, 4);
  EXPECT_EQ(info.ShapeTypeString(), u"円･楕円");
  EXPECT_EQ(info.m_planeNumber, 3);
  EXPECT_EQ(info.m_locked, 1);
  // The ellipse is 400 units wide, twice the 200 given, and 40 units count as 1.0 here: 400 / 40 =
  // 10.
  EXPECT_DOUBLE_EQ(info.m_width, 10.0);

  // With a second outline the fill is reported as a shape of its own, type 7, with the box of
  // both: the left edge is the new box's 0, not the ellipse's 200.
  ASSERT_TRUE(fill->AddOutline(Box(0, 0, 40, 40).data()));
  ASSERT_EQ(fill->FillInfo(&info, CFigureObject::kInfoGeometry), 1);
  EXPECT_EQ(info.m_shapeType, 7);
  EXPECT_EQ(info.ShapeTypeString(), u"塗りつぶし");
  EXPECT_DOUBLE_EQ(info.m_left, 0.0);
  EXPECT_EQ(fill->FillInfo(nullptr, CFigureObject::kInfoAll), 0);
}

TEST_F(FillFigureTest, ApplyInfoKeepsTheOutlineOnPlane255Unlocked) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Ellipse(400, 400, 200, 120).data()));
  CShapeInfo snapshot;
  ASSERT_EQ(fill->FillInfo(&snapshot, CFigureObject::kInfoGeometry), 1);
  // ApplyInfo gets the values from before the edit and finds the edited ones in the document. Both
  // start out equal, so only the fields changed below differ.
  ASSERT_EQ(fill->FillInfo(&document_.shapeInfo, CFigureObject::kInfoGeometry), 1);
  document_.shapeInfo.m_locked = 1;
  document_.shapeInfo.m_planeNumber = 6;
  ASSERT_TRUE(fill->ApplyInfo(snapshot));
  EXPECT_EQ(fill->GetRecord()[0], 6);
  EXPECT_TRUE(fill->IsLocked());
  // Plane 6 and the lock go to the fill's own header. The outline keeps plane 255, and the lock
  // bit 0x200 of its first word stays clear.
  EXPECT_EQ(fill->GetOutline(0)[0], 255);
  EXPECT_EQ(shared::ReadU16LE(fill->GetOutline(0)) & 0x200, 0);
}

TEST_F(FillFigureTest, ApplyInfoMovesAFillOfSeveralOutlines) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 400, 200).data()));
  ASSERT_TRUE(fill->AddOutline(Box(100, 100, 200, 400).data()));
  CShapeInfo snapshot;
  ASSERT_EQ(fill->FillInfo(&snapshot, CFigureObject::kInfoGeometry), 1);
  ASSERT_EQ(fill->FillInfo(&document_.shapeInfo, CFigureObject::kInfoGeometry), 1);
  // The change of 2.0 is 2 * 40 = 80 units. The box's top goes from 0 to 80, its bottom from 400
  // to 480, and the first point of the second outline from 100 to 180.
  document_.shapeInfo.m_top += 2.0;  // 80 units down
  ASSERT_TRUE(fill->ApplyInfo(snapshot));
  EXPECT_EQ(I32At(*fill, 24), 80);
  EXPECT_EQ(I32At(*fill, 32), 480);
  EXPECT_EQ(shared::ReadI32LE(fill->GetOutline(1) + 18 + 4), 180);
}

TEST_F(FillFigureTest, InsertVertexSplicesTheGrownOutlineBack) {
  auto fill = NewFill();
  const Bytes second = Ellipse(500, 500, 40, 40);
  ASSERT_TRUE(fill->SetOutline(Box(0, 0, 100, 100).data()));
  ASSERT_TRUE(fill->AddOutline(second.data()));
  CGradation gradation;
  ASSERT_TRUE(fill->ApplyGradation(gradation));
  const uint16_t length = U16At(*fill, 4);
  CSelectionItem item;
  CSelectionItem* child = item.AddChild(0, 0);
  child->TogglePoint(1);
  // The new point lies on the top edge, between points 0 and 1, and therefore becomes point 1,
  // read at 18 + 8. The count goes from 5 to 6 with the repeated end.
  ASSERT_TRUE(fill->InsertVertex({50, 0}, &item));
  const uint8_t* outline = fill->GetOutline(0);
  ASSERT_EQ(shared::ReadU16LE(outline + 16), 6);
  EXPECT_EQ(shared::ReadI32LE(outline + 18 + 8), 50);
  EXPECT_EQ(shared::ReadI32LE(outline + 18 + 8 + 4), 0);
  EXPECT_EQ(U16At(*fill, 4), length + 8);
  // The ellipse and the gradation block lay behind the grown outline; both must have moved by 8
  // bytes unchanged.
  EXPECT_TRUE(std::equal(second.begin(), second.end(), fill->GetOutline(1)));
  EXPECT_EQ(Block(*fill) + 32, fill->GetRecord() + U16At(*fill, 4));
}

// End to end: the outline takes the vertex, the fill refuses the splice.
TEST_F(FillFigureTest, InsertVertexIntoAFullFillRaises0x2020CAB) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(LongPolyline(249).data()));
  ASSERT_TRUE(fill->AddOutline(LongPolyline(249).data()));
  ASSERT_TRUE(fill->AddOutline(LongPolyline(245).data()));
  ASSERT_TRUE(fill->AddOutline(Ellipse(0, 0, 10, 10).data()));
  ASSERT_TRUE(fill->AddOutline(LongPolyline(49).data()));
  // The three long outlines take 2010, 2010 and 1978 bytes, the ellipse 34 and the last 410; with
  // the header and five table entries, 54 bytes, that makes 6496.
  ASSERT_EQ(U16At(*fill, 4), 6496);  // 8 more bytes would pass 6500
  const Bytes before = RecordOf(*fill);
  CSelectionItem item;
  item.AddChild(4, 0)->TogglePoint(1);
  try {
    // The point lies about halfway between points 0 and 1, (0, 0) and (37, 53), of the last
    // outline.
    fill->InsertVertex({18, 26}, &item);
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    SprClearErrorState();
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020CABu);
  }
  EXPECT_EQ(RecordOf(*fill), before);
  EXPECT_EQ(item.FindChild(4)->GetCurrentVertex(), 1);  // the item as it was
}

TEST_F(FillFigureTest, ReferencePointIsTheFirstAnOutlineGives) {
  auto fill = NewFill();
  FDMPOINT out{};
  EXPECT_FALSE(fill->GetReferencePoint(&out));  // no outline
  ASSERT_TRUE(fill->SetOutline(Box(10, 20, 100, 200).data()));
  ASSERT_TRUE(fill->AddOutline(Box(-50, -60, 0, 0).data()));
  ASSERT_TRUE(fill->GetReferencePoint(&out));
  // The point belongs to the first outline. The corner of the common bounding box would be (-50,
  // -60).
  EXPECT_EQ(out.x, 10);
  EXPECT_EQ(out.y, 20);
  EXPECT_FALSE(fill->GetReferencePoint(nullptr));
}

}  // namespace

namespace {

TEST_F(FillFigureTest, SplitIntoCutsAPolylineFillIntoFillsThatKeepTheInterior) {
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(50, 50, 150, 150).data()));
  Bytes data(10 + 74, 0);
  data[0] = data[1] = 8;
  data[10] = data[11] = 24;
  data[12] = 0x77;
  ASSERT_TRUE(fill->AttachPatternBlocks(2, 84, 0x5, data.data()));
  CCompositeFigure inside, outside;
  inside.SetDocument(&document_);
  outside.SetDocument(&document_);
  const FDMRECT area{0, 0, 100, 100};
  ASSERT_TRUE(fill->SplitInto(&inside, &outside, &area, 3));
  const uint8_t* in = inside.GetRecord();
  ASSERT_EQ(U16Of(in, figures::kCompositeCountAt), 1);
  // Table entries count from the start of the record that holds them: the composite's entry leads
  // to the fill piece, and the piece's own entry leads to its outline.
  const uint8_t* piece = in + U16Of(in, figures::kCompositeTableAt);
  EXPECT_EQ(U16Of(piece, 2) & 0x1F, 10);
  EXPECT_EQ(U16Of(piece, figures::kFillOutlineCountAt), 1);
  EXPECT_EQ(piece[figures::kFillExtraCountAt], 2);
  const uint8_t* outline = piece + U16Of(piece, figures::kFillTableAt);
  // The area covers the square's quarter from (50, 50) to (100, 100), four corners and the
  // repeated first one.
  EXPECT_EQ(U16Of(outline, 16), 5);
  // The store keeps the piece's box: the inside quarter of the square.
  EXPECT_EQ(shared::ReadI32LE(piece + figures::kFillBoundsAt), 50);
  EXPECT_EQ(shared::ReadI32LE(piece + figures::kFillBoundsAt + 8), 100);
  const uint8_t* out = outside.GetRecord();
  ASSERT_EQ(U16Of(out, figures::kCompositeCountAt), 1);
  const uint8_t* rest = out + U16Of(out, figures::kCompositeTableAt);
  // What remains outside is an L shape with six corners, and with the repeated first one it has 7
  // points.
  EXPECT_EQ(U16Of(rest + U16Of(rest, figures::kFillTableAt), 16), 7);

  // Mode 1 needs no outside composite.
  CCompositeFigure onlyInside;
  onlyInside.SetDocument(&document_);
  EXPECT_TRUE(fill->SplitInto(&onlyInside, nullptr, &area, 1));
  // Mode 3 wants both parts and is refused without an outside composite.
  EXPECT_FALSE(fill->SplitInto(&onlyInside, nullptr, &area, 3));
}

}  // namespace

namespace {

TEST_F(FillFigureTest, CutPiecesKeepTheGradationCentreOnThePage) {
  // Box 300 x 60 from (-100, 20): the centre (50 %, 50 %) lies at (50, 50),
  // the axis runs 150 units to +x.
  auto fill = NewFill();
  ASSERT_TRUE(fill->SetOutline(Box(-100, 20, 200, 80).data()));
  CGradation gradation;
  gradation.m_centerX = 50;
  gradation.m_centerY = 50;
  ASSERT_TRUE(fill->ApplyGradation(gradation));
  const uint8_t* source = Block(*fill);
  ASSERT_NE(source, nullptr);
  // The block counts from the box's left edge at -100: the centre at page x 50 is stored as 150,
  // and the axis ends at 300, page x 200.
  ASSERT_EQ(shared::ReadI32LE(source + 4), 150);
  ASSERT_EQ(shared::ReadI32LE(source + 12), 300);

  CCompositeFigure inside, outside;
  inside.SetDocument(&document_);
  outside.SetDocument(&document_);
  const FDMRECT area{0, 0, 100, 100};
  ASSERT_TRUE(fill->SplitInto(&inside, &outside, &area, 3));
  auto child = [](CCompositeFigure& composite, int i) {
    const uint8_t* c = composite.GetRecord();
    return c + shared::ReadU16LE(c + figures::kCompositeTableAt + 2 * i);
  };
  struct Expected {
    const uint8_t* piece;
    int32_t left, startX, endX;
  };
  ASSERT_EQ(U16Of(inside.GetRecord(), figures::kCompositeCountAt), 1);
  ASSERT_EQ(U16Of(outside.GetRecord(), figures::kCompositeCountAt), 2);
  // Inside: the centre fits. Right outside piece (met first): held 50 to
  // its left edge, the axis 50 shorter. Left piece: held to its right edge.
  const Expected cases[] = {{child(inside, 0), 0, 50, 200},
                            {child(outside, 0), 100, 0, 100},
                            {child(outside, 1), -100, 100, 200}};
  for (const Expected& c : cases) {
    EXPECT_EQ(shared::ReadI32LE(c.piece + figures::kFillBoundsAt), c.left);
    // The cast only serves the function's parameter type; the block is read and not changed.
    const uint8_t* block = CFillFigure::GetFirstAttachedBlock(const_cast<uint8_t*>(c.piece));
    ASSERT_NE(block, nullptr) << c.left;
    EXPECT_EQ(shared::ReadI32LE(block + 4), c.startX) << c.left;
    // The cut area reaches above and below the box, so the pieces keep its height and the centre
    // stays 30 below the top edge.
    EXPECT_EQ(shared::ReadI32LE(block + 8), 30) << c.left;
    EXPECT_EQ(shared::ReadI32LE(block + 12), c.endX) << c.left;
    EXPECT_EQ(shared::ReadI32LE(block + 16), 30) << c.left;
  }
}

}  // namespace
