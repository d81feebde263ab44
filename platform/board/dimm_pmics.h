// The power-management ICs of the four memory modules, on the SMBus.
#pragma once

#include "platform/board/smbus_controller.h"

class DimmPmic final : public BusDevice {
 public:
  // The parts differ in how they go beyond 1.435 V.
  enum Kind : uint8_t { kVendorBits, kOffset, kDoubled, kStandard };

  explicit DimmPmic(uint8_t address) : BusDevice(address) {}

  uint8_t ReadRegister(uint8_t index) override;
  void WriteRegister(uint8_t index, uint8_t value) override;

  // Swaps the part for a freshly powered one of that kind.
  void Fit(Kind kind);
  void PowerOn() { Fit(kind_); }

  uint32_t VddMillivolts() const;
  uint32_t VddqMillivolts() const;

  std::array<uint8_t, 256> Registers{};
  uint32_t PeakMillivolts = 0;  // of both core rails, between any two transfers since power-on
  uint16_t Password = 0x2E5C;

 private:
  struct Rail;
  uint32_t Millivolts(const Rail& rail) const;
  bool IsHidden(uint8_t index) const;

  Kind kind_ = kDoubled;
};

class DimmPmics final : public Chip {
 public:
  explicit DimmPmics(Board& board) {
    for (DimmPmic& pmic : pmics_) board.Get<SmbusHost>().Bus.Attach(pmic);
  }

  DimmPmic& Slot(size_t slot) { return pmics_[slot]; }

  void Reset(ResetKind kind) override {
    if (kind == ResetKind::Warm) return;
    for (DimmPmic& pmic : pmics_) pmic.PowerOn();
  }

 private:
  DimmPmic pmics_[4] = {DimmPmic(0x90), DimmPmic(0x92), DimmPmic(0x94), DimmPmic(0x96)};
};
