// Switching the fill of every solid special figure: the filled form and back
// to the wireframe, keeping the figure's plane and its parameter block.
#include <gtest/gtest.h>

#include "objectmodel/attributes/Interior.h"
#include "SolidFigureChecks.h"

namespace {

struct SolidCase {
  int kind;
  int wireframeKind;  // record kind of child 0 before the fill
  FDMPOINT press, current, secondPress, secondCurrent;
};

// Cylinder, cone, view box, slanted cuboid, oblique box, prism, pyramid.
constexpr SolidCase kSolids[] = {
    {10, 4, {0, 0}, {1000, 400}, {0, 0}, {0, 800}},
    {11, 4, {0, 0}, {1000, 400}, {500, 500}, {500, -1000}},
    {12, 6, {0, 0}, {1000, 600}, {500, 0}, {500, 800}},
    {13, 6, {0, 0}, {0, -1000}, {0, 0}, {0, 800}},
    {14, 6, {0, 0}, {1000, 600}, {1000, 600}, {1300, 400}},
    {15, 6, {0, 0}, {2000, 2000}, {0, 0}, {0, 800}},
    {16, 6, {0, 0}, {1000, 1000}, {500, 0}, {500, -800}},
};

constexpr uint8_t kPlane = 3;

TEST(SolidFigureFillSwitchTest, FillingAndUnfillingKeepsThePlaneAndTheBlock) {
  for (const SolidCase& c : kSolids) {
    SCOPED_TRACE(c.kind);
    figtest::SpecialFigureDocument document;
    document.inputSetup.m_prismSide = 5;
    auto figure = figtest::DrawTwoStageFigure(document, c.kind, c.press, c.current, c.secondPress,
                                              c.secondCurrent);
    ASSERT_TRUE(figure);
    document.shapeInfo.m_planeNumber = kPlane;
    ASSERT_TRUE(figure->ApplyInfo(document.shapeInfo));
    const figtest::BlockWords before(document.FigureStore(), figure->GetRecord());
    ASSERT_EQ(before.Kind(), c.kind);
    CInterior interior;
    for (int16_t type : {1, 0}) {
      SCOPED_TRACE(type);
      interior.m_interiorType = type;
      ASSERT_EQ(figure->ChangeInterior(interior), 1);
      EXPECT_EQ(figure->GetRecord()[figures::kPlaneAt], kPlane);
      EXPECT_EQ(figtest::RecordKind(figure->GetChild(0)), type ? 10 : c.wireframeKind);
      const figtest::BlockWords after(document.FigureStore(), figure->GetRecord());
      EXPECT_EQ(after.Kind(), c.kind);
      EXPECT_EQ(after.Size(), before.Size());
      EXPECT_EQ(after.PointAt(32), before.PointAt(32));
    }
  }
}

}  // namespace
