#include "platform/host/core/events.h"

#include <algorithm>
#include <utility>

#include "platform/host/fatal.h"
#include "uefi/event_groups.h"

namespace host {
namespace {

using namespace std::chrono_literals;

constexpr Duration kTimerUnit = 100ns;
// Of a periodic timer that asks for every tick.
constexpr Duration kTimerTick = 1ms;
// Far beyond any boot, and far from overflow.
constexpr Duration kLongestDelay = 24h * 365;

constexpr uint32_t kValidTypes[] = {0,
                                    EVT_TIMER,
                                    EVT_NOTIFY_WAIT,
                                    EVT_NOTIFY_SIGNAL,
                                    EVT_TIMER | EVT_NOTIFY_WAIT,
                                    EVT_TIMER | EVT_NOTIFY_SIGNAL,
                                    EVT_SIGNAL_EXIT_BOOT_SERVICES,
                                    EVT_SIGNAL_VIRTUAL_ADDRESS_CHANGE};

const EFI_GUID* GroupImpliedBy(uint32_t type) {
  if (type == EVT_SIGNAL_EXIT_BOOT_SERVICES) return &gEfiEventExitBootServicesGuid;
  if (type == EVT_SIGNAL_VIRTUAL_ADDRESS_CHANGE) return &gEfiEventVirtualAddressChangeGuid;
  return nullptr;
}

}  // namespace

EFI_TPL Events::RaiseTpl(EFI_TPL tpl) {
  if (tpl < tpl_ || tpl > TPL_HIGH_LEVEL) Fatal("RaiseTPL was asked for a lower or invalid level");
  return std::exchange(tpl_, tpl);
}

void Events::RestoreTpl(EFI_TPL tpl) {
  if (tpl > tpl_) Fatal("RestoreTPL was asked for a higher level");
  tpl_ = tpl;
  Dispatch();
}

EFI_STATUS Events::CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event) {
  return CreateEventEx(type, tpl, notify, context, nullptr, event);
}

EFI_STATUS Events::CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context,
                                 const EFI_GUID* group, EFI_EVENT* event) {
  if (event == nullptr || std::ranges::count(kValidTypes, type) == 0) return EFI_INVALID_PARAMETER;
  if ((type & (EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL)) != 0 &&
      (notify == nullptr || tpl <= TPL_APPLICATION || tpl >= TPL_HIGH_LEVEL)) {
    return EFI_INVALID_PARAMETER;
  }
  if (const EFI_GUID* implied = GroupImpliedBy(type)) {
    if (group != nullptr) return EFI_INVALID_PARAMETER;
    group = implied;
  }
  *event = &events_.emplace_back(type, tpl, notify, const_cast<void*>(context),
                                 group != nullptr ? std::optional(*group) : std::nullopt);
  return EFI_SUCCESS;
}

Events::Event* Events::Find(EFI_EVENT event) {
  const auto found = std::ranges::find_if(events_, [event](const Event& known) { return &known == event; });
  return found != events_.end() ? &*found : nullptr;
}

