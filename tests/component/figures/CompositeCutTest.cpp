// The composite cut: a composite cut child by child into an inside and an
// outside composite, the measure line kept whole, frames sorted by their
// bounds, special figures made plain, nested groups kept as groups.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "figures/CompositeCut.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "RecordBuilders.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"

namespace {

using namespace figtest;

constexpr FDMRECT kArea{0, 0, 100, 100};

class CompositeCutTest : public testing::Test {
 protected:
  std::unique_ptr<CCompositeFigure> Composite(const std::vector<Bytes>& children) {
    auto composite = std::make_unique<CCompositeFigure>();
    composite->SetDocument(&document_);
    for (const Bytes& child : children) {
      EXPECT_TRUE(composite->AddChild(child.data(), 1, 0, 1));
    }
    return composite;
  }
  std::unique_ptr<CCompositeFigure> Empty() { return Composite({}); }
  void SetBlock(CCompositeFigure& figure, int key, const Bytes& data) {
    ASSERT_EQ(FdmSetFigureData(document_.FigureStore(), figure.GetRecord(), key, data.data(),
                               static_cast<int>(data.size())),
              1);
  }
  static int Count(CCompositeFigure& c) { return U16(Whole(c), figures::kCompositeCountAt); }
  static Bytes Whole(CCompositeFigure& c) {
    const uint8_t* r = c.GetRecord();
    return Bytes(r, r + shared::ReadU16LE(r + 4));
  }
  static int KindOf(const uint8_t* record) { return record[2] & 0x1F; }

