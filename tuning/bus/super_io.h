// Registers behind an index port and a data port, and the board's two Super I/O chips.
#pragma once

#include <cstdint>

#include "lib/hardware.h"

// The data port follows the index port.
class IndexedRegisters {
 public:
  constexpr explicit IndexedRegisters(uint16_t indexPort) : indexPort_(indexPort) {}

  uint8_t Read(uint8_t index) const {
    IoWrite8(indexPort_, index);
    return IoRead8(indexPort_ + 1);
  }
  void Write(uint8_t index, uint8_t value) const {
    IoWrite8(indexPort_, index);
    IoWrite8(indexPort_ + 1, value);
  }
  void Update(uint8_t index, uint8_t clear, uint8_t set) const { Write(index, (Read(index) & ~clear) | set); }
  void SetBits(uint8_t index, uint8_t mask, bool set = true) const { Update(index, mask, set ? mask : 0); }

  constexpr uint16_t IndexPort() const { return indexPort_; }

 private:
  uint16_t indexPort_;
};

inline constexpr uint8_t kGpioDevice = 7;
// Registers of that device which choose the events that raise an SMI.
inline constexpr uint8_t kGpioSmiSources = 0xF0;
inline constexpr uint8_t kGpioSmiControl = 0xF1;

class SuperIo : public IndexedRegisters {
 public:
  constexpr SuperIo(uint16_t port, bool needsKey) : IndexedRegisters(port), needsKey_(needsKey) {}

  // Opens the configuration registers of a logical device. Entering twice does no harm.
  void Enter(uint8_t device) const {
    if (needsKey_) {
      for (const uint8_t byte : kEntryKey) IoWrite8(IndexPort(), byte);
    }
    Select(device);
  }
  void Select(uint8_t device) const { Write(kDeviceSelect, device); }
  void Leave() const {
    if (needsKey_) Write(kConfigureControl, kReturnToWait);
  }

 private:
  static constexpr uint8_t kEntryKey[] = {0x87, 0x01, 0x55, 0x55};
  static constexpr uint8_t kConfigureControl = 0x02;
  static constexpr uint8_t kReturnToWait = 0x02;
  static constexpr uint8_t kDeviceSelect = 0x07;

  bool needsKey_;
};

inline constexpr SuperIo kSuperIo(0x2E, true);
inline constexpr SuperIo kSuperIo2(0x4E, false);

// Logical device 0x10 of the second chip: registers that it shares with its embedded controller.
inline constexpr IndexedRegisters kSharedRegisters(0xA68);
