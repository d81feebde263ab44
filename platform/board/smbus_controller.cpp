#include "platform/board/smbus_controller.h"

#include "platform/board/fch_registers.h"

namespace {

enum Register : uint8_t { kStatus = 0, kControl = 2, kCommand = 3, kAddress = 4, kData = 5, kBlockData = 7 };

constexpr uint8_t kBusy = 0x01;
constexpr uint8_t kDone = 0x02;
constexpr uint8_t kDeviceError = 0x04;

constexpr uint8_t kStart = 0x40;
constexpr uint8_t kProtocolMask = 0x1C;
constexpr uint8_t kByteData = 0x08;
constexpr uint8_t kBlock = 0x14;

constexpr size_t kPmBaseHigh = 0x301;

}  // namespace

SmbusController::SmbusController(Board& board, uint16_t base) : board_(board) {
  board.Bus().Claim(AddressSpace::Port, base, 0x10, *this);
}

void SmbusController::Reset(ResetKind) {
  state_ = {};
  board_.Get<FchRegisters>().Bytes[kPmBaseHigh] = SmbusHost::kBase >> 8;
}

uint8_t SmbusController::PollStatus() {
  if (Fault == kStuckBusy) return kBusy;
  if (state_.BusyPolls == 0) return state_.Status;
  if (--state_.BusyPolls == 0 && Fault != kNeverDone) state_.Status |= state_.Outcome;
  return kBusy;
}

uint8_t SmbusController::ReadByte(const Access& access) {
  if (Fault == kAbsent) return 0xFF;
  switch (access.Offset) {
    case kStatus: return PollStatus();
    case kControl: state_.BlockIndex = 0; return 0;
    case kCommand: return state_.Command;
    case kAddress: return state_.Address;
    case kData: return state_.Data;
    case kBlockData: return state_.Block[state_.BlockIndex++ % state_.Block.size()];
    default: return 0;
  }
}

void SmbusController::WriteByte(const Access& access, uint8_t value) {
  if (Fault == kAbsent) return;
  switch (access.Offset) {
    case kStatus: state_.Status &= ~value; break;
    case kCommand: state_.Command = value; break;
    case kAddress: state_.Address = value; break;
    case kData: state_.Data = value; break;
    case kBlockData: state_.Block[state_.BlockIndex++ % state_.Block.size()] = value; break;
    case kControl:
      if ((value & kStart) == 0) break;
      ++Transfers;
      state_.Outcome = Fault == kWorking && Transfer(value & kProtocolMask) ? kDone : kDeviceError;
      state_.BusyPolls = 2;
      break;
    default: break;
  }
}

// A block is the registers from the command upwards.
bool SmbusController::Transfer(uint8_t protocol) {
  const bool isRead = (state_.Address & 1) != 0;
  BusDevice* device = Bus.Select(state_.Address);
  if (device == nullptr || (!isRead && device->RefusesWrites)) return false;
  if (protocol != kByteData && (protocol != kBlock || state_.Data > state_.Block.size())) return false;

  uint8_t index = state_.Command;
  for (uint8_t& byte : protocol == kBlock ? std::span(state_.Block.data(), state_.Data) : std::span(&state_.Data, 1)) {
    if (isRead) {
      byte = device->ReadRegister(index++);
    } else {
      device->WriteRegister(index++, byte);
    }
  }
  return true;
}
