// The view box and the oblique box: faces from the first drag, height or
// depth from the second, their handles, and the filled form that keeps the
// faces turned to the viewer.
#include <gtest/gtest.h>

#include <cmath>

#include "figures/CuboidFigures.h"
#include "SolidFigureChecks.h"

using figtest::CompositeFrame;
using figtest::DrawTwoStageFigure;
using figtest::PolylinePointsOf;
using figtest::RecordKind;
using BoxPoints = std::vector<FDMPOINT>;

namespace {

// The kind number goes to the factory and comes back as Kind() of the block stored with the
// record.
constexpr int kViewBox = 12;
constexpr int kObliqueBox = 14;

// Moves a copy, so one literal face can serve as the expected value of both faces: the second is
// the first displaced by the height or depth vector.
BoxPoints Shifted(const BoxPoints& points, FDMPOINT d) {
  BoxPoints out = points;
  for (FDMPOINT& p : out) p = {p.x + d.x, p.y + d.y};
  return out;
}

// GoogleTest builds a new fixture for each test, so angles, box mode and interior set on document_
// do not reach the next test. Within one test they stay as set, which is why loops assign them
// before each new box.
class CuboidFiguresTest : public ::testing::Test {
 protected:
  HFDM Store() { return document_.FigureStore(); }
  // Stops after the first drag, so only the first face, child 0, is there to look at. Both return
  // codes are part of the check: a drag that is to be refused with 0 cannot go through this
  // helper.
  std::unique_ptr<CSpecialFigure> FirstStage(int kind, FDMPOINT press, FDMPOINT current,
                                             bool shift = false) {
    auto box = CSpecialFigureFactory(&document_).CreateSpecialFigure(kind);
    box->ResetRecord();
    EXPECT_EQ(box->BeginShape(press), 0);
    // The order matters: ConstrainProportional gets the address of the local current and may move
    // it, and FitToRect below then takes the moved point. The caller's point is untouched, because
    // current is passed by value.
    if (shift) {
      box->ConstrainProportional(press, &current);
      box->SetProportional(1);
    }
    EXPECT_EQ(box->FitToRect(press, current), 1);
    return box;
  }
  // Goes through OutlineOf so that the same call reads a plain face and one wrapped in a fill. In
  // a wireframe only children 0 and 1 are faces; in a filled box every child is one.
  BoxPoints FaceOf(CSpecialFigure* box, int16_t child = 0) {
    return PolylinePointsOf(figtest::OutlineOf(box->GetChild(child)));
  }
  std::unique_ptr<CSpecialFigure> Reload(const std::vector<uint8_t>& record) {
    return CSpecialFigureFactory(&document_).CreateFromRecord(record.data());
  }
  // Works as a round trip: an object is rebuilt from the bytes, changed, and its record copied
  // back over the caller's vector. A failed ASSERT_TRUE leaves only this helper, with the vector
  // unchanged, so callers check their own Reload afterwards.
  void ChangeFill(std::vector<uint8_t>* record, int16_t type) {
    auto box = Reload(*record);
    ASSERT_TRUE(box);
    CInterior interior;
    interior.m_interiorType = type;
    EXPECT_EQ(box->ChangeInterior(interior), 1);
    *record = figtest::StoredCopy(box->GetRecord());
  }
  // Both faces, and four edges joining them point by point.
  void ExpectWireframe(CSpecialFigure* box, const BoxPoints& face0, const BoxPoints& face1) {
    // Fatal on purpose, since the checks below index children up to 5. The order is fixed: the two
    // faces first, then edge i at child 2 + i.
    ASSERT_EQ(box->ChildCount(), 6);
    EXPECT_EQ(FaceOf(box, 0), face0);
    EXPECT_EQ(FaceOf(box, 1), face1);
    // A face has five points, the last repeating the first to close it, so four edges cover the
    // corners. Edge i must start on face 0 and end on face 1; swapped ends fail.
    for (int16_t i = 0; i < 4; ++i) {
      const uint8_t* edge = box->GetChild(2 + i);
      ASSERT_EQ(RecordKind(edge), 1);
      // The two end points of 8 bytes each, at 16 and 24, end exactly at 32.
      EXPECT_EQ(shared::ReadU16LE(edge + figures::kLengthAt), 32);
      EXPECT_EQ(shared::ReadU16LE(edge + figures::kStyleAt) & 0x0F00, 0x0500);
      EXPECT_EQ(figures::ReadRecordPoint(edge + 16), face0[i]);
      EXPECT_EQ(figures::ReadRecordPoint(edge + 24), face1[i]);
    }
    for (int16_t f = 0; f < 2; ++f) {
      const uint8_t* face = box->GetChild(f);
      // Five points of 8 bytes make 40 and leave 18 for the rest of the record; a three-point
      // polyline comes to 42 by the same sum.
      EXPECT_EQ(shared::ReadU16LE(face + figures::kLengthAt), 58);
      EXPECT_EQ(shared::ReadU16LE(face + figures::kStyleAt) & 0x0F00, 0x0500);
    }
  }

