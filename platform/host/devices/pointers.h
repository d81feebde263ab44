// The two pointing devices. The tablet lands on exact pixels, so clicks and the host's pointer go through it; the
// mouse has the wheel and relative movement.
#pragma once

#include "platform/host/devices/input_queue.h"
#include "platform/host/devices/screen.h"
#include "uefi/absolute_pointer.h"
#include "uefi/simple_pointer.h"

namespace host {

class Tablet {
 public:
  explicit Tablet(const Screen& screen) : screen_(screen) {}

  void Connect(Core& core);

  void MoveTo(Point point);
  void SetButton(Button button, bool down);
  size_t Unread() const { return queue_.Reports.size(); }

 private:
  void FollowScreen();
  EFI_STATUS Reset(bool extendedVerification);
  EFI_STATUS GetState(EFI_ABSOLUTE_POINTER_STATE* state);

  const Screen& screen_;
  Interface<EFI_ABSOLUTE_POINTER_PROTOCOL, Tablet> protocol_{this};
  EFI_ABSOLUTE_POINTER_MODE mode_{};
  EFI_ABSOLUTE_POINTER_STATE state_{};
  InputQueue<EFI_ABSOLUTE_POINTER_STATE> queue_;
  bool lastReportWasMove_ = false;
};

class Mouse {
 public:
  void Connect(Core& core);

  void Push(int right, int down, int wheel) { queue_.Reports.push_back({right, down, wheel, false, false}); }
  size_t Unread() const { return queue_.Reports.size(); }

 private:
  EFI_STATUS Reset(bool extendedVerification);
  EFI_STATUS GetState(EFI_SIMPLE_POINTER_STATE* state) { return queue_.Read(state); }

  Interface<EFI_SIMPLE_POINTER_PROTOCOL, Mouse> protocol_{this};
  EFI_SIMPLE_POINTER_MODE mode_{
      .ResolutionX = 8, .ResolutionY = 8, .ResolutionZ = 1, .LeftButton = true, .RightButton = true};
  InputQueue<EFI_SIMPLE_POINTER_STATE> queue_;
};

}  // namespace host
