/*
 * Turns dates into text and back by way of one shared tokenizer, so formatting and parsing read a
 * pattern by the same rules. TryFormat writes out each token in turn, while TryParseExact uses
 * each to consume text through a Cursor and checks the finished date at the end. The Convert
 * functions for dates wrap these two with logging and a fallback value, and SetHWSDateTime makes a
 * round trip through both wrappers. Durations in seconds take a separate path without patterns.
 */
#include "game/util/date_time_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/core/log.h"

namespace kytheon::util {
namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first because DayOfWeek, which indexes this table, counts from Sunday as 0.
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// One piece of a format: a run of one specifier letter, or literal text.
struct Token {
  // Literal text uses only the text member; a specifier uses only letter and count.
  char letter = 0;  // 0 for literal text
  int count = 0;
  std::string text;
};

bool IsSpecifier(char c) { return std::string_view("dfFghHKmMstyz").find(c) != std::string_view::npos; }

// Gives nullopt for a letter that has no standard pattern, so "H" alone is a broken format and
// "%H" is the way to ask for a bare hour.
std::optional<std::string_view> StandardPattern(char c) {
  switch (c) {
    case 'd':
      return "MM/dd/yyyy";
    case 'D':
      return "dddd, dd MMMM yyyy";
    case 'f':
      return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
      return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
      return "MM/dd/yyyy HH:mm";
    case 'G':
      return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M':
      return "MMMM dd";
    case 'o':
    case 'O':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
    case 's':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
      return "HH:mm";
    case 'T':
      return "HH:mm:ss";
    case 'u':
      return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y':
      return "yyyy MMMM";
  }
  return std::nullopt;
}

// Splits a pattern into tokens, or gives nullopt when it is malformed. An empty pattern becomes
// "G", which the one-letter step then expands like any other standard pattern.
std::optional<std::vector<Token>> Tokenize(std::string_view format) {
  if (format.empty()) format = "G";
  if (format.size() == 1) {
    std::optional<std::string_view> standard = StandardPattern(format[0]);
    if (!standard) return std::nullopt;
    format = *standard;
  }
  std::vector<Token> out;
  // Adjacent literal pieces, whether plain, quoted or escaped, merge into one token.
  auto literal = [&out](std::string_view s) {
    if (out.empty() || out.back().letter != 0) out.push_back(Token{});
    out.back().text += s;
  };
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    if (IsSpecifier(c)) {
      // The whole run of a repeated letter is one specifier, because its length selects the form:
      // "MM" is a number and "MMMM" a name.
      size_t j = i;
      while (j < format.size() && format[j] == c) ++j;
      int count = int(j - i);
      // Fraction builds just seven digits, and resizing past them would put NUL characters into
      // the text.
      if ((c == 'f' || c == 'F') && count > 7) return std::nullopt;
      out.push_back(Token{c, count, {}});
      i = j;
    } else if (c == '\'' || c == '"') {
      std::string text;
      size_t j = i + 1;
      // Inside quotes a backslash makes the next character literal, so a quote mark can appear in
      // the quoted text.
      for (; j < format.size() && format[j] != c; ++j) {
        if (format[j] == '\\') {
          if (++j >= format.size()) return std::nullopt;
        }
        text += format[j];
      }
      if (j >= format.size()) return std::nullopt;  // unterminated quote
      literal(text);
      i = j + 1;
    } else if (c == '%') {
      // The percent sign takes exactly one following character, so "%dd" is two separate
      // one-letter days and writes "55" for the 5th.
      if (i + 1 >= format.size() || format[i + 1] == '%') return std::nullopt;
      char next = format[i + 1];
      if (IsSpecifier(next))
        out.push_back(Token{next, 1, {}});
      else
        literal(std::string_view(&format[i + 1], 1));
      i += 2;
    } else if (c == '\\') {
      if (i + 1 >= format.size()) return std::nullopt;
      literal(std::string_view(&format[i + 1], 1));
      i += 2;
    } else {
      literal(std::string_view(&format[i], 1));
      ++i;
    }
  }
  return out;
}

// The width is a minimum: 7 with two digits gives "07", while 2024 with three digits stays "2024".
std::string Padded(long long value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", digits, value);
  return buf;
}

// The local zone's offset from UTC, in seconds, at a local wall-clock time.
long LocalOffsetAt(const DateTime& dt) {
  std::tm tm{};
  tm.tm_year = dt.year - 1900;
  tm.tm_mon = dt.month - 1;
  tm.tm_mday = dt.day;
  tm.tm_hour = dt.hour;
  tm.tm_min = dt.minute;
  tm.tm_sec = dt.second;
  // A negative value makes mktime work out whether daylight saving applies at that time, and
  // mktime then fills in tm_gmtoff.
  tm.tm_isdst = -1;
  if (std::mktime(&tm) == std::time_t(-1)) return 0;
  return tm.tm_gmtoff;
}

