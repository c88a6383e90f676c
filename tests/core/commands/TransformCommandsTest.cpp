// The transformation commands: the dialog each runs (answered for the
// user), the edit-setup method it fills from the dialog, the component
// method it starts, the quick rotations and mirrors about the selection's
// centre, and the routines the dialogs compute their points, ranges and
// unit labels with.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "ExpandDialog.h"
#include "FrameTestSupport.h"
#include "HelpContext.h"
#include "MirrorDialog.h"
#include "MoveDialog.h"
#include "RotateDialog.h"
#include "SkewDialog.h"
#include "StatusElements.h"
#include "TransformCommands.h"
#include "TransformDialogRoutines.h"
#include "win/Input.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;

// The selection: left 10.004, top 20.004, right 30.004, bottom 60.004 with
// its centre between; the document rounds every value to 0.01.
constexpr double kLeft = 10.004, kTop = 20.004, kRight = 30.004, kBottom = 60.004;
// The extra .004 disappears in rounding: 20.004 x 100 = 2000.4 rounds to 2000 and gives 20. An
// expected 20 therefore means a command passed the rounded centre, and 20.004 that it passed the
// selection's own value.
constexpr double kCentreX = 20.004, kCentreY = 40.004;
// The dialog runner ends the component's input mode before a dialog.
constexpr int32_t kEndInputMode = 5005;

// The values of a call's arguments, the missing ones as NaN.
std::vector<double> ValuesOf(const coretest::FakeCall& call) {
  // A missing argument keeps its position, so the expected lists can be compared slot by slot.
  std::vector<double> values;
  for (const shared::ScriptValue& v : call.args) values.push_back(v.IsMissing() ? NAN : v.ToReal());
  return values;
}

// Equal element by element, NaN matching NaN.
void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
  // The assertion leaves only this helper, not the test that called it. It must come first,
  // because the loop indexes both vectors by the length of one.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    // NaN compares unequal even to itself, so it needs its own test.
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << "argument " << i;
    } else {
      EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "argument " << i;
    }
  }
}

// Follows a transformation command from end to end. The range stands for the selection, the
// responder plays the user in the dialog, setup records the edit-setup call with its arguments,
// and sent collects the method numbers passed to the document's EC. Tests compare the last two.
class TransformCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The help id is global, so it is cleared here for the tests that check which command set it.
    core::SetCurrentHelpId(0);
    document = &OpenDocument();
    // The first argument of EC is the method number; the answer is 1 for each call.
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      sent.push_back(SprToInteger(args.at(0)));
      AnswerLong(result, 1);
    });
    // Only the value is used for the result. The other two arguments are checked from the recorded
    // calls in the test of the rounded region.
    document->On(u"RoundUserUnitValue", [](const std::vector<const SprValue*>& args, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(std::round(SprToReal(args.at(0)) * 100) /
                                                      100);
    });
    range = &Object();
    Select(3);
    const std::pair<const char16_t*, double> region[] = {
        {u"DataRegionLeft", kLeft},     {u"DataRegionTop", kTop},     {u"DataRegionRight", kRight},
        {u"DataRegionBottom", kBottom}, {u"RegionCenterX", kCentreX}, {u"RegionCenterY", kCentreY}};
    for (const auto& [name, value] : region) {
      range->Property(name, bindingtest::DoubleValue(value));
    }
    document->ObjectProperty(u"Range", range);
    setup = &Object();
    // The handlers do nothing; they make the methods callable, and the fake keeps each call for
    // CallsOf.
    for (const char16_t* method :
         {u"SetMove", u"SetExpand", u"SetRotate", u"SetSkew", u"SetMirror"}) {
      setup->On(method, [](const auto&, SprValue*) {});
    }
    document->ObjectProperty(u"EditSetup", setup);
    // Runs in place of showing a dialog: it counts the dialog, notes its template id and lets
    // answer fill the members and choose the button.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      ++dialogsShown;
      shownId = static_cast<CBxDialog&>(dialog).TemplateId();
      return answer ? answer(dialog) : IDCANCEL;
    });
  }
  void TearDown() override {
    // The responder captures this fixture, so it is removed before the fixture goes.
    BwSetDialogResponder(nullptr);
    core::SetCurrentHelpId(0);
    // Takes whatever flag a move left behind, so that it does not carry over into the next test.
    core::TakeRefreshFlag();
    FrameTest::TearDown();
  }

  void Select(int32_t count) { range->Property(u"Count", LongValue(count)); }
  // The one call of an edit-setup method, as values.
  std::vector<double> Call(const char16_t* method) {
    // Exactly one call is expected, so a test that loops over cases has to clear setup->calls
    // before each. With no call the expectation fails and an empty list is returned, which the
    // comparison then reports by its size.
    const auto calls = setup->CallsOf(method);
    EXPECT_EQ(calls.size(), 1u) << "calls of the method";
    return calls.empty() ? std::vector<double>{} : ValuesOf(*calls[0]);
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* range = nullptr;
  FakeScriptObject* setup = nullptr;
  std::vector<int32_t> sent;
  // Left empty, every dialog is cancelled.
  std::function<INT_PTR(CDialog&)> answer;
  int dialogsShown = 0;
  UINT shownId = 0;
};

