/*
 * Turns port accesses into the state of two controllers. A command with the initialise bit starts
 * a sequence in which the following data writes are taken as vector base, cascade and mode, as far
 * as the command announced them; after that, data writes set the mask. Command reads return the
 * requests or the in-service bits, whichever a status command last chose.
 */
#include "platform/board/interrupt_controllers.h"

namespace {

enum Port : uint16_t {
  kMasterCommand = 0x20,
  kMasterData = 0x21,
  kSlaveCommand = 0xA0,
  kSlaveData = 0xA1,
  kMasterEdgeLevel = 0x4D0,
  kSlaveEdgeLevel = 0x4D1,
};

// The first initialisation word.
constexpr uint8_t kInitialize = 0x10;
constexpr uint8_t kSingleController = 0x02;
constexpr uint8_t kModeFollows = 0x01;
// The status command.
constexpr uint8_t kStatusCommand = 0x08;
constexpr uint8_t kSelectRegister = 0x02;
constexpr uint8_t kInServiceRegister = 0x01;
// The end-of-interrupt command.
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint8_t kSpecificLine = 0x40;
constexpr uint8_t kLineBits = 0x07;

}  // namespace

void InterruptControllers::Controller::WriteCommand(uint8_t value) {
  if (value & kInitialize) {
    // Leaves all lines unmasked, and clears the mode in case no mode word follows.
    Mask = InService = Mode = 0;
    readsInService_ = false;
    expectsVectorBase_ = true;
    expectsCascade_ = !(value & kSingleController);
    expectsMode_ = (value & kModeFollows) != 0;
  } else if (value & kStatusCommand) {
    // 0x0B selects the in-service bits and 0x0A the requests; without the select bit the earlier
    // choice stands.
    if (value & kSelectRegister) readsInService_ = (value & kInServiceRegister) != 0;
  } else if (value & kEndOfInterrupt) {
    // Without a line it ends the most urgent one, which is the lowest.
    InService &= value & kSpecificLine ? ~(1 << (value & kLineBits)) : InService - 1;
  }
}

void InterruptControllers::Controller::WriteData(uint8_t value) {
  // Each write uses up one expectation, in this order. After command 0x11 the writes 0x20, 0x04,
  // 0x01 and 0xFB become base, cascade, mode and mask; after 0x13 no cascade is expected.
  if (std::exchange(expectsVectorBase_, false)) {
    VectorBase = value & ~kLineBits;
  } else if (std::exchange(expectsCascade_, false)) {
    Cascade = value;
  } else if (std::exchange(expectsMode_, false)) {
    Mode = value;
  } else {
    Mask = value;
  }
}

InterruptControllers::InterruptControllers(Board& board) {
  // Each claim takes two ports, so kMasterEdgeLevel brings kSlaveEdgeLevel with it.
  for (const Port first : {kMasterCommand, kSlaveCommand, kMasterEdgeLevel}) {
    board.Bus().Claim(AddressSpace::Port, first, 2, *this);
  }
}

uint8_t InterruptControllers::ReadByte(const Access& access) {
  switch (access.Address) {
    case kMasterCommand: return Master.ReadCommand();
    case kMasterData: return Master.Mask;
    case kMasterEdgeLevel: return Master.LevelTriggered;
    case kSlaveCommand: return Slave.ReadCommand();
    case kSlaveData: return Slave.Mask;
    case kSlaveEdgeLevel: return Slave.LevelTriggered;
    default: return 0xFF;
  }
}

void InterruptControllers::WriteByte(const Access& access, uint8_t value) {
  switch (access.Address) {
    case kMasterCommand: Master.WriteCommand(value); break;
    case kMasterData: Master.WriteData(value); break;
    case kMasterEdgeLevel: Master.LevelTriggered = value; break;
    case kSlaveCommand: Slave.WriteCommand(value); break;
    case kSlaveData: Slave.WriteData(value); break;
    case kSlaveEdgeLevel: Slave.LevelTriggered = value; break;
    default: break;
  }
}
