// The run time's "ThisTime", "Left" and "Right", found by name like a
// library function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "RuntimeTestValues.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "bwpre/TimeAndText.h"
#include "win/Timer.h"

namespace {

namespace bt = bwpretest;

// Calls the named function with the arguments; the answer's text.
std::u16string CallByName(const char16_t* function, std::vector<SprValue> args) {
  // Released frees the function value and the name when it leaves scope, so both go even if the
  // call throws.
  bt::Released call(SprEmptyValue);
  bt::Released name(bt::Text(function));
  SprFrameEnter(&call.value, static_cast<const SprTextBlock*>(name.value.payload.ptr));
  // Makes room for one slot per argument; first is the index of the lowest, which the copies, the
  // frame and both unwinds count from.
  const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    // The stack slot gets a copy of its own, so the caller's value is released at once and the
    // arguments need no clean-up after the call.
    SprValueCopy(SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i)), &args[i]);
    SprValueRelease(&args[i]);
  }
  SprArgFrame frame{first, static_cast<uint16_t>(args.size()), 0, 0};
  bt::Released result(SprEmptyValue);
  const SprCallRequest request{&result.value, &frame};
  try {
    SprFrameCall(&call.value, &request);
  } catch (...) {
    // The value stack outlives the call, so the slots must be taken off on the error path too, or
    // the next call would start above leftovers.
    SprStackUnwind(&SprValueStack, first);
    throw;
  }
  SprStackUnwind(&SprValueStack, first);
  return bt::TextOf(result.value);
}

class TimeAndText : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.Reset(SprClearErrorState);
    BwUseManualClock(true);
    state_.AtEnd([] { BwUseManualClock(false); });
    state_.Reset([] { SprSetTimeOfDay(std::nullopt); });
  }
  void TearDown() override { state_.Release(); }

 private:
  testsupport::ProcessStateGuard state_;
};

TEST_F(TimeAndText, ThisTimeAnswersHoursMinutesAndSecondsAndRunsWithTheClock) {
  struct Case {
    int32_t seconds;
    std::u16string text;
  };
  // Hours are written without a leading zero, minutes and seconds with one: 9 * 3600 + 5 * 60 + 7
  // gives 9:05:07.
  const Case cases[] = {
      {0, u"0:00:00"}, {23 * 3600 + 50 * 60, u"23:50:00"}, {9 * 3600 + 5 * 60 + 7, u"9:05:07"}};
  for (const Case& c : cases) {
    SprSetTimeOfDay(c.seconds);
    EXPECT_EQ(CallByName(u"thistime", {}), c.text);
  }
  // One second before midnight plus 2000 ms passes the end of the day, so the time starts over at
  // 0:00:01.
  SprSetTimeOfDay(23 * 3600 + 59 * 60 + 59);
  BwAdvanceClock(2000);
  EXPECT_EQ(CallByName(u"ThisTime", {}), u"0:00:01");
}

TEST_F(TimeAndText, LeftAndRightCutTheText) {
  struct Case {
    const char16_t* function;
    int32_t n;
    std::u16string text;
  };
  // The text has 8 characters, so counts of 20 and 9 answer the whole of it and 0 answers none.
  // "RIGHT" also shows that case does not matter in the name.
  const Case cases[] = {{u"Left", 2, u"23"},  {u"Left", 0, u""},       {u"Left", 20, u"23:50:00"},
                        {u"Right", 2, u"00"}, {u"RIGHT", 5, u"50:00"}, {u"Right", 9, u"23:50:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CallByName(c.function, {bt::Text(u"23:50:00"), bt::Long(c.n)}), c.text);
  }
}

TEST_F(TimeAndText, WrongArgumentsRaiseTheRunTimesErrors) {
  struct Case {
    const char16_t* function;
    std::vector<SprValue> args;
    int32_t error;
  };
  std::vector<Case> cases;
  // A negative count is an illegal call, while one argument too few or too many is a wrong count.
  cases.push_back({u"Left", {bt::Text(u"abc"), bt::Long(-1)}, SprErrIllegalCall});
  cases.push_back({u"Right", {bt::Text(u"abc")}, SprErrWrongArgumentCount});
  cases.push_back({u"ThisTime", {bt::Long(1)}, SprErrWrongArgumentCount});
  for (Case& c : cases) {
    try {
      // Moved, because CallByName releases the values it is given and the case must not keep them
      // as well.
      CallByName(c.function, std::move(c.args));
      ADD_FAILURE() << "no error";
    } catch (const CSprException& e) {
      EXPECT_EQ(e.Number(), c.error);
    }
    SprClearErrorState();
  }
}

}  // namespace