// 86 to 90 are the commands with a dialog, 1711 to 1714 the quick ones. Both kinds report
// cancelled, but only the quick ones are expected to beep.
TEST_F(TransformCommands, WithoutSelectedFiguresNoDialogShowsAndTheQuickOnesBeep) {
  Select(0);
  for (uint32_t command : {86u, 87u, 88u, 89u, 90u}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
  }
  EXPECT_EQ(dialogsShown, 0);
  for (uint32_t command : {1711u, 1712u, 1713u, 1714u}) {
    SCOPED_TRACE(command);
    // The counter is not reset between commands, so the difference is compared rather than the
    // total.
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
    EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  }
  EXPECT_TRUE(setup->calls.empty());
  // Only the leave-mode method the runner sends first reached the document.
  for (int32_t method : sent) EXPECT_EQ(method, kEndInputMode);
}

TEST_F(TransformCommands, TheQuickCommandsTurnOrMirrorAboutTheSelectionsCentre) {
  struct Case {
    uint32_t command;
    const char16_t* method;
    std::vector<double> args;
    int32_t sent;
  };
  const Case cases[] = {
      {1711, u"SetRotate", {0, 0, 1, 0, 0, kCentreX, kCentreY, 270}, 6003},
      {1712, u"SetRotate", {0, 0, 1, 0, 0, kCentreX, kCentreY, 90}, 6003},
      {1713, u"SetMirror", {1, 0, 0, kCentreX, kCentreY, NAN, NAN}, 6005},
      {1714, u"SetMirror", {2, 0, 0, kCentreX, kCentreY, NAN, NAN}, 6005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The recordings last for the whole test, so each case starts with empty ones.
    setup->calls.clear();
    sent.clear();
    EXPECT_EQ(core::QuickTransformCommand(c.command), shared::kCommandDone);
    ExpectValues(Call(c.method), c.args);
    EXPECT_EQ(sent, std::vector<int32_t>{c.sent});
  }
  EXPECT_EQ(dialogsShown, 0);
}

// By value, a move starts 6006 only when the centre is set by mouse and the destination is
// absolute; the other by-value combinations start 6001. A move not by value starts 6006 whatever
// the other two choices are. The refresh flag is expected in exactly the cases that start 6006.
TEST_F(TransformCommands, AMoveRunsAtOnceOnlyWhenItNeedsNoPlacedCentre) {
  struct Case {
    bool byValue;
    bool centreByMouse;
    int16_t destination;
    int32_t method;
    bool skipsRefresh;
  };
  const Case cases[] = {
      {true, true, core::kMoveAbsolute, 6006, true},
      {true, false, core::kMoveAbsolute, 6001, false},
      {true, true, core::kMoveRelative, 6001, false},
      {true, false, core::kMoveRelative, 6001, false},
      {false, false, core::kMoveRelative, 6006, true},
      {false, true, core::kMoveAbsolute, 6006, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.byValue << c.centreByMouse << c.destination);
    setup->calls.clear();
    sent.clear();
    // A flag left by the case before would otherwise be read as this one's.
    core::TakeRefreshFlag();
    answer = [&c](CDialog& dialog) -> INT_PTR {
      // The cast to a reference throws if the command runs any other dialog, so a wrong dialog
      // cannot go unnoticed.
      auto& move = dynamic_cast<core::CMoveDialog&>(dialog);
      move.m_byValue = c.byValue;
      move.m_centerByMouse = c.centreByMouse;
      move.m_destination = c.destination;
      // The amounts are filled in every case, to show that a move not by value leaves them out of
      // the call.
      move.m_amountX = 5;
      move.m_amountY = -7;
      return IDOK;
    };
    EXPECT_EQ(core::TransformDialogCommand(87), shared::kCommandDone);
    EXPECT_EQ(shownId, 298u);
    // The centre offered is the region's, rounded.
    const double amountX = c.byValue ? 5 : NAN;
    const double amountY = c.byValue ? -7 : NAN;
    // The arguments are, in order: keep the originals, the continuous kind, the repeat count,
    // centre by mouse, by value, the centre and the two amounts. A plain move has kind 0 and count
    // 1.
    ExpectValues(Call(u"SetMove"), {0, 0, 1, c.centreByMouse ? 1.0 : 0.0, c.byValue ? 1.0 : 0.0, 20,
                                    40, amountX, amountY});
    // The order matters: the input mode is ended before the dialog, and the component method
    // starts after it.
    EXPECT_EQ(sent, (std::vector<int32_t>{kEndInputMode, c.method}));
    EXPECT_EQ(core::TakeRefreshFlag(), c.skipsRefresh);
    EXPECT_EQ(core::GetCurrentHelpId(), 87);
  }
}

TEST_F(TransformCommands, TheDialogIsFilledFromTheRoundedRegionAndTheSelection) {
  core::SelectionRegion region;
  IScriptObject* selection = nullptr;
  // The region is copied out and checked after the command returns, because the dialog is in reach
  // only while the answer runs.
  answer = [&](CDialog& dialog) -> INT_PTR {
    auto& rotate = dynamic_cast<core::CRotateDialog&>(dialog);
    region = rotate.m_region;
    selection = rotate.m_selection;
    return IDCANCEL;
  };
  EXPECT_EQ(core::RunCommand(88), shared::kCommandCancelled);
  EXPECT_EQ(shownId, 300u);
  // The list follows the order left, top, centre, right, bottom. Each value has lost its .004, as
  // in 60.004 to 60.
  ExpectValues(
      {region.left, region.top, region.centerX, region.centerY, region.right, region.bottom},
      {10, 20, 20, 40, 30, 60});
  // The dialog works on the document's own range object, not on another one with equal values.
  EXPECT_EQ(selection, range);
  // Each value rounded to the nearest step of the unit in its own decimals.
  const auto rounds = document->CallsOf(u"RoundUserUnitValue");
  // One rounding for each of the six region values, and none besides.
  ASSERT_EQ(rounds.size(), 6u);
  for (const coretest::FakeCall* call : rounds) {
    ASSERT_EQ(call->args.size(), 3u);
    EXPECT_EQ(call->args[1].ToLong(), 0);
    EXPECT_EQ(call->args[2].ToLong(), -1);
  }
  // Cancel sets and sends nothing.
  EXPECT_TRUE(setup->calls.empty());
  for (int32_t method : sent) EXPECT_EQ(method, kEndInputMode);
}

// The answer never sets m_remain, yet the argument for keeping the originals is 1, because
// continuous copies imply it. In the expected lists it is followed by kind 2 for equal steps and
// count 4. SetExpand and SetSkew have one more argument in front, 4 and 3. Each command has a
// second method for a transformation not by value, in which the amounts are missing.
TEST_F(TransformCommands, EachDialogCommandPassesItsWayAmountsAndMethods) {
  struct Case {
    uint32_t command;
    UINT dialog;
    const char16_t* method;
    bool byValue;
    std::vector<double> args;
    int32_t sent;
  };
  // Continuous copies in equal steps, four times: the originals stay.
  const Case cases[] = {
      {86, 302, u"SetExpand", true, {4, 1, 2, 4, 0, 1, 20, 40, 150, 50}, 6002},
      {86, 302, u"SetExpand", false, {4, 1, 2, 4, 0, 0, 20, 40, NAN, NAN}, 6007},
      {90, 301, u"SetSkew", true, {3, 1, 2, 4, 0, 1, 20, 40, 150, 50}, 6004},
      {90, 301, u"SetSkew", false, {3, 1, 2, 4, 0, 0, 20, 40, NAN, NAN}, 6009},
      {88, 300, u"SetRotate", true, {1, 2, 4, 0, 1, 20, 40, 150}, 6003},
      {88, 300, u"SetRotate", false, {1, 2, 4, 0, 0, 20, 40, NAN}, 6008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.byValue);
    setup->calls.clear();
    sent.clear();
    answer = [&c](CDialog& dialog) -> INT_PTR {
      // The common choices are set through the base class, so one answer serves all three dialogs.
      auto& transform = dynamic_cast<core::CTransformDialog&>(dialog);
      transform.m_byValue = c.byValue;
      transform.m_continuous = true;
      transform.m_continuousKind = core::kContinuousEqualSteps;
      transform.m_repeatCount = 4;
      if (auto* expand = dynamic_cast<core::CExpandDialog*>(&dialog)) {
        expand->m_amountX = 150;
        expand->m_amountY = 50;
      } else if (auto* skew = dynamic_cast<core::CSkewDialog*>(&dialog)) {
        skew->m_amountX = 150;
        skew->m_amountY = 50;
      } else {
        // Neither expand nor skew, so it has to be the rotate dialog, which takes one angle
        // instead of two amounts; the cast throws if it is something else.
        dynamic_cast<core::CRotateDialog&>(dialog).m_angle = 150;
      }
      return IDOK;
    };
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(shownId, c.dialog);
    ExpectValues(Call(c.method), c.args);
    EXPECT_EQ(sent, (std::vector<int32_t>{kEndInputMode, c.sent}));
  }
}

TEST_F(TransformCommands, KeepingTheFiguresAndEqualPartsAreTheDialogsChoices) {
  answer = [](CDialog& dialog) -> INT_PTR {
    auto& move = dynamic_cast<core::CMoveDialog&>(dialog);
    // Keeping the originals alone changes only the first argument: the kind stays 0 and the count
    // 1.
    move.m_remain = 1;
    return IDOK;
  };
  EXPECT_EQ(core::TransformDialogCommand(87), shared::kCommandDone);
  ExpectValues(Call(u"SetMove"), {1, 0, 1, 0, 0, 20, 40, NAN, NAN});
  setup->calls.clear();
  answer = [](CDialog& dialog) -> INT_PTR {
    auto& move = dynamic_cast<core::CMoveDialog&>(dialog);
    // Equal parts pass as kind 1, where equal steps pass as 2, and the count of 3 comes after it.
    move.m_continuous = true;
    move.m_continuousKind = core::kContinuousEqualParts;
    move.m_repeatCount = 3;
    return IDOK;
  };
  EXPECT_EQ(core::TransformDialogCommand(87), shared::kCommandDone);
  ExpectValues(Call(u"SetMove"), {1, 1, 3, 0, 0, 20, 40, NAN, NAN});
}

// The arguments start with the kind, 1 across, 2 down and 3 free, then keeping the originals, then
// a mouse flag. That flag is 1 only for a free mirror with the centre by mouse: the across case
// also asks for the mouse and still passes 0. Point 9 is the right bottom corner and point 2 the
// middle of the top edge, while 0 and 12 fall back to the left top corner.
TEST_F(TransformCommands, MirrorTakesItsKindFromTheDirectionAndItsPointFromTheSelection) {
  struct Case {
    int16_t direction;
    bool centreByMouse;
    int16_t point;
    std::vector<double> args;
  };
  // The point comes from the selection's own values, not rounded; a point
  // outside 2 to 9 is point 1.
  const Case cases[] = {
      {core::kMirrorAcross, true, 9, {1, 1, 0, kRight, kBottom, NAN, NAN}},
      {core::kMirrorDown, true, 2, {2, 1, 0, kCentreX, kTop, NAN, NAN}},
      {core::kMirrorFree, true, 5, {3, 1, 1, kCentreX, kCentreY, NAN, NAN}},
      {core::kMirrorFree, false, 0, {3, 1, 0, kLeft, kTop, NAN, NAN}},
      {core::kMirrorAcross, false, 12, {1, 1, 0, kLeft, kTop, NAN, NAN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " " << c.point);
    setup->calls.clear();
    sent.clear();
    // Cleared for each case, so the 89 expected below was set by this run.
    core::SetCurrentHelpId(0);
    answer = [&c](CDialog& dialog) -> INT_PTR {
      auto& mirror = dynamic_cast<core::CMirrorDialog&>(dialog);
      mirror.m_direction = c.direction;
      mirror.m_centerByMouse = c.centreByMouse;
      mirror.m_referencePoint = c.point;
      mirror.m_remain = 1;
      return IDOK;
    };
    EXPECT_EQ(core::MirrorCommand(89), shared::kCommandDone);
    EXPECT_EQ(shownId, 299u);
    ExpectValues(Call(u"SetMirror"), c.args);
    // The method is 6010 for all three directions.
    EXPECT_EQ(sent, (std::vector<int32_t>{kEndInputMode, 6010}));
    EXPECT_EQ(core::GetCurrentHelpId(), 89);
  }
  // Cancel mirrors nothing.
  setup->calls.clear();
  // Without an answer the responder returns IDCANCEL.
  answer = nullptr;
  EXPECT_EQ(core::MirrorCommand(89), shared::kCommandCancelled);
  EXPECT_TRUE(setup->calls.empty());
}

// Points count from 1 along the rows, left to right and top to bottom, so point 6 is the right end
// of the middle row, (30, 40). Looking up a computed point must give its number back, and a number
// outside 1 to 9 gives (0, 0).
TEST(TransformDialogRoutines, ReferencePointsAreTheRegionsGridAndLookupsAreExact) {
  const core::SelectionRegion region{10, 20, 20, 40, 30, 60};
  const double grid[9][2] = {{10, 20}, {20, 20}, {30, 20}, {10, 40}, {20, 40},
                             {30, 40}, {10, 60}, {20, 60}, {30, 60}};
  for (int point = 1; point <= 9; ++point) {
    SCOPED_TRACE(point);
    const core::RegionPoint p = core::ReferencePointOfRegion(point, region);
    EXPECT_EQ(p.x, grid[point - 1][0]);
    EXPECT_EQ(p.y, grid[point - 1][1]);
    EXPECT_EQ(core::FindReferencePoint(p.x, p.y, region), point);
  }
  for (int point : {0, 10, -1}) {
    const core::RegionPoint p = core::ReferencePointOfRegion(point, region);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
  }
  // One rounding step away from every grid point.
  EXPECT_EQ(core::FindReferencePoint(20.01, 40, region), 0);
  // The lookup has no tolerance: 0.01 off in one coordinate already gives 0, the answer for no
  // reference point.
  EXPECT_EQ(core::FindReferencePoint(20, 39.99, region), 0);
}

// The numeric edit control's properties by dispatch id.
class NumericControl final : public IDispatch {
 public:
  // No other interface is offered, so callers have to work through the IDispatch pointer they were
  // given.
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed, since the controls are local variables of the tests and no release may
  // destroy them.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // Only property puts are accepted, so a method call or a property read fails.
    if (flags != DISPATCH_PROPERTYPUT) return E_NOTIMPL;
    // The type is kept beside the value because the tests also check that the decimals arrive as a
    // 16-bit and the limits as a 32-bit integer.
    types[id] = params->rgvarg[0].vt;
    // VT_I2 is read from the short member of the VARIANT; every other type is taken as a long.
    properties[id] =
        params->rgvarg[0].vt == VT_I2 ? params->rgvarg[0].iVal : params->rgvarg[0].lVal;
    return S_OK;
  }
  std::map<DISPID, int32_t> properties;
  std::map<DISPID, VARTYPE> types;
};

// Gives the open document a coordinate unit whose mode, decimals and name each test can change
// before it calls a routine again.
class TransformDialogUnit : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    FakeScriptObject& document = OpenDocument();
    unit = &Object();
    unit->Property(u"Mode", LongValue(2));
    unit->Property(u"ScaleFloatNum", LongValue(2));
    unit->Property(u"Name", coretest::TextValue(u"A&B"));
    // The point's unit value: a 40th of it plus its kind, and the mode in
    // the hundreds, so a wrong argument shows.
    unit->On(u"ConvertUnit_PointX", [](const std::vector<const SprValue*>& args, SprValue* r) {
      // For 10000 with kind 1 and mode 2 this gives 250 + 1 + 200 + 0.123 = 451.123. For -10000 it
      // gives -250 + 201.123 = -48.877, so the two limits are not mirror images and a sign taken
      // over by mistake shows.
      static_cast<shared::ScriptValue*>(r)->SetDouble(SprToReal(args.at(0)) / 40 +
                                                      SprToInteger(args.at(1)) +
                                                      100 * SprToInteger(args.at(2)) + 0.123);
    });
    document.ObjectProperty(u"CoordinateUnit", unit);
  }
  FakeScriptObject* unit = nullptr;
};

