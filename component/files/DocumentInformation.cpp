/*
 * Turns one property of a document's summary into text. The item's kind picks the library getter
 * that is called, and a date, number or duration is then formatted here. Any answer other than 0
 * goes back to the caller as the library gave it.
 */
#include "files/DocumentInformation.h"

#include "bwpre/TimeAndText.h"

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;

std::u16string Utf16Decimal(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string DateText(const DocPropDate& date) {
  // Month and day are padded to two digits and the year is not: 2024, 3, 5 becomes "2024/03/05".
  auto two = [](int v) { return std::u16string(v < 10 ? u"0" : u"") + Utf16Decimal(v); };
  return Utf16Decimal(date.year) + u"/" + two(date.month) + u"/" + two(date.day);
}

}  // namespace

int ReadDocumentInformationItem(HDOCPROP properties, const DocumentInformationItem& item,
                                std::u16string* text) {
  switch (item.kind) {
    case DocumentInformationKind::kText:
      return DocPropGetText(properties, item.libraryItem, text);
    case DocumentInformationKind::kDate:
    // Both kinds use the same getter. The time is passed on as seconds since midnight: 13:05:09 is
    // 46800 + 300 + 9 = 47109.
    case DocumentInformationKind::kTime: {
      DocPropDate date;
      const int answer = DocPropGetDate(properties, item.libraryItem, &date);
      if (answer != 0) return answer;
      *text = item.kind == DocumentInformationKind::kDate
                  ? DateText(date)
                  : SprTimeText(date.hour * kSecondsPerHour + date.minute * kSecondsPerMinute +
                                date.second);
      return 0;
    }
    case DocumentInformationKind::kNumber: {
      int64_t number = 0;
      const int answer = DocPropGetNumber(properties, item.libraryItem, &number);
      if (answer == 0) *text = Utf16Decimal(number);
      return answer;
    }
    case DocumentInformationKind::kDuration: {
      DocPropDuration d;
      const int answer = DocPropGetDuration(properties, item.libraryItem, &d);
      // The sum runs in 64 bits, so a large day count cannot overflow an int. 1 day, 2 hours, 3
      // minutes and 4 seconds give "93784".
      if (answer == 0) {
        *text =
            Utf16Decimal(static_cast<int64_t>(d.seconds) + int64_t{kSecondsPerMinute} * d.minutes +
                         int64_t{kSecondsPerHour} * d.hours + int64_t{kSecondsPerDay} * d.days);
      }
      return answer;
    }
  }
  // Reached only by a kind outside the enumeration.
  return kDocPropErrBadObject;
}
