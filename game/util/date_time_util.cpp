/*
 * Takes each reading from ClockNow, directly or through DateTime::Now, so a clock installed for
 * tests governs them all.
 */
#include "game/util/date_time_util.h"

#include <cmath>
#include <ctime>

#include "game/util/date_time.h"
#include "game/util/date_time_utils.h"

namespace kytheon::util {

int64_t DateTimeUtil::GetTimeStamp() {
  auto since = ClockNow().time_since_epoch();
  double seconds = std::chrono::duration<double>(since).count();
  // In the default rounding mode a tie goes to the even second: 10.5 gives 10 and 11.5 gives 12.
  return int64_t(std::nearbyint(seconds));
}

std::string DateTimeUtil::GetDayString() { return DateTimeUtils::ConvertDateTimeToText(DateTime::Now(), "yyyy-MM-dd"); }

std::string DateTimeUtil::GetHour() { return std::to_string(DateTime::Now().hour); }

std::string DateTimeUtil::GetTimeZone() {
  std::time_t now = std::chrono::system_clock::to_time_t(ClockNow());
  std::tm local{};
  if (!localtime_r(&now, &local)) return "0";
  long hours = local.tm_gmtoff / 3600;  // truncates toward zero
  // Zero gets no sign, and to_string writes the minus of a negative offset itself.
  std::string text = hours > 0 ? "+" : "";
  text += std::to_string(hours);
  return text;
}

}  // namespace kytheon::util