  figtest::SpecialFigureDocument document_;
};

TEST_F(CuboidFiguresTest, ALevelViewDrawsTheBaseAsALineSplitFromBothEnds) {
  // The sine of 0 flattens the base, so the current point's y of 300 has no effect and the face
  // stays at the press point's y.
  document_.inputSetup.m_depressionAngle = 0;
  document_.inputSetup.m_azimuthalAngle = 30;
  auto box = FirstStage(kViewBox, {0, 0}, {1000, 300});
  // theta = 23040 - 30 x 64; t = 23040 - theta is 30 degrees.
  const double t = M_PI / 6;
  // The dragged width is shared between two adjacent sides of the turned square in the ratio sin
  // to cos: 0.5 x 1000 / (0.866 + 0.5) = 366.03, cut to 366. Vertex 1 lies that far from the left
  // end, vertex 3 that far from the right.
  const int32_t split = static_cast<int32_t>(std::abs(std::sin(t)) * 1000 /
                                             (std::abs(std::cos(t)) + std::abs(std::sin(t))));
  EXPECT_EQ(split, 366);
  EXPECT_EQ(FaceOf(box.get()),
            (BoxPoints{{0, 0}, {split, 0}, {1000, 0}, {1000 - split, 0}, {0, 0}}));

  // With a height the front view shows the two inner edges upright.
  auto solid = DrawTwoStageFigure(document_, kViewBox, {0, 0}, {1000, 300}, {500, 0}, {500, -800});
  ASSERT_TRUE(solid);
  const BoxPoints line = {{0, 0}, {split, 0}, {1000, 0}, {1000 - split, 0}, {0, 0}};
  // The height is the second drag's y difference, -800 - 0. The moved copy lies above the drawn
  // line and so comes first, as face 0.
  ExpectWireframe(solid.get(), Shifted(line, {0, -800}), line);
}

TEST_F(CuboidFiguresTest, AzimuthThreeSixtyIsAzimuthZero) {
  document_.inputSetup.m_depressionAngle = 30;
  std::vector<BoxPoints> faces;
  // Azimuths 0 and 360 give 23040 and 0 in 1/64 degree, the same direction a full turn apart. The
  // 45 degree case is the control: without it the test would pass even if the azimuth were
  // ignored.
  for (double azimuth : {0.0, 360.0, 45.0}) {
    document_.inputSetup.m_azimuthalAngle = azimuth;
    auto box = FirstStage(kViewBox, {0, 0}, {1000, 600});
    faces.push_back(FaceOf(box.get()));
  }
  // Seen straight along an axis the base is the dragged rectangle.
  EXPECT_EQ(faces[0], (BoxPoints{{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}}));
  EXPECT_EQ(faces[1], faces[0]);
  EXPECT_NE(faces[2], faces[0]);
}

TEST_F(CuboidFiguresTest, TheViewBoxFaceFollowsBothEdgeDirections) {
  document_.inputSetup.m_depressionAngle = 30;
  document_.inputSetup.m_azimuthalAngle = 30;
  auto box = FirstStage(kViewBox, {0, 0}, {1000, 600});
  const BoxPoints face = FaceOf(box.get());
  ASSERT_EQ(face.size(), 5u);
  // A parallelogram from the press point to the current point.
  EXPECT_EQ(face[0], (FDMPOINT{0, 0}));
  EXPECT_NEAR(face[2].x, 1000, 1);
  EXPECT_NEAR(face[2].y, 600, 1);
  EXPECT_EQ(face[4], face[0]);
  // The edge directions belong to the concrete class, so the cast is needed to reach them; it also
  // proves that the factory built this class for the kind.
  auto* viewBox = dynamic_cast<CViewBoxFigure*>(box.get());
  ASSERT_TRUE(viewBox);
  // Sides 0-1 and 3-2 run along one edge direction, 0-3 and 1-2 along the
  // other.
  auto direction = [](FDMPOINT a, FDMPOINT b) { return FdmVectorAngle(&a, &b) % 11520; };
  // A full turn is 23040 units, so the remainder by 11520 compares lines regardless of which way
  // they run. The tolerance of 16 units, a quarter of a degree, absorbs the rounding of the
  // vertices to whole coordinates.
  EXPECT_NEAR(direction(face[0], face[1]), viewBox->EdgeDirectionA() % 11520, 16);
  EXPECT_NEAR(direction(face[3], face[2]), viewBox->EdgeDirectionA() % 11520, 16);
  EXPECT_NEAR(direction(face[0], face[3]), viewBox->EdgeDirectionB() % 11520, 16);
  // The square turned by 30 degrees and seen at 30 degrees: corner 2 -> 1
  // and 2 -> 3 projected with x' = y, y' = x sin 30.
  const double a = (23040 - 30 * 64) * M_PI / 11520;
  // Repeats the projection with its roundings, because the directions are compared exactly below.
  // The turn is rounded about the centre (500, 500) and the halving is cut: corner (1000, 1000)
  // turns to tx = 1183, ty = 683 and lands on (683, 591).
  auto corner = [&](double x, double y) {
    const double c = std::cos(a), s = std::sin(a);
    const double tx = std::round(c * (x - 500) - s * (y - 500)) + 500;
    const double ty = std::round(s * (x - 500) + c * (y - 500)) + 500;
    return FDMPOINT{static_cast<int32_t>(ty), static_cast<int32_t>(std::trunc(tx * 8192 / 16384))};
  };
  FDMPOINT c1 = corner(1000, 0), c2 = corner(1000, 1000), c3 = corner(0, 1000);
  EXPECT_EQ(viewBox->EdgeDirectionA(), FdmVectorAngle(&c2, &c1));
  EXPECT_EQ(viewBox->EdgeDirectionB(), FdmVectorAngle(&c2, &c3));
}

TEST_F(CuboidFiguresTest, ShiftLengthensTheShorterSideToTheLonger) {
  document_.inputSetup.m_depressionAngle = 30;
  document_.inputSetup.m_azimuthalAngle = 30;
  FDMPOINT current{1000, 200};
  auto probe = FirstStage(kViewBox, {0, 0}, current);
  // Only the effect on current matters here. The plain box is then fitted to the constrained
  // point, as the shifted one is inside FirstStage, so the two differ by the proportional flag
  // alone.
  probe->ConstrainProportional({0, 0}, &current);
  auto plain = FirstStage(kViewBox, {0, 0}, current);
  auto shifted = FirstStage(kViewBox, {0, 0}, {1000, 200}, true);
  const BoxPoints before = FaceOf(plain.get());
  const BoxPoints after = FaceOf(shifted.get());
  auto length = [](FDMPOINT a, FDMPOINT b) { return std::hypot(b.x - a.x, b.y - a.y); };
  const double u = length(before[0], before[1]);
  const double v = length(before[0], before[3]);
  // If the sides were already equal, the comparisons below would pass without any lengthening, so
  // the test stops here in that case.
  ASSERT_GT(std::abs(u - v), 10.0) << "the sides differ before";
  EXPECT_NEAR(length(after[0], after[1]), std::max(u, v), 2.0);
  EXPECT_NEAR(length(after[0], after[3]), std::max(u, v), 2.0);
  // The longer side keeps its place.
  if (u > v) {
    // Vertices 1 and 3 are the far ends of the two sides that leave vertex 0. The end of the
    // longer side is compared exactly, while the lengths above allow for rounding.
    EXPECT_EQ(after[1], before[1]);
  } else {
    EXPECT_EQ(after[3], before[3]);
  }
}

TEST_F(CuboidFiguresTest, FaceZeroStaysTheUpperFace) {
  document_.inputSetup.m_depressionAngle = 30;
  document_.inputSetup.m_azimuthalAngle = 0;
  const BoxPoints base = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}};
  struct Case {
    int32_t to;
    BoxPoints face0, face1;
  };
  // Heights are 900 - 100 = 800 and -700 - 100 = -800. Downward the drawn base is the upper face
  // and stays face 0; upward the moved copy takes that place and the base becomes face 1.
  const Case cases[] = {{900, base, Shifted(base, {0, 800})},
                        {-700, Shifted(base, {0, -800}), base}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    auto box =
        DrawTwoStageFigure(document_, kViewBox, {0, 0}, {1000, 600}, {500, 100}, {500, c.to});
    ASSERT_TRUE(box);
    ExpectWireframe(box.get(), c.face0, c.face1);
    const figtest::BlockWords block(Store(), box->GetRecord());
    EXPECT_EQ(block.Size(), 40u);
    EXPECT_EQ(block.Kind(), kViewBox);
    EXPECT_EQ(block.PointAt(8), (FDMPOINT{0, 0}));
    EXPECT_EQ(block.PointAt(16), (FDMPOINT{10000, 10000}));
    EXPECT_EQ(block.At(28), 1);
    // Vertex 1 of face 0 in 1/10000 of the frame.
    const FDMRECT f = CompositeFrame(box->GetRecord());
    // Both cases give (10000, 0): vertex 1 of the upper face is the frame's right top corner,
    // whether the frame runs from 0 to 1400 or from -800 to 600.
    EXPECT_EQ(block.PointAt(32), (FDMPOINT{(c.face0[1].x - f.left) * 10000 / (f.right - f.left),
                                           (c.face0[1].y - f.top) * 10000 / (f.bottom - f.top)}));
  }
}