  TestFigureDocument document_;
};

TEST_F(CompositeCutTest, ACompositeWhollyInsideGoesWholeToTheInside) {
  auto source = Composite({Line(10, 10, 90, 10), Line(10, 20, 90, 90)});
  SetBlock(*source, 1, Bytes(16, 'g'));
  const Bytes before = Whole(*source);
  auto inside = Empty();
  auto outside = Composite({Line(500, 0, 600, 0)});
  EXPECT_EQ(CutComposite(&document_, source.get(), inside.get(), outside.get(), kArea, 3), 2);
  EXPECT_EQ(Whole(*inside), before);
  EXPECT_EQ(Count(*outside), 0);
}

TEST_F(CompositeCutTest, AMeasureLineIsNeverDivided) {
  auto measure = Composite({Line(-50, 50, 50, 50), Point(-50, 50), Point(50, 50)});
  measure->GetRecord()[figures::kCompositeSubtypeAt] = figures::kMeasureLine;
  const Bytes before = Whole(*measure);
  for (int16_t mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    auto inside = Composite({Point(1, 1)});
    auto outside = Empty();
    EXPECT_EQ(CutComposite(&document_, measure.get(), inside.get(), outside.get(), kArea, mode),
              -1);
    EXPECT_EQ(Count(*inside), mode == 2 ? 1 : 0);
    if (mode == 1) {
      EXPECT_EQ(Count(*outside), 0);
    } else {
      EXPECT_EQ(Whole(*outside), before);
    }
  }
}

TEST_F(CompositeCutTest, FramesGoWholeToTheSideTheirBoundsLieOn) {
  auto source =
      Composite({Line(50, 50, 150, 50), TextFrame(80, 20, 120, 40), TextFrame(0, 0, 100, 100)});
  auto inside = Empty();
  auto outside = Empty();
  ASSERT_EQ(CutComposite(&document_, source.get(), inside.get(), outside.get(), kArea, 3), 1);
  ASSERT_EQ(Count(*inside), 2);
  ASSERT_EQ(Count(*outside), 2);
  const uint8_t* onEdges = CompositeChildAt(inside->GetRecord(), 1);
  EXPECT_EQ(KindOf(onEdges), 20);
  EXPECT_EQ(shared::ReadI32LE(onEdges + 16), 100);
  const uint8_t* straddling = CompositeChildAt(outside->GetRecord(), 1);
  EXPECT_EQ(KindOf(straddling), 20);
  EXPECT_EQ(shared::ReadI32LE(straddling + 8), 80);
  // The line's pieces come first on each side.
  EXPECT_EQ(shared::ReadI32LE(CompositeChildAt(inside->GetRecord(), 0) + 24), 100);
  EXPECT_EQ(shared::ReadI32LE(CompositeChildAt(outside->GetRecord(), 0) + 16), 100);
}

TEST_F(CompositeCutTest, ADividedSpecialFigureGivesTwoPlainCompositesAndKeepsItsBlocks) {
  auto special = Composite({Line(50, 50, 150, 50), Line(50, 60, 150, 60)});
  SetBlock(*special, 1, Bytes(16, 'n'));
  Bytes parameters(8, 0);
  shared::PutU16LE(parameters.data(), 3);
  SetBlock(*special, 5, parameters);
  special->GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  ASSERT_TRUE(special->IsSpecialFigure());
  Bytes plain = Whole(*special);
  plain[figures::kCompositeSubtypeAt] = 0;
  auto inside = Empty();
  auto outside = Empty();
  ASSERT_EQ(CutComposite(&document_, special.get(), inside.get(), outside.get(), kArea, 3), 1);
  for (CCompositeFigure* part : {inside.get(), outside.get()}) {
    const Bytes r = Whole(*part);
    EXPECT_EQ(Count(*part), 2);
    EXPECT_EQ(r[figures::kCompositeSubtypeAt], 0);
    EXPECT_EQ(U16(r, 14), 0);
    EXPECT_EQ(U16(r, 16), 0);
    EXPECT_EQ(U16(r, 18), 0);
    EXPECT_EQ(FdmGetRecordSize(document_.FigureStore(), r.data(), 1), static_cast<int>(r.size()));
  }
  // The source gets its blocks back behind its children, only its subtype
  // cleared.
  EXPECT_EQ(Whole(*special), plain);
}

TEST_F(CompositeCutTest, EveryChildOutsideInMode1AnswersWhollyOutside) {
  auto source = Composite({Line(-50, 10, -10, 10), Line(150, 10, 190, 90)});
  auto inside = Empty();
  EXPECT_EQ(CutComposite(&document_, source.get(), inside.get(), nullptr, kArea, 1), -1);
  EXPECT_EQ(Count(*inside), 0);
  // In mode 3 the outside takes both lines whole.
  auto again = Composite({Line(-50, 10, -10, 10), Line(150, 10, 190, 90)});
  auto outside = Empty();
  EXPECT_EQ(CutComposite(&document_, again.get(), inside.get(), outside.get(), kArea, 3), -1);
  EXPECT_EQ(Count(*outside), 2);
}

TEST_F(CompositeCutTest, NestedCompositesAreCutChildByChildAndStayGroups) {
  auto nested = Composite({Line(50, 20, 150, 20), Point(30, 30)});
  auto source = Composite({Line(50, 80, 150, 80), Bytes(Whole(*nested))});
  auto inside = Empty();
  auto outside = Empty();
  ASSERT_EQ(CutComposite(&document_, source.get(), inside.get(), outside.get(), kArea, 3), 1);
  ASSERT_EQ(Count(*inside), 2);
  ASSERT_EQ(Count(*outside), 2);
  // The outer line's pieces stay in front of the nested group's parts.
  EXPECT_EQ(KindOf(CompositeChildAt(inside->GetRecord(), 0)), 1);
  EXPECT_EQ(KindOf(CompositeChildAt(outside->GetRecord(), 0)), 1);
  const uint8_t* nestedInside = CompositeChildAt(inside->GetRecord(), 1);
  ASSERT_EQ(KindOf(nestedInside), 11);
  ASSERT_EQ(shared::ReadU16LE(nestedInside + 6), 2);
  EXPECT_EQ(shared::ReadI32LE(CompositeChildAt(nestedInside, 0) + 24), 100);
  EXPECT_EQ(KindOf(CompositeChildAt(nestedInside, 1)), 0);
  const uint8_t* nestedOutside = CompositeChildAt(outside->GetRecord(), 1);
  ASSERT_EQ(KindOf(nestedOutside), 11);
  ASSERT_EQ(shared::ReadU16LE(nestedOutside + 6), 1);
  EXPECT_EQ(shared::ReadI32LE(CompositeChildAt(nestedOutside, 0) + 16), 100);
}

TEST_F(CompositeCutTest, AChildThatCannotCutItselfFailsTheCut) {
  Bytes freeCurve = PolylineOf(3);
  shared::PutU16LE(freeCurve.data() + 2, 0x6008);  // a free curve has no figure class
  auto source = Composite({Line(50, 50, 150, 50), freeCurve});
  auto inside = Empty();
  auto outside = Empty();
  EXPECT_EQ(CutComposite(&document_, source.get(), inside.get(), outside.get(), kArea, 3), 0);
  EXPECT_EQ(CutComposite(&document_, source.get(), inside.get(), nullptr, kArea, 3), 0);
}

TEST_F(CompositeCutTest, AFrameSortedWholeIsForcedPastTwoHundredChildren) {
  auto outside = Empty();
  const Bytes point = Point(500, 500);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(outside->AddChild(point.data(), 0, 0, 0));
  const Bytes frame = TextFrame(80, 20, 120, 40);
  EXPECT_TRUE(SortWholeByBounds(&document_, frame.data(), nullptr, outside.get(), kArea, 3));
  EXPECT_EQ(Count(*outside), 201);
  EXPECT_TRUE(IsEnclosed(&document_, TextFrame(0, 0, 100, 100).data(), kArea));
  EXPECT_FALSE(IsEnclosed(&document_, frame.data(), kArea));
}

}  // namespace
