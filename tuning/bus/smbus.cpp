#include "tuning/bus/smbus.h"

#include "lib/hardware.h"
#include "tuning/bus/pm_timer.h"

namespace {

constexpr uint64_t kPmSmbusBaseHigh = 0xFED80301;
constexpr uint64_t kPmSmbusSelect = 0xFED80302;
constexpr uint16_t kDefaultBase = 0x0B00;
constexpr uint8_t kSmbusSelectBits = 0x07;  // of kPmSmbusSelect
constexpr uint8_t kUnprogrammed = 0xFF;
constexpr uint16_t kAsfOffset = 0x20;

constexpr int kWriteAttempts = 5;
// At a microsecond each, somewhat more than the 35 ms after which an SMBus device must let go of the bus.
constexpr int kPollLimit = 40000;

class Controller {
 public:
  explicit Controller(uint16_t offset) : base_(TuneSmbusGetBase() + offset) {}

  Result<uint8_t> ReadByte(uint8_t address, uint8_t command) const {
    RETURN_IF_ERROR(Begin(address | kReadBit, command));
    const ScopeExit finish([this] { ClearStatus(); });
    RETURN_IF_ERROR(Run(kStartByte));
    return In(kData);
  }

  EFI_STATUS WriteByte(uint8_t address, uint8_t command, uint8_t data) const {
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
      RETURN_IF_ERROR(Begin(address & ~kReadBit, command));
      Out(kData, data);
      const EFI_STATUS status = Run(kStartByte);
      ClearStatus();
      if (status == EFI_SUCCESS) return status;
    }
    return EFI_DEVICE_ERROR;
  }

  EFI_STATUS ReadBlock(uint8_t address, uint8_t command, std::span<uint8_t> data) const {
    RETURN_IF_ERROR(Begin(address | kReadBit, command));
    Out(kData, static_cast<uint8_t>(data.size()));
    const EFI_STATUS status = Run(kStartBlock);
    RewindBlock();
    for (uint8_t& byte : data) byte = In(kBlockData);
    ClearStatus();
    return status;
  }

  EFI_STATUS WriteBlock(uint8_t address, uint8_t command, std::span<const uint8_t> data) const {
    RETURN_IF_ERROR(Begin(address & ~kReadBit, command));
    RewindBlock();
    Out(kData, static_cast<uint8_t>(data.size()));
    for (const uint8_t byte : data) Out(kBlockData, byte);
    const EFI_STATUS status = Run(kStartBlock);
    ClearStatus();
    return status;
  }

 private:
  enum Register : uint8_t { kStatus = 0, kControl = 2, kCommand = 3, kAddress = 4, kData = 5, kBlockData = 7 };
  static constexpr uint8_t kBusy = 0x01;
  static constexpr uint8_t kDone = 0x02;
  static constexpr uint8_t kDeviceError = 0x04;
  static constexpr uint8_t kStartByte = 0x48;
  static constexpr uint8_t kStartBlock = 0x54;
  static constexpr uint8_t kReadBit = 0x01;

  uint8_t In(Register reg) const { return IoRead8(base_ + reg); }
  void Out(Register reg, uint8_t value) const {
    IoWrite8(base_ + reg, value);
    TuneIoDelay();
  }
  void RewindBlock() const { In(kControl); }

  uint8_t ClearStatus() const {
    const uint8_t status = In(kStatus);
    IoWrite8(base_ + kStatus, status);
    return status;
  }

  EFI_STATUS Begin(uint8_t address, uint8_t command) const {
    if (In(kStatus) == 0xFF && In(kControl) == 0xFF) return EFI_DEVICE_ERROR;
    for (int polls = 1; (ClearStatus() & kBusy) != 0; ++polls) {
      if (polls == kPollLimit) return EFI_DEVICE_ERROR;
    }
    Out(kAddress, address);
    Out(kCommand, command);
    return EFI_SUCCESS;
  }

  EFI_STATUS Run(uint8_t protocol) const {
    Out(kControl, protocol);
    for (int polls = 0; polls < kPollLimit; ++polls) {
      const uint8_t status = In(kStatus);
      IoPause();
      if ((status & kDeviceError) != 0) break;
      if ((status & kDone) != 0) return EFI_SUCCESS;
    }
    return EFI_DEVICE_ERROR;
  }

  uint16_t base_;
};

Controller Host() { return Controller(0); }
Controller Asf() { return Controller(kAsfOffset); }

}  // namespace

uint16_t TuneSmbusGetBase() {
  MmioModify8(kPmSmbusSelect, 0, kSmbusSelectBits);
  const uint8_t high = MmioRead8(kPmSmbusBaseHigh);
  return high == kUnprogrammed ? kDefaultBase : high << 8;
}

Result<uint8_t> TuneSmbusReadByte(uint8_t address, uint8_t command) { return Host().ReadByte(address, command); }

EFI_STATUS TuneSmbusWriteByte(uint8_t address, uint8_t command, uint8_t data) {
  return Host().WriteByte(address, command, data);
}

Result<uint8_t> TuneAsfReadByte(uint8_t address, uint8_t command) { return Asf().ReadByte(address, command); }

EFI_STATUS TuneAsfWriteByte(uint8_t address, uint8_t command, uint8_t data) {
  return Asf().WriteByte(address, command, data);
}

Result<std::array<uint8_t, 31>> TuneSmbusReadBlock31(uint8_t address) {
  std::array<uint8_t, 31> registers{};
  RETURN_IF_ERROR(Host().ReadBlock(address, 0, registers));
  return registers;
}

EFI_STATUS TuneSmbusWriteBlock(uint8_t address, std::span<const uint8_t> data) {
  return Host().WriteBlock(address, 0, data);
}

Result<uint8_t> TuneSmbusReadBlockFirstByte(uint8_t address) {
  constexpr uint8_t kCommand = 9;
  uint8_t data = 0;
  RETURN_IF_ERROR(Host().ReadBlock(address, kCommand, {&data, 1}));
  return data;
}

EFI_STATUS TuneSmbusWriteBlockByte(uint8_t address, uint8_t command, uint8_t data) {
  return Host().WriteBlock(address, command, {&data, 1});
}
