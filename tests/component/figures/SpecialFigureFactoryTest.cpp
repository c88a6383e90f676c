// The special-figure factory: kinds to classes, objects of stored records,
// and the handle query and move on stored records (with damaged blocks).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "figures/CompositeFigure.h"
#include "figures/FigureObjectFactory.h"
#include "RecordBuilders.h"
#include "SpecialFigureDocument.h"

using figtest::Bytes;
using figtest::CopyOf;
using figtest::DrawSpecialFigure;
using figtest::ParameterBlockOf;

namespace {

// Pins down which class the factory picks for a kind number or a stored record, and how its handle
// query and handle move treat parameter blocks with unusual contents. Stored records are either
// drawn with DrawSpecialFigure or built by hand as a one-line composite. The tests on blocks edit
// the raw bytes (kind at 0, rotation at 4, corners from 8, handle count at 28, first handle offset
// at 32), attach them to a full-size copy of the record and pass that copy to the factory. Classes
// are compared by their runtime name, with "null" standing for no object.
std::string ClassOf(const CObject* object) {
  return object ? object->GetRuntimeClass()->m_lpszClassName : "null";
}

class SpecialFigureFactoryTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }

  // A composite of a subtype holding one line, with a parameter block of
  // the given bytes.
  Bytes Composite(uint8_t subtype, const std::vector<uint8_t>& block) {
    // The calls below get a bare pointer and cannot enlarge the vector, so the buffer must already
    // have room for the largest composite.
    Bytes record(shared::kMaxCompositeBytes);
    figures::InitCompositeRecord(record.data());
    const Bytes line = figtest::Line(0, 0, 100, 100);
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this helper
    // has to return the record.
    EXPECT_TRUE(figures::AppendCompositeChild(Store(), record.data(), line.data()));
    record[figures::kCompositeSubtypeAt] = subtype;
    // With an empty block nothing is attached, so the record carries no kind for the factory to
    // read.
    if (!block.empty()) {
      EXPECT_TRUE(
          figures::SetAttachedBlock(Store(), record.data(), figures::kParametersKey, block));
    }
    return record;
  }

  // Must stay declared before factory_, which is built from its address; members are constructed
  // in this order and destroyed in reverse.
  figtest::SpecialFigureDocument document_;
  CSpecialFigureFactory factory_{&document_};
};

