/*
 * Derives calendar time as start_ plus the whole seconds that virtual time has run, so setting the
 * time moves start_ and leaves the virtual clock alone.
 */
#include "platform/host/core/real_time_clock.h"

#include "platform/board/board.h"

namespace host {

using namespace std::chrono;

namespace {

constexpr year kFirstYear = 1900y;
constexpr year kLastYear = 9999y;

}  // namespace

seconds RealTimeClock::Elapsed() const { return floor<seconds>(nanoseconds(clock_.Now())); }

EFI_STATUS RealTimeClock::GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities) const {
  if (time == nullptr) return EFI_INVALID_PARAMETER;
  const sys_seconds now = start_ + Elapsed();
  const year_month_day date = floor<days>(now);
  const hh_mm_ss timeOfDay(now - floor<days>(now));
  *time = {.Year = static_cast<uint16_t>(static_cast<int>(date.year())),
           .Month = static_cast<uint8_t>(static_cast<unsigned>(date.month())),
           .Day = static_cast<uint8_t>(static_cast<unsigned>(date.day())),
           .Hour = static_cast<uint8_t>(timeOfDay.hours().count()),
           .Minute = static_cast<uint8_t>(timeOfDay.minutes().count()),
           .Second = static_cast<uint8_t>(timeOfDay.seconds().count()),
           .TimeZone = timeZone_,
           .Daylight = daylight_};
  if (capabilities != nullptr) *capabilities = {.Resolution = 1, .Accuracy = 0, .SetsToZero = false};
  return EFI_SUCCESS;
}

EFI_STATUS RealTimeClock::SetTime(const EFI_TIME* time) {
  if (time == nullptr) return EFI_INVALID_PARAMETER;
  const year_month_day date{year(time->Year), month(time->Month), day(time->Day)};
  // Checked before sys_days sees the date, because that conversion would carry 30 February over
  // into March instead of failing.
  if (!date.ok() || date.year() < kFirstYear || date.year() > kLastYear || time->Hour > 23 || time->Minute > 59 ||
      time->Second > 59) {
    return EFI_INVALID_PARAMETER;
  }
  // Taking off Elapsed makes GetTime show the set value at this same moment. Set to 12:00:00 after
  // 90 s, start_ becomes 11:58:30; 10 s later GetTime adds 100 s and shows 12:00:10.
  start_ = sys_days(date) + hours(time->Hour) + minutes(time->Minute) + seconds(time->Second) - Elapsed();
  // Zone and daylight flag are kept to be handed back by GetTime; neither shifts the time.
  timeZone_ = time->TimeZone;
  daylight_ = time->Daylight;
  return EFI_SUCCESS;
}

}  // namespace host
