// The composite flattening of the edit commands: composite children give
// way to their own children, generated parts dropped.
#include <gtest/gtest.h>

#include <memory>

#include "../figures/RecordBuilders.h"
#include "ClipTestDocument.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "edit/engines/FlattenCompositeChildren.h"
#include "bwpre/Errors.h"

namespace {

using figtest::Bytes;

class FlattenCompositeChildrenTest : public testing::Test {
 protected:
  std::unique_ptr<CCompositeFigure> Composite(const std::vector<Bytes>& children) {
    return document_.NewComposite(children);
  }
  static Bytes Whole(const CCompositeFigure& c) { return edittest::ClipTestDocument::Whole(c); }
  // Raises the error and answers its number, 0 when nothing is raised.
  static int32_t RaisedBy(CFigureObject* source, CFigureObject* target) {
    // Failure is reported by throwing, so the number comes from the exception. The error state is
    // cleared before returning, so that one expected error does not carry over into the next call.
    try {
      FlattenCompositeChildren(source, target, 0);
    } catch (const CSprException& e) {
      SprClearErrorState();
      return e.Number();
    }
    return 0;
  }

  edittest::ClipTestDocument document_;
};

TEST_F(FlattenCompositeChildrenTest, WithoutCompositeChildrenTheRecordIsCopiedAsItIs) {
  auto source = Composite({figtest::Line(0, 0, 10, 10), figtest::Point(5, 5)});
  // The subtype byte is set by hand so that the comparison of whole records covers it too.
  source->GetRecord()[figures::kCompositeSubtypeAt] = figures::kUnitGroup;
  auto target = Composite({});
  EXPECT_EQ(FlattenCompositeChildren(source.get(), target.get(), 0), 2);
  EXPECT_EQ(Whole(*target), Whole(*source));
}

TEST_F(FlattenCompositeChildrenTest, CompositeChildrenGiveWayToTheirOwnChildren) {
  auto inner = Composite({figtest::Line(1, 1, 2, 2), figtest::Point(3, 3)});
  ASSERT_TRUE(inner->AddChild(figtest::Point(9, 9).data(), 1, 1, 1));  // a generated part
  inner->GetChild(0)[1] = 0x03;  // display flags 0x0100 and 0x0200
  // Four children must come out: the outer line, inner's line and point, and the outer point. The
  // generated point at (9, 9) is not among them.
  auto source = Composite({figtest::Line(0, 0, 10, 10), Whole(*inner), figtest::Point(5, 5)});
  source->GetRecord()[figures::kCompositeSubtypeAt] = figures::kUnitGroup;
  ASSERT_TRUE(source->SetAttachedBlock1(reinterpret_cast<const uint8_t*>("group name 16 b")));
  for (int keepPlanes : {0, 1}) {
    SCOPED_TRACE(keepPlanes);
    auto target = Composite({});
    ASSERT_EQ(FlattenCompositeChildren(source.get(), target.get(), keepPlanes), 4);
    const uint8_t* r = target->GetRecord();
    EXPECT_EQ(r[figures::kCompositeSubtypeAt], figures::kUnitGroup);
    const int kinds[] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CompositeChildAt(r, i)[2] & 0x1F, kinds[i]) << i;
    // Offset 16 holds a child's first coordinate: 1 is inner's line and 3 is inner's point, so
    // inner's children stand in order where inner stood.
    EXPECT_EQ(shared::ReadI32LE(CompositeChildAt(r, 1) + 16), 1);
    EXPECT_EQ(shared::ReadI32LE(CompositeChildAt(r, 2) + 16), 3);
    // The low byte is 0xFF either way. The two flags in the high byte survive only with keepPlanes
    // set: 0x03FF against 0x00FF.
    EXPECT_EQ(shared::ReadU16LE(CompositeChildAt(r, 1)), keepPlanes ? 0x03FF : 0x00FF);
    uint8_t name[16] = {};
    // The literal's 15 characters and its terminating zero fill the 16 bytes of block 1.
    EXPECT_EQ(FdmGetFigureData(document_.FigureStore(), r, 1, name, 16), 16);
    EXPECT_EQ(name[0], 'g');
    EXPECT_EQ(FdmGetRecordSize(document_.FigureStore(), r, 1), shared::ReadU16LE(r + 4));
  }
}

TEST_F(FlattenCompositeChildrenTest, MoreThanTwoHundredChildrenOrNoObjectRaise) {
  // Two composites of 101 points flatten to 202 children, just over the limit, although source
  // itself holds only two.
  std::vector<Bytes> points(101, figtest::Point(1, 1));
  const Bytes half = Whole(*Composite(points));
  auto source = Composite({half, half});
  auto target = Composite({});
  const Bytes before = Whole(*target);
  EXPECT_EQ(RaisedBy(source.get(), target.get()), 0x2020B3C);
  // The target must not be left half filled when the count is refused.
  EXPECT_EQ(Whole(*target), before);
  EXPECT_EQ(RaisedBy(nullptr, target.get()), 0x20209B9);
  EXPECT_EQ(RaisedBy(source.get(), nullptr), 0x20209B9);
}

}  // namespace
