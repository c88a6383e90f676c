// The callback slots through which macros replace some of the core's
// answers: their defaults, names and native functions, and the invokers of
// each signature.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CallbackSlots.h"
#include "CoreAppTestSupport.h"
#include "DravCom.h"
#include "FakeScriptObject.h"
#include "shared/CommandTableEntry.h"

namespace {

using core::CallbackKind;
using shared::ScriptValue;

// The return value is the answer of the invoker, so a value of 21 shows up as 42 without any
// result being written.
int Doubled(ScriptValue* value) { return 2 * value->payload.i32; }
// Uses both ways back: the sum goes into the result, while the answer is a fixed 5.
int Summed(ScriptValue* result, ScriptValue* first, ScriptValue* second) {
  result->SetLong(first->payload.i32 + second->payload.i32);
  return 5;
}

// What the native functions of the tests were called with.
struct NativeCall {
  // Numbers are widened to 64 bits so that integers of different sizes and flags fit in one list.
  // Texts are copied, so they can be checked after the call is over; the object is just a pointer
  // and is not owned.
  std::vector<int64_t> numbers;
  std::vector<std::u16string> texts;
  IScriptObject* object = nullptr;
};
// The recording functions are stored as plain function pointers and cannot capture anything, so
// what they saw has to go through this shared record.
NativeCall& LastNative() {
  static NativeCall call;
  return call;
}

// The slots are shared by the whole process, so they are emptied both before and after a test.
// Otherwise a name or function left behind could answer in another test, and a slot expected to be
// empty would not be.
class CallbackSlots : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    core::ResetCallbacks();
    LastNative() = {};
  }
  void TearDown() override {
    core::ResetCallbacks();
    CoreTest::TearDown();
  }
};

TEST_F(CallbackSlots, TheDefaultsNameSlotsZeroToThirteen) {
  const char16_t* const names[] = {u"DRAV_QuerySystemRegDataArray",
                                   u"DRAV_QueryDialogRegData",
                                   u"DRAV_CB_ConvertDialogName",
                                   u"DRAV_CB_ConvertProjectName",
                                   u"DRAV_CB_OnClickGadget",
                                   u"DRAV_CB_HelpConvertFileIDtoFileName",
                                   u"Drav_FontNameChange",
                                   u"PMR_GetFontSizeList",
                                   u"DRAV_CB_DisplayInformation",
                                   u"DRAV_CB_ExecuteMenuMacro",
                                   u"DRAV_GetInitialKeyAssign",
                                   u"DRAV_GetInitialKeyMode",
                                   u"DRAV_ExecuteMacro",
                                   u"DRAV_QuerySystemRegDataValue"};
  // Slot 15 is named before the defaults are set. It must still have that name afterwards, since
  // the defaults reach only slots 0 to 13.
  core::SetCallbackSlotName(15, u"Mine");
  core::InitCallbackSlots();
  for (int16_t i = 0; i < 14; ++i) {
    const core::CallbackSlot* slot = core::GetCallback(i);
    // The slot is checked with ASSERT because the lines below read through the pointer.
    ASSERT_NE(slot, nullptr) << i;
    EXPECT_EQ(slot->kind, CallbackKind::MacroName);
    EXPECT_EQ(std::u16string(slot->name.get()), names[i]) << i;
  }
  // A slot that was not set is reported as a null pointer, not as a slot with an empty name.
  EXPECT_EQ(core::GetCallback(14), nullptr);
  EXPECT_EQ(core::GetCallback(16), nullptr);
  EXPECT_EQ(std::u16string(core::GetCallback(15)->name.get()), u"Mine");
  EXPECT_EQ(core::DefaultCallbackName(14), nullptr);
}

