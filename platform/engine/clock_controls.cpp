#include "platform/engine/clock_controls.h"

#include "lib/module.h"
#include "lib/strings.h"
#include "platform/engine/controls.h"
#include "record/gui_keys.h"

namespace engine {

constinit char16_t gTypedClockField[5] = {};

namespace {

enum class Part : uint8_t { Month, Day, Year, Hour, Minute, Second };

constexpr uint8_t kFieldCount = 3;

struct Bounds {
  uint32_t First;
  uint32_t Last;
};

uint8_t DaysInMonth(const EFI_TIME& date) {
  const bool leap = date.Year % 4 == 0 && (date.Year % 100 != 0 || date.Year % 400 == 0);
  if (date.Month == 2) return leap ? 29 : 28;
  return date.Month == 4 || date.Month == 6 || date.Month == 9 || date.Month == 11 ? 30 : 31;
}

Part SelectedPart(const ENGINE_CONTROL_OBJECT& control) {
  const Part first = control.Record.Type == ENGINE_CONTROL_DATE ? Part::Month : Part::Hour;
  return static_cast<Part>(std::to_underlying(first) + control.SelectedField % kFieldCount);
}

Bounds BoundsOf(Part part, const EFI_TIME& time) {
  switch (part) {
    case Part::Month: return {1, 12};
    case Part::Day: return {1, DaysInMonth(time)};
    case Part::Year: return {1998, 2099};
    case Part::Hour: return {0, 23};
    default: return {0, 59};
  }
}

uint32_t ValueOf(Part part, const EFI_TIME& time) {
  const uint32_t values[] = {time.Month, time.Day, time.Year, time.Hour, time.Minute, time.Second};
  return values[std::to_underlying(part)];
}

EFI_STATUS SetPart(ENGINE_CONTROL_OBJECT& control, Part part, uint32_t value) {
  EFI_TIME time = control.Time;
  switch (part) {
    case Part::Month: time.Month = value; break;
    case Part::Day: time.Day = value; break;
    case Part::Year: time.Year = value; break;
    case Part::Hour: time.Hour = value; break;
    case Part::Minute: time.Minute = value; break;
    case Part::Second: time.Second = value; break;
  }
  if (time.Day > DaysInMonth(time)) time.Day = DaysInMonth(time);
  if (gSession.Hooks != nullptr) gSession.Hooks->JournalTimeChange(&time);
  RETURN_IF_ERROR(gRT->SetTime(&time));
  control.Time = time;
  return EFI_SUCCESS;
}

// A number outside the field's bounds is dropped.
EFI_STATUS CommitTyped(ENGINE_CONTROL_OBJECT& control, Part part) {
  if (!std::exchange(control.Editing, false) || gTypedClockField[0] == 0) return EFI_SUCCESS;
  uint32_t value = 0;
  for (const char16_t digit : TextView(gTypedClockField)) value = value * 10 + (digit - u'0');
  const Bounds bounds = BoundsOf(part, control.Time);
  return value >= bounds.First && value <= bounds.Last ? SetPart(control, part, value) : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ReadClock(const ENGINE_CONTROL_RECORD* /*record*/, EFI_TIME* time) { return gRT->GetTime(time, nullptr); }

uint32_t WeekdayOf(const EFI_TIME* date) {
  // Zeller's congruence, in a year that begins with March.
  const uint32_t year = date->Year - (date->Month < 3 ? 1 : 0);
  const uint32_t month = date->Month + (date->Month < 3 ? 12 : 0);
  return (date->Day + 13 * (month + 1) / 5 + year + year / 4 - year / 100 + year / 400 + 6) % 7;
}

EFI_STATUS ClockAction(ENGINE_CONTROL_OBJECT* control, uint32_t key) {
  RETURN_IF_ERROR(ReadClock(&control->Record, &control->Time));
  const Part part = SelectedPart(*control);
  const size_t digits = part == Part::Year ? 4 : 2;
  if (TypeDigit(key, control->Editing, {gTypedClockField, digits + 1})) return EFI_SUCCESS;
  if (key == GUI_KEY_ESCAPE && std::exchange(control->Editing, false)) return EFI_SUCCESS;

  // Any other key ends the typing, also one that takes the focus elsewhere.
  RETURN_IF_ERROR(CommitTyped(*control, part));
  if (key == GUI_KEY_ENTER || key == GUI_KEY_TAB || key == GUI_KEY_SHIFT_TAB) {
    control->SelectedField = (control->SelectedField + (key == GUI_KEY_SHIFT_TAB ? kFieldCount - 1 : 1)) % kFieldCount;
    return EFI_SUCCESS;
  }
  if (StepOf(key) == 0) return EFI_UNSUPPORTED;
  const Bounds bounds = BoundsOf(part, control->Time);
  const uint32_t value = ValueOf(part, control->Time);
  if (StepOf(key) > 0) return SetPart(*control, part, value < bounds.Last ? value + 1 : bounds.First);
  return SetPart(*control, part, value > bounds.First ? value - 1 : bounds.Last);
}

}  // namespace engine