TEST_F(CuboidFiguresTest, FillingAViewBoxKeepsTheFacesTurnedToTheViewer) {
  document_.inputSetup.m_depressionAngle = 30;
  document_.inputSetup.m_azimuthalAngle = 30;
  auto box = DrawTwoStageFigure(document_, kViewBox, {0, 0}, {1000, 600}, {500, 0}, {500, 800});
  ASSERT_TRUE(box);
  // The height goes down by 800, so face 0, the drawn base, is the upper one and the face seen
  // from above.
  const BoxPoints near = FaceOf(box.get(), 0);
  const BoxPoints far = FaceOf(box.get(), 1);
  std::vector<uint8_t> record = figtest::StoredCopy(box->GetRecord());
  ChangeFill(&record, 1);
  auto filled = Reload(record);
  ASSERT_TRUE(filled);
  // Seen from above the side faces in front are those whose top edge lies
  // in the lower half of the base.
  const double centreY = (near[0].y + near[2].y) / 2.0;
  std::vector<BoxPoints> expected = {near};
  for (int j = 0; j < 4; ++j) {
    // Opposite edges of a parallelogram have their middles mirrored about its centre, so of the
    // four edges two pass. The index j + 1 needs no wrap, because point 4 repeats point 0.
    if ((near[j].y + near[j + 1].y) / 2.0 > centreY) {
      expected.push_back({near[j], far[j], far[j + 1], near[j + 1], near[j]});
    }
  }
  // Checks the expectation itself: the upper face and two sides. The children must then come in
  // this order, the face first and the sides by rising edge index.
  ASSERT_EQ(expected.size(), 3u);
  ASSERT_EQ(filled->ChildCount(), 3);
  for (int16_t i = 0; i < 3; ++i) {
    ASSERT_EQ(RecordKind(filled->GetChild(i)), 10);
    EXPECT_EQ(FaceOf(filled.get(), i), expected[i]);
  }
  EXPECT_EQ(figtest::BlockWords(Store(), record.data()).Size(), 40u);

  ChangeFill(&record, 0);
  auto plain = Reload(record);
  ASSERT_TRUE(plain);
  // The lower face is no child of the filled box, so removing the fill has to bring it back,
  // together with the four edges, at exactly the old coordinates.
  ExpectWireframe(plain.get(), near, far);
}

