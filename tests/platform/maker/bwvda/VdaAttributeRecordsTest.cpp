// The library's conversions of attribute values: times into 44-byte
// records, kept paths into the texts a user reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "bwvda/VdaAttributes.h"
#include "win/ByteOrder.h"

namespace {

// dayOfWeek counts from Sunday as 0, dayOfYear from 1, and ticks are units of 100 nanoseconds. The
// last three fields are expected results, not input to the conversion.
struct TimeCase {
  uint16_t year, month, day, hour, minute, second, milliseconds;
  uint16_t dayOfWeek, dayOfYear;
  uint64_t ticks;
};

// A time value as attributes keep it: the fields of a SYSTEMTIME, whose
// day of week the conversion does not read.
std::array<uint8_t, kVdaTimeBytes> TimeValue(const TimeCase& c, uint16_t dayOfWeek = 6) {
  std::array<uint8_t, kVdaTimeBytes> value{};
  // The day of week stands between month and day, as in SYSTEMTIME. Its default of 6 is wrong for
  // the dates checked for a day of week below, so a conversion that copied it instead of working
  // it out would fail.
  const uint16_t fields[] = {c.year, c.month,  dayOfWeek, c.day,
                             c.hour, c.minute, c.second,  c.milliseconds};
  // Eight 16-bit words at offsets 0, 2, up to 14, low byte first: the year 2026 is 0x07EA and is
  // stored as EA 07.
  for (size_t i = 0; i < 8; ++i) win::PutU16LE(value.data() + 2 * i, fields[i]);
  return value;
}

uint16_t FieldAt(const VdaRecord& record, size_t at) { return win::ReadU16LE(record.data() + at); }

TEST(VdaTimeRecords, ATimeGivesItsFieldsItsDayOfWeekAndYearAndItsTicks) {
  // Ticks counted independently from 1601-01-01 (a Monday).
  const TimeCase cases[] = {
      {1601, 1, 1, 0, 0, 0, 0, 1, 1, 0},
      {1970, 1, 1, 0, 0, 0, 0, 4, 1, 116444736000000000},
      {2000, 2, 29, 12, 34, 56, 789, 2, 60, 125963012967890000},
      {2026, 12, 16, 15, 40, 27, 500, 3, 350, 134419092275000000},
      {9999, 12, 31, 23, 59, 59, 999, 5, 365, 2650467743999990000},
  };
  // The 1970 row can be checked by hand: 134774 days of 864000000000 ticks make
  // 116444736000000000. In the 2000 row, 31 days of January and 29 of February give day 60 of the
  // year.
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    const auto value = TimeValue(c);
    VdaRecord record;
    // The filler makes a byte the conversion did not write stand out, in the fields as well as in
    // the zero tail checked at the end.
    record.fill(0xEE);
    ASSERT_EQ(VdaConvertToRecord(value.data(), kVdaTimeBytes, &record), 0);
    EXPECT_EQ(FieldAt(record, kVdaRecordYear), c.year);
    EXPECT_EQ(FieldAt(record, kVdaRecordMonth), c.month);
    EXPECT_EQ(FieldAt(record, kVdaRecordDay), c.day);
    EXPECT_EQ(FieldAt(record, kVdaRecordHour), c.hour);
    EXPECT_EQ(FieldAt(record, kVdaRecordMinute), c.minute);
    EXPECT_EQ(FieldAt(record, kVdaRecordSecond), c.second);
    EXPECT_EQ(FieldAt(record, kVdaRecordMilliseconds), c.milliseconds);
    EXPECT_EQ(FieldAt(record, kVdaRecordDayOfWeek), c.dayOfWeek);
    EXPECT_EQ(FieldAt(record, kVdaRecordDayOfYear), c.dayOfYear);
    EXPECT_EQ(FieldAt(record, kVdaRecordHoldsTime), 1);
    // The tick count is read as two 32-bit halves, the low one first.
    const uint64_t ticks = win::ReadU32LE(record.data() + kVdaRecordTicks) |
                           uint64_t{win::ReadU32LE(record.data() + kVdaRecordTicks + 4)} << 32;
    EXPECT_EQ(ticks, c.ticks);
    for (size_t at = 28; at < kVdaRecordBytes; ++at) EXPECT_EQ(record[at], 0) << at;
  }
}