// Class numbers have gaps: 8, 28 and 29 lie between kinds that do have a class, so a plain range
// check from 1 to 58 would not be enough.
TEST_F(SpecialFigureFactoryTest, EachKindMakesItsClass) {
  struct Case {
    int kind;
    const char* name;
  };
  const Case cases[] = {
      {1, "CRoundRectangleFigure"},
      {2, "CChamferRectangleFigure"},
      {3, "CParallelogramFigure"},
      {4, "CTrapezoidFigure"},
      {5, "CRhombusFigure"},
      {6, "CCrossFigure"},
      {17, "CBlockArrowFigure"},
      {20, "CBlockArrowFigure"},
      {21, "CDoubleBlockArrowFigure"},
      {22, "CDoubleBlockArrowFigure"},
      {30, "CRoundRectangleFigure"},
      {31, "CChamferRectangleFigure"},
      {40, "CSquareBracketFigure"},
      {43, "CSquareBracketFigure"},
      {7, "CStarFigure"},
      {9, "CSpiralFigure"},
      {26, "CParallelLinesFigure"},
      {27, "CRailwayFigure"},
      {32, "CParenthesisFigure"},
      {35, "CParenthesisFigure"},
      {36, "CBraceFigure"},
      {39, "CBraceFigure"},
      {56, "CBridgeFigure"},
      {57, "CRoadLineFigure"},
      {58, "CPrivateRailwayFigure"},
      {10, "CCylinderFigure"},
      {11, "CConeFigure"},
      {12, "CViewBoxFigure"},
      {13, "CCuboid2Figure"},
      {14, "CObliqueBoxFigure"},
      {15, "CPrismFigure"},
      {16, "CPyramidFigure"},
      {0, "null"},
      {8, "null"},
      {28, "null"},
      {29, "null"},
      {59, "null"},
      {-1, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<CSpecialFigure> figure = factory_.CreateSpecialFigure(c.kind);
    // ClassOf returns a std::string, so this compares the text of the names and not two pointers.
    EXPECT_EQ(ClassOf(figure.get()), c.name);
    if (figure) {
      EXPECT_EQ(figure->Document(), &document_);
    }
  }
}

// The square mode exists while drawing and is not kept in the stored kind: 30 is stored as 30 - 29
// = 1 and 31 as 2, the numbers of the ordinary rounded and chamfered rectangles.
TEST_F(SpecialFigureFactoryTest, TheSquareKindsAreTheirBaseClassInSquareMode) {
  auto square = factory_.CreateSpecialFigure(30);
  ASSERT_TRUE(square);
  EXPECT_EQ(square->IsSquare(), 1);
  EXPECT_EQ(square->GetOperationGuidance(), 0);
  auto rounded = factory_.CreateSpecialFigure(1);
  EXPECT_EQ(rounded->IsSquare(), 0);
  EXPECT_EQ(rounded->GetOperationGuidance(), 22);

  for (const int kind : {30, 31}) {
    SCOPED_TRACE(kind);
    // The drag is 1000 by 600 and shift is not passed, so the driver constrains the corner just
    // because IsSquare answers 1.
    auto drawn = DrawSpecialFigure(document_, kind, {0, 0}, {1000, 600});
    ASSERT_TRUE(drawn);
    const std::vector<uint8_t> block = ParameterBlockOf(Store(), drawn->GetRecord());
    // The kind is a two-byte word, so a shorter block must stop the test before the read.
    ASSERT_GE(block.size(), 2u);
    EXPECT_EQ(shared::ReadU16LE(block.data()), kind - 29);
    // The square mode kept the frame square.
    const FDMRECT frame = drawn->GetFrame();
    EXPECT_EQ(frame.right - frame.left, frame.bottom - frame.top);
  }
}

// Two conditions are tried apart. The measure line carries kind 2, which has a class, so its
// subtype alone refuses it; the later record has the right subtype but kind 28, which has no
// class.
TEST_F(SpecialFigureFactoryTest, OnlyStoredSpecialFiguresOfAClassMakeObjects) {
  std::vector<uint8_t> block(48, 0);
  // Low byte of the little-endian kind word; byte 1 stays zero, so the word reads as 2.
  block[0] = 2;
  EXPECT_EQ(
      ClassOf(factory_.CreateFromRecord(Composite(figures::kMeasureLine, block).data()).get()),
      "null");
  EXPECT_EQ(ClassOf(factory_.CreateFromRecord(Composite(figures::kPlainGroup, {}).data()).get()),
            "null");
  block[0] = 28;
  EXPECT_EQ(
      ClassOf(factory_.CreateFromRecord(Composite(figures::kSpecialFigure, block).data()).get()),
      "null");
  EXPECT_EQ(factory_.CreateFromRecord(nullptr), nullptr);

  auto drawn = DrawSpecialFigure(document_, 2, {0, 0}, {1000, 600});
  ASSERT_TRUE(drawn);
  const std::vector<uint8_t> stored = CopyOf(drawn->GetRecord());
  auto loaded = factory_.CreateFromRecord(stored.data());
  EXPECT_EQ(ClassOf(loaded.get()), "CChamferRectangleFigure");
  ASSERT_TRUE(loaded);
  // Loading must keep the record byte for byte, its parameter block included.
  EXPECT_EQ(CopyOf(loaded->GetRecord()), stored);
}

// Where the factory answers null for a special figure of kind 28, this function falls back to a
// plain composite, so the figure still gets an object.
TEST_F(SpecialFigureFactoryTest, CreateFigureObjectMakesTheKindsClassOrAPlainComposite) {
  auto drawn = DrawSpecialFigure(document_, 2, {0, 0}, {1000, 600});
  ASSERT_TRUE(drawn);
  auto loaded = CreateFigureObjectFromRecord(&document_, drawn->GetRecord());
  EXPECT_EQ(ClassOf(loaded.get()), "CChamferRectangleFigure");
  std::vector<uint8_t> block(48, 0);
  block[0] = 28;
  const Bytes classless = Composite(figures::kSpecialFigure, block);
  EXPECT_EQ(ClassOf(CreateFigureObjectFromRecord(&document_, classless.data()).get()),
            "CCompositeFigure");
  block[0] = 27;
  // The record holds one line and an otherwise zero block, yet it becomes a railway: the class
  // follows from subtype and kind, not from the children.
  const Bytes railway = Composite(figures::kSpecialFigure, block);
  EXPECT_EQ(ClassOf(CreateFigureObjectFromRecord(&document_, railway.data()).get()),
            "CRailwayFigure");
}

// Blocks come from document files: a handle count the block cannot hold
// gives no handles, and a drag of one changes nothing.
TEST_F(SpecialFigureFactoryTest, DamagedHandleCountsGiveNoHandles) {
  struct Case {
    int length;
    int32_t count;
    int expected;
  };
  // At eight bytes an offset from byte 32 on, 48 bytes hold two handles and 40 hold one, so a
  // count of 2 passes in the first and fails in the second. 120 bytes would hold (120 - 32) / 8 =
  // 11, yet 11 is refused as well, so the count has a limit apart from the block's length.
  const Case cases[] = {{48, 1, 1}, {120, 11, 0}, {40, 2, 0}, {48, -1, 0}, {48, 2, 1}};
  // Rounded and chamfered rectangles, parallelogram, trapezoid, bracket.
  for (const int kind : {1, 2, 3, 4, 40}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "kind " << kind << ", " << c.length << " bytes, " << c.count << " handles");
      // Drawn anew for each case, so that one case's edited block cannot carry over into the next.
      auto drawn = DrawSpecialFigure(document_, kind, {0, 0}, {1000, 400});
      ASSERT_TRUE(drawn);
      std::vector<uint8_t> block = ParameterBlockOf(Store(), drawn->GetRecord());
      block.resize(c.length, 0);
      shared::PutI32LE(block.data() + 28, c.count);
      std::vector<uint8_t> record = figtest::StoredCopy(drawn->GetRecord());
      ASSERT_TRUE(FdmSetFigureData(Store(), record.data(), figures::kParametersKey, block.data(),
                                   c.length));
      // Taken after the edited block is attached, so the comparisons below show what the query and
      // the move do and not this setup.
      const std::vector<uint8_t> before = CopyOf(record.data());
      FDMPOINT* handles = nullptr;
      // No case has a count of 7, so a query that left the count alone would fail the check below.
      int16_t count = 7;
      EXPECT_EQ(factory_.GetSpecialFigureHandles(record.data(), &handles, &count, 0), c.expected);
      if (c.expected) {
        EXPECT_EQ(count, c.count);
      }
      EXPECT_EQ(CopyOf(record.data()), before);
      // Nor does a drag of a handle it cannot show change the figure.
      ASSERT_EQ(factory_.MoveSpecialFigureHandle(record.data(), {100, 0}, 0, 0), 1);
      // The move answers 1 even when it changes nothing, so the bytes have to be compared. The
      // check works both ways: with a usable count the drag must change the record.
      EXPECT_EQ(CopyOf(record.data()) == before, c.expected == 0);
    }
  }
}

