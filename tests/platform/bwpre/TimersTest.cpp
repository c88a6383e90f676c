// The run time's timers: the collection's members as a macro reaches them,
// and timers that fire on the window layer's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "RuntimeTestValues.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "bwpre/Timers.h"
#include "win/Timer.h"

namespace timerstest {

using bwpretest::Boolean;
using bwpretest::Frame;
using bwpretest::Long;
using bwpretest::Text;
using bwpretest::TextOf;

// Names of the timers in the order they fired. It stands outside the fixture so that the handler,
// a lambda without captures, can reach it; SetUp empties it for each test.
std::vector<std::u16string> fired;

// Calls a member by name; the result is the caller's.
SprValue Call(IScriptObject* object, const char16_t* name, DWORD flags,
              std::vector<SprValue> args) {
  Frame frame(std::move(args));
  SprValue result = SprEmptyValue;
  // The unknown id goes along with the name, so the object has to find the member by its name.
  object->InvokeMember(kSprUnknownMember, name, flags, frame.get(), &result);
  return result;
}

// Lends the pointer without adding a reference: it is good only as long as the value, or another
// owner, keeps the object alive.
IScriptObject* ObjectOf(SprValue value) {
  EXPECT_EQ(SprTypeOf(value.tag), kSprTypeObject);
  return value.payload.object;
}

std::u16string NameOf(IScriptObject* timer) {
  SprValue name = Call(timer, u"Name", kSprInvokeGet, {});
  // The text is copied out before the value that owns it is released.
  std::u16string text = TextOf(name);
  SprValueRelease(&name);
  return text;
}

class Timers : public testing::Test {
 protected:
  void SetUp() override {
    fired.clear();
    // The clock is switched to manual before any timer exists, so timers fire only when a test
    // advances it and no test has to wait.
    BwUseManualClock(true);
    state_.AtEnd([] { BwUseManualClock(false); });
    state_.Reset([] { SprSetTimerHandler(nullptr); }).Reset(SprClearTimers);
    SprSetTimerHandler([](IScriptObject* timer) { fired.push_back(NameOf(timer)); });
    timers = SprTimers();
    // The fixture holds its own reference to the collection and gives it back through the guard.
    state_.AtEnd([this] { timers->Release(); });
  }
  void TearDown() override { state_.Release(); }
  int32_t Count() {
    SprValue count = Call(timers, u"count", kSprInvokeGet, {});
    return SprToInteger(&count);
  }
  // Adds a timer and starts it at the interval.
  void Start(const char16_t* name, int32_t interval) {
    SprValue timer = Call(timers, u"Add", kSprInvokeMethod, {Text(name)});
    // A new timer does nothing yet; it gets its interval first and is enabled after that.
    Call(ObjectOf(timer), u"Interval", kSprInvokePut, {Long(interval)});
    Call(ObjectOf(timer), u"Enable", kSprInvokePut, {Boolean(true)});
    // Drops only the caller's reference. The collection still holds the timer, which therefore
    // goes on firing after Start returns.
    SprValueRelease(&timer);
  }
  IScriptObject* timers = nullptr;
  testsupport::ProcessStateGuard state_;
};

TEST_F(Timers, TimersAreAddedFoundByNameOrIndexAndRemoved) {
  for (const char16_t* name : {u"A", u"B", u"C"}) {
    SprValue timer = Call(timers, u"Add", kSprInvokeMethod, {Text(name)});
    SprValueRelease(&timer);
  }
  EXPECT_EQ(Count(), 3);
  // Indexes count from 1, so 2 is B; a text argument is taken as the timer's name instead.
  SprValue second = Call(timers, u"Item", kSprInvokeMethod, {Long(2)});
  EXPECT_EQ(NameOf(ObjectOf(second)), u"B");
  SprValueRelease(&second);
  SprValue byName = Call(timers, u"Item", kSprInvokeMethod, {Text(u"C")});
  EXPECT_EQ(NameOf(ObjectOf(byName)), u"C");
  SprValueRelease(&byName);
  Call(timers, u"Remove", kSprInvokeMethod, {Long(1)});
  EXPECT_EQ(Count(), 2);
  // Removing index 1 took out A and closed the gap: B is now 1 and C is 2.
  SprValue first = Call(timers, u"Item", kSprInvokeMethod, {Long(1)});
  EXPECT_EQ(NameOf(ObjectOf(first)), u"B");
  SprValueRelease(&first);
  // An unknown key fails as a macro error; the collection stays.
  EXPECT_ANY_THROW(Call(timers, u"Item", kSprInvokeMethod, {Text(u"A")}));
  // Only two timers are left, so index 3 lies past the end.
  EXPECT_ANY_THROW(Call(timers, u"Remove", kSprInvokeMethod, {Long(3)}));
  // The two failed calls leave the run time's error state set; it is cleared before the collection
  // is used again.
  SprClearErrorState();
  EXPECT_EQ(Count(), 2);
}

TEST_F(Timers, AnEnabledTimerFiresAtItsIntervalOnTheClockUntilStoppedOrRemoved) {
  Start(u"OnTimeMacro", 1000);
  // Enabled with an interval of 0, this timer must never fire; its name would otherwise show up in
  // the list below.
  Start(u"Slow", 0);
  // At 1000 ms per round, 2500 ms holds two full rounds, at 1000 and 2000.
  BwAdvanceClock(2500);
  EXPECT_EQ(fired, (std::vector<std::u16string>{u"OnTimeMacro", u"OnTimeMacro"}));
  SprValue timer = Call(timers, u"Item", kSprInvokeMethod, {Text(u"OnTimeMacro")});
  Call(ObjectOf(timer), u"Enable", kSprInvokePut, {Boolean(false)});
  BwAdvanceClock(3000);
  EXPECT_EQ(fired.size(), 2u);
  // Only one firing follows in the next 1000 ms: the rounds missed during the 3000 ms of
  // standstill are not made up for.
  Call(ObjectOf(timer), u"Enable", kSprInvokePut, {Boolean(true)});
  BwAdvanceClock(1000);
  EXPECT_EQ(fired.size(), 3u);
  SprValueRelease(&timer);
  // The test's own reference is gone by now, so the removal acts on the timer as the collection
  // holds it. Five intervals then pass without a firing.
  Call(timers, u"Remove", kSprInvokeMethod, {Text(u"OnTimeMacro")});
  BwAdvanceClock(5000);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(Timers, TheTagKeepsWhatTheMacroPutsThere) {
  SprValue timer = Call(timers, u"Add", kSprInvokeMethod, {Text(u"DebugPost")});
  Call(ObjectOf(timer), u"Tag", kSprInvokePut, {Text(u"request")});
  SprValue tag = Call(ObjectOf(timer), u"Tag", kSprInvokeGet, {});
  EXPECT_EQ(TextOf(tag), u"request");
  SprValueRelease(&tag);
  // Indexed elements are kept beside the whole tag, each on its own.
  Call(ObjectOf(timer), u"Tag", kSprInvokePut, {Long(1), Text(u"first")});
  // An indexed put passes the index first and the new value last.
  Call(ObjectOf(timer), u"Tag", kSprInvokePut, {Long(2), Text(u"second")});
  Call(ObjectOf(timer), u"Tag", kSprInvokePut, {Long(1), Text(u"again")});
  // Index 1 was put twice and keeps the later text; index 3 was never put.
  const std::pair<int32_t, std::u16string> elements[] = {{1, u"again"}, {2, u"second"}, {3, u""}};
  for (const auto& [index, text] : elements) {
    SprValue element = Call(ObjectOf(timer), u"Tag", kSprInvokeGet, {Long(index)});
    // An element never put reads as an empty value, not as an empty text, so its tag is looked at
    // before its text is asked for.
    EXPECT_EQ(SprTypeOf(element.tag) == kSprTypeEmpty ? u"" : TextOf(element), text);
    SprValueRelease(&element);
  }
  // The indexed puts have left the whole tag as it was.
  tag = Call(ObjectOf(timer), u"Tag", kSprInvokeGet, {});
  EXPECT_EQ(TextOf(tag), u"request");
  SprValueRelease(&tag);
  SprValueRelease(&timer);
}

}  // namespace timerstest
