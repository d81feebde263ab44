/*
 * Models a memory module's voltage regulator as a register file from which the two core rail
 * voltages are computed on demand. Fit sets the kind of part and its power-on registers, and
 * Millivolts picks the formula by that kind. Every register write also updates the peak, so a
 * brief excess between two writes is not lost.
 */
#include "platform/board/dimm_pmics.h"

#include <algorithm>

namespace {

constexpr uint8_t kVdd = 0x21;
constexpr uint8_t kVddq = 0x25;
constexpr uint8_t kVpp = 0x27;
constexpr uint8_t kRangeSelect = 0x2B;
constexpr uint8_t kPassword = 0x37;
constexpr uint8_t kCommand = 0x39;
constexpr uint8_t kIdentity = 0x3B;
constexpr uint8_t kVendorStatus = 0x49;
constexpr uint8_t kVendorRange = 0x6B;
constexpr uint8_t kVddOffset = 0xA8;
constexpr uint8_t kVddqOffset = 0xA9;

constexpr uint8_t kOpen = 0x40;
constexpr uint8_t kNominal = 0x78;  // 1.1 V on the core rails, 1.8 V on VPP
constexpr uint8_t kZeroOffset = 0xA0;

// Revision and vendor, by kind.
constexpr uint8_t kIdentities[][3] = {{0x10, 0x80, 0xB3}, {0x24, 0x0B, 0x10}, {0x12, 0x8A, 0x8C}, {0x04, 0x0B, 0x2A}};

}  // namespace

struct DimmPmic::Rail {
  uint8_t Register;
  uint8_t OffsetRegister;
  uint8_t DoubleBit;
  uint8_t BoostBit;
  uint8_t VendorBoostBit;
};

void DimmPmic::Fit(Kind kind) {
  kind_ = kind;
  PeakMillivolts = 0;
  Registers = {};
  Registers[kVdd] = Registers[kVddq] = Registers[kVpp] = kNominal;
  Registers[kVddOffset] = Registers[kVddqOffset] = kZeroOffset;
  CopyMem(&Registers[kIdentity], kIdentities[kind], sizeof kIdentities[kind]);
}

// While locked, the register reads 0 and ignores writes, but a value stored earlier stays and
// still counts in Millivolts.
bool DimmPmic::IsHidden(uint8_t index) const { return index == kVendorRange && Registers[kVendorStatus] == 0; }

uint8_t DimmPmic::ReadRegister(uint8_t index) { return IsHidden(index) ? 0 : Registers[index]; }

void DimmPmic::WriteRegister(uint8_t index, uint8_t value) {
  const bool isReadOnly = index == kVendorStatus || (index >= kIdentity && index < kIdentity + sizeof kIdentities[0]);
  if (index == kCommand) {
    const bool matches = (Registers[kPassword] | Registers[kPassword + 1] << 8) == Password;
    // Any other command, or a password that does not match, locks the vendor registers again.
    Registers[kVendorStatus] = value == kOpen && matches ? 1 : 0;
  } else if (!isReadOnly && !IsHidden(index)) {
    Registers[index] = value;
  }
  PeakMillivolts = std::max({PeakMillivolts, VddMillivolts(), VddqMillivolts()});
}

uint32_t DimmPmic::Millivolts(const Rail& rail) const {
  // The nominal 0x78 gives 5 * 60 = 300, so the plain voltage is 1100 mV; bit 0 has no effect.
  const uint32_t setting = 5 * (Registers[rail.Register] >> 1);
  const bool boosted =
      (Registers[kRangeSelect] & rail.BoostBit) != 0 && (Registers[kVendorRange] & rail.VendorBoostBit) != 0;
  if (kind_ == kVendorBits && boosted) return 1300 + setting;
  if (kind_ == kDoubled && (Registers[kRangeSelect] & rail.DoubleBit) != 0) return 800 + 2 * setting;
  // An offset of 0x9E is two steps below zero and takes off 10 mV; the unsigned sum wraps back to
  // the right value.
  if (kind_ == kOffset) return 800 + setting + 5 * (Registers[rail.OffsetRegister] - kZeroOffset);
  return 800 + setting;
}

uint32_t DimmPmic::VddMillivolts() const { return Millivolts({kVdd, kVddOffset, 0x20, 0x20, 0x80}); }

uint32_t DimmPmic::VddqMillivolts() const { return Millivolts({kVddq, kVddqOffset, 0x10, 0x08, 0x08}); }
