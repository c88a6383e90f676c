// The document's input and edit setups: their binding is that of the
// well-known proxies; here their members, with the kinds each value goes
// out and comes back as.
#include <gtest/gtest.h>

#include <functional>

#include "CurrentDocumentScope.h"
#include "ProxyMemberTable.h"
#include "WellKnownProxies.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordingScriptObject;
using coretest::ArgumentsOf;
using coretest::CurrentDocumentScope;
using coretest::SentArgument;
using coretest::SentCall;
using namespace core::proxykind;

// The run-time type numbers of a 16-bit and a 32-bit integer argument.
constexpr uint32_t kKind16 = 4;
// Expected arguments pair one of these numbers with a value. A small value such as 7 fits both
// widths, so the number is what tells a 32-bit SmartMouseSnap from a 16-bit SnapAngle. The tables
// further down use kShort and kLong instead, which belong to the member table and not to these
// pairs.
constexpr uint32_t kKind32 = 5;

// Whether the proxy has a get or a put of the member.
#define HAS_MEMBER(Proxy, call)              \
  ([]<typename Q>() {                        \
    return requires(const Q& q) { q.call; }; \
  }.template operator()<Proxy>())
// HAS_MEMBER asks its question inside a templated lambda so that the call depends on Q: a missing
// member then makes the requires expression false instead of stopping the compilation. It looks
// through a const reference, so a member that is not const counts as absent. Here the name is
// pasted after Get, so SnapAngle asks for q.GetSnapAngle(), and a getter that needs an argument
// also gives false.
#define HAS_GET(Proxy, Name) HAS_MEMBER(Proxy, Get##Name())
// The value is never evaluated or sent; only its type matters. The result is false both when there
// is no setter and when the setter cannot take a value of that type, so pass one that the member
// would accept, such as true for a switch or u"" for a text.
#define HAS_PUT(Proxy, Name, value) HAS_MEMBER(Proxy, Set##Name(value))

// Shared by all the tests here. The framework builds a new fixture for each test, so the answers
// set on a recording object and the calls it has seen do not reach the next test.
class SetupProxies : public ::testing::Test {
 protected:
  // The proxies in the tests are created without arguments and have to find their object through
  // the current document. These two answers lead them there: InputSetup gives input and EditSetup
  // gives edit. They must be in place before a test body creates its proxy, which holds because
  // the fixture is constructed first.
  SetupProxies() {
    AnswerObject(document, u"InputSetup", input);
    AnswerObject(document, u"EditSetup", edit);
  }
  // The error state lives outside the fixture, so a new fixture does not reset it. Clearing it
  // here keeps an error raised in one test, such as the deliberate overflow of LineMode, from
  // being carried into the next. TearDown also runs when an ASSERT has ended the test body early.
  void TearDown() override { SprClearErrorState(); }

  // Two separate setup objects let a test notice a proxy bound to the wrong one. Keep them
  // declared before the scope below: members are constructed in this order and destroyed in
  // reverse, so the document exists before the scope takes its address and outlives it.
  RecordingScriptObject document, input, edit;
  // Holds the recording document as the current one for as long as the fixture lives, which covers
  // the whole test body.
  CurrentDocumentScope current{&document};
};

