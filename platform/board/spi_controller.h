// The chipset's SPI controller, and the registers that say where the flash appears in memory.
#pragma once

#include "platform/board/spi_flash_part.h"

class SpiController final : public Chip {
 public:
  static constexpr uint64_t kBase = 0xFEC10000;
  static constexpr uint64_t kRom3Base = 0xFD'00000000;

  enum Register : size_t {
    SegmentOverride = 0x30,
    Opcode = 0x45,
    Trigger = 0x47,
    TransmitCount = 0x48,
    ReceiveCount = 0x4B,
    StatusHigh = 0x4F,
    AddressControl = 0x50,  // bit 0: there is a ROM3 window
    SegmentXor = 0x5C,
    Rom3Base = 0x60,
    Fifo = 0x80,
    End = 0xC7,
  };

  explicit SpiController(Board& board);

  uint8_t ReadByte(const Access& access) override;
  void WriteByte(const Access& access, uint8_t value) override;

  // The early boot phase's settings, which resets leave alone. The windows do not follow changes to them.
  uint8_t Registers[End] = {};
  uint16_t Rom2Range[2] = {FLASH_WINDOW_BASE >> 16, (FLASH_WINDOW_BASE + FLASH_SIZE - 1) >> 16};

  size_t BusyPolls = 0;  // how many more times it says that it is busy; until then it drops commands

 private:
  void Execute();

  SpiFlashPart& part_;
};
