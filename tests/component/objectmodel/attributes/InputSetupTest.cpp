/*
 * Reaches the input setup through script calls by member name and checks the outcome in the C++
 * fields, the name tables, the selectors and the application settings. A put is checked against
 * the range in the name tables, and a length is also converted with the document's unit on the way
 * in and out. The selectors answer according to the document's current input mode, so those tests
 * switch the mode before asking. The snapping members are kept by the application, which is why a
 * second document reads the values put through the first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "objectmodel/attributes/InputSetup.h"
#include "interaction/MouseModeFactory.h"
#include "SetupObjectCalls.h"
#include "bwpre/NameTables.h"

namespace {

using namespace setupcalls;
using membercalls::D;
using membercalls::L;
using membercalls::S;

// Linear search that skips entries without a name. The stored count is one more than the compared
// length, hence the count - 1. The comparison is exact in case, so callers pass the upper-case
// spelling of the table, such as AZIMUTHALANGLE. The answer is null when no name matches, and
// callers must test it before use.
const SprMemberEntry* FindMember(const SprClassDescriptor* d, std::u16string_view name) {
  for (uint32_t i = 0; i < d->memberCount; ++i) {
    const SprNameEntry* n = d->members[i].name;
    if (!n) continue;
    if (std::u16string_view(n->Name(), n->count - 1) == name) return &d->members[i];
  }
  return nullptr;
}

class InputSetupTest : public SetupObjectTest {
 protected:
  IScriptObject* InputSetupObject() { return Object(u"InputSetup"); }
  CInputSetup* Fields() { return doc->GetInputSetup(); }
};

TEST_F(InputSetupTest, NameTablesCarryIdentifierCountAndTheAzimuthsKind13Range) {
  // The cast is unchecked: it holds as long as the script object is built on SprObjectPart.
  const SprClassDescriptor* d = static_cast<SprObjectPart*>(InputSetupObject())->descriptor;
  EXPECT_EQ(*d->iid, com::MakeGuid("27158640-9C57-11D1-AFE5-0060976E8297"));
  EXPECT_EQ(d->indexCount, 83u);
  EXPECT_EQ(d->memberCount, 83u);
  const SprMemberEntry* azimuth = FindMember(d, u"AZIMUTHALANGLE");
  ASSERT_NE(azimuth, nullptr);
  ASSERT_NE(azimuth->put, nullptr);
  const SprParamElement* value = azimuth->put->parameters->elements[0];
  ASSERT_NE(value, nullptr);
  // The range pointer is untyped as far as the compiler can tell, and the kind says which layout
  // it has: 13 is read as SprRealRange with double limits, 15 further down as SprRange with
  // integer limits. A changed kind would make the cast read the limits wrongly.
  const auto* range = static_cast<const SprRealRange*>(value->range);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->kind, 13u);
  EXPECT_EQ(range->lowest, 0.0);
  EXPECT_EQ(range->highest, 360.0);
  const SprMemberEntry* sides = FindMember(d, u"POLYGONSIDE");
  ASSERT_NE(sides, nullptr);
  const auto* sideRange = static_cast<const SprRange*>(sides->put->parameters->elements[0]->range);
  EXPECT_EQ(sideRange->kind, 15u);
  EXPECT_EQ(sideRange->lowest, 3);
  EXPECT_EQ(sideRange->highest, 20);
}

TEST_F(InputSetupTest, UnboundOnlyTheKindGetterAndSelFigSnapWorkTheOthersRaiseNotConnected) {
  IScriptObject* setup = InputSetupObject();
  // The object is still called through the raw pointer after this, so it has to outlive the
  // document.
  doc.reset();  // the setup is left bound to none
  struct Case {
    const char16_t* name;
    uint32_t flags;
    std::vector<Value> args;
    // The expected return of the call, 0 for success.
    int32_t error;
  };
  const Case cases[] = {
      {u"SpecialFigureKind", kSprInvokeGet, {}, 0},
      {u"SelFigSnap", kSprInvokeMethod, {}, 0},
      {u"SpecialFigureKind", kSprInvokePut, {S(3)}, kNotConnected},
      {u"LineMode", kSprInvokeGet, {}, kNotConnected},
      {u"RoundCornerLength", kSprInvokePut, {D(1.0)}, kNotConnected},
      {u"SmartMouseSnap", kSprInvokeGet, {}, kNotConnected},
      {u"FuncMouseSnap", kSprInvokeMethod, {L(2)}, kNotConnected},
      {u"Parent", kSprInvokeGet, {}, kNotConnected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.name));
    shared::OwnedScriptValue result;
    EXPECT_EQ(CallObject(setup, c.name, c.flags, c.args, &result), c.error);
  }
  // The put of 3 in the table above was refused, so the kind still reads its default of 1.
  shared::OwnedScriptValue kind;
  ASSERT_EQ(CallObject(setup, u"SpecialFigureKind", kSprInvokeGet, {}, &kind), 0);
  EXPECT_EQ(kind.tag, kSprShortTag);
  EXPECT_EQ(kind.ToLong(), 1);
}

TEST_F(InputSetupTest, LengthsAreStoredInternallyAndReadInTheUnitOfTheAskingDocument) {
  IScriptObject* setup = InputSetupObject();
  ASSERT_EQ(Put(setup, u"RoundCornerLength", {D(2.5)}), 0);
  // 40 stored units make a millimetre, so 2.5 is kept as 100.
  EXPECT_EQ(Fields()->m_roundCornerLength, 100);
  doc->Coordinates().unit = DocumentUserUnit::kCustom;
  doc->Coordinates().customScale = 400.0;  // a user unit of 10 mm
  shared::OwnedScriptValue length;
  ASSERT_EQ(Get(setup, u"RoundCornerLength", &length), 0);
  EXPECT_EQ(length.tag, kSprDoubleTag);
  // The stored 100 divided by the new scale of 400 gives 0.25. Changing the unit changes what is
  // read, not what is stored.
  EXPECT_DOUBLE_EQ(length.ToReal(), 0.25);
  EXPECT_EQ(Fields()->m_roundCornerLength, 100);
  // A length past the 32-bit range is refused.
  doc->Coordinates().customScale = 1.0e9;
  // 800 at a scale of 1e9 would be 8e11 units, while a signed 32-bit field ends at 2147483647.
  EXPECT_EQ(static_cast<uint32_t>(Put(setup, u"HatchWidth", {D(800.0)})), 0x2020BAEu);
}

TEST_F(InputSetupTest, DefaultsReadBackWithTheirTypes) {
  IScriptObject* setup = InputSetupObject();
  struct Case {
    const char16_t* name;
    uint32_t tag;
    // Held as a double for all rows, so that short, long, byte and double members can share one
    // comparison; the tag column checks the type on its own.
    double value;
  };
  const Case cases[] = {
      {u"LineMode", kSprShortTag, 1},
      {u"HalfCircleRoadMode", kSprShortTag, 2},
      {u"FreeCircleRoadMode", kSprShortTag, 3},
      {u"TraceDrawingData", kSprShortTag, 2},
      {u"PolygonSide", kSprShortTag, 5},
      {u"TrapezoidRatio", kSprLongTag, 50},
      {u"StarPointNum", kSprLongTag, 5},
      {u"BracketRatio", kSprLongTag, 10},
      {u"RCallOutJetRatio", kSprLongTag, 30},
      {u"ParallelAngle2", kSprDoubleTag, 45.0},
      {u"PrivateRailWidth", kSprDoubleTag, 0.2},
      {u"DepressionAngle", kSprDoubleTag, 30.0},
      {u"RailLineWidth", kSprDoubleTag, 3.0},
      {u"HatchWidth", kSprDoubleTag, 5.0},
      {u"TextInputReference", kSprByteTag, 1},
      {u"SpecialFigureKind", kSprShortTag, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.name));
    shared::OwnedScriptValue value;
    ASSERT_EQ(Get(setup, c.name, &value), 0);
    EXPECT_EQ(value.tag, c.tag);
    EXPECT_DOUBLE_EQ(value.ToReal(), c.value);
  }
}

TEST_F(InputSetupTest, TheRunTimeRefusesValuesOutsideAMembersRange) {
  IScriptObject* setup = InputSetupObject();
  // The highest limit in the table is 20 and belongs to the range: 21 is refused and 20 is stored.
  // The error number is left open here, just that there is one.
  EXPECT_NE(Put(setup, u"PolygonSide", {S(21)}), 0);
  EXPECT_EQ(Put(setup, u"PolygonSide", {S(20)}), 0);
  EXPECT_EQ(Fields()->m_polygonSide, 20);
  EXPECT_NE(Put(setup, u"AzimuthalAngle", {D(400.0)}), 0);
}

// The circle members of the road and rail families draw fixed shapes;
// every other mode draws CircleShape (0-based).
TEST_F(InputSetupTest, SelectorsFollowTheDocumentsInputMode) {
  IScriptObject* setup = InputSetupObject();
  // The shape is answered 0-based, so the 3 put here comes back as 2 in modes 14 and 10. The
  // circle mode is not lowered: 4 comes back as 4.
  ASSERT_EQ(Put(setup, u"CircleShape", {S(3)}), 0);
  ASSERT_EQ(Put(setup, u"CircleMode", {S(4)}), 0);
  // Switches the document to an input mode, giving it a factory that builds a plain mode object of
  // the asked type. The answer is 1 when the switch succeeds.
  auto enter = [this](int type) {
    return doc->SwitchInputMode(type, [this](int t) {
      return std::make_unique<CStandInMouseMode>(doc.get(), MouseModeSpec{t});
    });
  };
  struct Case {
    int mode;
    int16_t shape;
    int16_t circleMode;
  };
  // Modes 27, 34, 26 and 29 answer fixed values whatever was put; 14 and 10 answer the put ones,
  // shape 3 - 1 = 2 and circle mode 4.
  const Case cases[] = {{27, 1, 2}, {34, 1, 2}, {26, 0, 1}, {29, 3, 3}, {14, 2, 4}, {10, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(enter(c.mode), 1);
    EXPECT_EQ(Fields()->SelectCircleShape(), c.shape);
    EXPECT_EQ(Fields()->SelectCircleMode(), c.circleMode);
  }
  ASSERT_EQ(Put(setup, u"LineHVMode", {S(2)}), 0);
  ASSERT_EQ(Put(setup, u"LineRoadMode", {S(3)}), 0);
  ASSERT_EQ(enter(23), 1);
  // Two different values were put so that the answer shows which member was consulted: mode 23
  // takes LineRoadMode (3) and mode 10 takes LineHVMode (2). With the argument 0, mode 10 answers
  // 1 and so neither of them.
  EXPECT_EQ(Fields()->SelectLineMode(1), 3);
  ASSERT_EQ(enter(10), 1);
  EXPECT_EQ(Fields()->SelectLineMode(1), 2);
  EXPECT_EQ(Fields()->SelectLineMode(0), 1);
}

TEST_F(InputSetupTest, TheSpecialFigureModeIsKeptForTheSameKindAndRebuiltForAnother) {
  IScriptObject* setup = InputSetupObject();
  // Counts the factory calls, which tells a kept mode from one that was built again.
  int built = 0;
  auto enter = [this, &built] {
    return doc->SwitchInputMode(ISetupDocument::kSpecialFigureMode, [this, &built](int t) {
      ++built;
      return std::make_unique<CStandInMouseMode>(doc.get(), MouseModeSpec{t});
    });
  };
  ASSERT_EQ(Put(setup, u"SpecialFigureKind", {S(7)}), 0);
  ASSERT_EQ(enter(), 1);
  // Remembered for comparison and not dereferenced, since the mode may be gone once another has
  // been built.
  CMouseMode* running = doc->GetCurrentMode();
  ASSERT_EQ(enter(), 1);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(doc->GetCurrentMode(), running);
  ASSERT_EQ(Put(setup, u"SpecialFigureKind", {S(9)}), 0);
  ASSERT_EQ(enter(), 1);
  EXPECT_EQ(built, 2);
  EXPECT_NE(doc->GetCurrentMode(), running);
}

TEST_F(InputSetupTest, SnappingValuesAreTheApplicationsAndSeenByEveryDocument) {
  IScriptObject* setup = InputSetupObject();
  ASSERT_EQ(Put(setup, u"SmartMouseSnap", {L(0x15)}), 0);
  ASSERT_EQ(Put(setup, u"SnapAngleDegree", {L(15)}), 0);
  EXPECT_EQ(TheDravApp().Settings().smartMouseSnapWord, 0x15u);
  EXPECT_EQ(TheDravApp().GetSnapAngleDegree(), 15);
  // This document is made after the puts, so it can't have been told of them; its value has to
  // come from the application.
  membercalls::MemberDocPtr other(new CDravDoc);
  other->InitializeData();
  // Keeps the second document's setup referenced while the member is read from it.
  shared::OwnedScriptValue held;
  ASSERT_EQ(membercalls::Call(other.get(), u"InputSetup", kSprInvokeGet, {}, &held), 0);
  shared::OwnedScriptValue snap;
  ASSERT_EQ(CallObject(HeldObject(held), u"SmartMouseSnap", kSprInvokeGet, {}, &snap), 0);
  EXPECT_EQ(snap.ToLong(), 0x15);
}

}  // namespace