// Cuts digits off without rounding: 45 ms builds "0450000", so two digits give "04". With
// trimming, 500 ms gives "5" and 0 ms gives nothing, though a literal point before it is still
// written.
std::string Fraction(const DateTime& dt, int count, bool trimZeros) {
  std::string digits = Padded(dt.millisecond, 3) + "0000";  // seven digits of the second
  digits.resize(size_t(count));
  if (trimZeros)
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

// --- Parsing -----------------------------------------------------------------

struct Cursor {
  std::string_view text;
  size_t pos = 0;
  // Reads greedily up to maxDigits. On failure value is left alone but pos may have moved, which
  // is fine for a caller that gives up at once. With a minimum of 0, no digits at all succeeds and
  // yields 0.
  bool Digits(int minDigits, int maxDigits, int& value) {
    int n = 0;
    long long v = 0;
    while (n < maxDigits && pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      v = v * 10 + (text[pos] - '0');
      ++pos, ++n;
    }
    if (n < minDigits) return false;
    value = int(v);
    return true;
  }
  // Matches case exactly and leaves pos in place on a mismatch, so a caller can try another
  // spelling at the same spot.
  bool Literal(std::string_view s) {
    if (text.substr(pos, s.size()) != s) return false;
    pos += s.size();
    return true;
  }
  // The first of `names` (or its first three letters when `abbreviated`) that
  // the text continues with, ignoring case; its index or -1.
  int Name(const char* const* names, int n, bool abbreviated) {
    for (int i = 0; i < n; ++i) {
      std::string_view name = names[i];
      if (abbreviated) name = name.substr(0, 3);
      // A name longer than the remaining text can't match; skipping it keeps the comparison below
      // within bounds.
      if (pos + name.size() > text.size()) continue;
      bool same = true;
      for (size_t k = 0; k < name.size() && same; ++k)
        same = std::tolower(static_cast<unsigned char>(text[pos + k])) ==
               std::tolower(static_cast<unsigned char>(name[k]));
      if (same) {
        pos += name.size();
        return i;
      }
    }
    return -1;
  }
};

}  // namespace

// Fails only for a malformed pattern. The date itself isn't checked, and a month name needs month
// within 1 to 12 because it indexes kMonths directly.
std::optional<std::string> DateTimeUtils::TryFormat(const DateTime& dt, std::string_view format) {
  std::optional<std::vector<Token>> tokens = Tokenize(format);
  if (!tokens) return std::nullopt;
  std::string out;
  for (const Token& t : *tokens) {
    const int n = t.count;
    switch (t.letter) {
      case 0:
        out += t.text;
        break;
      case 'd':
        // One or two letters give the day number, three the first three letters of the weekday,
        // and four or more its full name.
        if (n <= 2)
          out += Padded(dt.day, n);
        else
          out += std::string_view(kDays[dt.DayOfWeek()]).substr(0, n == 3 ? 3 : std::string_view::npos);
        break;
      case 'f':
        out += Fraction(dt, n, false);
        break;
      case 'F':
        out += Fraction(dt, n, true);
        break;
      case 'g':
        out += "A.D.";
        break;
      case 'h':
        // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1. Runs longer than two
        // letters still pad to two digits.
        out += Padded(dt.hour % 12 == 0 ? 12 : dt.hour % 12, std::min(n, 2));
        break;
      case 'H':
        out += Padded(dt.hour, std::min(n, 2));
        break;
      case 'K':
        break;  // these date-times carry no zone
      case 'm':
        out += Padded(dt.minute, std::min(n, 2));
        break;
      case 'M':
        if (n <= 2)
          out += Padded(dt.month, n);
        else
          out += std::string_view(kMonths[dt.month - 1]).substr(0, n == 3 ? 3 : std::string_view::npos);
        break;
      case 's':
        out += Padded(dt.second, std::min(n, 2));
        break;
      case 't':
        out += std::string(dt.hour < 12 ? "AM" : "PM").substr(0, n == 1 ? 1 : 2);
        break;
      case 'y':
        // For 2005, "y" gives "5", "yy" gives "05" and "yyyy" gives "2005".
        if (n == 1)
          out += std::to_string(dt.year % 100);
        else if (n == 2)
          out += Padded(dt.year % 100, 2);
        else
          out += Padded(dt.year, n);
        break;
      case 'z': {
        long offset = LocalOffsetAt(dt);
        char sign = offset < 0 ? '-' : '+';
        // The sign is written once, so hours and minutes are taken from the absolute value: -12600
        // seconds gives "-3", "-03" or "-03:30" for one, two or three letters.
        long a = std::labs(offset);
        out += sign;
        out += Padded(a / 3600, n == 1 ? 1 : 2);
        if (n >= 3) {
          out += ':';
          out += Padded(a / 60 % 60, 2);
        }
        break;
      }
    }
  }
  return out;
}

