// The external clock generator, on I2C: four pages of registers, a fractional divider that slews to its target, and a
// watchdog.
#pragma once

#include "platform/board/countdown.h"
#include "platform/board/i2c_master.h"

class ClockGenerator final : public Chip, public BusDevice {
 public:
  explicit ClockGenerator(Board& board) : BusDevice(0xD2), Watchdog(board.Clock()) {
    board.Get<BoardI2c>().Bus.Attach(*this);
  }

  uint8_t ReadRegister(uint8_t index) override;
  void WriteRegister(uint8_t index, uint8_t value) override;
  void Reset(ResetKind kind) override;

  uint32_t Dword(uint16_t index) const;

  std::array<uint8_t, 0x400> Registers{};
  Countdown Watchdog;
  uint32_t IdReadsBeforeReady = 0;  // the id reads 0 while the chip loads its configuration

 private:
  void Slew();

  uint8_t page_ = 0;
};
