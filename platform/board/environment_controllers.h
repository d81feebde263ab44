// The hardware monitors of the two Super I/O chips. Their input registers show what the Chassis holds at the moment.
#pragma once

#include <optional>

#include "platform/board/chassis.h"

class EnvironmentController : public Chip {
 public:
  void Reset(ResetKind) override { Registers = {}; }

  std::array<uint8_t, 0x400> Registers{};
  std::array<std::optional<uint8_t>, 0x400> Forced{};  // what an input register reads in place of its measurement

 protected:
  explicit EnvironmentController(Board& board) : board_(board), chassis_(board.Get<Chassis>()) {}

  // Nothing for a register that is not an input.
  virtual std::optional<uint8_t> Measure(size_t index) const = 0;
  uint8_t ReadRegister(size_t index) const { return Forced[index].value_or(Measure(index).value_or(Registers[index])); }

  // A byte of a tachometer's count, where the register is one.
  std::optional<uint8_t> TachometerByte(size_t index, size_t inputCount) const;
  virtual uint32_t FanSpeed(size_t input) const = 0;

  Board& board_;
  const Chassis& chassis_;
};

// Memory-mapped, and runs five fans from curves of its own.
class PrimaryEc final : public EnvironmentController {
 public:
  explicit PrimaryEc(Board& board);

  uint8_t ReadByte(const Access& access) override;
  void WriteByte(const Access& access, uint8_t value) override;

  uint32_t Collisions = 0;  // accesses that the host made while the board controller had the chip

 private:
  std::optional<uint8_t> Measure(size_t index) const override;
  uint32_t FanSpeed(size_t input) const override;
  uint32_t Conversion(size_t input) const;
  FanCurve Curve(size_t output) const;
  void NoteAccess();
};

// Behind an index and a data port, which answer at two addresses. The board controller runs its three fans.
class SecondaryEc final : public EnvironmentController {
 public:
  explicit SecondaryEc(Board& board);

  uint8_t ReadByte(const Access& access) override { return access.Offset == 0 ? index_ : ReadRegister(index_); }
  void WriteByte(const Access& access, uint8_t value) override {
    (access.Offset == 0 ? index_ : Registers[index_]) = value;
  }

 private:
  std::optional<uint8_t> Measure(size_t index) const override;
  uint32_t FanSpeed(size_t input) const override;

  uint8_t index_ = 0;
};
