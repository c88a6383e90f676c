// The value helpers over argument frames: missing arguments and the
// checked conversion to a signed 8-bit number.
#include <gtest/gtest.h>

#include "CoreAppTestSupport.h"
#include "FakeScriptObject.h"
#include "MacroCalls.h"
#include "shared/ScriptArgFrame.h"

namespace {

using shared::ScriptArg;

// Every index at or beyond the count is missing, and so is an omitted or
// empty argument; a given one of any other type is not.
TEST(MacroCalls, AnArgumentIsMissingAtAndBeyondTheCount) {
  const ScriptArg given = ScriptArg::InitLong(0);
  const ScriptArg omitted = ScriptArg::InitMissing();
  const ScriptArg text = ScriptArg::InitWideString(u"");
  const ScriptArg* args[] = {&given, &omitted, &text};
  shared::ScriptArgFrame frame(3, args);
  EXPECT_FALSE(core::ArgIsMissing(frame.Frame(), 0));
  EXPECT_TRUE(core::ArgIsMissing(frame.Frame(), 1));
  EXPECT_FALSE(core::ArgIsMissing(frame.Frame(), 2));
  for (uint32_t i : {3u, 4u, 100u, 0xFFFFu}) EXPECT_TRUE(core::ArgIsMissing(frame.Frame(), i)) << i;
  shared::ScriptArgFrame none(0, nullptr);
  EXPECT_TRUE(core::ArgIsMissing(none.Frame(), 0));
}

TEST(MacroCalls, ACharTakesMinus128To127AndRaisesOverflowBeyond) {
  for (int32_t n : {-128, -1, 0, 127}) {
    EXPECT_EQ(core::ScriptValueToChar(coretest::LongValue(n)), n);
  }
  // Through the run time's conversion: a text of a number converts.
  shared::OwnedScriptValue text;
  text.InitFromScriptString(shared::CScriptString(u"100"));
  EXPECT_EQ(core::ScriptValueToChar(text), 100);
  for (int32_t n : {128, -129, 70000}) {
    SCOPED_TRACE(n);
    try {
      core::ScriptValueToChar(coretest::LongValue(n));
      ADD_FAILURE() << "no overflow";
    } catch (const CSprException& e) {
      EXPECT_EQ(e.Number(), SprErrOverflow);
      SprClearErrorState();
    }
  }
}

}  // namespace