// Goes through the input setup as a table, one row for each get, put or method. A change to the
// type of a proxy member has to be matched by the kind in its row.
TEST_F(SetupProxies, TheInputSetupsMembers) {
  // No document is passed in; the proxy has to come to the input object by way of the fixture's
  // current document.
  const core::CInputSetupProxy proxy;
  // Fatal on purpose: with the proxy bound to another object, the rows below would be checked
  // against an object that receives none of the calls, and their failures would hide the real
  // cause.
  ASSERT_EQ(proxy.Object(), &input);
  using P = core::CInputSetupProxy;
  // In a GET row the kind is that of the value read, in a PUT row that of the value written. A
  // METHOD row gives the kind of the answer first and the arguments after it, so FuncMouseSnap
  // with kNone, kLong answers nothing and takes one 32-bit integer. Take each kind from the member
  // itself and not from a similar name: RailLineInterval is kLong while PrivateRailInterval is
  // kDouble, and BracketType is kShort while BracketWidth is kLong.
  coretest::CheckMemberTable<P>(proxy, input,
                                {
                                    GET(P, LineMode, kShort),
                                    PUT(P, LineMode, kShort),
                                    GET(P, BoxMode, kShort),
                                    PUT(P, BoxMode, kShort),
                                    GET(P, CircleMode, kShort),
                                    PUT(P, CircleMode, kShort),
                                    GET(P, CircleData, kShort),
                                    PUT(P, CircleData, kShort),
                                    GET(P, EllipseMode, kShort),
                                    PUT(P, EllipseMode, kShort),
                                    GET(P, EllipseData, kShort),
                                    PUT(P, EllipseData, kShort),
                                    GET(P, EllipseRotate, kShort),
                                    PUT(P, EllipseRotate, kShort),
                                    GET(P, TraceDrawingData, kShort),
                                    PUT(P, TraceDrawingData, kShort),
                                    GET(P, TraceDrawingPrecise, kShort),
                                    PUT(P, TraceDrawingPrecise, kShort),
                                    GET(P, TraceDrawingSmooth, kShort),
                                    PUT(P, TraceDrawingSmooth, kShort),
                                    GET(P, TraceDrawingLength, kShort),
                                    PUT(P, TraceDrawingLength, kShort),
                                    PUT(P, SmartMouseSnap, kLong),
                                    GET(P, PolygonSide, kShort),
                                    PUT(P, PolygonSide, kShort),
                                    GET(P, HatchWidth, kDouble),
                                    PUT(P, HatchWidth, kDouble),
                                    PUT(P, SnapAngle, kShort),
                                    GET(P, SnapAngleDegree, kLong),
                                    PUT(P, SnapAngleDegree, kLong),
                                    GET(P, RoundCornerLength, kDouble),
                                    PUT(P, RoundCornerLength, kDouble),
                                    GET(P, RoundRectangleData, kShort),
                                    PUT(P, RoundRectangleData, kShort),
                                    GET(P, ChamferLength, kDouble),
                                    PUT(P, ChamferLength, kDouble),
                                    GET(P, TrapezoidRatio, kLong),
                                    PUT(P, TrapezoidRatio, kLong),
                                    GET(P, CrossRatioX, kLong),
                                    PUT(P, CrossRatioX, kLong),
                                    GET(P, CrossRatioY, kLong),
                                    PUT(P, CrossRatioY, kLong),
                                    GET(P, SpArrowLength, kLong),
                                    PUT(P, SpArrowLength, kLong),
                                    GET(P, SpArrowWidth, kLong),
                                    PUT(P, SpArrowWidth, kLong),
                                    GET(P, StarPointNum, kLong),
                                    PUT(P, StarPointNum, kLong),
                                    GET(P, StarType, kLong),
                                    PUT(P, StarType, kLong),
                                    GET(P, StarRange, kLong),
                                    PUT(P, StarRange, kLong),
                                    GET(P, ParaLineNum, kLong),
                                    PUT(P, ParaLineNum, kLong),
                                    GET(P, ParaLineWidth, kDouble),
                                    PUT(P, ParaLineWidth, kDouble),
                                    GET(P, RailLineWidth, kDouble),
                                    PUT(P, RailLineWidth, kDouble),
                                    GET(P, RailLineInterval, kLong),
                                    PUT(P, RailLineInterval, kLong),
                                    GET(P, ParallelAngle1, kDouble),
                                    PUT(P, ParallelAngle1, kDouble),
                                    GET(P, ParallelAngle2, kDouble),
                                    PUT(P, ParallelAngle2, kDouble),
                                    GET(P, SpiralCount, kShort),
                                    PUT(P, SpiralCount, kShort),
                                    GET(P, SpiralWay, kShort),
                                    PUT(P, SpiralWay, kShort),
                                    GET(P, PrismSide, kLong),
                                    PUT(P, PrismSide, kLong),
                                    GET(P, AzimuthalAngle, kDouble),
                                    PUT(P, AzimuthalAngle, kDouble),
                                    GET(P, DepressionAngle, kDouble),
                                    PUT(P, DepressionAngle, kDouble),
                                    GET(P, InclinationAngle, kDouble),
                                    PUT(P, InclinationAngle, kDouble),
                                    GET(P, CubeRightAngle, kDouble),
                                    PUT(P, CubeRightAngle, kDouble),
                                    GET(P, CubeLeftAngle, kDouble),
                                    PUT(P, CubeLeftAngle, kDouble),
                                    GET(P, SimpleDrag, kBool),
                                    PUT(P, SimpleDrag, kBool),
                                    METHOD(P, FuncMouseSnap, kNone, kLong),
                                    GET(P, LineHVMode, kShort),
                                    PUT(P, LineHVMode, kShort),
                                    PUT(P, SnapRegionCorner, kBool),
                                    PUT(P, SnapRulerGuideToRuler, kBool),
                                    GET(P, PrivateRailWidth, kDouble),
                                    PUT(P, PrivateRailWidth, kDouble),
                                    GET(P, PrivateRailInterval, kDouble),
                                    PUT(P, PrivateRailInterval, kDouble),
                                    METHOD(P, SelFigSnap, kNone),
                                    GET(P, BracketType, kShort),
                                    PUT(P, BracketType, kShort),
                                    GET(P, BracketWidth, kLong),
                                    PUT(P, BracketWidth, kLong),
                                    GET(P, BracketRatio, kLong),
                                    PUT(P, BracketRatio, kLong),
                                    GET(P, BraceRatio, kLong),
                                    PUT(P, BraceRatio, kLong),
                                    GET(P, BraceBreath, kLong),
                                    PUT(P, BraceBreath, kLong),
                                    GET(P, ParenthesisRatio, kLong),
                                    PUT(P, ParenthesisRatio, kLong),
                                    GET(P, ECallOutJetDeg, kLong),
                                    PUT(P, ECallOutJetDeg, kLong),
                                    GET(P, RCallOutJetWidth, kLong),
                                    PUT(P, RCallOutJetWidth, kLong),
                                    GET(P, RCallOutJetRatio, kLong),
                                    PUT(P, RCallOutJetRatio, kLong),
                                    GET(P, RRCallOutJetWidth, kLong),
                                    PUT(P, RRCallOutJetWidth, kLong),
                                    GET(P, RRCallOutJetRatio, kLong),
                                    PUT(P, RRCallOutJetRatio, kLong),
                                    GET(P, RRCallOutChamferLength, kDouble),
                                    PUT(P, RRCallOutChamferLength, kDouble),
                                    GET(P, SpFigTextMargin, kDouble),
                                    PUT(P, SpFigTextMargin, kDouble),
                                    GET(P, CircleRoadMode, kShort),
                                    PUT(P, CircleRoadMode, kShort),
                                    GET(P, HalfCircleRoadMode, kShort),
                                    PUT(P, HalfCircleRoadMode, kShort),
                                    GET(P, QuarterEllipseRoadMode, kShort),
                                    PUT(P, QuarterEllipseRoadMode, kShort),
                                    GET(P, FreeCircleRoadMode, kShort),
                                    PUT(P, FreeCircleRoadMode, kShort),
                                    GET(P, CircleRoadData, kShort),
                                    PUT(P, CircleRoadData, kShort),
                                    GET(P, EllipseRoadRotate, kShort),
                                    PUT(P, EllipseRoadRotate, kShort),
                                    GET(P, LineRoadMode, kShort),
                                    PUT(P, LineRoadMode, kShort),
                                    GET(P, TraceRoadData, kShort),
                                    PUT(P, TraceRoadData, kShort),
                                    GET(P, TraceRoadPrecise, kShort),
                                    PUT(P, TraceRoadPrecise, kShort),
                                    GET(P, TraceRoadSmooth, kShort),
                                    PUT(P, TraceRoadSmooth, kShort),
                                    GET(P, TraceRoadLength, kShort),
                                    PUT(P, TraceRoadLength, kShort),
                                    GET(P, SpFigIsText, kShort),
                                    PUT(P, SpFigIsText, kShort),
                                    GET(P, BridgeLineWidth, kDouble),
                                    PUT(P, BridgeLineWidth, kDouble),
                                });
}