TEST_F(CallbackSlots, ASecondNameReplacesTheFirst) {
  core::SetCallbackSlotName(3, u"FirstMacro");
  core::SetCallbackSlotName(3, u"SecondMacro");
  const core::CallbackSlot* slot = core::GetCallback(3);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->kind, CallbackKind::MacroName);
  EXPECT_EQ(std::u16string(slot->name.get()), u"SecondMacro");
  // A slot holds either a name or a function. Setting the function drops the name, and clearing
  // the slot afterwards makes it null again.
  core::SetCallbackSlotFunction(3, &Doubled);
  EXPECT_EQ(core::GetCallback(3)->name, nullptr);
  core::ClearCallbackSlot(3);
  EXPECT_EQ(core::GetCallback(3), nullptr);
}

// Every invoker of an empty slot, or of an index outside the slots, calls
// nothing and answers -2; so does a native function of another signature.
TEST_F(CallbackSlots, EmptySlotsAnswerMinusTwoCallingNothing) {
  coretest::FakeScriptObject library;
  // The function exists and could be called, so the empty call list at the end really shows that
  // the names set outside the range were not used.
  library.On(u"Anything", [](const std::vector<const SprValue*>&, SprValue*) {});
  SprRegisterLibrary(&library);
  ScriptValue value;
  // One entry per signature, each taking the slot index, so the loops below can try every
  // signature on any slot.
  const std::vector<std::function<int(int16_t)>> invokers = {
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value); },
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value, &value, &value); },
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value, 1); },
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value, u"t"); },
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value, 1, u"t"); },
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value, u"t", int16_t{1}); },
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value, u"t", &value); },
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value, 1, true, nullptr); },
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value, u"a", u"b", &value); },
      [&](int16_t i) { return core::InvokeCallbackSlot(i, &value, &value, &value, &value); },
  };
  // Neither index is a slot, so these names must have no effect. In the loop, 0 and 16 stand for
  // slots that are empty, 17 and -1 for indexes outside the range.
  core::SetCallbackSlotName(17, u"Anything");
  core::SetCallbackSlotName(-1, u"Anything");
  for (size_t k = 0; k < invokers.size(); ++k) {
    for (int16_t i : {int16_t{0}, int16_t{16}, int16_t{17}, int16_t{-1}})
      EXPECT_EQ(invokers[k](i), core::kEmptyCallbackSlot) << k << " slot " << i;
  }
  EXPECT_TRUE(library.calls.empty());
  // A native function answers only through its own signature.
  core::SetCallbackSlotFunction(4, &Doubled);
  // The loop begins at 1 because entry 0 has the signature of Doubled and would call it. The other
  // nine do not match and get -2.
  for (size_t k = 1; k < invokers.size(); ++k)
    EXPECT_EQ(invokers[k](4), core::kEmptyCallbackSlot) << k;
  SprRevokeLibrary(&library);
}

// Kind 2: the native function gets the result and the raw arguments.
TEST_F(CallbackSlots, NativeSlotsCallTheirFunctionWithTheRawArguments) {
  core::SetCallbackSlotFunction(5, &Doubled);
  EXPECT_EQ(core::GetCallback(5)->kind, CallbackKind::Native);
  ScriptValue value = coretest::LongValue(21);
  EXPECT_EQ(core::InvokeCallbackSlot(5, &value), 42);
  // The same slot now takes a function of another signature, and the invoker with three values
  // reaches it. The answer 5 is the function's return value, and the result holds 2 + 3.
  core::SetCallbackSlotFunction(5, &Summed);
  ScriptValue result;
  ScriptValue first = coretest::LongValue(2);
  ScriptValue second = coretest::LongValue(3);
  EXPECT_EQ(core::InvokeCallbackSlot(5, &result, &first, &second), 5);
  EXPECT_EQ(result.payload.i32, 5);

  // The plus sign turns the lambda into a plain function pointer, whose type then selects the
  // matching overload.
  core::SetCallbackSlotFunction(
      6, +[](ScriptValue*, int32_t n, bool flag, IScriptObject* object) {
        LastNative() = {{n, flag ? 1 : 0}, {}, object};
        return 6;
      });
  coretest::FakeScriptObject font;
  EXPECT_EQ(core::InvokeCallbackSlot(6, &result, 12, true, &font), 6);
  EXPECT_EQ(LastNative().numbers, (std::vector<int64_t>{12, 1}));
  EXPECT_EQ(LastNative().object, &font);
  core::SetCallbackSlotFunction(
      9, +[](ScriptValue*, const char16_t* text, int16_t n) {
        // The text is copied into a string while the call is running. The -3 keeps its sign when
        // it is widened.
        LastNative() = {{n}, {text}, nullptr};
        return 9;
      });
  EXPECT_EQ(core::InvokeCallbackSlot(9, &result, u"menu", int16_t{-3}), 9);
  EXPECT_EQ(LastNative().numbers, (std::vector<int64_t>{-3}));
  EXPECT_EQ(LastNative().texts, (std::vector<std::u16string>{u"menu"}));
  core::SetCallbackSlotFunction(
      13, +[](ScriptValue*, const char16_t* a, const char16_t* b, ScriptValue* out) {
        // The last argument is the caller's own value and not a copy, so the 77 written here is
        // found in it after the call.
        out->SetLong(77);
        LastNative() = {{}, {a, b}, nullptr};
        return 13;
      });
  ScriptValue filled;
  EXPECT_EQ(core::InvokeCallbackSlot(13, &result, u"key", u"name", &filled), 13);
  EXPECT_EQ(LastNative().texts, (std::vector<std::u16string>{u"key", u"name"}));
  EXPECT_EQ(filled.payload.i32, 77);
}

