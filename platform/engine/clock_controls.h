// The date and time controls, which edit the real-time clock directly.
#pragma once

#include "platform/engine/session.h"

namespace engine {

// The digits typed so far into the field that is being edited.
extern constinit char16_t gTypedClockField[5];

// The order of a date control's fields.
inline constexpr ENGINE_DATE_ORDER kDateOrder = ENGINE_DATE_MONTH_DAY_YEAR;

EFI_STATUS ReadClock(const ENGINE_CONTROL_RECORD* record, EFI_TIME* time);
uint32_t WeekdayOf(const EFI_TIME* date);
EFI_STATUS ClockAction(ENGINE_CONTROL_OBJECT* control, uint32_t key);

}  // namespace engine
