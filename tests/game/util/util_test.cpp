/*
 * Checks the date, time, string and type helpers against tables of inputs and expected results.
 * Tests that depend on the present moment or the zone use the UtilTest fixture, which holds the
 * clock at a fixed moment and sets TZ; both are process-wide, so TearDown puts them back. Pure
 * conversions need neither and use plain TEST. Where a test looks into the log, it clears it
 * first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/log.h"
#include "game/util/data_type_utils.h"
#include "game/util/date_time.h"
#include "game/util/date_time_util.h"
#include "game/util/date_time_utils.h"
#include "game/util/string_utils.h"

using namespace kytheon::util;
using Clock = std::chrono::system_clock;

namespace {

Clock::time_point At(int64_t unixMillis) { return Clock::time_point(std::chrono::milliseconds(unixMillis)); }

// Unix time of a UTC wall-clock moment.
int64_t UnixOf(int y, int mo, int d, int h, int mi, int s) {
  // TotalSeconds counts from DateTime's own start, so taking away the count for 1970-01-01 leaves
  // Unix time: 1970-01-02 00:00:00 gives 86400.
  return (DateTime{y, mo, d, h, mi, s}.TotalSeconds() - DateTime{1970, 1, 1}.TotalSeconds());
}

// Zones are given in POSIX form so the tests don't depend on the zone database.
class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz = tz != nullptr;
    // Copied, because later setenv calls may invalidate the pointer from getenv. hadTz keeps an
    // unset TZ apart from an empty one.
    if (tz) oldTz = tz;
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override {
    SetClockForTests(nullptr);
    if (hadTz)
      setenv("TZ", oldTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  static void Now(int64_t unixSeconds, int millis = 0) {
    // The lambda holds one moment, so the clock stands still until the next call.
    SetClockForTests([t = At(unixSeconds * 1000 + millis)] { return t; });
  }
  bool hadTz = false;
  std::string oldTz;
};

// --- DateTimeUtil ----------------------------------------------------------------

TEST_F(UtilTest, TimeZoneIsWholeHoursWithASign) {
  struct Row {
    const char* tz;
    int64_t at;
    const char* want;
  };
  const int64_t winter = UnixOf(2024, 1, 15, 12, 0, 0), summer = UnixOf(2024, 7, 15, 12, 0, 0);
  // POSIX zone strings give the hours to add to local time to reach UTC, so KST-9 is nine hours
  // ahead and EST5 five behind. The M rules run summer time from the second Sunday in March to the
  // first in November, hence -5 in January and -4 in July. NST3:30 is -3.5 hours, which rounding
  // down would make -4.
  const Row rows[] = {
      {"KST-9", winter, "+9"},
      {"UTC0", winter, "0"},
      {"EST5EDT,M3.2.0,M11.1.0", winter, "-5"},
      {"EST5EDT,M3.2.0,M11.1.0", summer, "-4"},
      {"IST-5:30", winter, "+5"},                   // fractions dropped
      {"NST3:30NDT,M3.2.0,M11.1.0", winter, "-3"},  // toward zero, not down
  };
  for (const Row& r : rows) {
    Zone(r.tz);
    Now(r.at);
    EXPECT_EQ(DateTimeUtil::GetTimeZone(), r.want) << r.tz;
  }
}

TEST_F(UtilTest, KoreaIsPlusNineAtEveryHour) {
  Zone("KST-9");
  // From 15:00 UTC on, Seoul is already in the next day. At 15:30 UTC it is 00:30 there, and
  // subtracting the hours alone would give -15, so the day must count too.
  for (int h = 0; h < 24; ++h) {
    Now(UnixOf(2024, 3, 1, h, 30, 0));
    EXPECT_EQ(DateTimeUtil::GetTimeZone(), "+9") << h;
  }
}

TEST_F(UtilTest, DayAndHourAreLocal) {
  Zone("KST-9");
  Now(UnixOf(2024, 1, 31, 20, 15, 0));  // 05:15 on 1 February in Seoul
  EXPECT_EQ(DateTimeUtil::GetDayString(), "2024-02-01");
  EXPECT_EQ(DateTimeUtil::GetHour(), "5");
  Zone("UTC0");
  EXPECT_EQ(DateTimeUtil::GetDayString(), "2024-01-31");
  EXPECT_EQ(DateTimeUtil::GetHour(), "20");
}

TEST_F(UtilTest, TimeStampRoundsToTheNearestSecondAndPasses2038) {
  Zone("KST-9");  // the time stamp doesn't depend on the zone
  Now(1700000000, 400);
  EXPECT_EQ(DateTimeUtil::GetTimeStamp(), 1700000000);
  Now(1700000000, 600);
  EXPECT_EQ(DateTimeUtil::GetTimeStamp(), 1700000001);
  // The result is above 2147483647, the largest signed 32-bit value, so a time stamp narrowed to
  // 32 bits would fail here.
  Now(UnixOf(2040, 1, 1, 0, 0, 0));
  EXPECT_EQ(DateTimeUtil::GetTimeStamp(), 2208988800);
}

// --- DateTimeUtils: the video timeline -------------------------------------------

TEST(TimeText, SecondsToText) {
  struct Row {
    double s;
    const char* want;
  };
  // Fractions are cut, so 59.9 stays 00:59. The hours field appears from 3600 on and doesn't wrap
  // at a day: 360000 / 3600 = 100. Negative input counts as zero.
  for (Row r : {Row{0, "00:00"}, Row{59, "00:59"}, Row{59.9, "00:59"}, Row{61, "01:01"}, Row{3599, "59:59"},
                Row{3600, "01:00:00"}, Row{3723, "01:02:03"}, Row{360000, "100:00:00"}, Row{-5, "00:00"}}) {
    EXPECT_EQ(DateTimeUtils::ConvertTimeSecondsToText(r.s), r.want) << r.s;
  }
}

TEST(TimeText, TextToSeconds) {
  engine::Log::SetEcho(false);
  struct Row {
    const char* text;
    int want;
  };
  // Two fields are minutes and seconds, three start with hours: 1 * 3600 + 2 * 60 + 3 = 3723. Four
  // fields give 62, the value of 1:2 alone. A missing colon, an empty field or a field that isn't
  // a number gives -1.
  for (Row r : {Row{"1:02:03", 3723}, Row{"02:03", 123}, Row{"00:59", 59}, Row{"123", -1}, Row{"", -1},
                Row{"1:2:3:4", 62}, Row{" 1 : 05 ", 65}, Row{"a:b", -1}, Row{"1:", -1}, Row{"1:2:x", -1}}) {
    EXPECT_EQ(DateTimeUtils::ConvertTextToTimeSeconds(r.text), r.want) << '"' << r.text << '"';
  }
}

// --- DateTimeUtils: formats ------------------------------------------------------

TEST(DateFormat, FormatsCustomPatterns) {
  const DateTime t{2024, 3, 5, 9, 7, 4, 56};  // a Tuesday
  struct Row {
    const char* format;
    const char* want;
  };
  // A lone letter such as s or d names a whole standard pattern, while %d asks for the day number
  // by itself. Quoted text and a character after a backslash are copied as they stand. F drops
  // trailing zeros where f keeps them: 56 ms is .0560 to four places and prints as .056.
  for (Row r : {Row{"yyyyMMddHHmmss", "20240305090704"}, Row{"yyyy-MM-dd HH:mm:ss", "2024-03-05 09:07:04"},
                Row{"yyyy.MM.dd", "2024.03.05"}, Row{"d/M/yy h:m:s tt", "5/3/24 9:7:4 AM"},
                Row{"dddd, MMM d", "Tuesday, Mar 5"}, Row{"ddd MMMM", "Tue March"}, Row{"HH'h'mm", "09h07"},
                Row{"\"at\" H\\h", "at 9h"}, Row{"ss.fff", "04.056"}, Row{"ss.FFFF", "04.056"}, Row{"%d", "5"},
                Row{"s", "2024-03-05T09:07:04"}, Row{"d", "03/05/2024"}}) {
    EXPECT_EQ(DateTimeUtils::ConvertDateTimeToText(t, r.format), r.want) << r.format;
  }
  EXPECT_EQ(DateTimeUtils::ConvertDateTimeToText(DateTime{2024, 3, 5, 15, 0, 0, 500}, "hh tt FFF"), "03 PM 5");
  EXPECT_EQ(DateTimeUtils::ConvertDateTimeToText(DateTime{2024, 3, 5, 0, 0, 0}, "h t"), "12 A");
}

TEST(DateFormat, BrokenFormatsGiveEmptyTextAndALogLine) {
  engine::Log::SetEcho(false);
  const DateTime t{2024, 3, 5};
  // Clearing the log each round keeps the line written for one format from passing for the next
  // one's.
  for (const char* bad : {"'open", "yyyy\\", "%", "ffffffff", "Q"}) {
    engine::Log::Clear();
    EXPECT_EQ(DateTimeUtils::ConvertDateTimeToText(t, bad), "") << bad;
    EXPECT_TRUE(engine::Log::Contains("bad format")) << bad;
  }
}

TEST_F(UtilTest, ParsesExactlyOrFallsBackToUtcNow) {
  // With this zone, local time would be 12:04:05, so falling back to local instead of UTC time
  // would show.
  Zone("KST-9");
  Now(UnixOf(2030, 6, 1, 3, 4, 5));
  const DateTime utcNow{2030, 6, 1, 3, 4, 5};
  EXPECT_EQ(DateTimeUtils::ConvertTextToDateTime("20240305090704", "yyyyMMddHHmmss"), (DateTime{2024, 3, 5, 9, 7, 4}));
  EXPECT_EQ(DateTimeUtils::ConvertTextToDateTime("5 March 2024 3:07 PM", "d MMMM yyyy h:mm tt"),
            (DateTime{2024, 3, 5, 15, 7, 0}));
  EXPECT_EQ(DateTimeUtils::ConvertTextToDateTime("2024-03-05 09:07:04.25", "yyyy-MM-dd HH:mm:ss.ff"),
            (DateTime{2024, 3, 5, 9, 7, 4, 250}));
  struct Row {
    const char* text;
    const char* format;
  };
  // In order: a day that doesn't exist, hour 24, a missing last digit, a character left over, a
  // wrong separator, empty text and an unclosed quote in the format.
  for (Row r : {Row{"20240230090704", "yyyyMMddHHmmss"}, Row{"20240305240000", "yyyyMMddHHmmss"},
                Row{"2024030509070", "yyyyMMddHHmmss"}, Row{"20240305090704x", "yyyyMMddHHmmss"},
                Row{"2024/03/05", "yyyy-MM-dd"}, Row{"", "yyyy"}, Row{"20240305", "'open"}}) {
    engine::Log::Clear();
    EXPECT_EQ(DateTimeUtils::ConvertTextToDateTime(r.text, r.format), utcNow) << r.text;
    EXPECT_TRUE(engine::Log::Contains("ConvertTextToDateTime")) << r.text;
  }
  EXPECT_EQ(DateTimeUtils::ConvertTextToDateTime("20240229000000", "yyyyMMddHHmmss"), (DateTime{2024, 2, 29}))
      << "a leap day is a real date";
}

// Negative parts are raised to 0, so -3:-1:59 becomes 00:00:59. Parts past their upper end aren't
// lowered to the last valid value: hour 30, minute 75 and second 60 each give the current UTC
// time.
TEST_F(UtilTest, SetHWSDateTimeKeepsTheDayAndClampsTheTime) {
  Zone("UTC0");
  Now(UnixOf(2030, 6, 1, 3, 4, 5));
  const DateTime day{2024, 3, 5, 18, 30, 12, 900};
  const DateTime utcNow{2030, 6, 1, 3, 4, 5};
  EXPECT_EQ(DateTimeUtils::SetHWSDateTime(day, 9, 0, 0), (DateTime{2024, 3, 5, 9, 0, 0}));
  EXPECT_EQ(DateTimeUtils::SetHWSDateTime(day, -3, -1, 59), (DateTime{2024, 3, 5, 0, 0, 59}));
  EXPECT_EQ(DateTimeUtils::SetHWSDateTime(day, 23, 59, 59), (DateTime{2024, 3, 5, 23, 59, 59}));
  EXPECT_EQ(DateTimeUtils::SetHWSDateTime(day, 30, 0, 0), utcNow) << "24:00 isn't a time of day";
  EXPECT_EQ(DateTimeUtils::SetHWSDateTime(day, 9, 75, 0), utcNow);
  EXPECT_EQ(DateTimeUtils::SetHWSDateTime(day, 9, 0, 60), utcNow);
}

TEST(DateTimeCalendar, AddsDaysAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(DateTime({2024, 2, 28, 9}).AddDays(1), (DateTime{2024, 2, 29, 9}));
  EXPECT_EQ(DateTime({2023, 2, 28, 9}).AddDays(1), (DateTime{2023, 3, 1, 9}));
  EXPECT_EQ(DateTime({2023, 12, 31, 9}).AddDays(14), (DateTime{2024, 1, 14, 9}));
  EXPECT_EQ(DateTime({2024, 3, 1}).AddDays(-1), (DateTime{2024, 2, 29}));
  // Weekdays count from Sunday as 0, so a Tuesday is 2 and Thursday, 1 January 1970, is 4.
  EXPECT_EQ(DateTime({2024, 3, 5}).DayOfWeek(), 2);
  EXPECT_EQ(DateTime({1970, 1, 1}).DayOfWeek(), 4);
  EXPECT_FALSE((DateTime{2100, 2, 29}).IsValid());
  EXPECT_TRUE((DateTime{2000, 2, 29}).IsValid());
}

// --- Strings and types -----------------------------------------------------------

TEST(StringUtilsTest, JoinsWithTokenOrLineBreak) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  EXPECT_EQ(StringUtils::CombinStringSplitToken('_', {"1001", "ko", "phone"}), "1001_ko_phone");
  EXPECT_EQ(StringUtils::CombinStringSplitToken('_', {"only"}), "only");
  EXPECT_EQ(StringUtils::CombinStringSplitToken('_', {"", ""}), "_");
  EXPECT_TRUE(engine::Log::Lines().empty());
  EXPECT_EQ(StringUtils::CombinStringSplitToken('_', std::vector<std::string>{}), "");
  EXPECT_EQ(StringUtils::CombinStringSplitToken('_', nullptr), "");
  // One line each for the empty list and the null one; the joins before them logged nothing.
  EXPECT_EQ(engine::Log::Lines().size(), 2u);
  EXPECT_EQ(StringUtils::CombinStringWithNewline({"a", "b", "c"}), "a\nb\nc");
  EXPECT_EQ(StringUtils::CombinStringWithNewline({}), "");
}

TEST(DataTypeUtilsTest, ClassifiesTypes) {
  using D = DataTypeUtils;
  EXPECT_TRUE(D::IsNumbericType<int64_t>());
  EXPECT_TRUE(D::IsNumbericType<uint64_t>());
  EXPECT_TRUE(D::IsNumbericType<long long>());
  EXPECT_TRUE(D::IsNumbericType<int>());
  EXPECT_TRUE(D::IsNumbericType<unsigned>());
  EXPECT_TRUE(D::IsNumbericType<int16_t>());
  EXPECT_TRUE(D::IsNumbericType<uint16_t>());
  EXPECT_TRUE(D::IsNumbericType<int8_t>());
  EXPECT_TRUE(D::IsNumbericType<uint8_t>());
  EXPECT_FALSE(D::IsNumbericType<double>());
  EXPECT_FALSE(D::IsNumbericType<bool>());
  // char is a type distinct from signed char and unsigned char, so int8_t and uint8_t can count as
  // numbers while char doesn't.
  EXPECT_FALSE(D::IsNumbericType<char>());
  EXPECT_FALSE(D::IsNumbericType<std::string>());
  EXPECT_TRUE(D::IsPrecisionType<double>());
  EXPECT_TRUE(D::IsPrecisionType<float>());
  EXPECT_FALSE(D::IsPrecisionType<int>());
  EXPECT_FALSE(D::IsPrecisionType<long double>());
  EXPECT_TRUE(D::CmpType(typeid(int), typeid(int32_t)));
  EXPECT_FALSE(D::CmpType(typeid(int), typeid(long)));
}

}  // namespace
