#include "platform/board/power_states.h"

#include "platform/board/management_network.h"
#include "platform/board/processor.h"

namespace {

constexpr uint32_t kMsrApicBase = 0x1B;
constexpr uint32_t kMsrMicrocodeLevel = 0x8B;
constexpr uint32_t kMsrMperf = 0xE7;
constexpr uint32_t kMsrPStateLimit = 0xC0010061;

constexpr uint64_t kApicEnabled = 0xFEE00800;
constexpr uint64_t kBootProcessor = 0x100;

// A P-state's register: enabled, its voltage ID and its frequency code.
constexpr uint64_t kPStateEnabled = uint64_t{1} << 63;
constexpr int kVidShift = 14;
constexpr int kDivisorShift = 8;
constexpr int kPStateLimitShift = 4;  // the highest P-state's number, in the limit register

constexpr int kExtendedFamilyShift = 20;
constexpr uint32_t kExtendedFamilyBits = 0xFF;
constexpr uint32_t kExtendedFamily1A = 0x0B;  // added to the base family 0Fh

// The microcode level follows the signature's family and model, with a patch number of its own.
constexpr uint32_t kMicrocodeSignatureBits = 0xFFFF00F0;
constexpr int kMicrocodeSignatureShift = 4;
constexpr uint32_t kMicrocodePatch = 0x09;

struct PState {
  uint64_t Megahertz;
  uint64_t Divisor;  // in eighths; family 1Ah has none
  uint64_t Vid;
};

uint64_t Encode(const PState& state, bool isFamily1A) {
  const uint64_t frequency =
      isFamily1A ? state.Megahertz / 5 : state.Divisor << kDivisorShift | state.Megahertz * state.Divisor / 200;
  return kPStateEnabled | state.Vid << kVidShift | frequency;
}

}  // namespace

PowerStates::PowerStates(Board& board) : board_(board) { board.Bus().Claim(AddressSpace::Msr, kMsrMperf, 1, *this); }

uint64_t PowerStates::Read(const Access&) {
  return board_.Clock().Ticks(uint64_t{board_.Get<Processor>().BaseMegahertz} * 1'000'000);
}

void PowerStates::Reset(ResetKind) {
  Processor& processor = board_.Get<Processor>();
  ManagementNetwork& network = board_.Get<ManagementNetwork>();
  const bool isFamily1A = (processor.Signature >> kExtendedFamilyShift & kExtendedFamilyBits) == kExtendedFamily1A;
  const PState states[] = {{processor.BaseMegahertz, 8, 0xAA}, {3000, 8, 0x96}, {2200, 10, 0x82}};

  for (uint32_t number = 0; const PState& state : states) {
    const uint64_t value = Encode(state, isFamily1A);
    for (Processor::Thread& thread : processor.Threads()) thread.Msr(kMsrP0 + number) = value;
    network.Register(kSmnP0 + 8 * number) = static_cast<uint32_t>(value);
    network.Register(kSmnP0 + 8 * number + 4) = static_cast<uint32_t>(value >> 32);
    ++number;
  }
  for (Processor::Thread& thread : processor.Threads()) {
    thread.Msr(kMsrPStateLimit) = (std::size(states) - 1) << kPStateLimitShift;
    thread.Msr(kMsrMicrocodeLevel) =
        (processor.Signature & kMicrocodeSignatureBits) << kMicrocodeSignatureShift | kMicrocodePatch;
    thread.Msr(kMsrApicBase) = kApicEnabled;
  }
  processor.Threads().front().Msr(kMsrApicBase) |= kBootProcessor;
}
