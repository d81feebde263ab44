#include "platform/board/processor.h"

#include <algorithm>
#include <string_view>

namespace {

struct Model {
  uint32_t Signature;
  uint32_t BaseMegahertz;
  uint32_t L3Megabytes;
  char Brand[49];
};

// By ProcessorModel.
constexpr Model kModels[] = {
    {.Signature = 0x00A60F12, .BaseMegahertz = 4500, .L3Megabytes = 32, .Brand = "Virtual Family 19h Processor"},
    {.Signature = 0x00B40F40, .BaseMegahertz = 4300, .L3Megabytes = 32, .Brand = "Virtual Family 1Ah Processor"},
    {.Signature = 0x00A70F41,
     .BaseMegahertz = 4200,
     .L3Megabytes = 16,
     .Brand = "Virtual Family 19h Processor with Graphics"},
};

const Model& Describe(ProcessorModel model) { return kModels[static_cast<size_t>(model)]; }

enum Leaf : uint32_t {
  kVendor = 0,
  kFeatures = 1,
  kExtendedVendor = 0x80000000,
  kExtendedFeatures = 0x80000001,
  kBrand = 0x80000002,
  kBrandMiddle = 0x80000003,
  kBrandEnd = 0x80000004,
  kLevel1Caches = 0x80000005,
  kOuterCaches = 0x80000006,
  kSizes = 0x80000008,
  kLevel3Topology = 0x8000001D,
  kTopology = 0x8000001E,
  kSimulator = 0xBACCD00B,  // answered only by the processor vendor's simulator
};

constexpr uint32_t kNorthbridgeCapabilities = PciAddress(0, 0x18, 3, 0xE8);
constexpr uint32_t kTwoThreadsPerCore = 1;
constexpr uint32_t kSeveralThreads = 1 << 28;

constexpr uint64_t kTscReadNanoseconds = 10;

}  // namespace

uint64_t& Processor::Thread::Msr(uint32_t index) {
  const size_t slot = std::find(indexes_, indexes_ + count_, index) - indexes_;
  if (slot == kMaxMsrs) __builtin_trap();
  if (slot == count_) indexes_[count_++] = index;
  return values_[slot];
}

Processor::Processor(Board& board)
    : Signature(Describe(board.Config().Processor).Signature),
      BaseMegahertz(Describe(board.Config().Processor).BaseMegahertz),
      clock_(board.Clock()),
      model_(board.Config().Processor),
      count_(std::clamp<size_t>(board.Config().Threads, 1, kMaxThreads)) {
  std::ranges::copy(std::string_view(Describe(model_).Brand), Brand.begin());
  board.Bus().Claim(AddressSpace::Msr, 0, uint64_t{1} << 32, *this);
  board.Bus().Claim(AddressSpace::PciConfig, kNorthbridgeCapabilities, sizeof(uint32_t), *this);
  board.Bus().Claim(AddressSpace::Memory, kThreadRegister, sizeof(uint32_t), *this);
}

CpuidResult Processor::Identify(uint32_t leaf) const {
  const auto threads = static_cast<uint32_t>(count_);
  const auto apicId = static_cast<uint32_t>(current_);
  switch (leaf) {
    case kVendor:
    case kExtendedVendor:
      return {leaf | (leaf == kVendor ? kCpuidFrequencies : 0x28), ::Signature("Auth"), ::Signature("cAMD"),
              ::Signature("enti")};
    case kFeatures: {
      const uint32_t perPackage = (FeatureFlags & kSeveralThreads) != 0 ? threads << 16 : 0;  // else reserved
      return {Signature, apicId << 24 | perPackage | 0x0800, 0x7ED8320B, FeatureFlags};
    }
    case kExtendedFeatures: return {Signature, PackageType << 28, 0x75C237FF, 0x2FD3FBFF};
    case kBrand:
    case kBrandMiddle:
    case kBrandEnd: return LoadUnaligned<CpuidResult>(Brand.data() + (leaf - kBrand) * sizeof(CpuidResult));
    case kLevel1Caches: return {0xFF48FF40, 0xFF48FF40, 0x20080140, 0x20080140};  // 32 KB, 8 ways, each
    case kOuterCaches: return {0x5C002200, 0x6C004200, 0x04006140, 0x9140};       // for level 3, ask the topology
    case kLevel3Topology:
      return {0x163, 15 << 22 | 63, Describe(model_).L3Megabytes * 1024 - 1, 1};  // 16 ways of 64 bytes
    case kCpuidFrequencies: return {BaseMegahertz, 0, 0, 0};
    case kSizes: return {0x3030, 0, 0x5000 | (threads - 1), 0};  // 48 address bits
    case kTopology: return {apicId, 0x100 | apicId / 2, 0, 0};
    case kSimulator: return {Simulated ? 1U : 0U, 0, 0, 0};
    default: return {};
  }
}

uint64_t Processor::ReadTsc() {
  clock_.Advance(kTscReadNanoseconds);
  return clock_.Ticks(uint64_t{BaseMegahertz} * 1'000'000);
}

uint64_t Processor::Read(const Access& access) {
  if (access.Space == AddressSpace::PciConfig) return kTwoThreadsPerCore;
  return access.Space == AddressSpace::Msr ? Current().Msr(access.Address) : current_;
}

void Processor::Write(const Access& access, uint64_t value) {
  if (access.Space == AddressSpace::Msr) {
    Current().Msr(access.Address) = value;
  } else if (access.Space == AddressSpace::Memory && value < count_) {
    current_ = value;
  }
}

void Processor::Reset(ResetKind) {
  current_ = 0;
  std::ranges::fill(Threads(), Thread());
}