TEST_F(CuboidFiguresTest, TheViewBoxHandleWidensOrTiltsTheBox) {
  document_.inputSetup.m_depressionAngle = 30;
  document_.inputSetup.m_azimuthalAngle = 0;
  auto box = DrawTwoStageFigure(document_, kViewBox, {0, 0}, {1000, 600}, {500, 100}, {500, 900});
  ASSERT_TRUE(box);
  const BoxPoints base = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}};
  struct Case {
    int keys;
    BoxPoints face;
  };
  // Without Ctrl vertex 1 moves right by 200 and vertex 3 left; with Ctrl
  // vertices 1 and 2 move down by 100.
  const Case cases[] = {
      {0, {{0, 0}, {1200, 0}, {1000, 600}, {-200, 600}, {0, 0}}},
      {CSpecialFigureFactory::kControlKey, {{0, 0}, {1000, 100}, {1000, 700}, {0, 600}, {0, 0}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The handle move writes into the record it is given, so each case starts from its own copy of
    // the untouched box.
    std::vector<uint8_t> record = figtest::StoredCopy(box->GetRecord());
    const FDMPOINT to = c.keys ? FDMPOINT{1000, 100} : FDMPOINT{1200, 0};
    ASSERT_EQ(
        CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), to, 0, c.keys), 1);
    auto moved = Reload(record);
    ExpectWireframe(moved.get(), c.face, Shifted(c.face, {0, 800}));
    const FDMRECT f = CompositeFrame(record.data());
    // The handle is stored anew against the changed frame. Without Ctrl the frame is -200..1200
    // wide and vertex 1 gives (10000, 0); with Ctrl it is 0..1500 high and gives y = 100 x 10000 /
    // 1500 = 666.
    EXPECT_EQ(figtest::BlockWords(Store(), record.data()).PointAt(32),
              (FDMPOINT{(c.face[1].x - f.left) * 10000 / (f.right - f.left),
                        (c.face[1].y - f.top) * 10000 / (f.bottom - f.top)}));
  }
}