// Property 25 of the control receives the decimals, 1 the maximum and 2 the minimum. The limits
// are whole numbers scaled by ten to the decimals, and both controls of the list must get the same
// ones.
TEST_F(TransformDialogUnit, EditRangesAreTheUnitValuesOfTenThousandUnitsInTheUnitsDecimals) {
  NumericControl first;
  NumericControl second;
  CBxAliasWnd firstAlias(&first);
  CBxAliasWnd secondAlias(&second);
  CBxAliasWnd* const edits[] = {&firstAlias, &secondAlias};
  core::SetCoordinateEditRanges(core::CCoordinateUnitProxy(), edits);
  // 100 x (10000 / 40 + 1 + 200 + 0.123) = 45112.3, truncated.
  for (NumericControl* control : {&first, &second}) {
    EXPECT_EQ(control->properties[25], 2);
    EXPECT_EQ(control->types[25], VT_I2);
    EXPECT_EQ(control->properties[1], 45112);
    EXPECT_EQ(control->types[1], VT_I4);
    // 100 x (-250 + 201.123) = -4887.7, truncated towards zero.
    EXPECT_EQ(control->properties[2], -4887);
  }
  // No decimals: a factor of 1.
  unit->Property(u"ScaleFloatNum", LongValue(0));
  core::SetCoordinateEditRanges(core::CCoordinateUnitProxy(), edits);
  // With the factor 1, 451.123 is cut to 451.
  EXPECT_EQ(first.properties[1], 451);
  EXPECT_EQ(first.properties[25], 0);
  // Fewer than no decimals (a unit read from a document may say so): ten to
  // that power is no whole number, so the factor is 1, never a fraction.
  unit->Property(u"ScaleFloatNum", LongValue(-2));
  core::SetCoordinateEditRanges(core::CCoordinateUnitProxy(), edits);
  EXPECT_EQ(first.properties[1], 451);
  // -48.877 cut towards zero is -48; rounding down would give -49.
  EXPECT_EQ(first.properties[2], -48);
  // Only the factor is guarded: the decimals themselves reach the control as the unit reports
  // them.
  EXPECT_EQ(first.properties[25], -2);
}

