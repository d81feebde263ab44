// The POST code display. Like the delay port 0xEB, it takes a microsecond over each access.
#pragma once

#include "platform/board/board.h"

class PostDisplay final : public Chip {
 public:
  explicit PostDisplay(Board& board) : clock_(board.Clock()) {
    board.Bus().Claim(AddressSpace::Port, POST_CODE_PORT, 1, *this);
    board.Bus().Claim(AddressSpace::Port, kDelayPort, 1, *this);
  }

  uint64_t Read(const Access&) override {
    clock_.Advance(kAccessNanoseconds);
    return Last();
  }

  void Write(const Access& access, uint64_t value) override {
    clock_.Advance(kAccessNanoseconds);
    if (access.Address == POST_CODE_PORT) codes_[count_++ % kRemembered] = static_cast<uint32_t>(value);
  }

  void Reset(ResetKind kind) override {
    if (kind == ResetKind::PowerOn) count_ = 0;
  }

  uint32_t Last() const { return count_ != 0 ? codes_[(count_ - 1) % kRemembered] : 0; }
  // The latest codes since power-on; in order until there were more than it remembers.
  std::span<const uint32_t> Codes() const { return {codes_, count_ < kRemembered ? count_ : kRemembered}; }

 private:
  static constexpr uint16_t kDelayPort = 0xEB;
  static constexpr uint64_t kAccessNanoseconds = 1000;
  static constexpr size_t kRemembered = 1024;

  VirtualClock& clock_;
  uint32_t codes_[kRemembered] = {};
  size_t count_ = 0;
};