// Offsets and corners a block read from a file may hold anything: a
// handle offset near the 32-bit limit is placed where the sum of corner
// and offset, taken whole, puts it; a corner beyond the frame counts as
// the frame's nearest side.
TEST_F(SpecialFigureFactoryTest, FarHandleOffsetsAndCornersOfAFileBlockStayInRange) {
  struct Case {
    FDMPOINT cornerA;
    FDMPOINT cornerB;
    FDMPOINT offset;
    FDMPOINT expected;
  };
  // The expected values widen these limits to int64_t before adding the corner, since the sum does
  // not fit in 32 bits.
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
  // The trapezoid's frame is (0, 0)-(1000, 400).
  const Case cases[] = {
      {{10000, 0},
       {10000, 10000},
       {kMost, 0},
       {static_cast<int32_t>(1000 * (10000 + int64_t{kMost}) / 10000), 0}},
      {{10000, 0},
       {0, 10000},
       {kLeast, 0},
       {static_cast<int32_t>(1000 * (10000 - int64_t{kLeast}) / 10000), 0}},
      {{kLeast, kMost}, {kMost, kLeast}, {2500, 0}, {250, 400}},
  };
  // Corners and offsets are ten-thousandths of the frame. Row one: 10000 + 2147483647 = 2147493647
  // overflows 32 bits, but scaled by 1000 / 10000 it is 214749364, which fits. In row two corner A
  // lies right of corner B, so the offset is subtracted. In row three the corners are held to 0
  // and 10000: x is 2500 of 1000 = 250, y is the bottom, 400.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cornerA << " " << c.cornerB << " " << c.offset);
    auto drawn = DrawSpecialFigure(document_, 4, {0, 0}, {1000, 400});
    ASSERT_TRUE(drawn);
    std::vector<uint8_t> block = ParameterBlockOf(Store(), drawn->GetRecord());
    shared::PutI32LE(block.data() + 8, c.cornerA.x);
    shared::PutI32LE(block.data() + 12, c.cornerA.y);
    shared::PutI32LE(block.data() + 16, c.cornerB.x);
    shared::PutI32LE(block.data() + 20, c.cornerB.y);
    shared::PutI32LE(block.data() + 32, c.offset.x);
    shared::PutI32LE(block.data() + 36, c.offset.y);
    std::vector<uint8_t> record = figtest::StoredCopy(drawn->GetRecord());
    ASSERT_TRUE(FdmSetFigureData(Store(), record.data(), figures::kParametersKey, block.data(),
                                 static_cast<int>(block.size())));
    FDMPOINT* handles = nullptr;
    int16_t count = 0;
    ASSERT_EQ(factory_.GetSpecialFigureHandles(record.data(), &handles, &count, 0), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(handles[0], c.expected);
  }
}

