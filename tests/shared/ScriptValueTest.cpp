/*
 * Checks who owns what in run-time values, how longs narrow, how arguments are fetched from a
 * frame, and the object and record helpers. Ownership shows in tags, payload addresses and the
 * m_dwRef of a CTestShape. SprArgPosition is shared state that the argument getters write, so the
 * tests seed or reset it before they look at it.
 */
#include <gtest/gtest.h>

#include "BindingTestSupport.h"
#include "TestBoundClasses.h"
#include "bwpre/Record.h"
#include "shared/Binding.h"
#include "shared/ScriptValue.h"

namespace {

using namespace bindingtest;
using shared::OwnedScriptValue;
using shared::ScriptValue;

// Takes a plain function pointer, so a lambda passed here cannot capture. The result is 0 when
// nothing was raised; exceptions of other types pass through.
int32_t ScriptErrorOf(void (*f)()) {
  try {
    f();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

TEST(ScriptValue, ClearingAValueThatOwnsNothingDoesNothing) {
  OwnedScriptValue text = {};
  text.InitFromScriptString(shared::CScriptString(u"abc"));
  ScriptValue shallow;
  // A shallow copy shares the payload but loses the owner bit: 0x8080000E becomes 0x0080000E.
  // Clear goes by that bit and so leaves the shared block to its owner.
  shallow.ShallowCopy(text);
  EXPECT_EQ(shallow.tag, 0x0080000Eu);
  shallow.Clear();
  EXPECT_EQ(shallow.tag, 0x0080000Eu);  // untouched
  ScriptValue full;
  full.Copy(text);
  EXPECT_EQ(full.tag, 0x8080000Eu);
  EXPECT_NE(full.payload.ptr, text.payload.ptr);
  full.Clear();

  OwnedScriptValue record;
  record.InitRecord();
  ScriptValue view;
  view.ShallowCopy(record);
  view.Clear();  // the record is still whole
  EXPECT_EQ(SprArrayCount(&record.payload), 0u);
}

// A byte here is signed, from -128 to 127, so 128 fits a short but overflows a byte.
TEST(ScriptValue, ChecksOfShortsAndBytes) {
  struct Case {
    int32_t value;
    bool fitsShort;
    bool fitsByte;
  } cases[] = {{32767, true, false},   {-32768, true, false}, {32768, false, false},
               {-32769, false, false}, {127, true, true},     {-128, true, true},
               {128, true, false}};
  for (const Case& c : cases) {
    ScriptValue v = LongValue(c.value);
    bool shortFits = true;
    try {
      EXPECT_EQ(v.ToShortChecked(), c.value);
    } catch (const CSprException& e) {
      EXPECT_EQ(e.Number(), SprErrOverflow);
      shortFits = false;
    }
    bool byteFits = true;
    try {
      EXPECT_EQ(v.ToByteChecked(), c.value);
    } catch (const CSprException& e) {
      EXPECT_EQ(e.Number(), SprErrOverflow);
      byteFits = false;
    }
    EXPECT_EQ(shortFits, c.fitsShort) << c.value;
    EXPECT_EQ(byteFits, c.fitsByte) << c.value;
  }
  SprClearErrorState();
}

// Index 5 of a two-argument frame gives the shared empty value, and the position is counted from
// 1, hence 6. The reset to 0 then shows that PeekArg leaves the position alone.
TEST(ScriptValue, GetArgBeyondTheFrameIsEmptyAndSetsThePosition) {
  PushedFrame frame({LongValue(1), LongValue(2)});
  const ScriptValue& arg = frame.Frame()->GetArg(5);
  EXPECT_EQ(arg.tag, 0x00400001u);
  EXPECT_EQ(&arg, &shared::kEmptyScriptValue);
  EXPECT_EQ(SprArgPosition.context, 0u);
  EXPECT_EQ(SprArgPosition.argument, 6u);
  SprArgPosition = {0, 0};
  EXPECT_EQ(frame.Frame()->PeekArg(1).payload.i32, 2);
  EXPECT_EQ(SprArgPosition.argument, 0u);
}

TEST(ScriptValue, GetArgCheckedRestoresThePositionAlsoWhenItRaises) {
  ScriptValue nothing;
  nothing.InitObject(nullptr, shared::kInitObjectOwner);
  PushedFrame frame({LongValue(1), nothing});
  // Arbitrary marks that must come back. While the check runs the position is its own, which is
  // why the message names argument 2 and not 9.
  SprArgPosition = {3, 9};
  ScriptValue copy;
  frame.Frame()->GetArgChecked(copy, 0, shared::kScriptObjectBits);
  EXPECT_EQ(copy.payload.i32, 1);
  EXPECT_EQ(SprArgPosition.argument, 9u);
  try {
    frame.Frame()->GetArgChecked(copy, 1, shared::kScriptObjectBits);
    FAIL() << "a Nothing object passed the check";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrObjectRequired);
    EXPECT_EQ(SprGetLastError()->description, u"Object required (argument 2)");
  }
  EXPECT_EQ(SprArgPosition.context, 3u);
  EXPECT_EQ(SprArgPosition.argument, 9u);
  SprClearErrorState();
}

TEST(ScriptValue, ObjectsAndNothing) {
  EXPECT_EQ(ScriptErrorOf([] {
              ScriptValue v;
              shared::MakeObjectValueOrNothing(v, nullptr);
              EXPECT_EQ(v.tag, 0x40880010u);
              EXPECT_EQ(v.payload.object, SprNothingObject);
              v.Clear();
              shared::RequireValidReference(v);
            }),
            SprErrObjectRequired);

  CTestShape* shape = shared::CreateBoundObject<CTestShape>();
  TestDocument document;
  shape->m_pDocument = &document;
  {
    ScriptValue borrowed;
    // With flag 0 the value only borrows: no owner bit and no added reference, so the shape must
    // outlive it.
    shared::MakeObjectValue(borrowed, &shape->m_xScript, 0);
    EXPECT_EQ(borrowed.tag, 0x00880010u);
    EXPECT_EQ(shape->m_dwRef, 1);

    OwnedScriptValue owned;
    shared::MakeObjectValueOrNothing(owned, &shape->m_xScript);
    EXPECT_EQ(owned.tag, 0x80880010u);
    EXPECT_EQ(shape->m_dwRef, 2);

    IScriptObject* slot = nullptr;
    // Follow the count: the owned value made it 2, the slot makes it 3, and ReleaseHeldInterface
    // takes it back to 2 and nulls the slot. GetInterface adds one that the caller must release.
    EXPECT_EQ(shared::StoreValueObject(owned, slot), &shape->m_xScript);
    EXPECT_EQ(shape->m_dwRef, 3);
    shared::ReleaseHeldInterface(slot);
    EXPECT_EQ(slot, nullptr);
    IUnknown* unknown = owned.GetInterface();
    EXPECT_EQ(shape->m_dwRef, 3);
    unknown->Release();
  }
  EXPECT_EQ(shape->m_dwRef, 1);
  shape->ExternalRelease();
  EXPECT_EQ(CTestShape::liveCount, 0);
}

TEST(ScriptValue, AssignRuntimeSlotReplacesTheMember) {
  OwnedScriptValue record;
  record.InitRecord();
  ScriptValue first = TextValue(u"first");
  // The slot takes over the payload and leaves the source empty, so the source needs no Clear
  // afterwards.
  shared::AssignRuntimeSlot(record, 4, first);
  EXPECT_EQ(first.tag, 0x00400001u);  // moved in
  ScriptValue second = TextValue(u"second");
  shared::AssignRuntimeSlot(record, 4, second);
  SprValue key = LongValue(4);
  OwnedScriptValue read;
  ASSERT_EQ(SprInvokeMethod(&record, 1, &key, &read), 1);
  EXPECT_EQ(TextOf(read), u"second");
  EXPECT_EQ(SprArrayCount(&record.payload), 1u);
}

}  // namespace
