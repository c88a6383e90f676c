// The library's conversions of attribute values: times into records and
// kept paths into the texts a user reads.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VdaInternal.h"
#include "bwvda/VdaAttributes.h"
#include "win/ByteOrder.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

// Turns times and dates into tick counts or full records, and kept paths into texts to show. The
// public functions first go through EnterEntry, which logs the call with the probe before it takes
// a failure set for it, so a call made to fail is logged too. Times and dates share one way: the
// fields are checked against their ranges, DaysFromCivil makes a day number of the date, and the
// distance from 1601-01-01 is counted in ticks of 100 ns. Input out of range is refused before
// anything is written to the caller's result.
std::optional<VdaResult> EnterEntry(std::string_view entry, std::vector<int64_t> args) {
  BwVdaProbe().Record(entry, std::move(args));
  return BwVdaProbe().TakeFailure(entry);
}

constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // The year is counted from March, so a leap day is the last day of its year and needs no case of
  // its own. 1601-01-01 becomes year 1600, era 4, year of era 0, day of year 306: 4 * 146097 + 306
  // - 719468 = -134774.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

// month must be 1 to 12, as it indexes the table; the callers test it earlier in the same
// condition.
unsigned DaysInMonth(int year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

struct Time {
  int year;
  unsigned month, day, hour, minute, second, milliseconds;
};

// Reads eight 16-bit words, 16 bytes in all. The word at 4, the day of the week in a SYSTEMTIME,
// is skipped, and VdaConvertToRecord works the weekday out from the date instead.
std::optional<Time> TimeOf(const uint8_t* value) {
  const Time t{win::ReadU16LE(value),     win::ReadU16LE(value + 2),  win::ReadU16LE(value + 6),
               win::ReadU16LE(value + 8), win::ReadU16LE(value + 10), win::ReadU16LE(value + 12),
               win::ReadU16LE(value + 14)};
  if (t.year < kFirstYear || t.year > kLastYear || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
      t.milliseconds > 999) {
    return std::nullopt;
  }
  return t;
}

}  // namespace

VdaResult VdaConvertToRecord(const void* value, uint32_t size, VdaRecord* record) {
  if (auto failed = EnterEntry("VdaConvertToRecord", {size})) return *failed;
  if (!record) return kVdaErrBadObject;
  // No value at all is valid input and gives a record of zeros; a value given with size 0 falls
  // through to the refusal below.
  if (size == 0 && !value) {
    record->fill(0);
    return 0;
  }
  if (!value || size != kVdaTimeBytes) return kVdaErrBadObject;
  const std::optional<Time> time = TimeOf(static_cast<const uint8_t*>(value));
  if (!time) return kVdaErrBadObject;
  const int64_t days = DaysFromCivil(time->year, time->month, time->day);
  const int64_t sinceFirst = days - DaysFromCivil(kFirstYear, 1, 1);
  // 1970-01-01 was a Thursday.
  const int64_t dayOfWeek = ((days + 4) % 7 + 7) % 7;
  // The sum stays within 63 bits up to the last year allowed: the end of 30827 is 10674942 days
  // after 1601-01-01, about 9.22315e18 ticks, against a limit of about 9.22337e18.
  const int64_t ticks = sinceFirst * kTicksPerDay +
                        (time->hour * 3600 + time->minute * 60 + time->second) * kTicksPerSecond +
                        time->milliseconds * kTicksPerMillisecond;
  // The record is built aside and copied over in one go at the end.
  VdaRecord made{};
  uint8_t* r = made.data();
  win::PutU16LE(r + kVdaRecordYear, static_cast<uint16_t>(time->year));
  win::PutU16LE(r + kVdaRecordMonth, static_cast<uint16_t>(time->month));
  win::PutU16LE(r + kVdaRecordDay, static_cast<uint16_t>(time->day));
  win::PutU16LE(r + kVdaRecordHour, static_cast<uint16_t>(time->hour));
  win::PutU16LE(r + kVdaRecordMinute, static_cast<uint16_t>(time->minute));
  win::PutU16LE(r + kVdaRecordSecond, static_cast<uint16_t>(time->second));
  win::PutU16LE(r + kVdaRecordMilliseconds, static_cast<uint16_t>(time->milliseconds));
  // 0 is Sunday. The second remainder lifts negative days: for 1601-01-01, (-134774 + 4) % 7 is
  // -6, and -6 + 7 gives 1, a Monday.
  win::PutU16LE(r + kVdaRecordDayOfWeek, static_cast<uint16_t>(dayOfWeek));
  win::PutU16LE(r + kVdaRecordDayOfYear,
                static_cast<uint16_t>(days - DaysFromCivil(time->year, 1, 1) + 1));
  win::PutU16LE(r + kVdaRecordHoldsTime, 1);
  win::PutU32LE(r + kVdaRecordTicks, static_cast<uint32_t>(ticks));
  win::PutU32LE(r + kVdaRecordTicks + 4, static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32));
  *record = made;
  return 0;
}

// Gives midnight of the date, so 1601-01-02 is 864000000000. Unlike VdaConvertToRecord, which
// wants the exact size, it takes a larger object and reads just its first three words.
VdaResult VdaTimeFromDate(VdaObject date, uint64_t* time) {
  if (auto failed = EnterEntry("VdaTimeFromDate", {})) return *failed;
  uint32_t tag = 0;
  uint32_t size = 0;
  if (!time || VdaGetObjectTagAndSize(date, &tag, &size) < 0 || tag != kVdaTagDate ||
      size < kVdaDateBytes) {
    return kVdaErrBadObject;
  }
  const auto* fields = static_cast<const uint8_t*>(date);
  const int year = win::ReadU16LE(fields);
  const unsigned month = win::ReadU16LE(fields + 2);
  const unsigned day = win::ReadU16LE(fields + 4);
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    return kVdaErrBadObject;
  }
  const int64_t sinceFirst = DaysFromCivil(year, month, day) - DaysFromCivil(kFirstYear, 1, 1);
  *time = static_cast<uint64_t>(sinceFirst * kTicksPerDay);
  return 0;
}

VdaResult VdaConvertText(int kind, const char16_t* text, int32_t reserved, VdaObject* out) {
  // Cleared before the probe is asked, so a forced failure leaves null as well.
  if (out) *out = nullptr;
  if (auto failed = EnterEntry("VdaConvertText", {kind, reserved})) return *failed;
  // Only a path that starts with "/" is rewritten below; other text, the empty one included, is
  // handed on unchanged.
  if (!out || !text || kind != kVdaConvertDisplayPath || reserved != 0) return kVdaErrBadObject;
  std::u16string shown = text;
  // The file system's names are UTF-8 on this side.
  if (!shown.empty() && shown.front() == u'/')
    shown = win::WindowsPathFromLinux(win::WideToUtf8(shown));
  return VdaObjectFromText(shown.c_str(), 1, 0, out);
}
