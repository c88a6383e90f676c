#include "FileDialogInfoPanes.h"

#include <cstdio>

#include "win/Text.h"

namespace core::filedialog {

namespace {

constexpr uint32_t kHundredthsPerMinute = 6000;
constexpr uint32_t kMinutesPerHour = 60;
constexpr char16_t kHoursUnit[] = u"時間";
constexpr char16_t kMinutesUnit[] = u"分";

std::string Ansi(std::u16string_view text) { return win::WideToAnsiLenient(text); }

}  // namespace

std::string FormatDocumentTime(const DocumentTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

std::string FormatEditingTime(uint32_t hundredths) {
  const uint32_t minutesUp =
      hundredths / kHundredthsPerMinute + (hundredths % kHundredthsPerMinute != 0 ? 1 : 0);
  const uint32_t hours = minutesUp / kMinutesPerHour;
  const uint32_t minutes = minutesUp % kMinutesPerHour;
  if (hours == 0) return std::to_string(minutes) + " " + Ansi(kMinutesUnit);
  return std::to_string(hours) + " " + Ansi(kHoursUnit) + " " + (minutes < 10 ? " " : "") +
         std::to_string(minutes) + " " + Ansi(kMinutesUnit);
}

}  // namespace core::filedialog
