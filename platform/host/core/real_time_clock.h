// The calendar clock behind the time services. It runs on virtual time and outlives resets.
#pragma once

#include <chrono>

#include "uefi/system_table.h"

class VirtualClock;

namespace host {

class RealTimeClock {
 public:
  RealTimeClock(const VirtualClock& clock, std::chrono::sys_seconds start) : clock_(clock), start_(start) {}

  EFI_STATUS GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities) const;
  EFI_STATUS SetTime(const EFI_TIME* time);

 private:
  std::chrono::seconds Elapsed() const;

  const VirtualClock& clock_;
  std::chrono::sys_seconds start_;  // what it showed when virtual time began
  int16_t timeZone_ = EFI_UNSPECIFIED_TIMEZONE;
  uint8_t daylight_ = 0;
};

}  // namespace host