EFI_STATUS Events::CloseEvent(EFI_EVENT event) {
  std::erase(pending_, event);
  const size_t closed = events_.remove_if([event](const Event& known) { return &known == event; });
  return closed != 0 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

void Events::Queue(Event& event) {
  if (std::ranges::count(pending_, &event) == 0) pending_.push_back(&event);
}

void Events::Mark(Event& event) {
  if ((event.Type & EVT_NOTIFY_SIGNAL) != 0) {
    Queue(event);
  } else {
    event.Signaled = true;
  }
}

void Events::MarkGroup(const EFI_GUID& group) {
  for (Event& event : events_) {
    if (event.Group == group) Mark(event);
  }
}

void Events::MarkWithGroup(Event& event) { event.Group ? MarkGroup(*event.Group) : Mark(event); }

EFI_STATUS Events::SignalEvent(EFI_EVENT event) {
  Event* found = Find(event);
  if (found == nullptr) return EFI_INVALID_PARAMETER;
  MarkWithGroup(*found);
  Dispatch();
  return EFI_SUCCESS;
}

void Events::SignalGroup(const EFI_GUID& group) {
  MarkGroup(group);
  Dispatch();
}

void Events::MarkDueTimers() {
  const Duration now = surroundings_.Now();
  for (Event& event : events_) {
    if (!event.Due || *event.Due > now) continue;
    if (event.Period) {
      // Periods that were missed are not made up for.
      *event.Due += ((now - *event.Due) / *event.Period + 1) * *event.Period;
    } else {
      event.Due.reset();
    }
    MarkWithGroup(event);
  }
}

// Runs the queued notifications above the current level: the highest first, and equals in their order.
void Events::Dispatch() {
  if (tpl_ < TPL_HIGH_LEVEL) MarkDueTimers();
  const EFI_TPL outer = tpl_;
  for (;;) {
    const auto next = std::ranges::max_element(pending_, {}, &Event::Tpl);
    if (next == pending_.end() || (*next)->Tpl <= outer) return;
    Event* event = *next;
    pending_.erase(next);
    tpl_ = event->Tpl;
    event->Notify(event, event->Context);
    tpl_ = outer;
  }
}

EFI_STATUS Events::CheckEvent(EFI_EVENT event) {
  Event* found = Find(event);
  if (found == nullptr || (found->Type & EVT_NOTIFY_SIGNAL) != 0) return EFI_INVALID_PARAMETER;
  if (!found->Signaled && (found->Type & EVT_NOTIFY_WAIT) != 0) Queue(*found);
  Dispatch();
  found = Find(event);  // a notification may have closed it
  return found != nullptr && std::exchange(found->Signaled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS Events::WaitForEvent(size_t count, const EFI_EVENT* events, size_t* index) {
  if (tpl_ != TPL_APPLICATION) return EFI_UNSUPPORTED;
  if (count == 0 || events == nullptr) return EFI_INVALID_PARAMETER;
  // Work that is run from inside the wait may wait too, and the caller's array need not survive that.
  const std::vector<EFI_EVENT> awaited(events, events + count);
  for (;; Idle()) {
    for (size_t i = 0; i < count; ++i) {
      const EFI_STATUS status = CheckEvent(awaited[i]);
      if (status == EFI_NOT_READY) continue;
      if (index != nullptr) *index = i;
      return status;
    }
  }
}

void Events::Idle() {
  surroundings_.Idle(std::min(kPollInterval, UntilNextTimer()));
  Dispatch();
}

Duration Events::UntilNextTimer() const {
  const Duration now = surroundings_.Now();
  Duration shortest = kLongestDelay;
  for (const Event& event : events_) {
    if (event.Due && *event.Due > now) shortest = std::min(shortest, *event.Due - now);
  }
  return shortest;
}

EFI_STATUS Events::SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t hundredsOfNanoseconds) {
  Event* found = Find(event);
  if (found == nullptr || (found->Type & EVT_TIMER) == 0 || type > TimerRelative) return EFI_INVALID_PARAMETER;
  const auto units = static_cast<int64_t>(std::min<uint64_t>(hundredsOfNanoseconds, kLongestDelay / kTimerUnit));
  const Duration delay = type == TimerPeriodic && units == 0 ? kTimerTick : units * kTimerUnit;
  found->Due = type != TimerCancel ? std::optional(surroundings_.Now() + delay) : std::nullopt;
  found->Period = type == TimerPeriodic ? std::optional(delay) : std::nullopt;
  return EFI_SUCCESS;
}

void Events::StopTimers() {
  for (Event& event : events_) event.Due.reset();
}

EFI_STATUS Events::Stall(size_t microseconds) {
  const Duration end = surroundings_.Now() + std::chrono::microseconds(microseconds);
  do {
    surroundings_.Spend(std::clamp(end - surroundings_.Now(), 0ns, UntilNextTimer()));
    Dispatch();
  } while (surroundings_.Now() < end);
  return EFI_SUCCESS;
}

}  // namespace host
