#pragma once
// DateTimeUtil: the clock readings the kit's event log stamps its events with.
#include <cstdint>
#include <string>

namespace kytheon::util {

class DateTimeUtil {
 public:
  // Seconds from 1970-01-01 00:00:00 UTC to now, rounded to the nearest whole
  // second. 64-bit, so it keeps counting past 2038.
  static int64_t GetTimeStamp();
  // Today's local date, "yyyy-MM-dd".
  static std::string GetDayString();
  // The local hour 0-23 as decimal text without padding ("7", "23").
  static std::string GetHour();
  // The local time zone's current offset from UTC in whole hours, fractions
  // dropped: "+9", "0", "-5" (India's +5:30 gives "+5").
  static std::string GetTimeZone();
};

}  // namespace kytheon::util
