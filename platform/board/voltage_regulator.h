// The processor's multi-phase regulator, on the SMBus: paged registers, with its two loops on pages 3 and 4.
#pragma once

#include "platform/board/smbus_controller.h"

class VoltageRegulator final : public Chip, public BusDevice {
 public:
  explicit VoltageRegulator(Board& board) : BusDevice(0x86) { board.Get<SmbusHost>().Bus.Attach(*this); }

  // The page register answers alike on every page and hides the byte stored at that index.
  uint8_t ReadRegister(uint8_t index) override { return index == kPageRegister ? Page : Pages[Page][index]; }

  void WriteRegister(uint8_t index, uint8_t value) override {
    if (index != kPageRegister) {
      Pages[Page][index] = value;
    } else if (value < Pages.size()) {
      Page = value;
    }
  }

  void Reset(ResetKind kind) override {
    // Voltage settings outlast a warm reset; the other kinds bring back the boot values on both
    // loops.
    if (kind == ResetKind::Warm) return;
    Page = 0;
    Pages = {};
    for (const size_t loop : {3, 4}) {
      Pages[loop][kVid] = kBootVid;
      Pages[loop][kLoadLine] = kStandardLoadLine;
    }
  }

  uint8_t Page = 0;
  std::array<std::array<uint8_t, 256>, 5> Pages{};

 private:
  static constexpr uint8_t kPageRegister = 0xEF;
  static constexpr uint8_t kVid = 0x0C;
  static constexpr uint8_t kLoadLine = 0x13;
  static constexpr uint8_t kBootVid = 0x83;
  static constexpr uint8_t kStandardLoadLine = 0x0A;
};