TEST_F(CuboidFiguresTest, MacroViewBoxesSqueezeTheBaseByTheDepression) {
  auto box = CSpecialFigureFactory(&document_).CreateSpecialFigure(kViewBox);
  box->ResetRecord();
  // The last list holds width 1000, depth 600 and height 800 from its second value on; the
  // depression is the middle one of the three angles.
  ASSERT_EQ(box->BuildFromValues({0, 0}, {}, 0, {0.0, 30.0, 0.0}, {0, 1000, 600, 800}), 1);
  figtest::FinishSpecialFigure(document_, box.get());
  // The rectangle (-500, -300)-(500, 300) at depression + 180 degrees:
  // y' = -((-y x -8192) >> 14), half the depth and turned over.
  const BoxPoints base = {{-500, 150}, {500, 150}, {500, -150}, {-500, -150}, {-500, 150}};
  ExpectWireframe(box.get(), Shifted(base, {0, -800}), base);
}

TEST_F(CuboidFiguresTest, MacroDepressionsNearMinusThirtyTurnTheFaceSmoothly) {
  // (depression + 180) x 64 passes 32767 from 332 degrees (-28) on; kept
  // unsigned and reduced by a turn it goes on from 331 without a jump.
  for (const int depression : {331, 332, 359}) {
    SCOPED_TRACE(depression);
    auto box = CSpecialFigureFactory(&document_).CreateSpecialFigure(kViewBox);
    box->ResetRecord();
    ASSERT_EQ(
        box->BuildFromValues({0, 0}, {}, 0, {0.0, double(depression), 0.0}, {0, 1000, 600, 800}),
        1);
    // For 332 this is 32768 - 23040 = 9728, or 152 degrees. Read as a signed 16-bit number, 32768
    // would be -32768, which is 208 degrees with a negative sine, and vertex 0 would jump to about
    // +141.
    const int delta = (depression + 180) * 64 - 23040;
    const int32_t y0 = -((300 * FdmSin(delta)) >> 14);
    // The three depressions give -145, -140 and -5: the face flattens steadily and keeps its side.
    EXPECT_LT(y0, 0);
    EXPECT_EQ(FaceOf(box.get(), 0)[0], (FDMPOINT{-500, y0}));
  }
}

