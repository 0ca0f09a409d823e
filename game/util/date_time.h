#pragma once
// A calendar date and time of day without a time zone, as a wall clock shows
// it, and the clock that says what "now" is.
#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>

namespace kytheon::util {

// The instant "now" comes from: the system clock unless a test installs a
// fixed one (pass nullptr to go back to the system clock).
using ClockSource = std::function<std::chrono::system_clock::time_point()>;
std::chrono::system_clock::time_point ClockNow();
void SetClockForTests(ClockSource source);

struct DateTime {
  int year = 1;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;   // 0-23
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // The local date and time now (the process's time zone, TZ on Linux).
  static DateTime Now();
  static DateTime UtcNow();
  // Today's local date at 00:00:00.
  static DateTime Today();
  // An instant as local or UTC wall-clock time.
  static DateTime FromLocal(std::chrono::system_clock::time_point t);
  static DateTime FromUtc(std::chrono::system_clock::time_point t);

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  // True when the fields name a real date and time (year 1-9999).
  bool IsValid() const;

  // The same day at 00:00:00.
  DateTime Date() const;
  DateTime AddDays(int64_t days) const;
  DateTime AddSeconds(int64_t seconds) const;
  // 0 = Sunday ... 6 = Saturday.
  int DayOfWeek() const;
  // Seconds from 0001-01-01 00:00:00 of the same calendar (ignores milliseconds).
  int64_t TotalSeconds() const;

  auto operator<=>(const DateTime&) const = default;
};

}  // namespace kytheon::util