// Kind 1: the macro function gets the arguments as macro values: numbers,
// wide strings, booleans, objects, and values by reference that it fills.
TEST_F(CallbackSlots, NamedSlotsRunTheMacroFunctionWithMacroArguments) {
  // The library keeps copies of the arguments, the object among them.
  coretest::FakeScriptObject font;
  // Locals are destroyed in reverse order, so the library with its copies of the arguments goes
  // before the font object they refer to.
  coretest::FakeScriptObject library;
  library.On(u"Seen", [](const std::vector<const SprValue*>& args, SprValue* result) {
    // Every by-reference argument is filled with its position.
    for (size_t i = 0; i < args.size(); ++i) {
      if (SprTypeOf(args[i]->tag) == kSprTypeByRef)
        static_cast<ScriptValue*>(args[i]->payload.ptr)->SetLong(100 + static_cast<int32_t>(i));
    }
    // The result is the number of arguments, which lets the caller see that the macro's own value
    // comes back apart from the answer 0.
    static_cast<ScriptValue*>(result)->SetLong(static_cast<int32_t>(args.size()));
  });
  SprRegisterLibrary(&library);
  // All the slots get the same function, so one list of calls shows what each signature turns its
  // arguments into.
  for (int16_t slot = 0; slot < 16; ++slot) core::SetCallbackSlotName(slot, u"Seen");
  shared::OwnedScriptValue result;
  ScriptValue a, b, c;
  EXPECT_EQ(core::InvokeCallbackSlot(0, &result, u"Sys", &a), 0);
  EXPECT_EQ(core::InvokeCallbackSlot(2, &result, 7), 0);
  EXPECT_EQ(core::InvokeCallbackSlot(4, &result, u"gadget"), 0);
  EXPECT_EQ(core::InvokeCallbackSlot(6, &result, 9, true, &font), 0);
  EXPECT_EQ(core::InvokeCallbackSlot(7, &result, &a, &b, &c), 0);
  // Slot 7 was called with three values, so the macro returned 3, while the invoker's answer was 0
  // for a macro that ran.
  EXPECT_EQ(result.payload.i32, 3);
  EXPECT_EQ(core::InvokeCallbackSlot(9, &result, u"menu", int16_t{2}), 0);
  EXPECT_EQ(core::InvokeCallbackSlot(12, &result, 5, u"macro"), 0);
  EXPECT_EQ(core::InvokeCallbackSlot(13, &result, u"k", u"n", &c), 0);
  const std::vector<const coretest::FakeCall*> calls = library.CallsOf(u"Seen");
  ASSERT_EQ(calls.size(), 8u);
  auto types = [](const coretest::FakeCall* call) {
    std::vector<uint32_t> list;
    for (const ScriptValue& arg : call->args) list.push_back(SprTypeOf(arg.tag));
    return list;
  };
  const uint32_t ref = kSprTypeByRef;
  // The rows follow the order of the calls above. A 16-bit number has to arrive as a short and not
  // as a long, which the row for slot 9 checks.
  const std::vector<std::vector<uint32_t>> expected = {
      {kSprTypeString, ref},
      {kSprTypeLong},
      {kSprTypeString},
      {kSprTypeLong, kSprTypeBoolean, kSprTypeObject},
      {ref, ref, ref},
      {kSprTypeString, kSprTypeShort},
      {kSprTypeLong, kSprTypeString},
      {kSprTypeString, kSprTypeString, ref},
  };
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(types(calls[i]), expected[i]) << i;
  EXPECT_EQ(coretest::TextOf(calls[0]->args[0]), u"Sys");
  EXPECT_EQ(calls[1]->args[0].payload.i32, 7);
  EXPECT_EQ(calls[5]->args[1].payload.i32, 2);
  EXPECT_EQ(coretest::TextOf(calls[7]->args[1]), u"n");
  // A value is filled with 100 plus its position in the latest call that had it: a was second for
  // slot 0 and got 101, then first for slot 7 and got 100. For c the position was the third both
  // times, so it stays 102.
  EXPECT_EQ(a.payload.i32, 100);
  EXPECT_EQ(b.payload.i32, 101);
  EXPECT_EQ(c.payload.i32, 102);
  SprRevokeLibrary(&library);
}

