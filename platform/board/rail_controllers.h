// Six current DACs that push the auxiliary rails away from their nominal voltages. Registers 1 to 3 of each hold a
// sign and a number of steps, and register 4 belongs to its watchdog.
#pragma once

#include "platform/board/i2c_master.h"
#include "platform/board/smbus_controller.h"

class RailController final : public BusDevice {
 public:
  explicit RailController(uint8_t address) : BusDevice(address) {}

  uint8_t ReadRegister(uint8_t index) override { return index < Registers.size() ? Registers[index] : 0xFF; }

  void WriteRegister(uint8_t index, uint8_t value) override {
    if (index < Registers.size()) Registers[index] = value;
    if (index >= 1 && index <= 3) ++Writes;
  }

  std::array<uint8_t, 8> Registers{};
  uint32_t Writes = 0;  // to the outputs, since the power came on
};

class RailControllers final : public Chip {
 public:
  explicit RailControllers(Board& board) {
    for (RailController& device : devices_) {
      (device.Address() == kOnAsf ? board.Get<AsfController>().Bus : board.Get<BoardI2c>().Bus).Attach(device);
    }
  }

  RailController& Device(uint8_t address) { return devices_[(address - kFirst) / 2]; }

  void Reset(ResetKind kind) override {
    if (kind == ResetKind::Warm) return;
    for (RailController& device : devices_) {
      device.Registers = {};
      device.Writes = 0;
    }
  }

 private:
  static constexpr uint8_t kFirst = 0x20;
  static constexpr uint8_t kOnAsf = 0x2A;

  RailController devices_[6] = {RailController(0x20), RailController(0x22), RailController(0x24),
                                RailController(0x26), RailController(0x28), RailController(0x2A)};
};
