// The chipset's I2C masters. Bytes go out as soon as they are queued; a device that does not acknowledge one aborts
// the transfer, and the master then drops whatever is queued until the abort is cleared.
#pragma once

#include <optional>

#include "platform/board/board.h"
#include "platform/board/serial_bus.h"

class I2cMaster : public Chip {
 public:
  uint64_t Read(const Access& access) override;
  void Write(const Access& access, uint64_t value) override;
  void Reset(ResetKind) override { state_ = {}; }

  SerialBus Bus;
  bool Stuck = false;  // a device holds the clock line: the master never comes out of its present state

 protected:
  I2cMaster(Board& board, uint64_t base);

 private:
  bool Execute(uint32_t command);

  struct State {
    bool Enabled;
    bool Aborted;
    uint32_t Control;
    uint32_t Target;
    uint32_t SdaHold;
    std::optional<uint8_t> Index;  // the device's register pointer, once the transfer has set it
    std::array<uint8_t, 16> Received;
    size_t Head;
    size_t Tail;
  } state_{};
};

class BoardI2c final : public I2cMaster {
 public:
  explicit BoardI2c(Board& board) : I2cMaster(board, 0xFEDC3000) {}
};

// Other firmware uses this one too, so it has a semaphore.
class SharedI2c final : public I2cMaster {
 public:
  explicit SharedI2c(Board& board);

  uint64_t Read(const Access& access) override;
  void Write(const Access& access, uint64_t value) override;
  void Reset(ResetKind kind) override;

 private:
  bool taken_ = false;
};
