// The software SMI port, and the register through which the SMM core says where the processor goes on an SMI.
#pragma once

#include "platform/board/board.h"

class SmiPort final : public Chip {
 public:
  using Handler = void (*)(SmiRegisters& registers);

  static constexpr uint16_t kPort = 0xB2;
  static constexpr uint64_t kHandlerRegister = 0xFEDF1000;  // takes a Handler; a reset clears it

  explicit SmiPort(Board& board) {
    board.Bus().Claim(AddressSpace::Port, kPort, 1, *this);
    board.Bus().Claim(AddressSpace::Memory, kHandlerRegister, sizeof(Handler), *this);
  }

  void Write(const Access& access, uint64_t value) override {
    if (access.Space == AddressSpace::Memory) {
      handler_ = reinterpret_cast<Handler>(value);
      return;
    }
    SmiRegisters registers{.Eax = static_cast<uint32_t>(value)};
    Raise(kPort, registers);
  }

  void Reset(ResetKind) override { handler_ = nullptr; }

  void Raise(uint16_t port, SmiRegisters& registers) {
    if (port != kPort) return;
    ++Count;
    if (handler_ != nullptr) handler_(registers);
  }

  size_t Count = 0;  // SMIs so far

 private:
  Handler handler_ = nullptr;
};
