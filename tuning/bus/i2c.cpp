#include "tuning/bus/i2c.h"

#include "lib/hardware.h"
#include "tuning/bus/pm_timer.h"

namespace {

constexpr uint64_t kClockPinMux = 0xFED80D93;
constexpr uint64_t kDataPinMux = 0xFED80D94;

constexpr uint64_t kSemaphore = 0xFED80914;
constexpr uint8_t kSemaphoreTaken = 0x01;
constexpr uint8_t kSemaphoreRelease = 0x02;

template <typename Condition>
bool PollUntil(int limit, Condition condition) {
  for (int polls = 0; polls < limit; ++polls) {
    if (condition()) return true;
  }
  return false;
}

// About the time that one byte takes on the wire.
void WaitOneByte() {
  for (int i = 0; i < 100; ++i) IoPause(0);
}

class Master {
 public:
  explicit Master(I2cController controller) : base_(static_cast<uint32_t>(controller)) {}

  void Init() const {
    constexpr uint32_t kStandardSpeedMaster = 0x63;
    constexpr uint32_t kHoldTime = 0x40;
    if (!SetEnabled(false)) return;
    Out(kInterruptMask, 0);
    Out(kReceiveThreshold, 0);
    Out(kTransmitThreshold, 0);
    Out(kControl, kStandardSpeedMaster);
    MmioModify32(base_ + kSdaHold, kHoldTimeBits, kHoldTime);
    if (!SetEnabled(true)) return;
    In(kClearAbort);
    PollUntil(kStatePolls, [this] { return !Has(kMasterActive); });
  }

  bool Read(uint8_t address, uint8_t index, std::span<uint8_t> data) const {
    if (!SetTarget(address) || !SendIndex(index)) return false;
    for (size_t left = data.size(); left > 0; --left) {
      if (!PollUntil(kFifoPolls, [this] { return !Has(kReceiveFull); })) return false;
      Out(kData, left == 1 ? kReadCommand | kStop : kReadCommand);
    }
    for (uint8_t& byte : data) {
      if (!PollUntil(kFifoPolls, [this] { return Has(kReceiveNotEmpty); })) return false;
      byte = static_cast<uint8_t>(In(kData));
    }
    return true;
  }

  bool Write(uint8_t address, uint8_t index, uint8_t data) const {
    return Has(kTransmitEmpty) && SetTarget(address) && SendIndex(index) && SendLastByte(data) && Drain(100);
  }

 private:
  enum Register : uint8_t {
    kControl = 0x00,
    kTarget = 0x04,
    kData = 0x10,
    kInterruptMask = 0x30,
    kRawInterrupts = 0x34,
    kReceiveThreshold = 0x38,
    kTransmitThreshold = 0x3C,
    kClearAbort = 0x54,
    kEnable = 0x6C,
    kStatus = 0x70,
    kTransmitLevel = 0x74,
    kSdaHold = 0x7C,
    kEnableStatus = 0x9C,
  };
  enum StatusBit : uint8_t {
    kTransmitNotFull = 0x02,
    kTransmitEmpty = 0x04,
    kReceiveNotEmpty = 0x08,
    kReceiveFull = 0x10,
    kMasterActive = 0x20,
  };
  static constexpr uint32_t kReadCommand = 0x100;
  static constexpr uint32_t kStop = 0x200;
  static constexpr uint32_t kTransmitAbort = 0x40;
  static constexpr uint32_t kTargetMask = 0x3FF;
  static constexpr uint32_t kHoldTimeBits = 0xFF;         // of kSdaHold
  static constexpr uint32_t kTransmitLevelBits = 0xFFFF;  // of kTransmitLevel
  static constexpr int kStatePolls = 1000;
  static constexpr int kFifoPolls = 4096;

  uint32_t In(Register reg) const { return MmioRead32(base_ + reg); }
  void Out(Register reg, uint32_t value) const { MmioWrite32(base_ + reg, value); }
  bool Has(StatusBit bit) const { return (In(kStatus) & bit) != 0; }
  bool Aborted() const { return (In(kRawInterrupts) & kTransmitAbort) != 0; }

  bool SetEnabled(bool enabled) const {
    Out(kEnable, enabled ? 1 : 0);
    return PollUntil(kStatePolls, [&] { return ((In(kEnableStatus) & 1) != 0) == enabled; });
  }

  // The target can only be changed while the controller is off.
  bool SetTarget(uint8_t address) const {
    const uint32_t target = (In(kTarget) & ~kTargetMask) | address >> 1;
    if (!SetEnabled(false)) return false;
    Out(kTarget, target);
    return SetEnabled(true);
  }

  // True once everything queued has gone out unchallenged.
  bool Drain(int byteTimes) const {
    for (int i = 0; i < byteTimes; ++i) {
      WaitOneByte();
      if (Aborted()) return false;
      if ((In(kTransmitLevel) & kTransmitLevelBits) == 0) return true;
    }
    return false;
  }

  bool SendIndex(uint8_t index) const {
    const auto abortCleared = [this] {
      In(kClearAbort);
      return !Aborted();
    };
    if (!PollUntil(100, abortCleared) || !PollUntil(100, [this] { return Has(kTransmitNotFull); })) return false;
    Out(kData, index);
    // The controller may hold the byte back until it knows what follows, so only an abort is a failure.
    return Drain(20) || !Aborted();
  }

  bool SendLastByte(uint8_t data) const {
    for (int polls = 0; polls < 0x10000 && !Aborted(); ++polls) {
      if (Has(kTransmitNotFull)) {
        Out(kData, data | kStop);
        return true;
      }
      WaitOneByte();
    }
    return false;
  }

  uint64_t base_;
};

template <typename Transfer>
EFI_STATUS RunTransfer(I2cController controller, Transfer transfer) {
  const bool shared = controller == I2cController::kShared;
  if (shared) {
    if ((MmioRead8(kSemaphore) & kSemaphoreTaken) != 0) return EFI_NOT_READY;
    MmioModify8(kSemaphore, 0, kSemaphoreTaken);
  }
  const bool succeeded = transfer(Master(controller));
  if (shared) MmioModify8(kSemaphore, 0, kSemaphoreRelease);
  return succeeded ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

}  // namespace

void TuneI2cInit() {
  MmioWrite8(kClockPinMux, 0);
  MmioWrite8(kDataPinMux, 0);
  Master(I2cController::kBoard).Init();
}

EFI_STATUS TuneI2cRead(I2cController controller, uint8_t address, uint8_t index, std::span<uint8_t> data) {
  return RunTransfer(controller, [&](const Master& master) { return master.Read(address, index, data); });
}

EFI_STATUS TuneI2cWrite(I2cController controller, uint8_t address, uint8_t index, uint8_t data) {
  return RunTransfer(controller, [&](const Master& master) { return master.Write(address, index, data); });
}

Result<uint8_t> TuneI2cReadByte(uint8_t address, uint8_t index) {
  TuneI2cInit();
  uint8_t data = 0;
  RETURN_IF_ERROR(TuneI2cRead(I2cController::kBoard, address, index, {&data, 1}));
  return data;
}

EFI_STATUS TuneI2cWriteByte(uint8_t address, uint8_t index, uint8_t data) {
  TuneI2cInit();
  return TuneI2cWrite(I2cController::kBoard, address, index, data);
}
