// The record tests: interior, special-figure type, guide post, the default
// end block, text-frame kinds and degenerate boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

class FigureRecordTestsTest : public testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override { FdmDestroyStore(store_); }

  // Builds a zeroed 28000-byte buffer, so that blocks and children can later be written into the
  // same record in place. The sub-kind goes in after InitCompositeRecord, so the wanted value is
  // the one that stays.
  std::vector<uint8_t> Composite(uint8_t subkind) {
    std::vector<uint8_t> r(28000, 0);
    figures::InitCompositeRecord(r.data());
    r[figures::kCompositeSubtypeAt] = subkind;
    return r;
  }
  // An ASSERT macro returns only from the function it stands in: a failed attach ends this helper
  // and marks the test failed, but the test body runs on.
  void Attach(std::vector<uint8_t>& r, int key, std::string_view bytes) {
    ASSERT_TRUE(figures::SetAttachedBlock(
        store_, r.data(), key, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
  }
  HFDM store_ = nullptr;
};

// The length word says 32, the bare geometry with its end points at 16 to 31. The six spare bytes
// let a test put a user line style at 32 without resizing.
std::vector<uint8_t> Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::vector<uint8_t> r(38, 0);
  InitFigureRecordHeader(1, r.data());
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x1);
  shared::PutI32LE(r.data() + 20, y1);
  shared::PutI32LE(r.data() + 24, x2);
  shared::PutI32LE(r.data() + 28, y2);
  return r;
}

TEST_F(FigureRecordTestsTest, GuidePostNeedsSubkind10AndTheExactTag) {
  std::vector<uint8_t> plain = Composite(figures::kMeasureLine);
  EXPECT_FALSE(figures::IsGuidePostFigure(store_, plain.data())) << "no tag";
  std::vector<uint8_t> other = Composite(figures::kMeasureLine);
  // This tag has the 13 characters of the real one and differs only in the last, so comparing the
  // length or a prefix would not tell them apart.
  Attach(other, 2, "##GuidePost#X");
  EXPECT_FALSE(figures::IsGuidePostFigure(store_, other.data()));
  std::vector<uint8_t> tagged = Composite(figures::kMeasureLine);
  Attach(tagged, 2, "##GuidePost##");
  EXPECT_TRUE(figures::IsGuidePostFigure(store_, tagged.data()));
  std::vector<uint8_t> group = Composite(figures::kPlainGroup);
  Attach(group, 2, "##GuidePost##");
  EXPECT_FALSE(figures::IsGuidePostFigure(store_, group.data())) << "not sub-kind 10";
}

TEST_F(FigureRecordTestsTest, CompositeFigureTypeAndInterior) {
  std::vector<uint8_t> special = Composite(figures::kSpecialFigure);
  EXPECT_EQ(figures::GetCompositeFigureType(store_, special.data()), 0);
  // The zero bytes belong to the block, so the view gets an explicit size; built from a bare
  // pointer it would end after the first byte.
  const char parameters[8] = {56, 0, 0, 0, 0, 0, 0, 0};
  Attach(special, 5, std::string_view(parameters, sizeof(parameters)));
  EXPECT_EQ(figures::GetCompositeFigureType(store_, special.data()), 56);
  EXPECT_TRUE(figures::IsSpecialFigure56(store_, special.data()));
  // Type 56 decides by its children: a line has no interior.
  ASSERT_TRUE(figures::AppendCompositeChild(store_, special.data(), Line(0, 0, 9, 9).data()));
  EXPECT_FALSE(figures::MayHaveInterior(store_, special.data()));

  std::vector<uint8_t> group = Composite(figures::kPlainGroup);
  ASSERT_TRUE(figures::AppendCompositeChild(store_, group.data(), Line(0, 0, 9, 9).data()));
  // The child is the same line that left the special figure without an interior, so here the
  // sub-kind decides.
  EXPECT_TRUE(figures::MayHaveInterior(store_, group.data())) << "plain groups may";
  EXPECT_FALSE(figures::MayHaveInterior(store_, Line(0, 0, 1, 1).data()));
}

TEST_F(FigureRecordTestsTest, DefaultEndBlockIsTheSolidUserLineStyle) {
  std::vector<uint8_t> line = Line(0, 0, 5, 5);
  EXPECT_FALSE(figures::HasDefaultEndBlock(line.data()));
  const uint8_t solid[6] = {1, 0, 0, 0, 0, 0};
  std::memcpy(line.data() + 32, solid, 6);
  // The length grows from 32 to 38 to take in the six style bytes, and flag 0x0080 announces them.
  shared::PutU16LE(line.data() + 4, 38);
  shared::PutU16LE(line.data() + 6, 0x0080);
  EXPECT_TRUE(figures::HasDefaultEndBlock(line.data()));
  line[34] = 1;
  EXPECT_FALSE(figures::HasDefaultEndBlock(line.data()));
}

TEST_F(FigureRecordTestsTest, KindTestsAndDegenerateBoxes) {
  EXPECT_TRUE(figures::IsSimpleFigure(Line(0, 0, 1, 1).data()));
  std::vector<uint8_t> frame(80, 0);
  // The low five bits of 0x6016 hold the figure kind, 22. With the words at 32 and 34 this one
  // record passes all three text-frame tests.
  shared::PutU16LE(frame.data() + 2, 0x6016);
  shared::PutI16LE(frame.data() + 32, -1);
  shared::PutU16LE(frame.data() + 34, 1);
  EXPECT_TRUE(figures::IsTextFrameFigure(frame.data()));
  EXPECT_TRUE(figures::IsSimpleTextFrameFigure(frame.data()));
  EXPECT_TRUE(figures::IsEmptyTextFrame(frame.data()));
  EXPECT_FALSE(figures::IsSimpleFigure(frame.data()));
  EXPECT_TRUE(figures::IsDegenerateFigure(store_, Line(0, 5, 100, 5).data()));
  EXPECT_TRUE(figures::IsDegenerateFigure(store_, Line(7, 0, 7, 100).data()));
  // One unit of height is enough here; the two lines above have a height or a width of zero.
  EXPECT_FALSE(figures::IsDegenerateFigure(store_, Line(0, 0, 100, 1).data()));
}

}  // namespace