// Complements the table with real values: each setter is called with a chosen number, and the
// name, the kind of call and the argument that reach the object are compared. The end of the test
// turns to the way back, where an answer may be too large for the getter's type.
TEST_F(SetupProxies, InputValuesGoOutInTheKindsOfTheirMembers) {
  const core::CInputSetupProxy proxy;
  // Shortens the rows below; all but the last of them are property puts.
  constexpr DWORD put = kSprInvokePut;
  // Each row holds the member name, the kind of invocation, the call to make and the arguments
  // expected from it. The lambdas capture the proxy by reference, so it must outlive the loop that
  // runs them. The values are chosen to show a wrong width: 100000 cut to 16 bits would arrive as
  // -31072 and 65536 as 0, while -2 shows that the sign is kept.
  const SentCall cases[] = {
      {u"LineMode", put, [&] { proxy.SetLineMode(int16_t{3}); }, {{kKind16, 3}}},
      {u"BracketType", put, [&] { proxy.SetBracketType(int16_t{-2}); }, {{kKind16, -2}}},
      {u"StarPointNum", put, [&] { proxy.SetStarPointNum(int32_t{100000}); }, {{kKind32, 100000}}},
      {u"TrapezoidRatio", put, [&] { proxy.SetTrapezoidRatio(int32_t{50}); }, {{kKind32, 50}}},
      {u"HatchWidth", put, [&] { proxy.SetHatchWidth(0.35); }, {{kSprTypeDouble, 0.35}}},
      {u"ParallelAngle2", put, [&] { proxy.SetParallelAngle2(22.5); }, {{kSprTypeDouble, 22.5}}},
      {u"SmartMouseSnap", put, [&] { proxy.SetSmartMouseSnap(int32_t{7}); }, {{kKind32, 7}}},
      {u"SnapAngle", put, [&] { proxy.SetSnapAngle(int16_t{15}); }, {{kKind16, 15}}},
      // A method whose answer is dropped.
      {u"FuncMouseSnap",
       kSprInvokeMethod,
       [&] { proxy.FuncMouseSnap(int32_t{65536}); },
       {{kKind32, 65536}}},
  };
  // The calls are made only here, one row at a time, and all of them are expected on the input
  // object.
  for (const SentCall& c : cases) coretest::ExpectSent(input, c);
  // From here on the object answers with a 32-bit 70000, which lies above 32767, the largest value
  // of a 16-bit getter. The same answer serves both reads below.
  input.Answer(bindingtest::LongValue(70000));
  try {
    // The result is dropped because the call must not return. If the answer were simply cut to 16
    // bits, it would come back as 4464, a number that looks perfectly ordinary.
    proxy.GetLineMode();
    // Reached only when no exception was thrown. The failure is not fatal, so the 32-bit read at
    // the end is still checked.
    ADD_FAILURE() << "LineMode took 70000";
  } catch (const CSprException& e) {
    // The number matters as well as the type: a CSprException raised for another reason, such as a
    // failed call, must not pass for the overflow.
    EXPECT_EQ(e.Number(), SprErrOverflow);
  }
  // The same answer fits a 32-bit getter, so the error above comes from the width of LineMode and
  // not from the answer. It also shows that the proxy can still be used after the overflow.
  EXPECT_EQ(proxy.GetStarPointNum(), 70000);
}