TEST_F(CuboidFiguresTest, AnObliqueBoxDepthFollowsTheInclination) {
  struct Case {
    double inclination;
    FDMPOINT current;
    FDMPOINT offset;
  };
  // Vertex 2 of the front is (1000, 600). At 90 degrees the depth line is
  // upright: the second point sets only the depth's y; at 0 only its x.
  const Case cases[] = {{90.0, {1500, 200}, {0, -400}}, {0.0, {1500, 200}, {500, 0}}};
  const BoxPoints front = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inclination);
    document_.inputSetup.m_inclinationAngle = c.inclination;
    auto box =
        DrawTwoStageFigure(document_, kObliqueBox, {0, 0}, {1000, 600}, {1000, 600}, c.current);
    ASSERT_TRUE(box);
    ExpectWireframe(box.get(), front, Shifted(front, c.offset));
    // A zero offset counts as not left and not above. The upright depth (0, -400) therefore gives
    // the handle (10000, 0), and the level one (500, 0) gives (10000, 10000).
    const figtest::BlockWords block(Store(), box->GetRecord());
    EXPECT_EQ(block.Kind(), kObliqueBox);
    EXPECT_EQ(block.PointAt(8), (FDMPOINT{0, 0}));
    EXPECT_EQ(block.PointAt(16), (FDMPOINT{10000, 10000}));
    // The back face's corner 0 lies above (0) or not (10000), left or not.
    EXPECT_EQ(block.PointAt(32),
              (FDMPOINT{c.offset.x < 0 ? 0 : 10000, c.offset.y < 0 ? 0 : 10000}));
  }
}

TEST_F(CuboidFiguresTest, ADepthBelowTheFrontMakesTheMovedFaceFaceZero) {
  document_.inputSetup.m_inclinationAngle = 90;
  auto box =
      DrawTwoStageFigure(document_, kObliqueBox, {0, 0}, {1000, 600}, {1000, 600}, {1000, 900});
  ASSERT_TRUE(box);
  const BoxPoints front = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}};
  // Unlike the view box, face 0 is the lower face here. A level depth, with a y offset of 0, still
  // leaves the front as face 0.
  ExpectWireframe(box.get(), Shifted(front, {0, 300}), front);
}

TEST_F(CuboidFiguresTest, FillingAnObliqueBoxKeepsTheTopAndTheRightSide) {
  document_.inputSetup.m_inclinationAngle = 30;
  document_.currentInterior.m_interiorType = 1;
  auto box = CSpecialFigureFactory(&document_).CreateSpecialFigure(kObliqueBox);
  box->ResetRecord();
  ASSERT_EQ(box->BuildFromValues({0, 0}, {1000, 600}, 0, {30.0, 0.0, 0.0}, {0, 400, 0, 0}), 1);
  // The faces are read before finishing, because the current interior makes FinishSpecialFigure
  // replace the wireframe with three filled faces.
  const BoxPoints front = FaceOf(box.get(), 0);
  const BoxPoints back = FaceOf(box.get(), 1);
  ASSERT_EQ(front, (BoxPoints{{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}}));
  // 400 along 30 degrees upward to the right.
  EXPECT_NEAR(back[0].x, 346, 1);
  EXPECT_NEAR(back[0].y, -200, 1);
  figtest::FinishSpecialFigure(document_, box.get());
  ASSERT_EQ(box->ChildCount(), 3);
  EXPECT_EQ(FaceOf(box.get(), 0), front);
  // The top hangs on the front's edge 0-1 and the right side on edge 1-2. Both outlines start on
  // the front, go round by the back and close on their first point.
  EXPECT_EQ(FaceOf(box.get(), 1), (BoxPoints{front[0], back[0], back[1], front[1], front[0]}));
  EXPECT_EQ(FaceOf(box.get(), 2), (BoxPoints{front[1], back[1], back[2], front[2], front[1]}));

  std::vector<uint8_t> record = figtest::StoredCopy(box->GetRecord());
  ChangeFill(&record, 0);
  ExpectWireframe(Reload(record).get(), front, back);
}

