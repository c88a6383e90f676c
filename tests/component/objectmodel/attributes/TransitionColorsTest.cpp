// A gradation made for a document and the collection of its intermediate
// colours: the order of its list, copying without the two ends and
// comparing in order.
#include <gtest/gtest.h>

#include <memory>

#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/TransitionColors.h"

namespace {

struct ReleaseGradation {
  void operator()(CGradation* gradation) const { gradation->ExternalRelease(); }
};
using GradationPtr = std::unique_ptr<CGradation, ReleaseGradation>;

GradationPtr NewGradation() { return GradationPtr(CreateGradationObject(nullptr)); }

TEST(TransitionColorsTest, ANewGradationHasItsDefaultsAndIsBoundWithItsColoursToTheDocument) {
  int documentStandIn = 0;  // only its address is kept
  auto* document = reinterpret_cast<CDravDoc*>(&documentStandIn);
  GradationPtr gradation(CreateGradationObject(document));
  EXPECT_EQ(gradation->m_pDocument, document);
  EXPECT_EQ(gradation->TransitionColors().m_pDocument, document);
  EXPECT_EQ(gradation->TransitionColors().m_pGradation, gradation.get());
  EXPECT_EQ(gradation->m_centerColor, 65535u);  // yellow
  EXPECT_EQ(gradation->m_borderColor, 0xFFFFFFu);
  EXPECT_EQ(gradation->m_gradationType, 1);
  EXPECT_EQ(gradation->GetTransitionCount(), 0);
}

// Adding twice at one position, the full list and deleting by index are
// InteriorTest's.
TEST(TransitionColorsTest, TheListKeepsTheOrderOfInsertionAndAnUnboundCollectionHasNone) {
  GradationPtr gradation = NewGradation();
  CTransitionColors& colours = gradation->TransitionColors();
  EXPECT_EQ(colours.Add(30, 0x0000FF), 0);
  EXPECT_EQ(colours.Add(10, 0x00FF00), 1);
  EXPECT_EQ(colours.List(), (TransitionColorList{{30, 0x0000FF}, {10, 0x00FF00}}));
  colours.ClearList();
  EXPECT_TRUE(colours.List().empty());

  CTransitionColors unbound;
  EXPECT_EQ(unbound.Add(5, 1), -1);
  EXPECT_TRUE(unbound.List().empty());
  EXPECT_FALSE(unbound.Delete(1));
}

TEST(TransitionColorsTest, CopiesLeaveTheEndsOutAndComparisonsFollowTheOrder) {
  GradationPtr source = NewGradation();
  GradationPtr target = NewGradation();
  // Lists read from files may hold the ends.
  source->m_colorList = {{0, 1}, {25, 2}, {100, 3}, {75, 4}};
  target->TransitionColors().Add(60, 9);
  target->TransitionColors().CopyListFrom(source->TransitionColors());
  EXPECT_EQ(target->m_colorList, (TransitionColorList{{25, 2}, {75, 4}}));
  EXPECT_FALSE(target->TransitionColors().ListEquals(source->TransitionColors()));

  source->m_colorList = {{25, 2}, {75, 4}};
  EXPECT_TRUE(target->TransitionColors().ListEquals(source->TransitionColors()));
  source->m_colorList = {{75, 4}, {25, 2}};  // same entries, other order
  EXPECT_FALSE(target->TransitionColors().ListEquals(source->TransitionColors()));
  source->m_colorList = {{25, 2}, {75, 5}};  // another colour
  EXPECT_FALSE(target->TransitionColors().ListEquals(source->TransitionColors()));
}

}  // namespace