// These checks are settled at compile time: no proxy is created and nothing is sent. They show
// that a member can be called, not what kind it has; the kinds are the table's business.
TEST_F(SetupProxies, TheSnapSwitchesAreReadAndPut) {
  using P = core::CInputSetupProxy;
  // The input table has only put rows for this member and the next three, so their getters are
  // covered here.
  EXPECT_TRUE(HAS_GET(P, SmartMouseSnap));
  EXPECT_TRUE(HAS_GET(P, SnapAngle));
  EXPECT_TRUE(HAS_GET(P, SnapRegionCorner));
  EXPECT_TRUE(HAS_GET(P, SnapRulerGuideToRuler));
  // The literal true matches the kBool of this member's put row.
  EXPECT_TRUE(HAS_PUT(P, SnapRegionCorner, true));
  EXPECT_TRUE(HAS_GET(P, LineHVMode));
}

// The same kind of check for the edit setup, whose table also has members that are only read,
// members that are only written and methods with many arguments.
TEST_F(SetupProxies, TheEditSetupsMembers) {
  // Found like the input setup, but through the document's EditSetup answer.
  const core::CEditSetupProxy proxy;
  // Compares with edit and not input, so a proxy that asked the document for the wrong setup stops
  // here, before the table.
  ASSERT_EQ(proxy.Object(), &edit);
  using P = core::CEditSetupProxy;
  // A name beginning with Set or Get does not make a property: SetMove, SetRefFigList and
  // GetRefOriginName are METHOD rows. SetRefFigList, for example, answers a kBool and takes a
  // kLong and a kShort. A kAny argument takes a value whose kind the caller decides. SetRotate has
  // three of these, while SetMove, SetExpand, SetSkew and SetMirror have four. RefFigCount and the
  // two group macros have only a GET row, and RefFigNo only a PUT row.
  coretest::CheckMemberTable<P>(
      proxy, edit,
      {
          GET(P, SpaceMode, kShort),
          PUT(P, SpaceMode, kShort),
          GET(P, SpaceDirection, kShort),
          PUT(P, SpaceDirection, kShort),
          GET(P, SpaceRegion, kShort),
          PUT(P, SpaceRegion, kShort),
          GET(P, AdjustMode, kShort),
          PUT(P, AdjustMode, kShort),
          GET(P, AdjustRegion, kShort),
          PUT(P, AdjustRegion, kShort),
          GET(P, AdjustHMode, kShort),
          PUT(P, AdjustHMode, kShort),
          GET(P, AdjustHPos, kShort),
          PUT(P, AdjustHPos, kShort),
          GET(P, AdjustVMode, kShort),
          PUT(P, AdjustVMode, kShort),
          GET(P, AdjustVPos, kShort),
          PUT(P, AdjustVPos, kShort),
          GET(P, JoinMode, kShort),
          PUT(P, JoinMode, kShort),
          GET(P, JoinArea, kShort),
          PUT(P, JoinArea, kShort),
          GET(P, JoinPrecise, kShort),
          PUT(P, JoinPrecise, kShort),
          GET(P, JoinSmooth, kShort),
          PUT(P, JoinSmooth, kShort),
          GET(P, JoinLength, kShort),
          PUT(P, JoinLength, kShort),
          GET(P, PathCopyCount, kShort),
          PUT(P, PathCopyCount, kShort),
          GET(P, PathCopySide, kBool),
          PUT(P, PathCopySide, kBool),
          GET(P, PathCopyPickup, kBool),
          PUT(P, PathCopyPickup, kBool),
          GET(P, DivideMode, kShort),
          PUT(P, DivideMode, kShort),
          GET(P, DivideCount, kShort),
          PUT(P, DivideCount, kShort),
          GET(P, DivideSideMark, kBool),
          PUT(P, DivideSideMark, kBool),
          GET(P, DivideMarkKind, kShort),
          PUT(P, DivideMarkKind, kShort),
          GET(P, DivideMarkSize, kShort),
          PUT(P, DivideMarkSize, kShort),
          GET(P, DivideMarkColor, kLong),
          PUT(P, DivideMarkColor, kLong),
          PUT(P, TracePlane, kShort),
          PUT(P, SelectMode, kShort),
          PUT(P, SelectOneObject, kBool),
          GET(P, SelectAperture, kShort),
          PUT(P, SelectAperture, kShort),
          PUT(P, SelectPriority, kShort),
          PUT(P, SelectRestriction, kBool),
          GET(P, SelectRestrictionFigure, kLong),
          PUT(P, SelectRestrictionFigure, kLong),
          PUT(P, SelectMovePlane, kShort),
          PUT(P, AffineAngle, kDouble),
          PUT(P, AffineRatioX, kDouble),
          PUT(P, AffineRatioY, kDouble),
          GET(P, ChamferWay, kShort),
          PUT(P, ChamferWay, kShort),
          GET(P, ChamferSize, kDouble),
          PUT(P, ChamferSize, kDouble),
          PUT(P, PasteFormat, kLong),
          PUT(P, PasteLink, kBool),
          PUT(P, PasteDisplayAsIcon, kBool),
          PUT(P, PasteIconFileName, kText),
          PUT(P, PasteIconIndex, kLong),
          PUT(P, PasteIconLabel, kText),
          PUT(P, PointMode, kShort),
          PUT(P, PointCommand, kShort),
          PUT(P, MeasureMode, kShort),
          PUT(P, MeasureLengthMode, kShort),
          PUT(P, MeasureAreaMode, kShort),
          PUT(P, MeasureCalcMode, kShort),
          GET(P, GroupName, kText),
          PUT(P, GroupName, kText),
          GET(P, GroupText, kText),
          PUT(P, GroupText, kText),
          GET(P, GroupFigMacro, kText),
          GET(P, GroupEditMacro, kText),
          PUT(P, PartsUngroup, kBool),
          GET(P, PartsAffineCenterX, kShort),
          PUT(P, PartsAffineCenterX, kShort),
          GET(P, PartsAffineCenterY, kShort),
          PUT(P, PartsAffineCenterY, kShort),
          GET(P, PartsMouseCenterX, kShort),
          PUT(P, PartsMouseCenterX, kShort),
          GET(P, PartsMouseCenterY, kShort),
          PUT(P, PartsMouseCenterY, kShort),
          GET(P, RefFigCount, kShort),
          PUT(P, RefFigNo, kShort),
          PUT(P, RefFigRegistMode, kShort),
          GET(P, RefFigName, kText),
          PUT(P, RefFigName, kText),
          METHOD(P, SetRefFigList, kBool, kLong, kShort),
          METHOD(P, GetRefOriginName, kText, kShort),
          PUT(P, ZoomMode, kShort),
          PUT(P, ChangeCap, kShort),
          PUT(P, ChangeJoin, kShort),
          GET(P, FilletMode, kShort),
          PUT(P, FilletMode, kShort),
          GET(P, FilletLen1, kDouble),
          PUT(P, FilletLen1, kDouble),
          GET(P, FilletLen2, kDouble),
          PUT(P, FilletLen2, kDouble),
          GET(P, FilletLen3, kDouble),
          PUT(P, FilletLen3, kDouble),
          GET(P, TearRemain, kBool),
          PUT(P, TearRemain, kBool),
          METHOD(P, SetMove, kNone, kBool, kShort, kShort, kBool, kBool, kAny, kAny, kAny, kAny),
          METHOD(P, SetExpand, kNone, kShort, kBool, kShort, kShort, kBool, kBool, kAny, kAny, kAny,
                 kAny),
          METHOD(P, SetRotate, kNone, kBool, kShort, kShort, kBool, kBool, kAny, kAny, kAny),
          METHOD(P, SetSkew, kNone, kShort, kBool, kShort, kShort, kBool, kBool, kAny, kAny, kAny,
                 kAny),
          METHOD(P, SetMirror, kNone, kShort, kBool, kBool, kAny, kAny, kAny, kAny),
          PUT(P, TearContinue, kBool),
          METHOD(P, GetSelectImageFig, kLong, kBool),
          METHOD(P, PutFigOnSelectFig, kNone, kLong),
          METHOD(P, AllPointsChamfer, kNone, kLong),
      });
}

