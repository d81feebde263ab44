// The two Super I/O chips: their configuration space and their GPIO pins, all of which have pull-ups on the board.
#pragma once

#include <array>
#include <optional>

#include "platform/board/board.h"

class SuperIoChip : public Chip {
 public:
  uint8_t ReadByte(const Access& access) override;
  void WriteByte(const Access& access, uint8_t value) override;
  void Reset(ResetKind kind) override;

  // The registers below 0x30 are the same for every logical device.
  uint8_t& Config(uint8_t device, uint8_t index);

  // The level that a pin (set and bit, as in 0x66) drives; nothing while it is an input.
  std::optional<bool> Drive(uint8_t pin);

 protected:
  SuperIoChip(Board& board, uint16_t port, bool needsKey);

  // Where the base address registers of a logical device have put a range of ports.
  struct Window {
    uint8_t Device;
    uint8_t BaseRegister;
    uint8_t Size;
    uint16_t Base = 0;

    bool Holds(const Access& access) const { return Base != 0 && access.Address - Base < Size; }
  };
  void Place(Window& window);
  virtual void PlaceWindows() { Place(gpioPorts_); }

 private:
  static constexpr size_t kSetCount = 9;

  void WriteIndex(uint8_t value);
  void WriteData(uint8_t value);
  uint8_t& Direction(size_t set);
  uint8_t Levels(size_t set) { return latches_[set] | ~Direction(set); }
  bool SelectsSet9Data();

  Bus& bus_;
  uint16_t port_;
  bool needsKey_;
  size_t keyBytesSeen_ = 0;
  uint8_t index_ = 0;
  std::array<std::array<uint8_t, 256>, 32> registers_{};
  std::array<uint8_t, kSetCount> latches_{};
  Window gpioPorts_{.Device = 7, .BaseRegister = 0x62, .Size = 8};
};

// Its configuration space is shut until it has seen the entry key.
class PrimarySuperIo final : public SuperIoChip {
 public:
  explicit PrimarySuperIo(Board& board) : SuperIoChip(board, 0x2E, true) {}
};

// Also has an index and data port to registers that it shares with its embedded controller.
class SecondarySuperIo final : public SuperIoChip {
 public:
  explicit SecondarySuperIo(Board& board) : SuperIoChip(board, 0x4E, false) {}

  uint8_t ReadByte(const Access& access) override;
  void WriteByte(const Access& access, uint8_t value) override;
  void Reset(ResetKind kind) override;

  std::array<uint8_t, 256> Shared{};
  bool GrantsAccess = true;  // the embedded controller lets go of the hardware monitor when asked

 private:
  void PlaceWindows() override;

  Window sharedPorts_{.Device = 0x10, .BaseRegister = 0x60, .Size = 2};
  uint8_t sharedIndex_ = 0;
};