// 451.123 x 10^9 is about 4.5 x 10^11 and -48.877 x 10^9 about -4.9 x 10^10, both far outside the
// 32-bit range of about 2.1 x 10^9 either way.
TEST_F(TransformDialogUnit, RangesPastThirtyTwoBitsAreHeldAtTheirLimits) {
  // Nine decimals scale 451 units past what the control's 32-bit maximum
  // and minimum hold: each keeps its sign at the limit.
  unit->Property(u"ScaleFloatNum", LongValue(9));
  NumericControl control;
  CBxAliasWnd alias(&control);
  CBxAliasWnd* const edits[] = {&alias};
  core::SetCoordinateEditRanges(core::CCoordinateUnitProxy(), edits);
  EXPECT_EQ(control.properties[25], 9);
  EXPECT_EQ(control.properties[1], INT32_MAX);
  EXPECT_EQ(control.properties[2], INT32_MIN);
}

TEST_F(TransformDialogUnit, UnitLabelsNameTheUnitFittedToTheirWidth) {
  // The label starts with a text of its own, so the empty result for mode 4 shows that the text
  // was replaced and not skipped.
  core::DialogLabel wide{400, u"old"};
  core::DialogLabel* const labels[] = {&wide};
  struct Case {
    int32_t mode;
    std::u16string text;
  };
  // Modes 1 and 2 have fixed names and ignore the unit's Name, which only mode 3 shows. Its
  // ampersand is doubled because a single one in a Windows label marks the access key and would
  // not be displayed.
  const Case cases[] = {{1, u"mm"}, {2, u"inch"}, {3, u"A&&B"}, {4, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    unit->Property(u"Mode", LongValue(c.mode));
    core::SetUnitLabels(core::CCoordinateUnitProxy(), labels);
    EXPECT_EQ(wide.text, c.text);
  }
  // A name wider than its label is cut and closed with "...".
  unit->Property(u"Mode", LongValue(3));
  unit->Property(u"Name", coretest::TextValue(u"centimetres of the survey grid"));
  core::DialogLabel narrow{30, u""};
  core::DialogLabel* const narrowLabels[] = {&narrow};
  core::SetUnitLabels(core::CCoordinateUnitProxy(), narrowLabels);
  // How many characters fit depends on the font, so only bounds are checked: something must remain
  // before the dots, and the 30 characters of the name must be clearly shortened.
  ASSERT_GT(narrow.text.size(), 3u);
  EXPECT_LT(narrow.text.size(), 20u);
  EXPECT_EQ(narrow.text.substr(narrow.text.size() - 3), u"...");
  const std::u16string name = u"centimetres of the survey grid";
  // What stands before the dots has to be the unchanged start of the name.
  EXPECT_EQ(name.substr(0, narrow.text.size() - 3), narrow.text.substr(0, narrow.text.size() - 3));
}

// A dialog window 300 x 200 with a details button, two controls of the
// details part and a check box, all children of it.
class DialogDetails : public ::testing::Test {
 protected:
  void SetUp() override {
    // LISTBOX is a class Windows provides, so none has to be registered. A popup without a border
    // has its client area at its own corner, so child positions add directly to the 10 and 20
    // given here.
    dialog = CreateWindowExW(0, u"LISTBOX", u"", WS_POPUP, 10, 20, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    button = Child(150);
    // The controls lie at 60 and 90 and the button at 150, all measured from the top of the
    // dialog.
    for (int top : {60, 90}) controls.push_back(Child(top));
    checkBox = Child(30);
  }
  // Destroying the dialog also destroys its children, so they need no cleanup of their own.
  void TearDown() override { DestroyWindow(dialog); }

  HWND Child(int top) {
    return CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD, 10, top, 80, 20, dialog, nullptr, nullptr,
                           nullptr);
  }
  int Height() const {
    RECT frame{};
    GetWindowRect(dialog, &frame);
    return frame.bottom - frame.top;
  }
  std::u16string ButtonText() const {
    char16_t text[32] = {};
    GetWindowTextW(button, text, 32);
    return text;
  }
  std::vector<bool> Enabled() const {
    std::vector<bool> enabled;
    // Reads each control's own enabled state, in the order of the controls vector.
    for (HWND control : controls) enabled.push_back(IsWindowEnabled(control) != FALSE);
    return enabled;
  }

  HWND dialog = nullptr;
  HWND button = nullptr;
  std::vector<HWND> controls;
  HWND checkBox = nullptr;
};

TEST_F(DialogDetails, HidingAndShowingTheDetailsResizesRelabelsAndSwitchesTheControls) {
  // The routine both reads and changes this value: nonzero means the details show now, so the
  // first call hides them.
  int expanded = 1;
  core::ToggleDialogDetails(dialog, button, &expanded, 70, controls, checkBox, false);
  EXPECT_EQ(expanded, 0);
  // Hiding takes the 70 of the details off the height: 200 - 70 = 130. The second call adds them
  // back.
  EXPECT_EQ(Height(), 130);
  EXPECT_EQ(ButtonText(), u"詳細(&O) >>");
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false}));
  EXPECT_FALSE(IsWindowEnabled(checkBox));

  core::ToggleDialogDetails(dialog, button, &expanded, 70, controls, checkBox, false);
  EXPECT_EQ(expanded, 1);
  EXPECT_EQ(Height(), 200);
  EXPECT_EQ(ButtonText(), u"詳細(&O) <<");
  EXPECT_EQ(Enabled(), (std::vector<bool>{true, true}));
  EXPECT_TRUE(IsWindowEnabled(checkBox));
}

