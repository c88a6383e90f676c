// Macro builders of the solid special figures given angles far outside a
// turn, or not numbers at all: each still builds its wireframe.
#include <gtest/gtest.h>

#include <limits>

#include "SolidFigureChecks.h"
#include "figures/SpecialFigureFactory.h"

namespace {

struct MacroCase {
  int kind;
  std::array<int32_t, 4> integers;
  int16_t children;
};

// Cylinder, cone, view box, slanted cuboid, oblique box, prism, pyramid.
constexpr MacroCase kMacros[] = {
    {10, {0, 500, 800, 0}, 4},   {11, {0, 500, 800, 0}, 2}, {12, {0, 1000, 600, 800}, 6},
    {13, {0, 600, 400, 800}, 6}, {14, {0, 300, 0, 0}, 6},   {15, {5, 500, 800, 0}, 7},
    {16, {5, 500, 800, 0}, 6},
};

TEST(SolidFigureMacroAnglesTest, AnglesBeyondAnyTurnStillBuildTheWireframe) {
  const double angles[] = {1e12, -1e12, std::numeric_limits<double>::quiet_NaN()};
  for (const MacroCase& c : kMacros) {
    for (const double angle : angles) {
      SCOPED_TRACE(testing::Message() << c.kind << " at " << angle);
      figtest::SpecialFigureDocument document;
      auto figure = CSpecialFigureFactory(&document).CreateSpecialFigure(c.kind);
      ASSERT_TRUE(figure);
      figure->ResetRecord();
      ASSERT_EQ(figure->BuildFromValues({0, 0}, {1000, 600}, 0, {angle, angle, angle}, c.integers),
                1);
      EXPECT_EQ(figure->ChildCount(), c.children);
    }
  }
}

}  // namespace