std::optional<DateTime> DateTimeUtils::TryParseExact(std::string_view text, std::string_view format) {
  std::optional<std::vector<Token>> tokens = Tokenize(format);
  if (!tokens) return std::nullopt;
  Cursor in{text};
  // A date part of -1 means the pattern didn't supply it, which the defaults after the loop depend
  // on; time parts simply start at zero.
  int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0, millis = 0;
  int hour12 = -1, pm = -1;
  for (const Token& t : *tokens) {
    const int n = t.count;
    int v = 0;
    bool ok = true;
    switch (t.letter) {
      case 0:
        ok = in.Literal(t.text);
        break;
      case 'd':
        // A weekday name must be a known one, but it is only stepped over and sets nothing.
        if (n <= 2)
          ok = in.Digits(n == 1 ? 1 : 2, 2, day);
        else
          ok = in.Name(kDays, 7, n == 3) >= 0;
        break;
      case 'f':
      case 'F': {
        // Fractions of a second: keep thousandths, drop finer digits.
        size_t from = in.pos;
        // Lowercase f demands exactly n digits; uppercase F accepts from none up to n.
        ok = in.Digits(t.letter == 'f' ? n : 0, n, v);
        if (ok) {
          std::string digits(text.substr(from, in.pos - from));
          // Both pads and cuts to three digits, so "5" reads as 500 ms and "1234567" as 123 ms.
          digits.resize(3, '0');
          millis = std::stoi(digits);
        }
        break;
      }
      case 'h':
        ok = in.Digits(n == 1 ? 1 : 2, 2, hour12);
        break;
      case 'H':
        ok = in.Digits(n == 1 ? 1 : 2, 2, hour);
        break;
      case 'm':
        ok = in.Digits(n == 1 ? 1 : 2, 2, minute);
        break;
      case 'M':
        if (n <= 2)
          ok = in.Digits(n == 1 ? 1 : 2, 2, month);
        else {
          int i = in.Name(kMonths, 12, n == 3);
          ok = i >= 0;
          month = i + 1;
        }
        break;
      case 's':
        ok = in.Digits(n == 1 ? 1 : 2, 2, second);
        break;
      case 't':
        // The marker must be wholly upper or wholly lower case, so "tt" rejects "Am".
        if (in.Literal(n == 1 ? "A" : "AM") || in.Literal(n == 1 ? "a" : "am"))
          pm = 0;
        else if (in.Literal(n == 1 ? "P" : "PM") || in.Literal(n == 1 ? "p" : "pm"))
          pm = 1;
        else
          ok = false;
        break;
      case 'y':
        if (n <= 2) {
          ok = in.Digits(n == 1 ? 1 : 2, 2, year);
          // The two-digit pivot lies between 49 and 50: 49 becomes 2049 and 50 becomes 1950.
          if (ok) year += year <= 49 ? 2000 : 1900;
        } else {
          // "yyyy" takes exactly four digits, which lets a month follow with no separator; "yyy"
          // takes three or four.
          ok = in.Digits(n == 3 ? 3 : n, std::max(n, 4), year);
        }
        break;
      default:
        ok = false;  // era, zone and kind are not read back
    }
    if (!ok) return std::nullopt;
  }
  // Text left over after the last token is a mismatch too.
  if (in.pos != text.size()) return std::nullopt;
  // A 12-hour value overrides any 24-hour one. The remainder turns 12 into 0 first, so 12 AM
  // becomes 0 and 12 PM becomes 12; without a marker the hour counts as morning.
  if (hour12 >= 0) {
    if (hour12 < 1 || hour12 > 12) return std::nullopt;
    hour = hour12 % 12 + (pm == 1 ? 12 : 0);
  } else if (pm == 1 && hour < 12) {
    hour += 12;
  }
  DateTime dt;
  // A pattern with only a time means that time today, in local time. Once any date part is given,
  // a missing year is the current one and a missing month or day is 1.
  if (year < 0 && month < 0 && day < 0) {
    dt = DateTime::Today();
  } else {
    dt.year = year >= 0 ? year : DateTime::Now().year;
    dt.month = month >= 0 ? month : 1;
    dt.day = day >= 0 ? day : 1;
  }
  dt.hour = hour;
  dt.minute = minute;
  dt.second = second;
  dt.millisecond = millis;
  // Catches values that have the right digits but name no real time, such as 30 February or hour
  // 24.
  if (!dt.IsValid()) return std::nullopt;
  return dt;
}