TEST_F(CallbackSlots, NamedSlotsRunTheCoresOwnFunctionsAndPassTheirErrors) {
  // The registered script object is a member of the server, so it is revoked before the server is
  // released at the end.
  CDravCom* server = static_cast<CDravCom*>(RUNTIME_CLASS(CDravCom)->CreateObject());
  SprRegisterLibrary(&server->m_xScript);
  // DRAV_STDFUNCTION without arguments runs command 0, which no entry has.
  core::SetCallbackSlotName(0, u"DRAV_STDFUNCTION");
  shared::OwnedScriptValue value;
  // The two outcomes are kept apart: the answer 0 says that the function ran, and the value holds
  // what the command returned.
  EXPECT_EQ(core::InvokeCallbackSlot(0, &value), 0);
  EXPECT_EQ(value.tag, kSprLongTag);
  EXPECT_EQ(value.payload.i32, shared::kCommandCancelled);
  // Two values passed by reference.
  answer = IDRETRY;
  core::SetCallbackSlotName(16, u"DRAV_DISPLAYMSGBOX");
  ScriptValue code = coretest::LongValue(coretest::kQuestion);
  ScriptValue flags = coretest::LongValue(MB_RETRYCANCEL);
  // The code and the flags go in by reference and are read as numbers: the style of the box is the
  // flags value, and the button chosen by the test comes back in the result.
  EXPECT_EQ(core::InvokeCallbackSlot(16, &value, &code, &flags), 0);
  EXPECT_EQ(value.payload.i32, IDRETRY);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].style, MB_RETRYCANCEL);
  // A name the run time does not know raises.
  core::SetCallbackSlotName(2, u"NO_SUCH_MACRO");
  // An error from the run time passes through the invoker as an exception and is not turned into
  // -2, which is kept for slots with nothing to call.
  EXPECT_THROW(core::InvokeCallbackSlot(2, &value, 1), CSprException);
  SprRevokeLibrary(&server->m_xScript);
  server->ExternalRelease();
}

TEST_F(CallbackSlots, ResetEmptiesEverySlot) {
  // Fills the table in three ways, with the defaults, a further name and a function that replaces
  // the default of slot 8, so the reset is tried on both kinds of slot.
  core::InitCallbackSlots();
  core::SetCallbackSlotName(16, u"B");
  core::SetCallbackSlotFunction(8, &Doubled);
  core::ResetCallbacks();
  for (int16_t i = 0; i < core::kCallbackSlotCount; ++i) EXPECT_EQ(core::GetCallback(i), nullptr);
}

}  // namespace
