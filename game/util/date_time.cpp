/*
 * Converts between instants, calendar fields and day counts. An instant is split into whole
 * seconds and milliseconds, then turned into fields by integer arithmetic for UTC or by
 * localtime_r for local time. Arithmetic on a DateTime goes the other way, to a count of seconds
 * and back, so carries over days, months and years need no code of their own. All readings of
 * "now" pass through ClockNow, which shares one replaceable clock source.
 */
#include "game/util/date_time.h"

#include <ctime>

namespace kytheon::util {
namespace {

// An empty function here means the system clock; a function-local static exists from its first
// use, even during static initialization.
ClockSource& Source() {
  static ClockSource source;
  return source;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Days since 1 March: the fraction yields the uneven month lengths, such as 0 for 1 March and 31
  // for 1 April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the right year even on
  // its last day.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yy + (m <= 2));
}

// Rounds toward negative infinity where plain division rounds toward zero: -1 by 1000 gives -1,
// not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

DateTime FromEpochSeconds(int64_t secs, int millis) {
  DateTime out;
  int64_t days = FloorDiv(secs, 86400);
  int64_t rest = secs - days * 86400;
  CivilFromDays(days, out.year, out.month, out.day);
  out.hour = int(rest / 3600);
  out.minute = int(rest / 60 % 60);
  out.second = int(rest % 60);
  out.millisecond = millis;
  return out;
}

// Keeps millis within 0 to 999 before 1970 as well: -1 ms becomes second -1 and 999 ms.
void SplitInstant(std::chrono::system_clock::time_point t, int64_t& secs, int& millis) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  secs = FloorDiv(ms, 1000);
  millis = int(ms - secs * 1000);
}

}  // namespace

std::chrono::system_clock::time_point ClockNow() { return Source() ? Source()() : std::chrono::system_clock::now(); }

void SetClockForTests(ClockSource source) { Source() = std::move(source); }

DateTime DateTime::FromUtc(std::chrono::system_clock::time_point t) {
  int64_t secs;
  int millis;
  SplitInstant(t, secs, millis);
  return FromEpochSeconds(secs, millis);
}

DateTime DateTime::FromLocal(std::chrono::system_clock::time_point t) {
  int64_t secs;
  int millis;
  SplitInstant(t, secs, millis);
  std::time_t tt = std::time_t(secs);
  std::tm tm{};
  // When the local conversion fails, the fields are those of UTC.
  if (!localtime_r(&tt, &tm)) return FromEpochSeconds(secs, millis);
  DateTime out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  out.millisecond = millis;
  return out;
}

DateTime DateTime::Now() { return FromLocal(ClockNow()); }
DateTime DateTime::UtcNow() { return FromUtc(ClockNow()); }
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool DateTime::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 &&
         millisecond <= 999;
}

DateTime DateTime::Date() const {
  DateTime d = *this;
  d.hour = d.minute = d.second = d.millisecond = 0;
  return d;
}

// Midnight on 0001-01-01 is 0, and one second past midnight on the next day is 86401.
int64_t DateTime::TotalSeconds() const {
  int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) - DaysFromCivil(1, 1, 1);
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

// The milliseconds pass through unchanged, since only whole seconds are added.
DateTime DateTime::AddSeconds(int64_t seconds) const {
  int64_t epoch = (DaysFromCivil(year, unsigned(month), unsigned(day))) * 86400 + hour * 3600 + minute * 60 + second;
  return FromEpochSeconds(epoch + seconds, millisecond);
}

DateTime DateTime::AddDays(int64_t days) const { return AddSeconds(days * 86400); }

int DateTime::DayOfWeek() const {
  int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));  // 1970-01-01 was a Thursday
  // Day 0 must give 4, Thursday. Before 1970 the remainder can be negative: day -5 gives -1, moved
  // up to 6, a Saturday.
  int64_t w = (days + 4) % 7;
  return int(w < 0 ? w + 7 : w);
}

}  // namespace kytheon::util