// The table gives the kinds of these long argument lists; this test fixes their order with real
// values. The order differs between methods: SetMove starts with a Boolean, while SetExpand,
// SetSkew and SetMirror start with a 16-bit integer.
TEST_F(SetupProxies, TheTransformationMethodsSendTheirSwitchesThenTheCallersArguments) {
  const core::CEditSetupProxy proxy;
  // The four caller's arguments differ in value, and neighbours differ in kind as well, so a
  // dropped, repeated or swapped one shows up in the comparison.
  const shared::ScriptArg x = shared::ScriptArg::InitDouble(1.5);
  const shared::ScriptArg y = shared::ScriptArg::InitLong(-2);
  const shared::ScriptArg z = shared::ScriptArg::InitShort(9);
  const shared::ScriptArg w = shared::ScriptArg::InitDouble(-0.25);
  // What the object should receive for x, y, z and w. The kind chosen by the caller has to
  // survive: the short 9 is expected as a 16-bit integer, not widened to 32 bits or turned into a
  // double. Change these together with the values above.
  const SentArgument X{kSprTypeDouble, 1.5}, Y{kKind32, -2}, Z{kKind16, 9},
      W{kSprTypeDouble, -0.25};
  // A switch must arrive as a Boolean with the value 1 or 0; an integer 1 would have another kind
  // number.
  const SentArgument on{kSprTypeBoolean, 1}, off{kSprTypeBoolean, 0};
  constexpr DWORD method = kSprInvokeMethod;
  // The integers differ within each call, as 5, 6 and 7 do in SetExpand, so an exchanged pair is
  // noticed. SetRotate ends at z because it takes one caller's argument fewer. The RefFigNo row is
  // a property put among the methods. In SetRefFigList 80000 needs 32 bits, since cut to 16 it
  // would be 14464, and its Boolean answer is ignored here.
  const SentCall cases[] = {
      {u"SetMove",
       method,
       [&] { proxy.SetMove(true, int16_t{1}, int16_t{2}, false, true, x, y, z, w); },
       {on, {kKind16, 1}, {kKind16, 2}, off, on, X, Y, Z, W}},
      {u"SetRotate",
       method,
       [&] { proxy.SetRotate(false, int16_t{3}, int16_t{4}, true, false, x, y, z); },
       {off, {kKind16, 3}, {kKind16, 4}, on, off, X, Y, Z}},
      {u"SetMirror",
       method,
       [&] { proxy.SetMirror(int16_t{2}, true, false, x, y, z, w); },
       {{kKind16, 2}, on, off, X, Y, Z, W}},
      {u"SetExpand",
       method,
       [&] { proxy.SetExpand(int16_t{5}, true, int16_t{6}, int16_t{7}, false, true, x, y, z, w); },
       {{kKind16, 5}, on, {kKind16, 6}, {kKind16, 7}, off, on, X, Y, Z, W}},
      {u"SetSkew",
       method,
       [&] { proxy.SetSkew(int16_t{8}, false, int16_t{9}, int16_t{10}, true, true, x, y, z, w); },
       {{kKind16, 8}, off, {kKind16, 9}, {kKind16, 10}, on, on, X, Y, Z, W}},
      {u"RefFigNo", kSprInvokePut, [&] { proxy.SetRefFigNo(int16_t{12}); }, {{kKind16, 12}}},
      {u"SetRefFigList",
       method,
       [&] { proxy.SetRefFigList(int32_t{80000}, int16_t{3}); },
       {{kKind32, 80000}, {kKind16, 3}}},
  };
  // Unlike the input test, these calls are expected on the edit object.
  for (const SentCall& c : cases) coretest::ExpectSent(edit, c);
}

