// Dates as seconds since 1970, for certificates and for the time stamps of signed writes.
#pragma once

#include <optional>

#include "uefi/system_table.h"

inline constexpr uint16_t kEpochYear = 1970;

// Empty when a field is out of range. The day is not held against the length of its month, and the zone is ignored.
constexpr std::optional<uint64_t> X509DateToSeconds(const EFI_TIME& time) {
  if (time.Year < kEpochYear || time.Month < 1 || time.Month > 12 || time.Day < 1 || time.Day > 31 || time.Hour > 23 ||
      time.Minute > 59 || time.Second > 60) {
    return std::nullopt;
  }
  constexpr uint16_t kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const auto leapDaysThrough = [](uint64_t year) { return year / 4 - year / 100 + year / 400; };
  const uint64_t leapDays = leapDaysThrough(time.Month > 2 ? time.Year : time.Year - 1) - leapDaysThrough(kEpochYear);
  const uint64_t days = (time.Year - kEpochYear) * 365ULL + leapDays + kDaysBeforeMonth[time.Month - 1] + time.Day - 1;
  return ((days * 24 + time.Hour) * 60 + time.Minute) * 60 + time.Second;
}
