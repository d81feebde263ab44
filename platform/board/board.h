// The virtual board: a bus, a clock and the chips. It outlives resets, and knows nothing of what runs it.
#pragma once

#include <string_view>

#include "lib/bytes.h"
#include "platform/board/bus.h"

enum class ProcessorModel : uint8_t { Family19h, Family1Ah, Phx };

struct BoardConfig {
  ProcessorModel Processor = ProcessorModel::Family19h;
  uint32_t Threads = 16;     // two to a core
  uint32_t ThemeNumber = 0;  // 0 for the shipped theme
};

inline constexpr size_t kCmosSize = 256;

// What lasts without power. The memory is the owner's, so that it can be a mapped file.
struct BoardStorage {
  MutableByteView Flash;  // FLASH_SIZE bytes
  MutableByteView Cmos;   // kCmosSize bytes, zero when new
};

// What the board can do to the firmware that runs on it. None of these returns while firmware is running.
class BoardOwner {
 public:
  virtual void OnReset(ResetKind kind) = 0;
  virtual void OnPowerCut() = 0;
  virtual void OnHalt() = 0;

 protected:
  ~BoardOwner() = default;
};

// Virtual time in nanoseconds. It passes only when somebody spends it.
class VirtualClock {
 public:
  uint64_t Now() const { return now_; }
  void Advance(uint64_t nanoseconds) { now_ += nanoseconds; }

  // How far a counter of that frequency has come.
  uint64_t Ticks(uint64_t hertz) const {
    constexpr uint64_t kSecond = 1'000'000'000;
    return now_ / kSecond * hertz + now_ % kSecond * hertz / kSecond;
  }

 private:
  uint64_t now_ = 0;
};

class Board {
 public:
  Board(const BoardConfig& config, const BoardStorage& storage, BoardOwner& owner);
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;
  ~Board();

  const BoardConfig& Config() const { return config_; }
  const BoardStorage& Storage() const { return storage_; }
  BoardOwner& Owner() const { return owner_; }
  ::Bus& Bus() { return bus_; }
  VirtualClock& Clock() { return clock_; }

  // Adds a T(board, arguments...). A test may fit a chip of its own.
  template <typename T, typename... Arguments>
  T& Fit(Arguments&&... arguments) {
    T* chip = new T(*this, std::forward<Arguments>(arguments)...);
    Adopt(TypeId<T>(), chip);
    return *chip;
  }

  // The n-th chip that was fitted as a T. There must be one.
  template <typename T>
  T& Get(size_t instance = 0) const {
    return static_cast<T&>(Find(TypeId<T>(), instance));
  }

  void Reset(ResetKind kind);

  // The connector to this board, with debug slots that do nothing. One board at a time can be connected.
  VIRTUAL_BOARD_PROTOCOL Connect();

 private:
  // The name of a chip's type, hashed. Unlike an address in the image, it stays the same when the operating system
  // moves the board's image to an address of its own and the board's code runs there.
  template <typename T>
  static consteval uint64_t TypeId() {
    constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325;  // 64-bit FNV-1a
    constexpr uint64_t kPrime = 0x100000001B3;
    uint64_t hash = kOffsetBasis;
    for (const char character : std::string_view(__PRETTY_FUNCTION__)) {
      hash = (hash ^ static_cast<uint8_t>(character)) * kPrime;
    }
    return hash;
  }

  struct Socket {
    uint64_t Type;
    Chip* Occupant;
  };
  static constexpr size_t kMaxChips = 96;

  void Adopt(uint64_t type, Chip* chip);
  Chip& Find(uint64_t type, size_t instance) const;

  BoardConfig config_;
  BoardStorage storage_;
  BoardOwner& owner_;
  ::Bus bus_;
  VirtualClock clock_;
  Socket sockets_[kMaxChips] = {};
  size_t count_ = 0;
};
