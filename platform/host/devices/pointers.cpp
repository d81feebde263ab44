/*
 * Turns the host's pointer actions into queued reports that firmware reads through the absolute
 * and simple pointer protocols. The tablet keeps one running state and queues a copy of it after
 * each move or button change, with its limits taken afresh from the screen. The mouse keeps no
 * such state and queues only what it is given.
 */
#include "platform/host/devices/pointers.h"

#include <algorithm>

namespace host {

void Tablet::Connect(Core& core) {
  Reset(false);
  FollowScreen();
  protocol_.Route<&Tablet::Reset>(&EFI_ABSOLUTE_POINTER_PROTOCOL::Reset);
  protocol_.Route<&Tablet::GetState>(&EFI_ABSOLUTE_POINTER_PROTOCOL::GetState);
  protocol_.WaitForInput = queue_.NewEvent(core);
  protocol_.Mode = &mode_;
  core.Protocols.Publish({{&gEfiAbsolutePointerProtocolGuid, protocol_.Get()}});
}

// One unit is one pixel, in whatever mode the screen is.
void Tablet::FollowScreen() {
  // The last pixel is the limit, so a width of 1024 gives 1023. The floor of 1 keeps the range
  // from being empty on a screen one pixel wide or less.
  mode_.AbsoluteMaxX = std::max(screen_.Frame().Width - 1, 1);
  mode_.AbsoluteMaxY = std::max(screen_.Frame().Height - 1, 1);
  mode_.Attributes = EFI_ABSP_SupportsAltActive;
}

// Move, press, move, move leaves three reports: the first move, the press and the last move.
void Tablet::MoveTo(Point point) {
  FollowScreen();
  state_.CurrentX = std::clamp<int64_t>(point.X, 0, static_cast<int64_t>(mode_.AbsoluteMaxX));
  state_.CurrentY = std::clamp<int64_t>(point.Y, 0, static_cast<int64_t>(mode_.AbsoluteMaxY));
  // A slow reader skips ahead rather than trailing behind, but never misses where a button changed.
  if (std::exchange(lastReportWasMove_, true) && !queue_.Empty()) queue_.Reports.pop_back();
  queue_.Reports.push_back(state_);
}

void Tablet::SetButton(Button button, bool down) {
  const uint32_t bit = button == Button::Left ? EFI_ABSP_TouchActive : EFI_ABS_AltActive;
  state_.ActiveButtons = down ? state_.ActiveButtons | bit : state_.ActiveButtons & ~bit;
  // This makes the next move add a report instead of replacing this one.
  lastReportWasMove_ = false;
  queue_.Reports.push_back(state_);
}

// The position survives a reset, while held buttons are let go.
EFI_STATUS Tablet::Reset(bool /*extendedVerification*/) {
  queue_.Reports.clear();
  state_.ActiveButtons = 0;
  return EFI_SUCCESS;
}

EFI_STATUS Tablet::GetState(EFI_ABSOLUTE_POINTER_STATE* state) {
  FollowScreen();
  return queue_.Read(state);
}

void Mouse::Connect(Core& core) {
  Reset(false);
  protocol_.Route<&Mouse::Reset>(&EFI_SIMPLE_POINTER_PROTOCOL::Reset);
  protocol_.Route<&Mouse::GetState>(&EFI_SIMPLE_POINTER_PROTOCOL::GetState);
  protocol_.WaitForInput = queue_.NewEvent(core);
  protocol_.Mode = &mode_;
  core.Protocols.Publish({{&gEfiSimplePointerProtocolGuid, protocol_.Get()}});
}

EFI_STATUS Mouse::Reset(bool /*extendedVerification*/) {
  queue_.Reports.clear();
  return EFI_SUCCESS;
}

}  // namespace host