// A far handle of a turned figure is turned back about the frame centre
// worked out whole: a handle held at the 32-bit limit overflowed there.
TEST_F(SpecialFigureFactoryTest, AFarHandleOfATurnedFigureIsTurnedWhole) {
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
  // The drag is square, so a quarter turn about its centre leaves the same frame, and it is enough
  // to write the rotation into the block.
  auto drawn = DrawSpecialFigure(document_, 4, {0, 0}, {20000, 20000});
  ASSERT_TRUE(drawn);
  std::vector<uint8_t> block = ParameterBlockOf(Store(), drawn->GetRecord());
  shared::PutI32LE(block.data() + 4, 5760);
  // The frame is 20000 wide, so scaling doubles this offset to twice the least 32-bit value, and
  // the handle is held at that limit before it is turned.
  shared::PutI32LE(block.data() + 32, kLeast);
  std::vector<uint8_t> record = figtest::StoredCopy(drawn->GetRecord());
  ASSERT_TRUE(FdmSetFigureData(Store(), record.data(), figures::kParametersKey, block.data(),
                               static_cast<int>(block.size())));
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  ASSERT_EQ(factory_.GetSpecialFigureHandles(record.data(), &handles, &count, 0), 1);
  ASSERT_EQ(count, 1);
  // Held at x = the least 32-bit value on the top edge (y 0), then turned
  // a quarter about (10000, 10000).
  EXPECT_EQ(handles[0], (FDMPOINT{20000, kLeast}));
}

// Zero here means that the record has no special-figure class. It differs from a damaged handle
// count, where the move still answers 1.
TEST_F(SpecialFigureFactoryTest, RecordsWithoutAClassAnswerZeroAndStayUnchanged) {
  Bytes group = Composite(figures::kPlainGroup, {});
  const std::vector<uint8_t> before = CopyOf(group.data());
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  EXPECT_EQ(factory_.GetSpecialFigureHandles(group.data(), &handles, &count, 0), 0);
  EXPECT_EQ(factory_.MoveSpecialFigureHandle(group.data(), {10, 10}, 0, 0), 0);
  EXPECT_EQ(CopyOf(group.data()), before);
}

}  // namespace
