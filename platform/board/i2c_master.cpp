/*
 * Carries out each accepted command at once against the device that the target register selects.
 * Within a transfer the first byte written sets the device's register pointer, and further reads
 * and writes step it on; a stop, an abort or a write to the enable register forgets it. Bytes read
 * from the device wait in a ring of 16 until the data register is read. The shared master adds a
 * semaphore at an address of its own and passes other accesses on.
 */
#include "platform/board/i2c_master.h"

namespace {

enum Register : uint8_t {
  kControl = 0x00,
  kTarget = 0x04,
  kData = 0x10,
  kRawInterrupts = 0x34,
  kClearAbort = 0x54,
  kEnable = 0x6C,
  kStatus = 0x70,
  kSdaHold = 0x7C,
  kEnableStatus = 0x9C,
};

constexpr uint32_t kMasterMode = 0x01;
constexpr uint32_t kReadCommand = 0x100;
constexpr uint32_t kStop = 0x200;
constexpr uint32_t kTransmitAbort = 0x40;

constexpr uint32_t kTransmitReady = 0x06;
constexpr uint32_t kReceiveNotEmpty = 0x08;
constexpr uint32_t kReceiveFull = 0x10;
constexpr uint32_t kMasterActive = 0x20;

constexpr uint64_t kSemaphore = 0xFED80914;
constexpr uint8_t kTake = 0x01;
constexpr uint8_t kRelease = 0x02;

}  // namespace

I2cMaster::I2cMaster(Board& board, uint64_t base) { board.Bus().Claim(AddressSpace::Memory, base, 0x100, *this); }

uint64_t I2cMaster::Read(const Access& access) {
  // Between resets Head and Tail count up without wrapping at 16; the remainder gives the slot.
  // With Tail 18 and Head 16, two bytes wait, in slots 0 and 1.
  const size_t waiting = state_.Tail - state_.Head;
  switch (access.Offset) {
    case kControl: return state_.Control;
    case kTarget: return state_.Target;
    case kSdaHold: return state_.SdaHold;
    case kData: return waiting != 0 ? state_.Received[state_.Head++ % state_.Received.size()] : 0;
    case kRawInterrupts: return state_.Aborted ? kTransmitAbort : 0;
    case kClearAbort: return std::exchange(state_.Aborted, false) ? 1 : 0;
    case kEnable:
    case kEnableStatus: return state_.Enabled ? 1 : 0;
    case kStatus:
      if (Stuck) return kMasterActive;
      return kTransmitReady | (waiting != 0 ? kReceiveNotEmpty : 0) |
             (waiting == state_.Received.size() ? kReceiveFull : 0);
    default: return 0;
  }
}

void I2cMaster::Write(const Access& access, uint64_t value) {
  if (Stuck) return;
  const auto word = static_cast<uint32_t>(value);
  if (access.Offset == kEnable) {
    state_.Enabled = (word & 1) != 0;
    // Switching on or off drops the pointer and the unread bytes but not an abort, which a read of
    // kClearAbort clears.
    state_.Index.reset();
    state_.Head = state_.Tail;
  } else if (state_.Enabled) {
    // The configuration is locked while the master is on.
    if (access.Offset != kData || state_.Aborted) return;
    state_.Aborted = !Execute(word);
    if (state_.Aborted || (word & kStop) != 0) state_.Index.reset();
  } else if (access.Offset == kControl) {
    state_.Control = word;
  } else if (access.Offset == kTarget) {
    state_.Target = word;
  } else if (access.Offset == kSdaHold) {
    state_.SdaHold = word;
  }
}

bool I2cMaster::Execute(uint32_t command) {
  // The target holds a 7-bit address, which is passed on shifted: 0x50 becomes 0xA0.
  BusDevice* device = Bus.Select(static_cast<uint8_t>(state_.Target << 1));
  if (device == nullptr || (state_.Control & kMasterMode) == 0) return false;
  if ((command & kReadCommand) != 0) {
    // A read needs a pointer from an earlier write in the transfer and a free slot; lacking
    // either, it aborts.
    if (!state_.Index || state_.Tail - state_.Head == state_.Received.size()) return false;
    state_.Received[state_.Tail++ % state_.Received.size()] = device->ReadRegister((*state_.Index)++);
  } else if (!state_.Index) {
    state_.Index = static_cast<uint8_t>(command);
  } else {
    // The register number was accepted before this, so such a device can still be read.
    if (device->RefusesWrites) return false;
    device->WriteRegister((*state_.Index)++, static_cast<uint8_t>(command));
  }
  return true;
}

SharedI2c::SharedI2c(Board& board) : I2cMaster(board, 0xFEDC5000) {
  board.Bus().Claim(AddressSpace::Memory, kSemaphore, 1, *this);
}

uint64_t SharedI2c::Read(const Access& access) {
  if (access.Address != kSemaphore) return I2cMaster::Read(access);
  return taken_ ? kTake : 0;
}

void SharedI2c::Write(const Access& access, uint64_t value) {
  if (access.Address != kSemaphore) return I2cMaster::Write(access, value);
  // Release wins over take in the same write: 1 takes, 2 and 3 free, and 0 changes nothing.
  taken_ = (taken_ || (value & kTake) != 0) && (value & kRelease) == 0;
}

// The firmware that shares it has set it up before ours runs.
void SharedI2c::Reset(ResetKind kind) {
  I2cMaster::Reset(kind);
  // Has to follow the base reset, which clears the control word; without master mode each command
  // would abort.
  I2cMaster::Write({AddressSpace::Memory, 0, kControl, 4}, kMasterMode);
  taken_ = false;
}