std::string DateTimeUtils::ConvertTimeSecondsToText(double seconds) {
  // Infinity also counts as zero, since converting it to an integer would be undefined.
  long long total = seconds > 0 && std::isfinite(seconds) ? (long long)std::floor(seconds) : 0;
  long long h = total / 3600;
  long long m = total / 60 % 60;
  long long s = total % 60;
  std::string text;
  // Hours can outgrow two digits: 360000 seconds gives "100:00:00".
  if (total >= 3600) {
    text += Padded(h, 2);
    text += ':';
  }
  text += Padded(m, 2);
  text += ':';
  text += Padded(s, 2);
  return text;
}

int DateTimeUtils::ConvertTextToTimeSeconds(std::string_view text) {
  // This early return is silent; a bad field or an out-of-range total is logged below.
  if (text.empty() || text.find(':') == std::string_view::npos) return -1;
  std::vector<std::string_view> fields;
  // Empty fields are kept, so "1::2" has three and fails when the middle one is parsed. The colon
  // found above ensures at least two fields.
  for (size_t start = 0;;) {
    size_t colon = text.find(':', start);
    fields.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  // A whole number as people write it: optional blanks around, optional sign.
  auto parse = [](std::string_view f, long long& out) {
    while (!f.empty() && std::isspace(static_cast<unsigned char>(f.front()))) f.remove_prefix(1);
    while (!f.empty() && std::isspace(static_cast<unsigned char>(f.back()))) f.remove_suffix(1);
    bool negative = false;
    if (!f.empty() && (f.front() == '+' || f.front() == '-')) {
      negative = f.front() == '-';
      f.remove_prefix(1);
    }
    // Ten digits at most keeps the products below far inside the range of long long.
    if (f.empty() || f.size() > 10) return false;
    long long v = 0;
    for (char c : f) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      v = v * 10 + (c - '0');
    }
    out = negative ? -v : v;
    return true;
  };
  long long a = 0, b = 0, c = 0, total = 0;
  bool ok;
  // "1:02:03" gives 3723, while "1:2:3:4" uses just its first two fields and gives 62. Fields
  // aren't held to 0-59, so "90:00" is 5400, and a sign applies to its own field alone, so "-1:30"
  // is -30.
  if (fields.size() == 3) {
    ok = parse(fields[0], a) && parse(fields[1], b) && parse(fields[2], c);
    total = a * 3600 + b * 60 + c;
  } else {
    ok = parse(fields[0], a) && parse(fields[1], b);
    total = a * 60 + b;
  }
  // The total is summed in 64 bits, so this range check comes before the narrowing to int.
  if (!ok || total > INT32_MAX || total < INT32_MIN) {
    engine::Log::Error("ConvertTextToTimeSeconds: not a time: " + std::string(text));
    return -1;
  }
  return int(total);
}

std::string DateTimeUtils::ConvertDateTimeToText(const DateTime& dateTime, std::string_view format) {
  std::optional<std::string> text = TryFormat(dateTime, format);
  if (!text) {
    engine::Log::Error("ConvertDateTimeToText: bad format \"" + std::string(format) + "\"");
    return {};
  }
  return *text;
}

DateTime DateTimeUtils::ConvertTextToDateTime(std::string_view text, std::string_view format) {
  std::optional<DateTime> dt = TryParseExact(text, format);
  if (!dt) {
    engine::Log::Error("ConvertTextToDateTime: \"" + std::string(text) + "\" doesn't match \"" + std::string(format) +
                       "\"");
    return DateTime::UtcNow();
  }
  return *dt;
}

DateTime DateTimeUtils::SetHWSDateTime(const DateTime& dateTime, int hour, int min, int sec) {
  // Clamping keeps each part to two digits, so the digits joined below stay aligned with the
  // pattern that reads them back.
  hour = std::clamp(hour, 0, 24);
  min = std::clamp(min, 0, 60);
  sec = std::clamp(sec, 0, 60);
  // Hour 7, minute 5 and second 0 append "070500" to the date. Milliseconds aren't in the text, so
  // the result has none.
  std::string text = ConvertDateTimeToText(dateTime, "yyyyMMdd") + Padded(hour, 2) + Padded(min, 2) + Padded(sec, 2);
  return ConvertTextToDateTime(text, "yyyyMMddHHmmss");
}

}  // namespace kytheon::util
