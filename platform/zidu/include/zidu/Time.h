// CTime: a moment as seconds since 1970-01-01 UTC; its parts are read in
// local time, and the part constructor takes local time.
#pragma once

#include <ctime>

class CTime {
 public:
  CTime() = default;
  explicit CTime(std::time_t time) : time_(time) {}
  // Local time; month 1 to 12. Daylight saving is decided by the system.
  CTime(int year, int month, int day, int hour, int minute, int second);

  static CTime GetCurrentTime() { return CTime(std::time(nullptr)); }
  std::time_t GetTime() const { return time_; }

  int GetYear() const { return Local().tm_year + 1900; }
  int GetMonth() const { return Local().tm_mon + 1; }
  int GetDay() const { return Local().tm_mday; }
  int GetHour() const { return Local().tm_hour; }
  int GetMinute() const { return Local().tm_min; }
  int GetSecond() const { return Local().tm_sec; }
  // 1 for Sunday to 7 for Saturday.
  int GetDayOfWeek() const { return Local().tm_wday + 1; }

  friend bool operator==(const CTime& a, const CTime& b) { return a.time_ == b.time_; }
  friend bool operator<(const CTime& a, const CTime& b) { return a.time_ < b.time_; }

 private:
  std::tm Local() const;

  std::time_t time_ = 0;
};
