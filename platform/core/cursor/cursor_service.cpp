// Gathers all mice and tablets into one pointer. It draws nothing: its clients show a pointer of their own.
#include "protocol/cursor_service.h"

#include <algorithm>

#include "lib/module.h"
#include "lib/protocols.h"
#include "uefi/absolute_pointer.h"
#include "uefi/simple_pointer.h"

namespace {

using Service = CURSOR_SERVICE_PROTOCOL;

// At this speed one count of a mouse is one pixel.
constexpr int64_t kUnitSpeed = 4;

struct Axis {
  int32_t First = 0;
  int32_t Last = 0;
  int32_t Position = 0;
  int64_t Fraction = 0;  // in 1/kUnitSpeed pixels, so that slow movement is not lost

  void Place(int64_t position) { Position = static_cast<int32_t>(std::clamp<int64_t>(position, First, Last)); }

  void SetRange(int32_t first, int32_t end, bool center) {
    First = first;
    Last = end - 1;
    Place(center ? (int64_t{first} + end) / 2 : Position);
  }

  void Move(int32_t counts, uint16_t speed) {
    Fraction += int64_t{counts} * speed;
    Place(Position + Fraction / kUnitSpeed);
    Fraction %= kUnitSpeed;
  }

  // The device's range is laid over the whole of ours, to the nearest pixel.
  void Follow(uint64_t value, uint64_t minimum, uint64_t maximum) {
    if (maximum <= minimum) return;
    const uint64_t span = maximum - minimum;
    const uint64_t offset = std::clamp(value, minimum, maximum) - minimum;
    Place(First + static_cast<int64_t>((offset * static_cast<uint64_t>(int64_t{Last} - First) + span / 2) / span));
  }
};

struct Pointer {
  Axis X = {.Last = 1023};
  Axis Y = {.Last = 767};
  int32_t Wheel = 0;
  uint16_t Speed = kUnitSpeed;
  uint32_t MouseButtons = 0;
  uint32_t TabletButtons = 0;
  bool Absolute = false;
  bool Changed = false;

  uint32_t Buttons() const { return MouseButtons | TabletButtons; }
};

constinit Pointer gPointer;

constexpr uint32_t ButtonBits(bool primary, bool secondary) {
  return (primary ? CURSOR_BUTTON_PRIMARY : 0) | (secondary ? CURSOR_BUTTON_SECONDARY : 0);
}

void Read(EFI_SIMPLE_POINTER_PROTOCOL& mouse) {
  EFI_SIMPLE_POINTER_STATE state{};
  if (IsError(mouse.GetState(&mouse, &state))) return;
  gPointer.X.Move(state.RelativeMovementX, gPointer.Speed);
  gPointer.Y.Move(state.RelativeMovementY, gPointer.Speed);
  gPointer.Wheel += state.RelativeMovementZ;
  gPointer.MouseButtons = ButtonBits(state.LeftButton, state.RightButton);
  gPointer.Absolute = false;
  gPointer.Changed = true;
}

void Read(EFI_ABSOLUTE_POINTER_PROTOCOL& tablet) {
  EFI_ABSOLUTE_POINTER_STATE state{};
  if (IsError(tablet.GetState(&tablet, &state))) return;
  gPointer.X.Follow(state.CurrentX, tablet.Mode->AbsoluteMinX, tablet.Mode->AbsoluteMaxX);
  gPointer.Y.Follow(state.CurrentY, tablet.Mode->AbsoluteMinY, tablet.Mode->AbsoluteMaxY);
  gPointer.TabletButtons =
      ButtonBits((state.ActiveButtons & EFI_ABSP_TouchActive) != 0, (state.ActiveButtons & EFI_ABS_AltActive) != 0);
  gPointer.Absolute = true;
  gPointer.Changed = true;
}

// One report of each device at a time, so that a quick click is seen as a press and then a release. The devices are
// looked up every time because they can be plugged in and out.
template <typename Device>
void ReadAll(const EFI_GUID& protocol) {
  for (EFI_HANDLE handle : HandlesWith(protocol)) {
    if (const auto device = HandleProtocol<Device>(handle, protocol)) Read(**device);
  }
}

EFI_STATUS Restart(Service*) {
  gPointer = {};
  return EFI_SUCCESS;
}

EFI_STATUS CannotDraw(Service*) { return EFI_UNSUPPORTED; }

EFI_STATUS GetPosition(Service*, int32_t* x, int32_t* y, int32_t* wheel) {
  if (x == nullptr || y == nullptr || wheel == nullptr) return EFI_INVALID_PARAMETER;
  *x = gPointer.X.Position;
  *y = gPointer.Y.Position;
  *wheel = std::exchange(gPointer.Wheel, 0);
  return EFI_SUCCESS;
}

EFI_STATUS AcceptPosition(Service*, int32_t x, int32_t y) {
  gPointer.X.Place(x);
  gPointer.Y.Place(y);
  return EFI_SUCCESS;
}

EFI_STATUS MoveTo(Service* self, int32_t x, int32_t y) {
  // The jump is not a movement for the client to accelerate.
  gPointer.Absolute = true;
  gPointer.Changed = true;
  return AcceptPosition(self, x, y);
}

EFI_STATUS SetSpeed(Service*, uint32_t speed) {
  gPointer.Speed = static_cast<uint16_t>(std::clamp<uint32_t>(speed, 1, UINT16_MAX));
  return EFI_SUCCESS;
}

EFI_STATUS GetButtons(Service*, uint32_t* buttons) {
  if (buttons == nullptr) return EFI_INVALID_PARAMETER;
  *buttons = gPointer.Buttons();
  return EFI_SUCCESS;
}

EFI_STATUS SetRange(Service*, int32_t left, int32_t top, int32_t right, int32_t bottom, bool center) {
  if (right <= left || bottom <= top) return EFI_INVALID_PARAMETER;
  gPointer.X.SetRange(left, right, center);
  gPointer.Y.SetRange(top, bottom, center);
  return EFI_SUCCESS;
}

EFI_STATUS GetState(Service*, uint32_t* state) {
  if (state == nullptr) return EFI_INVALID_PARAMETER;
  ReadAll<EFI_SIMPLE_POINTER_PROTOCOL>(gEfiSimplePointerProtocolGuid);
  ReadAll<EFI_ABSOLUTE_POINTER_PROTOCOL>(gEfiAbsolutePointerProtocolGuid);
  *state = gPointer.Buttons() | (gPointer.Absolute ? CURSOR_STATE_ABSOLUTE : 0);
  return std::exchange(gPointer.Changed, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

constinit Service gService = {
    .Open = Restart,
    .Close = Restart,
    .Start = CannotDraw,
    .Stop = CannotDraw,
    .Refresh = CannotDraw,
    .Freeze = CannotDraw,
    .GetPosition = GetPosition,
    .AcceptPosition = AcceptPosition,
    .SetSpeed = SetSpeed,
    .GetButtons = GetButtons,
    .SetRange = SetRange,
    .Show = CannotDraw,
    .Hide = CannotDraw,
    .Redraw = CannotDraw,
    .GetState = GetState,
    .MoveTo = MoveTo,
};

}  // namespace

EFI_STATUS ModuleMain() { return InstallProtocol(gCursorServiceProtocolGuid, &gService); }
