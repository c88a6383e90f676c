// Calls by name into run-time objects and functions, and the codes of
// caught exceptions.
#include <gtest/gtest.h>

#include "FakeScriptObject.h"
#include "ScriptCalls.h"
#include "bwpre/Errors.h"
#include "zidu/Exceptions.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;

class ScriptCalls : public ::testing::Test {
 protected:
  void TearDown() override { SprClearErrorState(); }
};

TEST_F(ScriptCalls, TryCallAnswersDoneUnknownMemberOrTheErrorCode) {
  FakeScriptObject object;
  object.On(u"Twice", [](const std::vector<const SprValue*>& args, SprValue* result) {
    result->tag = kSprLongTag;
    result->payload.i32 = 2 * SprToInteger(args[0]);
  });
  object.On(u"Fail", [](const std::vector<const SprValue*>&, SprValue*) {
    SprRaiseError(SprErrTypeMismatch);
  });
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(21);
  const shared::ScriptArg* args[] = {&arg};

  shared::OwnedScriptValue result;
  EXPECT_EQ(core::TryCallMethodByName(&object, u"twice", &result, 1, args), core::kCallDone);
  EXPECT_EQ(result.tag, kSprLongTag);
  EXPECT_EQ(result.payload.i32, 42);

  EXPECT_EQ(core::TryCallMethodByName(&object, u"Missing", &result, 1, args), core::kCallNoMember);
  EXPECT_EQ(core::TryCallMethodByName(nullptr, u"Twice", &result, 1, args), core::kCallNoMember);
  // A run-time error: its code, the error state cleared, the result as it was.
  EXPECT_EQ(core::TryCallMethodByName(&object, u"Fail", &result, 0), static_cast<int>(0x800A000D));
  EXPECT_FALSE(SprGetLastError()->pending);
  EXPECT_EQ(result.payload.i32, 42);
  // The arguments went back off the value stack.
  EXPECT_EQ(object.refs, 1);
}

TEST_F(ScriptCalls, AClassLibraryExceptionIsDeletedAndMapped) {
  FakeScriptObject object;
  object.On(u"NoMemory",
            [](const std::vector<const SprValue*>&, SprValue*) { AfxThrowMemoryException(); });
  object.On(u"OleFailure",
            [](const std::vector<const SprValue*>&, SprValue*) { AfxThrowOleException(E_FAIL); });
  // Memory: the run time's out-of-memory error; anything it cannot map: 1.
  EXPECT_EQ(core::TryCallMethodByName(&object, u"NoMemory", nullptr), static_cast<int>(0x800A0007));
  EXPECT_EQ(core::TryCallMethodByName(&object, u"OleFailure", nullptr), 1);
  EXPECT_FALSE(SprGetLastError()->pending);
}

TEST_F(ScriptCalls, TheCurrentErrorCodeIsTheResultAboveFfffElseTheNumber) {
  struct Case {
    HRESULT result;
    int32_t number;
    int32_t code;
  };
  const Case cases[] = {
      {static_cast<HRESULT>(0x02030A6D), 17, 0x02030A6D},
      {static_cast<HRESULT>(0x800A000D), 13, static_cast<int32_t>(0x800A000D)},
      {static_cast<HRESULT>(0x0000FFFF), 321, 321},
      {0, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    SprSetErrorInfo(0, u"", c.result, 0, c.number, nullptr, 0, 0);
    EXPECT_EQ(core::GetLastScriptErrorCode(), c.code);
  }
}

TEST_F(ScriptCalls, PropertiesAreReadAndPutByName) {
  FakeScriptObject object;
  object.Property(u"Left", LongValue(3));
  const shared::ScriptArg value = shared::ScriptArg::InitLong(9);
  const shared::ScriptArg* args[] = {&value};
  EXPECT_EQ(core::TryPutPropertyByName(&object, u"Left", 1, args), core::kCallDone);
  shared::OwnedScriptValue read;
  EXPECT_EQ(core::TryGetPropertyByName(&object, u"LEFT", &read), core::kCallDone);
  EXPECT_EQ(read.payload.i32, 9);
  EXPECT_EQ(core::TryPutPropertyByName(&object, u"Top", 1, args), core::kCallNoMember);
}

TEST_F(ScriptCalls, ScratchValuesGrowAndAreFreed) {
  shared::ScriptValue* values = core::GetScratchValues(2);
  ASSERT_NE(values, nullptr);
  values[1] = coretest::TextValue(u"kept until freed");
  EXPECT_NE(core::GetScratchValues(5), nullptr);
  core::FreeScratchValues();  // the owned text is released (a leak otherwise)
  EXPECT_EQ(core::GetScratchValues(1)[0].tag, kSprEmptyTag);
  core::FreeScratchValues();
}

}  // namespace
