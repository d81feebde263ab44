/*
 * Finds month lengths and weekdays by counting whole days from a year that began on a Sunday.
 */
#include "gui/engine/util/calendar.h"

#include <algorithm>

namespace {

constexpr int32_t kMonths = 12;
constexpr int32_t kFebruary = 2;
constexpr int32_t kDaysInWeek = 7;
constexpr uint8_t kDaysInMonth[kMonths] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32_t kYearBeginningOnSunday = 1995;

int32_t ClampYear(int32_t year) { return std::clamp(year, kFirstCalendarYear, kLastCalendarYear); }

}  // namespace

bool UtilIsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t UtilDaysInMonth(int32_t year, int32_t month) {
  if (month < 1 || month > kMonths) return 0;
  return kDaysInMonth[month - 1] + (month == kFebruary && UtilIsLeapYear(ClampYear(year)) ? 1 : 0);
}

int32_t UtilDayOfWeek(int32_t year, int32_t month, int32_t day) {
  int64_t days = int64_t{day} - 1;
  // For 1 March 2000 the years 1995 to 1999 give 1826 days, January and February 60, and 1886 % 7
  // is 3, a Wednesday.
  for (int32_t past = kYearBeginningOnSunday; past < ClampYear(year); ++past) days += UtilIsLeapYear(past) ? 366 : 365;
  // A month above 12 counts all twelve months.
  for (int32_t past = 1; past < std::min(month, kMonths + 1); ++past) days += UtilDaysInMonth(year, past);
  // The second modulo keeps the result in 0..6 for a negative day count.
  return static_cast<int32_t>((days % kDaysInWeek + kDaysInWeek) % kDaysInWeek);
}
