#include "gui/engine/window/timers.h"

#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/window/internal.h"
#include "record/gui_message_ids.h"

namespace {

constexpr uint32_t kTimerCount = 256;
constexpr uint32_t kDesktopTimer = 0;

struct GUI_TIMER {
  GUI_WINDOW* Owner;
  uint64_t Due;
  uint32_t Interval;
  bool Active;
};
constinit GUI_TIMER gTimers[kTimerCount] = {};

}  // namespace

void ResetTimers() {
  for (GUI_TIMER& timer : gTimers) timer = {};
}

bool TakeDueTimer(GUI_MESSAGE* message) {
  const uint64_t now = GetMilliseconds();
  for (uint32_t i = 0; i < kTimerCount; ++i) {
    GUI_TIMER& timer = gTimers[i];
    if (timer.Active && timer.Interval != 0 && timer.Due <= now) {
      // Counted from when it was due, so that a late timer catches up.
      timer.Due += timer.Interval;
      *message = MakeMessage(timer.Owner, GUI_MSG_TIMER, i, static_cast<uint32_t>(now));
      return true;
    }
  }
  return false;
}

uint32_t WndSetTimer(GUI_WINDOW* window, uint32_t milliseconds) {
  for (uint32_t i = 0; i < kTimerCount; ++i) {
    if (!gTimers[i].Active) {
      gTimers[i] = {.Owner = window, .Due = GetMilliseconds() + milliseconds, .Interval = milliseconds, .Active = true};
      return i;
    }
  }
  return GUI_NO_TIMER;
}

EFI_STATUS WndResetTimer(uint32_t timer, uint32_t milliseconds) {
  if (timer >= kTimerCount) return EFI_INVALID_PARAMETER;
  if (!gTimers[timer].Active) return GUI_STATUS_NO_OBJECT;
  gTimers[timer].Interval = milliseconds;
  gTimers[timer].Due = GetMilliseconds() + milliseconds;
  return EFI_SUCCESS;
}

EFI_STATUS WndKillTimer(uint32_t timer) {
  if (timer == kDesktopTimer || timer >= kTimerCount) return EFI_INVALID_PARAMETER;
  if (!gTimers[timer].Active) return GUI_STATUS_NO_OBJECT;
  gTimers[timer].Active = false;
  return EFI_SUCCESS;
}
