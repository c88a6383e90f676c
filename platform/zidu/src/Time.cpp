/*
 * Converts between calendar fields in local time and a time_t, through the C library.
 */
#include "zidu/Time.h"

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm parts{};
  // std::tm counts years from 1900 and months from 0: January 2024 becomes 124 and 0.
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // -1 lets mktime work out whether daylight saving applies.
  parts.tm_isdst = -1;
  time_ = std::mktime(&parts);
}

std::tm CTime::Local() const {
  std::tm parts{};
  localtime_r(&time_, &parts);
  return parts;
}
