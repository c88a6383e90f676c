// The run time's own functions "ThisTime", "Left" and "Right", found by
// name after the functions of the registered libraries.
//
//   ThisTime()       the time of day as the text "H:MM:SS" (hours without
//                    a leading zero, minutes and seconds two digits)
//   Left(text, n)    the first n characters (all of a shorter text)
//   Right(text, n)   the last n characters
// A negative n raises the illegal-call error (5); a wrong argument count
// the wrong-number error (450).
//
// The time of day is the local time, unless it was set: then it runs on
// from the set time with the window clock, so a test that moves the manual
// clock moves the time of day with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Sets the time of day (seconds after midnight) at the clock's present
// tick; nullopt goes back to the local time.
void SprSetTimeOfDay(std::optional<int32_t> seconds);
// The time of day now, in seconds after midnight.
int32_t SprTimeOfDay();
// The text ThisTime answers for a time of day.
std::u16string SprTimeText(int32_t seconds);
