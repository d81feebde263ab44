// The processor's system management network, behind an index and a data register of the root complex (PCI 0:0.0), and
// the root complex's two scratch registers.
#pragma once

#include <array>

#include "platform/board/board.h"

class ManagementNetwork final : public Chip {
 public:
  explicit ManagementNetwork(Board& board) {
    board.Bus().Claim(AddressSpace::PciConfig, kScratch, sizeof Scratch, *this);
    board.Bus().Claim(AddressSpace::PciConfig, kIndex, 8, *this);
    Register(kDiePresence) = kFirstDiePresent;
  }

  // A register that was never written holds 0. Fuses are among them, so a reset leaves them all alone.
  uint32_t& Register(uint32_t address) {
    for (Cell& cell : std::span(cells_).first(count_)) {
      if (cell.Address == address) return cell.Value;
    }
    if (count_ == cells_.size()) __builtin_trap();
    cells_[count_].Address = address;
    return cells_[count_++].Value;
  }

  uint64_t Read(const Access& access) override { return Selected(access) >> 8 * (access.Offset % 4); }
  void Write(const Access& access, uint64_t value) override {
    if (access.Width == sizeof(uint32_t)) Selected(access) = static_cast<uint32_t>(value);
  }

  std::array<uint32_t, 2> Scratch{};  // at 0x68 and 0x6C

 private:
  static constexpr uint64_t kScratch = 0x68;
  static constexpr uint64_t kIndex = 0xB8;
  static constexpr uint32_t kDiePresence = 0x5D3BC;
  static constexpr uint32_t kFirstDiePresent = 1 << 22;

  struct Cell {
    uint32_t Address;
    uint32_t Value;
  };

  uint32_t& Selected(const Access& access) {
    if (access.Address < kIndex) return Scratch[access.Offset / 4];
    return access.Offset < 4 ? index_ : Register(index_);
  }

  uint32_t index_ = 0;
  std::array<Cell, 128> cells_{};
  size_t count_ = 0;
};