TEST_F(CuboidFiguresTest, TheObliqueBoxHandleMovesTheBackFace) {
  document_.inputSetup.m_inclinationAngle = 90;
  auto box =
      DrawTwoStageFigure(document_, kObliqueBox, {0, 0}, {1000, 600}, {1000, 600}, {1000, 200});
  ASSERT_TRUE(box);
  // The handle (10000, 0) stands for the frame's right top corner (1000,
  // -400); dragged to (1300, -500) the back face moves by (300, -100).
  std::vector<uint8_t> record = figtest::StoredCopy(box->GetRecord());
  ASSERT_EQ(
      CSpecialFigureFactory(&document_).MoveSpecialFigureHandle(record.data(), {1300, -500}, 0, 0),
      1);
  const BoxPoints front = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}};
  // The drag is added to the old depth: (0, -400) plus (300, -100). The sideways part shows that
  // the handle is not held to the upright depth line that the inclination gave the second drag.
  ExpectWireframe(Reload(record).get(), front, Shifted(front, {300, -500}));
  EXPECT_EQ(figtest::BlockWords(Store(), record.data()).PointAt(32), (FDMPOINT{10000, 0}));
}

TEST_F(CuboidFiguresTest, ParallelEdgeDirectionsKeepTheFaceAsItWas) {
  // At 180 degrees the projected square is flat: both edge directions are
  // horizontal and the edge lines through the two points never cross.
  document_.inputSetup.m_depressionAngle = 180;
  document_.inputSetup.m_azimuthalAngle = 30;
  auto box = CSpecialFigureFactory(&document_).CreateSpecialFigure(kViewBox);
  box->ResetRecord();
  box->BeginShape({100, 100});
  // Called directly because FirstStage expects 1. The refusal returns 0 and leaves the five points
  // where BeginShape put them.
  EXPECT_EQ(box->FitToRect({100, 100}, {1000, 600}), 0);
  EXPECT_EQ(FaceOf(box.get()), BoxPoints(5, FDMPOINT{100, 100}));
}

TEST_F(CuboidFiguresTest, CentreModeCentresTheViewBoxFaceOnThePressPoint) {
  document_.inputSetup.m_depressionAngle = 30;
  document_.inputSetup.m_azimuthalAngle = 0;
  document_.inputSetup.m_boxMode = 2;
  auto box = FirstStage(kViewBox, {500, 300}, {1000, 600});
  // The press point is the centre, so the half sizes are 1000 - 500 and 600 - 300, and the face
  // runs from (0, 0) to (1000, 600).
  EXPECT_EQ(FaceOf(box.get()), (BoxPoints{{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}}));
}

