// The microcontroller in the second Super I/O, as the host sees it: a window onto its RAM. It runs three of the fans
// from curves in that RAM, and makes the register writes in its mailbox whenever the board is reset.
#pragma once

#include "platform/board/chassis.h"
#include "record/board_mailbox.h"

class BoardController final : public Chip {
 public:
  // The window is open while this logical device of the second Super I/O is active.
  static constexpr uint8_t kWindowDevice = 0x0F;
  static constexpr uint8_t kActivate = 0x30;
  static constexpr size_t kFanCount = 3;

  explicit BoardController(Board& board);

  uint8_t ReadByte(const Access& access) override;
  void WriteByte(const Access& access, uint8_t value) override;
  void Reset(ResetKind kind) override;

  bool WindowIsOpen() const;
  BOARD_MAILBOX& Mailbox();
  // The curve that it took up last.
  const FanCurve& Curve(size_t fan) const { return curves_[fan]; }

  std::array<uint8_t, 0x1000> Ram{};
  // It acknowledges an update at once by clearing the bit. These count the updates since the power came on.
  uint32_t CurveUpdates = 0;
  uint32_t OptionUpdates = 0;

 private:
  bool Decodes(const Access& access) const;
  void TakeUpCurves();
  void RunMailbox();

  Board& board_;
  std::array<FanCurve, kFanCount> curves_{};
};
