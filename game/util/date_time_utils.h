#pragma once
// DateTimeUtils: times as text and back, for the video timeline, the kit's
// stored dates and the reminder schedule.
//
// Date-time formats are the usual custom patterns: yyyy yy y, MM M MMM MMMM,
// dd d ddd dddd, HH H hh h, mm m, ss s, f..fffffff and F..FFFFFFF (fractions),
// tt t (AM/PM), zzz zz z (the local zone's offset), ':' and '/', quoted
// 'literals', \x escapes and %x for a single specifier; any other character
// stands for itself. A one-letter format is a standard pattern (d D f F g G
// m M o O s t T u y Y). Month and day names are English.
#include <optional>
#include <string>
#include <string_view>

#include "game/util/date_time.h"

namespace kytheon::util {

class DateTimeUtils {
 public:
  // Whole seconds as "mm:ss" below an hour, "HH:mm:ss" from an hour on, every
  // field at least two digits ("00:59", "59:59", "01:00:00"). Fractions are
  // dropped; negative or not-a-number times read as zero.
  static std::string ConvertTimeSecondsToText(double seconds);
  // "h:m:s" -> h*3600 + m*60 + s; two (or more than three) fields -> the first
  // two as minutes and seconds. -1 for empty text, text without ':' or a field
  // that is not a whole number (logged).
  static int ConvertTextToTimeSeconds(std::string_view text);

  // `dateTime` formatted with `format`; empty text when the format is broken (logged).
  static std::string ConvertDateTimeToText(const DateTime& dateTime, std::string_view format);
  // `text` parsed exactly with `format`; the current UTC time when it doesn't
  // match or names no real date (logged).
  static DateTime ConvertTextToDateTime(std::string_view text, std::string_view format);
  // The same day at hour:min:sec, with hour clamped to 0-24 and min and sec to
  // 0-60, composed as "yyyyMMddHHmmss" and parsed back; so 24 hours or 60
  // minutes or seconds give the current UTC time.
  static DateTime SetHWSDateTime(const DateTime& dateTime, int hour, int min, int sec);

  // The same without logging or fallbacks: nullopt on failure.
  static std::optional<std::string> TryFormat(const DateTime& dateTime, std::string_view format);
  static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format);
};

}  // namespace kytheon::util
