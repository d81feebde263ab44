// The Gregorian calendar over the years that the real-time clock can hold.
#pragma once

#include <cstdint>

inline constexpr int32_t kFirstCalendarYear = 1998;
inline constexpr int32_t kLastCalendarYear = 2100;

bool UtilIsLeapYear(int32_t year);
// These two clamp the year to the calendar's range. A month outside 1..12 has no days.
int32_t UtilDaysInMonth(int32_t year, int32_t month);
int32_t UtilDayOfWeek(int32_t year, int32_t month, int32_t day);  // 0 is Sunday