TEST_F(CuboidFiguresTest, MacroViewBoxesSeenFromBelowMeasureTheHandleFromTheBottom) {
  auto box = CSpecialFigureFactory(&document_).CreateSpecialFigure(kViewBox);
  box->ResetRecord();
  // -30 passed as 330: (330 + 180) x 64 = 32640, less a turn 9600, whose
  // sine is 8192; the face stays where the height is drawn from.
  ASSERT_EQ(box->BuildFromValues({0, 0}, {}, 0, {0.0, 330.0, 0.0}, {0, 1000, 600, 800}), 1);
  figtest::FinishSpecialFigure(document_, box.get());
  const BoxPoints base = {{-500, -150}, {500, -150}, {500, 150}, {-500, 150}, {-500, -150}};
  ExpectWireframe(box.get(), base, Shifted(base, {0, -800}));
  const figtest::BlockWords block(Store(), box->GetRecord());
  // The flipped corners turn the vertical axis, so the handle's y counts from the frame's bottom:
  // 300 x 10000 / 1100 = 2727. Counted from the top it would be 7272.
  EXPECT_EQ(block.PointAt(8), (FDMPOINT{0, 10000}));
  EXPECT_EQ(block.PointAt(16), (FDMPOINT{10000, 0}));
  // Frame -950..150, vertex 1 at (500, -150).
  EXPECT_EQ(block.PointAt(32), (FDMPOINT{10000, (150 - -150) * 10000 / 1100}));
}

TEST_F(CuboidFiguresTest, ASteepInclinationKeepsTheSecondPointsHeight) {
  // At 60 degrees the depth line is steeper than 45: the point keeps its y
  // and takes x from the line through vertex 2 (a = -sin, b = cos).
  document_.inputSetup.m_inclinationAngle = 60;
  auto box =
      DrawTwoStageFigure(document_, kObliqueBox, {0, 0}, {1000, 600}, {1000, 600}, {1500, 200});
  ASSERT_TRUE(box);
  const int direction = 23040 - 60 * 64;
  const double a = -FdmSin(direction) / 16384.0;
  const double b = FdmCos(direction) / 16384.0;
  const double c = -(a * 1000 + b * 600);
  // Solves a x + b y + c = 0 for x at y = 200. With a = 0.866 and b = 0.5 this is 1230.9, cut to
  // 1230, so the depth is (230, -400) and the dragged x of 1500 is dropped.
  const int32_t x = static_cast<int32_t>(-(b * 200 + c) / a);
  const BoxPoints front = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}};
  ExpectWireframe(box.get(), front, Shifted(front, {x - 1000, -400}));
}

TEST_F(CuboidFiguresTest, KeepingTheFillLeavesTheBoxAndAFilledBoxIsLeftToTheCommand) {
  document_.inputSetup.m_inclinationAngle = 30;
  auto box =
      DrawTwoStageFigure(document_, kObliqueBox, {0, 0}, {1000, 600}, {1000, 600}, {1300, 400});
  ASSERT_TRUE(box);
  std::vector<uint8_t> record = figtest::StoredCopy(box->GetRecord());
  const std::vector<uint8_t> before = figtest::CopyOf(record.data());
  auto object = Reload(record);
  CInterior interior;
  // The type -1 means keep the fill: the call succeeds and the record must stay the same byte for
  // byte.
  interior.m_interiorType = -1;
  EXPECT_EQ(object->ChangeInterior(interior), 1);
  EXPECT_EQ(figtest::CopyOf(object->GetRecord()), before);
  interior.m_interiorType = 0;
  EXPECT_EQ(object->ChangeInterior(interior), 1) << "no fill to remove";
  EXPECT_EQ(figtest::CopyOf(object->GetRecord()), before);
  interior.m_interiorType = 1;
  ASSERT_EQ(object->ChangeInterior(interior), 1);
  // The same object is now filled, and a second fill returns 0 instead of being applied. Type 0 on
  // a filled box is different: ChangeFill expects 1 for it.
  EXPECT_EQ(object->ChangeInterior(interior), 0);
}

TEST_F(CuboidFiguresTest, TheObliqueBoxAlwaysGivesTheShapeGuidance) {
  struct Case {
    int kind;
    int guidance;
  };
  // A square flag turns the view box's guidance off; the oblique box keeps
  // its own.
  const Case cases[] = {{kViewBox, 0}, {kObliqueBox, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto box = CSpecialFigureFactory(&document_).CreateSpecialFigure(c.kind);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetOperationGuidance(), 22);
    // Both kinds start with 22, so a difference after this call can come only from the square
    // flag.
    box->SetSquare();
    EXPECT_EQ(box->GetOperationGuidance(), c.guidance);
  }
}

}  // namespace
