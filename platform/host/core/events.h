// Events, event groups, timers and the task priority level. There are no interrupts: timers that have come due fire
// when the firmware next stalls, waits, checks an event or lowers the level.
#pragma once

#include <list>
#include <optional>
#include <vector>

#include "platform/host/core/surroundings.h"

namespace host {

class Events {
 public:
  // Wait functions are polled, as on a real core. The setup's asks for a millisecond, so look a few times as often.
  static constexpr Duration kPollInterval = std::chrono::microseconds(250);

  explicit Events(Surroundings& surroundings) : surroundings_(surroundings) {}

  EFI_TPL RaiseTpl(EFI_TPL tpl);
  void RestoreTpl(EFI_TPL tpl);
  EFI_TPL Tpl() const { return tpl_; }

  EFI_STATUS CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event);
  EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context,
                           const EFI_GUID* group, EFI_EVENT* event);
  EFI_STATUS CloseEvent(EFI_EVENT event);
  EFI_STATUS SignalEvent(EFI_EVENT event);
  EFI_STATUS CheckEvent(EFI_EVENT event);
  // The boot service: asking takes a moment, so that a loop which spins on a timer comes to an end.
  EFI_STATUS PollEvent(EFI_EVENT event) {
    Stall(1);
    return CheckEvent(event);
  }
  EFI_STATUS WaitForEvent(size_t count, const EFI_EVENT* events, size_t* index);
  EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t hundredsOfNanoseconds);
  EFI_STATUS Stall(size_t microseconds);

  void SignalGroup(const EFI_GUID& group);
  void StopTimers();
  // Waits for a moment, as WaitForEvent does between two looks at its events.
  void Idle();

  size_t OpenEvents() const { return events_.size(); }

 private:
  struct Event {
    uint32_t Type;
    EFI_TPL Tpl;
    EFI_EVENT_NOTIFY Notify;
    void* Context;
    std::optional<EFI_GUID> Group;
    bool Signaled = false;
    std::optional<Duration> Due{};
    std::optional<Duration> Period{};
  };

  Event* Find(EFI_EVENT event);
  void Queue(Event& event);
  void Mark(Event& event);
  void MarkWithGroup(Event& event);
  void MarkGroup(const EFI_GUID& group);
  void MarkDueTimers();
  void Dispatch();
  Duration UntilNextTimer() const;

  Surroundings& surroundings_;
  std::list<Event> events_;
  std::vector<Event*> pending_;
  EFI_TPL tpl_ = TPL_APPLICATION;
};

}  // namespace host
