// Six current DACs that push the auxiliary rails away from their nominal voltages. Registers 1 to 3 of each hold a
// sign and a number of steps, and register 4 belongs to its watchdog.
#pragma once

#include "platform/board/countdown.h"
#include "platform/board/i2c_master.h"
#include "platform/board/smbus_controller.h"

class RailController final : public BusDevice {
 public:
  RailController(Board& board, uint8_t address) : BusDevice(address), Watchdog(board.Clock()) {}

  uint8_t ReadRegister(uint8_t index) override { return index < Registers.size() ? Registers[index] : 0xFF; }

  void WriteRegister(uint8_t index, uint8_t value) override {
    if (index < Registers.size()) Registers[index] = value;
    if (index >= 1 && index <= 3) ++Writes;
    if (index != kWatchdog) return;
    Watchdog.Stop();
    if ((value & kWatchdogRuns) != 0) Watchdog.Start(uint64_t{1600} << (value >> 4 & 3));
  }

  void Reset(ResetKind kind) {
    if (kind != ResetKind::Warm) {
      Registers = {};
      Writes = 0;
    }
    if (Watchdog.CausedReset(kind)) Registers[kWatchdog] |= kWatchdogFired;
  }

  std::array<uint8_t, 8> Registers{};
  uint32_t Writes = 0;  // to the outputs, since the power came on
  Countdown Watchdog;

 private:
  static constexpr uint8_t kWatchdog = 4;
  static constexpr uint8_t kWatchdogRuns = 0x80;
  static constexpr uint8_t kWatchdogFired = 0x40;
};

class RailControllers final : public Chip {
 public:
  explicit RailControllers(Board& board)
      : devices_{{board, 0x20}, {board, 0x22}, {board, 0x24}, {board, 0x26}, {board, 0x28}, {board, 0x2A}} {
    for (RailController& device : devices_) {
      (device.Address() == kOnAsf ? board.Get<AsfController>().Bus : board.Get<BoardI2c>().Bus).Attach(device);
    }
  }

  RailController& Device(uint8_t address) { return devices_[(address - kFirst) / 2]; }

  void Reset(ResetKind kind) override {
    for (RailController& device : devices_) device.Reset(kind);
  }

 private:
  static constexpr uint8_t kFirst = 0x20;
  static constexpr uint8_t kOnAsf = 0x2A;

  RailController devices_[6];
};