// With the last argument true, only the check box, the size and the button follow the details; the
// controls in the list keep their state.
TEST_F(DialogDetails, ACheckedCheckBoxLeavesTheControlsAsTheyAre) {
  int expanded = 1;
  // One control is disabled beforehand, so that the two differ and any switching by the routine
  // would show.
  EnableWindow(controls[1], FALSE);
  core::ToggleDialogDetails(dialog, button, &expanded, 70, controls, checkBox, true);
  EXPECT_EQ(Enabled(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(IsWindowEnabled(checkBox));
  EXPECT_EQ(Height(), 130);
  // Without a check box the controls follow.
  core::ToggleDialogDetails(dialog, button, &expanded, 70, controls);
  // This call expands again and enables both controls, including the one the test had disabled
  // itself.
  EXPECT_EQ(Enabled(), (std::vector<bool>{true, true}));
}

// The first control ends at 100 on the screen, so 120 lie below it, and less the margin of 15 the
// details area is 105 high.
TEST_F(DialogDetails, TheDetailsAreaIsWhatLiesBelowTheControlLessAMargin) {
  // The dialog ends at 220 on the screen, the control at 20 + 60 + 20.
  EXPECT_EQ(core::DetailsAreaHeight(dialog, controls[0]), 220 - 100 - 15);
}

}  // namespace
