// A PCI function: its configuration header, and a little memory behind each BAR. A bridge also gives its bus a number.
#pragma once

#include "platform/board/board.h"

class PciFunction final : public Chip {
 public:
  enum class BarKind : uint8_t {
    Memory32 = 0x0,
    Io = 0x1,
    Prefetchable64 = 0xC
  };  // as the register's low bits show it

  struct Bar {
    BarKind Kind;
    uint64_t Size;  // 0 for none, which is also what follows a 64-bit BAR
  };

  static constexpr size_t kBars = 6;

  struct Description {
    uint8_t Bus;  // on a root bus; behind a bridge it is the bridge's secondary bus
    uint8_t Device;
    uint16_t DeviceId;
    uint32_t ClassCode;
    Bar Bars[kBars];
  };

  PciFunction(Board& board, const Description& description, PciFunction* bridge = nullptr);

  uint64_t BarAddress(size_t bar) const;

  uint64_t Read(const Access& access) override;
  void Write(const Access& access, uint64_t value) override;
  void Reset(ResetKind kind) override;

  uint8_t Memory[256] = {};  // repeated throughout every BAR
  Access LastAccess{};
  size_t AccessCount = 0;

 private:
  bool IsBridge() const;
  void WriteConfiguration(size_t offset, uint8_t value);
  // Claims the addresses that the registers now give it.
  void Decode();

  Bus& bus_;
  Description description_;
  PciFunction* bridge_;
  PciFunction* child_ = nullptr;  // PCI Express links have one device
  uint8_t header_[64] = {};
  uint8_t writable_[64] = {};
};

// The board's cards. As Board::Get instances they come in this order.
enum PciSocket : size_t { kGraphicsPort, kGraphicsCard, kHotPlugPort, kSataController, kNetworkController };
void FitPciDevices(Board& board);
