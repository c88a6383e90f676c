/*
 * Supplies the time of day and the Left and Right text functions. The time comes from the system's
 * local clock unless SprSetTimeOfDay has stored a time, which then runs on by the tick count. The
 * Run functions check the argument count, read their arguments from the value stack and replace
 * the result with an owned text.
 */
#include "bwpre/TimeAndText.h"

#include <ctime>

#include "Internal.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "win/Timer.h"

namespace {

constexpr int32_t kSecondsPerDay = 24 * 60 * 60;
constexpr DWORD kMillisecondsPerSecond = 1000;

struct SetTime {
  int32_t seconds;
  DWORD tick;
};
std::optional<SetTime> setTime;

const SprValue* Argument(const SprArgFrame* frame, uint32_t i) {
  return SprStackAt(&SprValueStack, frame->first + i);
}

void RequireArguments(const SprArgFrame* frame, uint32_t count) {
  if (!frame || frame->count != count) SprRaiseError(SprErrWrongArgumentCount);
}

std::u16string TwoDigits(int32_t n) {
  return {static_cast<char16_t>(u'0' + n / 10), static_cast<char16_t>(u'0' + n % 10)};
}

void AnswerText(SprValue* result, const std::u16string& text) {
  SprValueRelease(result);
  *result = bwpre::OwnedText(text.c_str());
}

// The text and the count of a Left or Right call.
std::u16string CutText(const SprArgFrame* frame, bool fromLeft) {
  RequireArguments(frame, 2);
  const std::u16string text = bwpre::ValueText(Argument(frame, 0));
  const int32_t n = SprToInteger(Argument(frame, 1));
  if (n < 0) SprRaiseError(SprErrIllegalCall);
  // A count beyond the text takes all of it: 5 on "abc" becomes 3. For Right, 2 on "hello" cuts
  // from position 5 - 2 = 3 and gives "lo".
  const size_t count = std::min(static_cast<size_t>(n), text.size());
  return fromLeft ? text.substr(0, count) : text.substr(text.size() - count);
}

}  // namespace

void SprSetTimeOfDay(std::optional<int32_t> seconds) {
  // Without seconds the stored time is dropped and the system clock applies again.
  setTime.reset();
  if (seconds) setTime = SetTime{*seconds % kSecondsPerDay, GetTickCount()};
}

int32_t SprTimeOfDay() {
  if (setTime) {
    // The unsigned subtraction stays right when the tick count wraps to zero. Set to 86390 and
    // asked 20 seconds later, the result is 86410 % 86400 = 10.
    const DWORD elapsed = (GetTickCount() - setTime->tick) / kMillisecondsPerSecond;
    return static_cast<int32_t>((setTime->seconds + elapsed) % kSecondsPerDay);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// The hours are not padded: 3661 gives "1:01:01".
std::u16string SprTimeText(int32_t seconds) {
  std::u16string text;
  for (char c : std::to_string(seconds / 3600)) text.push_back(static_cast<char16_t>(c));
  return text + u":" + TwoDigits(seconds / 60 % 60) + u":" + TwoDigits(seconds % 60);
}

namespace bwpre {

void RunThisTime(const SprArgFrame* frame, SprValue* result) {
  RequireArguments(frame, 0);
  AnswerText(result, SprTimeText(SprTimeOfDay()));
}

void RunLeft(const SprArgFrame* frame, SprValue* result) {
  AnswerText(result, CutText(frame, true));
}

void RunRight(const SprArgFrame* frame, SprValue* result) {
  AnswerText(result, CutText(frame, false));
}

}  // namespace bwpre
