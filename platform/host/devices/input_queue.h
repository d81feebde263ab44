// What an input device has to report, with the event that firmware waits on.
#pragma once

#include <deque>

#include "platform/host/core/core.h"

namespace host {

template <typename Report>
class InputQueue {
 public:
  // An event that is signalled while there is something to read.
  EFI_EVENT NewEvent(Core& core) {
    events_ = &core.Events;
    const auto signalIfPending = [](EFI_EVENT event, void* context) {
      auto* queue = static_cast<InputQueue*>(context);
      if (!queue->Empty()) queue->events_->SignalEvent(event);
    };
    EFI_EVENT event = nullptr;
    events_->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, signalIfPending, this, &event);
    return event;
  }

  bool Empty() const { return Reports.empty(); }

  EFI_STATUS Read(Report* report) {
    if (report == nullptr) return EFI_INVALID_PARAMETER;
    if (Empty()) return EFI_NOT_READY;
    CopyMem(report, &Reports.front(), sizeof *report);
    Reports.pop_front();
    return EFI_SUCCESS;
  }

  std::deque<Report> Reports;

 private:
  Events* events_ = nullptr;
};

}  // namespace host
