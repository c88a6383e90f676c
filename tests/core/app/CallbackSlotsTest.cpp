// The callback slots the application library calls back through.
#include <gtest/gtest.h>

#include "CallbackSlots.h"
#include "CoreAppTestSupport.h"
#include "DravCom.h"
#include "FakeScriptObject.h"
#include "shared/CommandTableEntry.h"

namespace {

using core::CallbackKind;

int Doubled(shared::ScriptValue* value) { return 2 * value->payload.i32; }
int Summed(shared::ScriptValue* result, shared::ScriptValue* first, shared::ScriptValue* second) {
  result->SetLong(first->payload.i32 + second->payload.i32);
  return 5;
}

class CallbackSlots : public coretest::CoreTest {
 protected:
  void TearDown() override {
    core::ResetCallbacks();
    CoreTest::TearDown();
  }
};

TEST_F(CallbackSlots, ASecondNameReplacesTheFirst) {
  core::SetCallbackName(3, u"FirstMacro");
  core::SetCallbackName(3, u"SecondMacro");
  const core::CallbackSlot* slot = core::GetCallback(3);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->kind, CallbackKind::MacroName);
  EXPECT_EQ(std::u16string(slot->name.get()), u"SecondMacro");
  core::ClearCallback(3);
  EXPECT_EQ(core::GetCallback(3), nullptr);
}

TEST_F(CallbackSlots, EmptySlotsAnswerMinusTwoAndIndexesOutsideNameNoSlot) {
  shared::ScriptValue value;
  EXPECT_EQ(core::GetCallback(0), nullptr);
  EXPECT_EQ(core::CallCallback2(0, &value, &value, &value), core::kEmptyCallbackSlot);
  EXPECT_EQ(core::CallCallback(16, &value), core::kEmptyCallbackSlot);
  core::SetCallbackName(17, u"Outside");
  core::SetCallbackName(-1, u"Outside");
  EXPECT_EQ(core::GetCallback(17), nullptr);
  EXPECT_EQ(core::GetCallback(-1), nullptr);
}

TEST_F(CallbackSlots, NativeSlotsCallTheirFunction) {
  core::SetCallbackFunction(5, &Doubled, &Summed);
  ASSERT_NE(core::GetCallback(5), nullptr);
  EXPECT_EQ(core::GetCallback(5)->kind, CallbackKind::Native);
  shared::ScriptValue value = coretest::LongValue(21);
  EXPECT_EQ(core::CallCallback(5, &value), 42);
  shared::ScriptValue result;
  shared::ScriptValue first = coretest::LongValue(2);
  shared::ScriptValue second = coretest::LongValue(3);
  EXPECT_EQ(core::CallCallback2(5, &result, &first, &second), 5);
  EXPECT_EQ(result.payload.i32, 5);
}

TEST_F(CallbackSlots, NamedSlotsRunTheMacroFunctionByName) {
  CDravCom* server = static_cast<CDravCom*>(RUNTIME_CLASS(CDravCom)->CreateObject());
  SprRegisterLibrary(&server->m_xScript);
  // DRAV_STDFUNCTION without arguments runs command 0, which no entry has.
  core::SetCallbackName(0, u"DRAV_STDFUNCTION");
  shared::OwnedScriptValue value;
  EXPECT_EQ(core::CallCallback(0, &value), 0);
  EXPECT_EQ(value.tag, kSprLongTag);
  EXPECT_EQ(value.payload.i32, shared::kCommandCancelled);
  // Two values passed by reference.
  answer = IDRETRY;
  core::SetCallbackName(16, u"DRAV_DISPLAYMSGBOX");
  shared::ScriptValue code = coretest::LongValue(coretest::kQuestion);
  shared::ScriptValue flags = coretest::LongValue(MB_RETRYCANCEL);
  EXPECT_EQ(core::CallCallback2(16, &value, &code, &flags), 0);
  EXPECT_EQ(value.payload.i32, IDRETRY);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].style, MB_RETRYCANCEL);
  // A name the run time does not know raises.
  core::SetCallbackName(2, u"NO_SUCH_MACRO");
  EXPECT_THROW(core::CallCallback(2, &value), CSprException);
  SprRevokeLibrary(&server->m_xScript);
  server->ExternalRelease();
}

TEST_F(CallbackSlots, ResetEmptiesEverySlot) {
  core::SetCallbackName(0, u"A");
  core::SetCallbackName(16, u"B");
  core::SetCallbackFunction(8, &Doubled, nullptr);
  core::ResetCallbacks();
  for (int16_t i = 0; i < core::kCallbackSlotCount; ++i) EXPECT_EQ(core::GetCallback(i), nullptr);
}

}  // namespace