// Guards the shape of the proxy at compile time. The member table can only list what exists, so a
// setter that must not exist needs a check of its own.
TEST_F(SetupProxies, TheGroupMacrosCanOnlyBeReadAndTheGroupTextsReadAndWritten) {
  using P = core::CEditSetupProxy;
  // The false result says something only because u"" is a value that text setters accept; the
  // GroupName and GroupText checks below show this with the same literal.
  EXPECT_FALSE(HAS_PUT(P, GroupFigMacro, u""));
  EXPECT_FALSE(HAS_PUT(P, GroupEditMacro, u""));
  // Confirms that the macro names are spelled as the proxy has them. With a misspelt name the two
  // checks above would be false for the wrong reason.
  EXPECT_TRUE(HAS_GET(P, GroupFigMacro));
  EXPECT_TRUE(HAS_GET(P, GroupEditMacro));
  // These two must stay writable, unlike the macros, and they keep the literal used above honest.
  EXPECT_TRUE(HAS_PUT(P, GroupName, u""));
  EXPECT_TRUE(HAS_PUT(P, GroupText, u""));
  // RefFigNo is the opposite case: it can be put, as the transformation test does with 12, but has
  // no getter that can be called without arguments.
  EXPECT_FALSE(HAS_GET(P, RefFigNo));
}

}  // namespace
