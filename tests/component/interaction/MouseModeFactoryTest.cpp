// What each input-mode type builds: the mode class (named by the first type
// it serves) and the constructor arguments after the document.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "interaction/ArrowEditMode.h"
#include "interaction/CentreDecisionModes.h"
#include "interaction/CornerMode.h"
#include "interaction/CutModes.h"
#include "interaction/FilletMode.h"
#include "interaction/BezierInputMode.h"
#include "interaction/BoxInputMode.h"
#include "interaction/CircleInputMode.h"
#include "interaction/EllipseInputMode.h"
#include "interaction/FreeCurveInputMode.h"
#include "interaction/LineInputMode.h"
#include "interaction/MacroInputModes.h"
#include "interaction/MouseModeFactory.h"
#include "interaction/MousePointMode.h"
#include "interaction/PartPrintRegionMode.h"
#include "interaction/PointInputModes.h"
#include "interaction/MeasureLineInputMode.h"
#include "interaction/MeasureMode.h"
#include "interaction/PolylineInputMode.h"
#include "interaction/RegularPolygonInputMode.h"
#include "interaction/SingleActionModes.h"
#include "interaction/SpecialFigureModes.h"
#include "interaction/TraceInputMode.h"

namespace {

// The stand-in mode answers as the base does.
std::unique_ptr<CMouseMode> StandIn() {
  // Built directly, past the factory, with no document and an empty spec, so the tests of the base
  // below need neither a window nor a document.
  return std::make_unique<CStandInMouseMode>(nullptr, MouseModeSpec{});
}

std::vector<int32_t> Arguments(const MouseModeSpec& spec) {
  // Only the first argCount entries of args are returned, so a comparison checks the number of
  // arguments as well as their values. The cast gives the signed distance that iterator arithmetic
  // takes.
  return {spec.args.begin(), spec.args.begin() + static_cast<std::ptrdiff_t>(spec.argCount)};
}

TEST(MouseModeFactoryTest, TypesBuildTheirClassWithTheTablesArguments) {
  struct Case {
    int type;
    int classType;
    std::vector<int32_t> args;
  };
  // Each row holds a type, the first type of its class and the expected arguments. Types that
  // share a class can differ in the arguments alone: 59, 60 and 61 all give class 59, with 1, 2
  // and 3.
  const Case cases[] = {
      {1, 1, {0}},         {2, 1, {1}},          {3, 1, {2}},          {4, 4, {}},
      {10, 10, {0, 0, 1}}, {11, 10, {1, 0, 1}},  {12, 12, {1}},        {13, 12, {0}},
      {14, 14, {0}},       {15, 15, {0}},        {16, 16, {0, 1}},     {17, 17, {0}},
      {18, 18, {}},        {22, 22, {}},         {23, 10, {0, 57, 1}}, {24, 16, {57, 1}},
      {25, 17, {57}},      {26, 14, {57}},       {27, 14, {57}},       {28, 15, {57}},
      {29, 14, {57}},      {30, 10, {0, 27, 1}}, {33, 14, {27}},       {35, 15, {27}},
      {36, 14, {27}},      {37, 10, {0, 58, 1}}, {38, 16, {58, 1}},    {42, 15, {58}},
      {43, 14, {58}},      {44, 44, {}},         {45, 45, {}},         {46, 45, {}},
      {47, 47, {}},        {48, 48, {}},         {50, 50, {0}},        {52, 52, {}},
      {53, 53, {53}},      {54, 53, {54}},       {55, 55, {1}},        {56, 56, {56}},
      {57, 56, {57}},      {59, 59, {1}},        {60, 59, {2}},        {61, 59, {3}},
      {62, 62, {}},        {65, 65, {1}},        {67, 67, {}},         {68, 68, {0}},
      {71, 68, {3}},       {72, 68, {5}},        {73, 68, {6}},        {74, 68, {4}},
      {75, 68, {7}},       {76, 68, {14}},       {77, 77, {1}},        {78, 78, {78}},
      {80, 78, {80}},      {97, 78, {97}},       {82, 82, {}},         {83, 83, {83}},
      {106, 83, {106}},    {84, 84, {84}},       {107, 84, {107}},     {85, 85, {}},
      {87, 87, {}},        {96, 96, {}},         {98, 98, {}},         {99, 99, {}},
      {100, 68, {8}},      {105, 68, {13}},      {108, 68, {15}},      {109, 68, {16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // With no edit setup and special figure kind 0, the description depends on the type alone.
    // Types 5, 51 and 88, which use those two, are tested below; 77 is listed here with the 1 it
    // gets without a setup.
    const MouseModeSpec spec = DescribeMouseMode(c.type, nullptr, 0);
    EXPECT_EQ(spec.classType, c.classType);
    EXPECT_EQ(Arguments(spec), c.args);
  }
}

TEST(MouseModeFactoryTest, Types58_81_86AndOutsideOneTo109BuildNothing) {
  // 0, -1 and 110 lie just outside the range. 58 lies inside and still builds nothing, although
  // types 37, 38, 42 and 43 pass 58 as an argument in the table above.
  for (int type : {58, 81, 86, 0, -1, 110}) {
    SCOPED_TRACE(type);
    // Class 0 marks a type that builds nothing; CreateMouseMode must accept such a description and
    // answer null.
    EXPECT_EQ(DescribeMouseMode(type, nullptr, 0).classType, 0);
    EXPECT_EQ(CreateMouseMode(nullptr, DescribeMouseMode(type, nullptr, 0)), nullptr);
  }
}

TEST(MouseModeFactoryTest, TheEditSetupGivesTheAffineSettingsZoomModeAndCentres) {
  EditSetupValues setup;
  setup.zoomMode = 3;
  // The settings and the centre coordinates all have different values, 11 to 20, so that a swapped
  // pair shows up in the expected lists.
  setup.expand = {11, 12, 13, 14, 15, 16};
  const POINT affineCentre{17, 18};
  const POINT mouseCentre{19, 20};
  setup.partsAffineCenter = &affineCentre;
  setup.partsMouseCenter = &mouseCentre;
  // The order is a first value chosen by the type, the first five settings, the affine centre's x
  // and y, and then the sixth setting. For type 5 that is 0, then 11 to 15, then 17 and 18, then
  // 16. The same setup gives first values of 3 for type 8 and 4 for type 9.
  EXPECT_EQ(Arguments(DescribeMouseMode(5, &setup, 0)),
            (std::vector<int32_t>{0, 11, 12, 13, 14, 15, 17, 18, 16}));
  EXPECT_EQ(Arguments(DescribeMouseMode(8, &setup, 0)),
            (std::vector<int32_t>{3, 11, 12, 13, 14, 15, 17, 18, 16}));
  // Type 9 passes 0 in place of the last setting.
  EXPECT_EQ(Arguments(DescribeMouseMode(9, &setup, 0)),
            (std::vector<int32_t>{4, 11, 12, 13, 14, 15, 17, 18, 0}));
  EXPECT_EQ(DescribeMouseMode(9, &setup, 0).classType, 5);
  // Type 77 takes the setup's zoom mode, here 3; without a setup it got 1 above.
  EXPECT_EQ(Arguments(DescribeMouseMode(77, &setup, 0)), (std::vector<int32_t>{3}));
  // The points are handed on as the setup's own pointers, mouse centre first, not as copies, so
  // the two POINT values must outlive the description. Without a setup the first pointer is null.
  const MouseModeSpec centres = DescribeMouseMode(88, &setup, 0);
  EXPECT_EQ(centres.classType, 88);
  EXPECT_EQ(centres.points[0], &mouseCentre);
  EXPECT_EQ(centres.points[1], &affineCentre);
  EXPECT_EQ(DescribeMouseMode(88, nullptr, 0).points[0], nullptr);
}

TEST(MouseModeFactoryTest, TheSpecialFigureKindChoosesTheSpecialFigureModeAndItsVariant) {
  // The kind picks the class here: the same type 51 gives either class 51 without arguments or
  // this variant class with one.
  constexpr int kVariantClass = MouseModeSpec::kSpecialFigureVariantClass;
  struct Case {
    int32_t kind;
    int classType;
    std::vector<int32_t> args;
  };
  // The variant's argument is 1 for kinds 30 and 31 and 0 for the other variant kinds listed. It
  // goes with IsConstrained: a later test builds kind 30 and expects a constrained mode.
  const Case cases[] = {{10, 51, {}},
                        {16, 51, {}},
                        {23, 51, {}},
                        {25, 51, {}},
                        {9, kVariantClass, {0}},
                        {17, kVariantClass, {0}},
                        {26, kVariantClass, {0}},
                        {30, kVariantClass, {1}},
                        {31, kVariantClass, {1}},
                        {32, kVariantClass, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const MouseModeSpec spec = DescribeMouseMode(51, nullptr, c.kind);
    EXPECT_EQ(spec.classType, c.classType);
    EXPECT_EQ(Arguments(spec), c.args);
  }
}

TEST(MouseModeFactoryTest, StandInsReportTheSelectionStateOfTheirClass) {
  struct Case {
    int type;
    int state;
  };
  const Case cases[] = {
      {1, CMouseMode::kStateIdle}, {99, CMouseMode::kStateIdle}, {17, CMouseMode::kStateIdle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The mode is made without a document and its state is read before BeginMode, so the
    // constructors must leave the mode idle and must not need a document.
    auto mode = CreateMouseMode(nullptr, DescribeMouseMode(c.type, nullptr, 0));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetState(), c.state);
  }
}

// The modes that answer the host and macros, each built as itself.
TEST(MouseModeFactoryTest, HostAnswerTypesBuildTheirModes) {
  struct Case {
    int type;
    // Each row brings its own check, since the target class of a dynamic_cast is fixed at compile
    // time. The lambdas capture nothing and so convert to plain function pointers.
    bool (*is)(CMouseMode*);
  };
  const Case cases[] = {
      {63, [](CMouseMode* m) { return dynamic_cast<CMousePointMode*>(m) != nullptr; }},
      {87, [](CMouseMode* m) { return dynamic_cast<CMeasureValueEditMode*>(m) != nullptr; }},
      {88,
       [](CMouseMode* m) {
         // A dynamic_cast also succeeds for a derived class. The second cast makes sure that type
         // 88 does not build the mode of type 89, even if that one can pass as a
         // CDecideCenterPartsMode.
         return dynamic_cast<CDecideCenterPartsMode*>(m) != nullptr &&
                dynamic_cast<CDecideCenterReferMode*>(m) == nullptr;
       }},
      {89, [](CMouseMode* m) { return dynamic_cast<CDecideCenterReferMode*>(m) != nullptr; }},
      {90, [](CMouseMode* m) { return dynamic_cast<CInputPointMode*>(m) != nullptr; }},
      {91,
       [](CMouseMode* m) {
         return dynamic_cast<CInputRegionMode*>(m) != nullptr &&
                dynamic_cast<CRegionMode*>(m) == nullptr;
       }},
      {92, [](CMouseMode* m) { return dynamic_cast<CInputBoxPointMode*>(m) != nullptr; }},
      {93, [](CMouseMode* m) { return dynamic_cast<CRegionMode*>(m) != nullptr; }},
      {94, [](CMouseMode* m) { return dynamic_cast<CWaitMouseButtonMode*>(m) != nullptr; }},
      {95, [](CMouseMode* m) { return dynamic_cast<CFigureMacroPickMode*>(m) != nullptr; }},
      {96, [](CMouseMode* m) { return dynamic_cast<CPartPrintRegionMode*>(m) != nullptr; }},
      {98, [](CMouseMode* m) { return dynamic_cast<CPasteAtPointMode*>(m) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto mode = CreateMouseMode(nullptr, DescribeMouseMode(c.type, nullptr, 0));
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(c.is(mode.get()));
  }
}

TEST(MouseModeFactoryTest, ArrowTypesBuildTheArrowEditModeIdleForTheirType) {
  // Both types build class 56, so the class alone cannot tell them apart; GetType must return the
  // type that was passed as the argument.
  for (int type : {56, 57}) {
    SCOPED_TRACE(type);
    auto mode = CreateMouseMode(nullptr, DescribeMouseMode(type, nullptr, 0));
    auto* arrows = dynamic_cast<CArrowEditMode*>(mode.get());
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->GetType(), type);
    EXPECT_EQ(arrows->GetState(), CMouseMode::kStateIdle);
  }
}

TEST(MouseModeFactoryTest, EditByClickTypesBuildTheirModesIdle) {
  struct Case {
    int type;
    bool (*is)(CMouseMode*);
  };
  const Case cases[] = {
      {49, [](CMouseMode* m) { return dynamic_cast<CFilletMode*>(m) != nullptr; }},
      {59, [](CMouseMode* m) { return dynamic_cast<CCornerMode*>(m) != nullptr; }},
      {60, [](CMouseMode* m) { return dynamic_cast<CCornerMode*>(m) != nullptr; }},
      {61, [](CMouseMode* m) { return dynamic_cast<CCornerMode*>(m) != nullptr; }},
      {82, [](CMouseMode* m) { return dynamic_cast<CCutAtPointMode*>(m) != nullptr; }},
      {83, [](CMouseMode* m) { return dynamic_cast<CCutAtIntersectionsMode*>(m) != nullptr; }},
      {106, [](CMouseMode* m) { return dynamic_cast<CCutAtIntersectionsMode*>(m) != nullptr; }},
      {84, [](CMouseMode* m) { return dynamic_cast<CCutByRectangleMode*>(m) != nullptr; }},
      {107, [](CMouseMode* m) { return dynamic_cast<CCutByRectangleMode*>(m) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto mode = CreateMouseMode(nullptr, DescribeMouseMode(c.type, nullptr, 0));
    // Needed before GetState below, which would be called through null. The ASSERT ends the whole
    // test and not just this round, so the later rows are then not tried.
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(c.is(mode.get()));
    EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  }
  // The measure line input and the measure mode.
  auto measureLine = CreateMouseMode(nullptr, DescribeMouseMode(62, nullptr, 0));
  EXPECT_NE(dynamic_cast<CMeasureLineInputMode*>(measureLine.get()), nullptr);
  auto measure = CreateMouseMode(nullptr, DescribeMouseMode(65, nullptr, 0));
  EXPECT_NE(dynamic_cast<CMeasureMode*>(measure.get()), nullptr);
  // The corner types give the corner type; the cut types their own type.
  for (int type : {59, 60, 61}) {
    auto mode = CreateMouseMode(nullptr, DescribeMouseMode(type, nullptr, 0));
    // 59, 60 and 61 give 1, 2 and 3, the arguments listed in the first table. The static_cast
    // checks nothing itself and relies on the class tested in the loop above.
    EXPECT_EQ(static_cast<CCornerMode*>(mode.get())->GetCornerType(), type - 58);
  }
  for (int type : {83, 106, 84, 107}) {
    auto mode = CreateMouseMode(nullptr, DescribeMouseMode(type, nullptr, 0));
    // 83 and 106 share a class, as do 84 and 107; each must still answer with its own type, so 106
    // gives 106 and not 83.
    EXPECT_EQ(static_cast<CCutMode*>(mode.get())->GetType(), type);
  }
}

TEST(MouseModeFactoryTest, DrawingTypesBuildTheDrawingModesIdle) {
  const auto isLine = [](CMouseMode* m) { return dynamic_cast<CLineInputMode*>(m) != nullptr; };
  const auto isBox = [](CMouseMode* m) { return dynamic_cast<CBoxInputMode*>(m) != nullptr; };
  const auto isCircle = [](CMouseMode* m) { return dynamic_cast<CCircleInputMode*>(m) != nullptr; };
  const auto isEllipse = [](CMouseMode* m) {
    return dynamic_cast<CEllipseInputMode*>(m) != nullptr;
  };
  const auto isPolyline = [](CMouseMode* m) {
    return dynamic_cast<CPolylineInputMode*>(m) != nullptr;
  };
  struct Case {
    std::vector<int> types;
    bool (*is)(CMouseMode*);
  };
  // The unary plus turns a captureless lambda into a plain function pointer, the type of the
  // field. One row covers several types of a mode: 10, 11, 23, 30 and 37 all build the line mode
  // and are told apart by their arguments.
  const Case cases[] = {{{10, 11, 23, 30, 37}, +isLine},
                        {{12, 13}, +isBox},
                        {{14, 26, 27, 29, 33, 34, 36, 40, 41, 43}, +isCircle},
                        {{15, 28, 35, 42}, +isEllipse},
                        {{16, 24, 31, 38}, +isPolyline}};
  for (const Case& c : cases) {
    for (int type : c.types) {
      SCOPED_TRACE(type);
      auto mode = CreateMouseMode(nullptr, DescribeMouseMode(type, nullptr, 0));
      ASSERT_NE(mode, nullptr);
      EXPECT_TRUE(c.is(mode.get()));
      EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
    }
  }
}

TEST(MouseModeFactoryTest, TracesCurvesPointsPolygonsAndSpecialFiguresBuildTheirModes) {
  struct Case {
    int type;
    int32_t specialKind;
    bool (*is)(CMouseMode*);
  };
  const Case cases[] = {
      {17, 0, [](CMouseMode* m) { return dynamic_cast<CTraceInputMode*>(m) != nullptr; }},
      {25, 0, [](CMouseMode* m) { return dynamic_cast<CTraceInputMode*>(m) != nullptr; }},
      {32, 0, [](CMouseMode* m) { return dynamic_cast<CTraceInputMode*>(m) != nullptr; }},
      {39, 0, [](CMouseMode* m) { return dynamic_cast<CTraceInputMode*>(m) != nullptr; }},
      {18, 0, [](CMouseMode* m) { return dynamic_cast<CFreeCurveInputMode*>(m) != nullptr; }},
      {19, 0, [](CMouseMode* m) { return dynamic_cast<CBezierInputMode*>(m) != nullptr; }},
      {20, 0, [](CMouseMode* m) { return dynamic_cast<CPointInputMode*>(m) != nullptr; }},
      {21, 0, [](CMouseMode* m) { return dynamic_cast<CPointSetInputMode*>(m) != nullptr; }},
      {22, 0, [](CMouseMode* m) { return dynamic_cast<CRegularPolygonInputMode*>(m) != nullptr; }},
      {51, 12,
       [](CMouseMode* m) { return dynamic_cast<CTwoStageSpecialFigureMode*>(m) != nullptr; }},
      {51, 7,
       [](CMouseMode* m) {
         auto* drag = dynamic_cast<CSpecialFigureDragMode*>(m);
         // The null test comes first, so a wrong class fails the check instead of being called
         // through. Kinds 7 and 30 build the same class and are told apart by this answer.
         return drag && !drag->IsConstrained();
       }},
      {51, 30, [](CMouseMode* m) {
         auto* drag = dynamic_cast<CSpecialFigureDragMode*>(m);
         return drag && drag->IsConstrained();
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto mode = CreateMouseMode(nullptr, DescribeMouseMode(c.type, nullptr, c.specialKind));
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(c.is(mode.get()));
    EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  }
}

TEST(MouseModeBaseTest, DefaultAnswersOfTheBase) {
  auto mode = StandIn();
  ASSERT_NE(mode, nullptr);
  // Without a document nothing is bound: the mode is neither valid nor starts.
  EXPECT_FALSE(mode->IsValid());
  EXPECT_FALSE(mode->BeginMode());
  // A mode starts with idle 1 and SetIdle replaces it. The answers from here on come from a mode
  // that never began and has no document, so the base must give them without either.
  EXPECT_EQ(mode->GetIdle(), 1);
  mode->SetIdle(0);
  EXPECT_EQ(mode->GetIdle(), 0);
  EXPECT_EQ(mode->OnChar('a', 1, 0, 9), 1);
  EXPECT_EQ(mode->OnKeyDown('A', 1, 0, 9, 0, 0), 1);
  EXPECT_EQ(mode->OnKeyUp('A', 1, 0, 9, 0, 0), 1);
  EXPECT_EQ(mode->OnContextMenu(9, 10, 10), 1);
  EXPECT_EQ(mode->ShowsSelection(), 1);
  EXPECT_EQ(mode->AllowsOutsidePage(), 0);
  EXPECT_EQ(mode->DrawFigures(nullptr, nullptr), 1);
  EXPECT_EQ(mode->OnPageChanged(nullptr), 1);
  EXPECT_EQ(mode->WantsPointSnap(0), 1);
  EXPECT_FALSE(mode->IsCarryingState());
}

TEST(MouseModeBaseTest, TheBaseWantsPageAndArrowKeysOnly) {
  auto mode = StandIn();
  // The key codes are int macros; the explicit element type makes each key in the loop a UINT.
  for (UINT key :
       std::initializer_list<UINT>{VK_PRIOR, VK_NEXT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
    EXPECT_NE(mode->WantsKey(key), 0) << key;
  }
  // End and Home are navigation keys too, but they are not in the base's set; a mode that needs
  // them, or Return or Escape, has to answer for them itself.
  for (UINT key : std::initializer_list<UINT>{VK_END, VK_HOME, VK_RETURN, VK_ESCAPE, UINT('A')}) {
    EXPECT_EQ(mode->WantsKey(key), 0) << key;
  }
}

TEST(MouseModeBaseTest, TakingOverCopiesTheNoticeAndSetsTheCarryFlag) {
  auto outgoing = StandIn();
  auto incoming = StandIn();
  PendingPointNotice notice;
  notice.code = PendingPointNotice::kNoticeCenterParts;
  // Negative coordinates are among the values so that a loss of sign on the way would show.
  notice.p1 = {-16000, 200};
  notice.p2 = {300, -400};
  outgoing->CarryState(notice);
  incoming->TakeOverCarriedState(*outgoing);
  ASSERT_TRUE(incoming->IsCarryingState());
  PendingPointNotice taken;
  // Taking hands the notice out once: it clears the flag, so the second call below answers false.
  ASSERT_TRUE(incoming->TakeCarriedState(&taken));
  EXPECT_EQ(taken.code, PendingPointNotice::kNoticeCenterParts);
  EXPECT_EQ(taken.p1.x, -16000);
  EXPECT_EQ(taken.p2.y, -400);
  EXPECT_FALSE(incoming->IsCarryingState());
  EXPECT_FALSE(incoming->TakeCarriedState(&taken));
}

}  // namespace
