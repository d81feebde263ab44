// The chipset's two SMBus controllers, which have the same registers: the host and the ASF controller.
#pragma once

#include "platform/board/board.h"
#include "platform/board/serial_bus.h"

class SmbusController : public Chip {
 public:
  enum FaultKind : uint8_t { kWorking, kAbsent, kStuckBusy, kNeverDone };

  uint8_t ReadByte(const Access& access) override;
  void WriteByte(const Access& access, uint8_t value) override;
  void Reset(ResetKind kind) override;

  SerialBus Bus;
  FaultKind Fault = kWorking;
  uint32_t Transfers = 0;  // started so far

 protected:
  SmbusController(Board& board, uint16_t base);

 private:
  uint8_t PollStatus();
  bool Transfer(uint8_t protocol);

  Board& board_;
  struct {
    uint8_t Status;
    uint8_t Outcome;  // the status once the transfer under way has ended
    uint8_t BusyPolls;
    uint8_t Command;
    uint8_t Address;
    uint8_t Data;
    std::array<uint8_t, 32> Block;
    size_t BlockIndex;
  } state_{};
};

class SmbusHost final : public SmbusController {
 public:
  static constexpr uint16_t kBase = 0xB00;
  explicit SmbusHost(Board& board) : SmbusController(board, kBase) {}
};

class AsfController final : public SmbusController {
 public:
  explicit AsfController(Board& board) : SmbusController(board, SmbusHost::kBase + 0x20) {}
};
