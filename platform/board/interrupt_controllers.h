// The two cascaded 8259 interrupt controllers and their edge/level control registers. No device raises a line, so a
// test that wants an interrupt in service sets the bit itself.
#pragma once

#include "platform/board/board.h"

class InterruptControllers final : public Chip {
 public:
  class Controller {
   public:
    uint8_t ReadCommand() const { return readsInService_ ? InService : Requests; }
    void WriteCommand(uint8_t value);
    void WriteData(uint8_t value);

    uint8_t Mask = 0xFF;
    uint8_t Requests = 0;
    uint8_t InService = 0;
    uint8_t LevelTriggered = 0;
    // From the initialisation sequence.
    uint8_t VectorBase = 0;
    uint8_t Cascade = 0;
    uint8_t Mode = 0;

   private:
    bool expectsVectorBase_ = false;
    bool expectsCascade_ = false;
    bool expectsMode_ = false;
    bool readsInService_ = false;
  };

  explicit InterruptControllers(Board& board);

  uint8_t ReadByte(const Access& access) override;
  void WriteByte(const Access& access, uint8_t value) override;
  void Reset(ResetKind) override { Master = Slave = {}; }

  Controller Master;
  Controller Slave;
};
