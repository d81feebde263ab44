// The two watchdogs that are chips or blocks of their own. Both remember over a reset that they caused it.
#pragma once

#include "platform/board/countdown.h"
#include "platform/board/smbus_controller.h"

// Register 9 has the time in steps of 300 ms, a bit that starts it and one that says that it fired.
class SmbusWatchdog final : public Chip, public BusDevice {
 public:
  explicit SmbusWatchdog(Board& board) : BusDevice(0xD4), Timer(board.Clock()) {
    board.Get<SmbusHost>().Bus.Attach(*this);
  }

  uint8_t ReadRegister(uint8_t index) override { return Registers[index % Registers.size()]; }

  void WriteRegister(uint8_t index, uint8_t value) override {
    if (index == kByteCount) Registers[index] = value;
    if (index != kControl) return;
    Registers[kControl] = value & ~kFired;
    Timer.Stop();
    if ((value & kRun) != 0) Timer.Start(uint64_t{300} * (value & kTime));
  }

  void Reset(ResetKind kind) override {
    if (kind == ResetKind::PowerOn) Registers = {0, 0, 0, 0, 0, 0, 0x0F, 0x50, 0x11};
    Registers[kControl] &= ~kRun;
    if (Timer.CausedReset(kind)) Registers[kControl] |= kFired;
  }

  std::array<uint8_t, 32> Registers{};
  Countdown Timer;

 private:
  static constexpr uint8_t kByteCount = 6;
  static constexpr uint8_t kControl = 9;
  static constexpr uint8_t kFired = 0x80;
  static constexpr uint8_t kRun = 0x40;
  static constexpr uint8_t kTime = 0x3F;
};

// The chipset's watchdog counts seconds. On the SMBus is the part that turns its output into a reset, which has nothing
// to show but its id.
class FchWatchdog final : public Chip, public BusDevice {
 public:
  explicit FchWatchdog(Board& board) : BusDevice(0xD6), Timer(board.Clock()) {
    board.Bus().Claim(AddressSpace::Memory, 0xFED80B00, 8, *this);
    board.Get<SmbusHost>().Bus.Attach(*this);
  }

  uint8_t ReadRegister(uint8_t index) override { return index == 7 ? 0x5A : index == 8 ? 0xA5 : 0; }
  void WriteRegister(uint8_t, uint8_t) override {}

  uint64_t Read(const Access& access) override { return access.Offset == kCount ? Count : control_; }

  void Write(const Access& access, uint64_t value) override {
    if (access.Offset == kCount) {
      Count = static_cast<uint16_t>(value);
      return;
    }
    const bool wasEnabled = (std::exchange(control_, value & ~(kFired | kReload)) & kRun) != 0;
    if ((value & kRun) == 0) Timer.Stop();
    if ((value & kRun) != 0 && (value & kReload) != 0 && wasEnabled) Timer.Start(uint64_t{1000} * Count);
  }

  void Reset(ResetKind kind) override {
    control_ &= kind == ResetKind::PowerOn ? 0 : kFired;
    if (Timer.CausedReset(kind)) control_ |= kFired;
  }

  uint16_t Count = 0;
  Countdown Timer;

 private:
  static constexpr uint64_t kCount = 4;
  static constexpr uint8_t kRun = 0x01;
  static constexpr uint8_t kFired = 0x02;
  static constexpr uint8_t kReload = 0x80;

  uint8_t control_ = 0;
};
