/*
 * Converts between MHz and the bit fields of P-state registers, and uses that to read or set the
 * frequency of the processor it runs on. The family, asked for on each call, decides the encoding,
 * and an unknown family yields no frequency and leaves a state's frequency and voltage bits as
 * they were. One path rewrites the P0 register itself. The other, SetPStateCeiling, reads the
 * registers but writes changed states only to their copies in SMN space.
 */
#include "tuning/oc_data/p_states.h"

#include <algorithm>
#include <bit>

#include "record/pcd_tokens.h"
#include "tuning/bus/cpu_id.h"
#include "tuning/bus/root_complex.h"

namespace {

constexpr uint32_t kMsrPStateLimit = 0xC0010061;
constexpr uint32_t kMsrPStateControl = 0xC0010062;
constexpr uint32_t kMsrP0 = 0xC0010064;
constexpr uint32_t kPStateCount = 8;
constexpr uint32_t kSmnP0 = 0x5A820;

constexpr uint64_t kSlowestPState = 0x70;   // in the limit register
constexpr uint64_t kCommandedPState = 0x7;  // in the control register

// Fields of a P-state. Family 19h runs at 200 MHz x FID / DID; family 1Ah at 5 MHz x FID and has a ninth VID bit.
constexpr uint64_t kEnabled = uint64_t{1} << 63;
constexpr uint64_t kVid = 0x3FC000;
constexpr uint64_t kFid19 = 0xFF;
constexpr uint64_t kDid19 = 0x3F00;
constexpr uint64_t kFid1A = 0xFFF;
constexpr uint64_t kHighVid1A = uint64_t{1} << 32;
constexpr uint64_t kStep19 = 200;
constexpr uint64_t kStep1A = 5;
constexpr uint64_t kFinestDid = 8;

// Shifts by the mask's lowest set bit, so a mask must be one unbroken run: 0x0800 under kDid19
// gives 8.
constexpr uint64_t Field(uint64_t word, uint64_t mask) { return (word & mask) >> std::countr_zero(mask); }

// A value that does not fit fills the field, so that a frequency does not wrap round to a crawl.
constexpr uint64_t WithField(uint64_t word, uint64_t mask, uint64_t value) {
  return (word & ~mask) | std::min(value, Field(mask, mask)) << std::countr_zero(mask);
}

// On family 19h, FID 168 with DID 8 is 168 * 200 / 8 = 4200 MHz. A DID of 0 yields 0 instead of a
// division by zero.
std::optional<uint32_t> FrequencyOf(uint8_t family, uint64_t state) {
  if (family == kCpuFamily1A) return Field(state, kFid1A) * kStep1A;
  if (family != kCpuFamily19) return std::nullopt;
  const uint64_t did = Field(state, kDid19);
  return did != 0 ? Field(state, kFid19) * kStep19 / did : 0;
}

// Keeps the DID that the state already has and rounds down. With DID 8 the step is 25 MHz, so 4210
// gives FID 168, which is 4200 MHz.
uint64_t WithFrequency(uint8_t family, uint64_t state, uint32_t frequency) {
  if (family == kCpuFamily1A) return WithField(state, kFid1A, frequency / kStep1A);
  if (family == kCpuFamily19) return WithField(state, kFid19, Field(state, kDid19) * frequency / kStep19);
  return state;
}

uint64_t WithVoltageOf(uint8_t family, uint64_t state, uint64_t source) {
  const uint64_t mask = family == kCpuFamily1A ? kVid | kHighVid1A : family == kCpuFamily19 ? kVid : 0;
  return (state & ~mask) | (source & mask);
}

// A state takes eight bytes, so number 1 is at 0x5A828. It is written as two 32-bit halves, with
// kEnabled in the upper one.
void WriteSmnCopy(uint8_t family, uint32_t number, uint64_t state) {
  const uint64_t mask = kEnabled | kVid | (family == kCpuFamily1A ? kFid1A | kHighVid1A : kFid19 | kDid19);
  const uint32_t address = kSmnP0 + number * sizeof state;
  SmnModify(address, static_cast<uint32_t>(mask), static_cast<uint32_t>(state & mask));
  SmnModify(address + sizeof(uint32_t), static_cast<uint32_t>(mask >> 32), static_cast<uint32_t>((state & mask) >> 32));
}

uint64_t SlowestPState() { return Field(ReadMsr(kMsrPStateLimit), kSlowestPState); }

}  // namespace

std::optional<uint32_t> ReadP0Frequency() { return FrequencyOf(TuneCpuFamily(), ReadMsr(kMsrP0)); }

void TuneOcWriteP0Frequency(uint32_t frequency) {
  const uint8_t family = TuneCpuFamily();
  uint64_t state = ReadMsr(kMsrP0);
  // Must come before WithFrequency, which works out the FID from the DID in the state. With DID 8
  // the largest FID, 255, reaches 6375 MHz.
  if (family == kCpuFamily19) state = WithField(state, kDid19, kFinestDid);
  WriteMsr(kMsrP0, WithFrequency(family, state, frequency));
}

void SetPStateCeiling(uint32_t frequency) {
  const uint8_t family = TuneCpuFamily();
  const uint64_t p0 = ReadMsr(kMsrP0);
  // P0 must not be redefined under a processor that is in it.
  if ((p0 & kEnabled) != 0 && SlowestPState() != 0) WriteMsr(kMsrPStateControl, 1);
  // Without copies, the move out of P0 above is all that happens.
  if (!HasPStateCopies(family)) return;

  for (uint32_t number = 0; number < kPStateCount; ++number) {
    uint64_t state = ReadMsr(kMsrP0 + number);
    if ((state & kEnabled) == 0) continue;
    // With a ceiling of 4200, a P2 at 1700 MHz is copied unchanged. States that are brought to the
    // ceiling take P0's voltage along.
    if (number <= 1 || FrequencyOf(family, state).value_or(UINT32_MAX) > frequency) {
      state = WithVoltageOf(family, WithFrequency(family, state, frequency), p0);
    }
    WriteSmnCopy(family, number, state);
    PcdSet(PCD_CUSTOM_P0_ENABLED, true);
    PcdSet(PCD_CUSTOM_P0_FREQUENCY, frequency);
  }
}

void EnterSlowestPState() {
  // Only the command bits change, and the rest of the register is written back as read.
  WriteMsr(kMsrPStateControl, WithField(ReadMsr(kMsrPStateControl), kCommandedPState, SlowestPState()));
}