TEST(VdaTimeRecords, AnEmptyValueGivesTheEmptyRecord) {
  VdaRecord record;
  record.fill(0xEE);
  // No pointer together with size 0 means that there is no value, and it succeeds with zeros
  // throughout, the word at kVdaRecordHoldsTime included. A pointer with size 0 is a different
  // case and is refused in the next test.
  ASSERT_EQ(VdaConvertToRecord(nullptr, 0, &record), 0);
  for (size_t at = 0; at < kVdaRecordBytes; ++at) EXPECT_EQ(record[at], 0) << at;
}

TEST(VdaTimeRecords, ValuesThatAreNoTimeAreRefusedAndLeaveTheRecord) {
  // A valid leap-day time: the calls further down that use it can only be refused for their size
  // or pointers.
  const TimeCase good{2024, 2, 29, 23, 59, 59, 999, 4, 60, 0};
  struct Bad {
    const char* what;
    TimeCase time;
  };
  // The entries break one rule at a time. 1900 divides by 4 but is a common year, as it divides by
  // 100 and not by 400; 2000, accepted in the test above, divides by 400.
  const Bad bad[] = {
      {"year before 1601", {1600, 12, 31, 0, 0, 0, 0, 0, 0, 0}},
      {"year after 30827", {30828, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"month 0", {2024, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"month 13", {2024, 13, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"day 0", {2024, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"29 February of a common year", {2023, 2, 29, 0, 0, 0, 0, 0, 0, 0}},
      {"29 February 1900", {1900, 2, 29, 0, 0, 0, 0, 0, 0, 0}},
      {"31 April", {2024, 4, 31, 0, 0, 0, 0, 0, 0, 0}},
      {"hour 24", {2024, 1, 1, 24, 0, 0, 0, 0, 0, 0}},
      {"minute 60", {2024, 1, 1, 0, 60, 0, 0, 0, 0, 0}},
      {"second 60", {2024, 1, 1, 0, 0, 60, 0, 0, 0, 0}},
      {"millisecond 1000", {2024, 1, 1, 0, 0, 0, 1000, 0, 0, 0}},
  };
  VdaRecord kept;
  kept.fill(0xEE);
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    const auto value = TimeValue(b.time);
    // A fresh copy of the filler for this case, so the comparison after the call shows that a
    // refusal leaves the record as it was.
    VdaRecord record = kept;
    EXPECT_EQ(VdaConvertToRecord(value.data(), kVdaTimeBytes, &record), kVdaErrBadObject);
    EXPECT_EQ(record, kept);
  }
  // A value of another size than a time's is refused without reading past
  // it (the sizes around 16 and a size given without its bytes).
  const auto value = TimeValue(good);
  // One record goes through the refused calls below and is compared once after them, so a write by
  // any of these would be noticed.
  VdaRecord record = kept;
  // Fifteen bytes in a block of their own size, so that a read past them is
  // caught by the address sanitizer.
  auto shortValue = std::make_unique<uint8_t[]>(kVdaTimeBytes - 1);
  std::copy_n(value.begin(), kVdaTimeBytes - 1, shortValue.get());
  EXPECT_EQ(VdaConvertToRecord(shortValue.get(), kVdaTimeBytes - 1, &record), kVdaErrBadObject);
  EXPECT_EQ(VdaConvertToRecord(value.data(), 0, &record), kVdaErrBadObject);
  EXPECT_EQ(VdaConvertToRecord(nullptr, kVdaTimeBytes, &record), kVdaErrBadObject);
  EXPECT_EQ(record, kept);
  EXPECT_EQ(VdaConvertToRecord(value.data(), kVdaTimeBytes, nullptr), kVdaErrBadObject);
  // The same bytes with the right size and a record are accepted, which shows that the refusals
  // above came from the arguments. Day 60 is 31 + 29.
  EXPECT_EQ(VdaConvertToRecord(value.data(), kVdaTimeBytes, &record), 0);
  EXPECT_EQ(FieldAt(record, kVdaRecordDayOfYear), good.dayOfYear);
}

// A date object of the fields (none: an object of another tag).
VdaObject DateObject(uint16_t year, uint16_t month, uint16_t day, uint32_t tag = kVdaTagDate) {
  VdaObject object = nullptr;
  // The new object belongs to the caller, who frees it with VdaFreeObject.
  EXPECT_GE(VdaCreateObject(1, tag, kVdaDateBytes, &object), 0);
  auto* bytes = static_cast<uint8_t*>(object);
  // A date is read as three 16-bit words, year, month and day, low byte first.
  win::PutU16LE(bytes, year);
  win::PutU16LE(bytes + 2, month);
  win::PutU16LE(bytes + 4, day);
  return object;
}

TEST(VdaDates, ADateGivesTheStartOfItsDayInTicksSince1601) {
  // Ticks in a day: 24 * 3600 seconds of 10000000 ticks.
  constexpr uint64_t kDay = 864000000000ull;
  // The rows cover day zero, the end of the first year (day 364, as the count starts at 0), and
  // the step from 29 February to 1 March of a leap year, which is a single day.
  const struct {
    uint16_t year, month, day;
    uint64_t days;  // since 1 January 1601
  } cases[] = {
      {1601, 1, 1, 0},       {1601, 12, 31, 364},
      {1970, 1, 1, 134774},  // the Unix epoch, 11644473600 seconds after
      {2024, 2, 29, 154556}, {2024, 3, 1, 154557},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    VdaObject date = DateObject(c.year, c.month, c.day);
    // Starts at 1 because the first case expects 0, which an output left unwritten would otherwise
    // match.
    uint64_t time = 1;
    EXPECT_EQ(VdaTimeFromDate(date, &time), 0);
    EXPECT_EQ(time, c.days * kDay);
    VdaFreeObject(date);
  }
}

TEST(VdaDates, ObjectsThatHoldNoDateAreRefused) {
  // The object with another tag holds a valid date, 1 January 2024, so its tag alone must cause
  // the refusal.
  const struct {
    const char* what;
    VdaObject object;
  } cases[] = {
      {"February 30", DateObject(2024, 2, 30)},
      {"month 13", DateObject(2024, 13, 1)},
      {"year 1600", DateObject(1600, 12, 31)},
      {"another tag", DateObject(2024, 1, 1, VdaTag("BIN"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The 7 must still be there after the call: a refused date does not touch the output.
    uint64_t time = 7;
    EXPECT_EQ(VdaTimeFromDate(c.object, &time), kVdaErrBadObject);
    EXPECT_EQ(time, 7u);
    VdaFreeObject(c.object);
  }
  // These bytes spell a valid date, E8 07 being 0x07E8 or 2024, followed by month 1 and day 1. The
  // library has to tell its own objects from other memory, not just check the fields.
  uint8_t bytes[8] = {0xE8, 0x07, 1, 0, 1, 0};
  uint64_t time = 0;
  EXPECT_EQ(VdaTimeFromDate(bytes, &time), kVdaErrBadObject) << "not an object of the library";
}

TEST(VdaTextConversion, AKeptPathIsShownInItsWindowsFormAndOtherTextsAsTheyAre) {
  struct Case {
    std::u16string kept;
    std::u16string shown;
  };
  // Only the text that starts with a slash is changed: it gets the drive Z: and backslashes. A
  // Windows path, a bare name and the empty text come back as they are, the empty one still as an
  // object to free.
  const Case cases[] = {
      {u"/srv/図面/2026", u"Z:\\srv\\図面\\2026"},
      {u"C:\\文書\\図面", u"C:\\文書\\図面"},
      {u"図面", u"図面"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    VdaObject out = nullptr;
    ASSERT_EQ(VdaConvertText(kVdaConvertDisplayPath, c.kept.c_str(), 0, &out), 0);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(out)), c.shown);
    EXPECT_EQ(VdaFreeObject(out), 0) << "a text object of the library";
  }
}

TEST(VdaTextConversion, OtherKindsAndMissingTextsAreRefused) {
  // Starts as a non-null value, so the null seen after the first refusal shows that the call
  // clears the output.
  VdaObject out = reinterpret_cast<VdaObject>(1);
  EXPECT_EQ(VdaConvertText(2, u"/srv", 0, &out), kVdaErrBadObject);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(VdaConvertText(kVdaConvertDisplayPath, nullptr, 0, &out), kVdaErrBadObject);
  EXPECT_EQ(VdaConvertText(kVdaConvertDisplayPath, u"/srv", 1, &out), kVdaErrBadObject);
  EXPECT_EQ(VdaConvertText(kVdaConvertDisplayPath, u"/srv", 0, nullptr), kVdaErrBadObject);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
