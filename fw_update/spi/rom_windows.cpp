#include "fw_update/spi/rom_windows.h"

#include "fw_update/spi/controller.h"
#include "lib/hardware.h"

namespace {

constexpr unsigned kSegmentShift = 24;
constexpr uint64_t kSegmentSize = uint64_t{1} << kSegmentShift;
constexpr uint64_t kRom3Size = 64 * MiB;
// Addresses below this are offsets, and the same distance below 4 GiB lies offset 0.
constexpr uint32_t kOffsetLimit = 0x08000000;

// Each holds bits 31:16 of an address: the first of the window and the last.
constexpr uint32_t kRom2FirstRegister = PciAddress(0, 20, 3, 0x6C);
constexpr uint32_t kRom2LastRegister = PciAddress(0, 20, 3, 0x6E);
constexpr unsigned kRom2AddressShift = 16;

enum ControllerRegister : uint32_t {
  kControl = 0x00,
  kSegmentOverride = 0x30,  // bits 1:0 replace those of a segment number where bits 3:2 say so
  kAddressControl = 0x50,
  kSegmentXor = 0x5C,
  kRom3BaseLow = 0x60,
  kRom3BaseHigh = 0x64,
};
constexpr uint32_t kWideAddresses = 1 << 0;
// Of kSegmentOverride.
constexpr uint32_t kOverriddenBits = 0b11;
constexpr unsigned kOverrideMaskShift = 2;

constexpr uint32_t kFamilyAndModelMask = 0x0FFF0F00;
constexpr uint32_t kFirstProcessorWithRom3 = 0x00830F00;

struct Window {
  uint64_t Base;
  uint64_t Size;

  bool Contains(uint64_t address) const { return address - Base < Size; }
  uint32_t Segments() const { return (Size + kSegmentSize - 1) >> kSegmentShift; }
};

struct Chipset {
  uint32_t Registers[kRom3BaseHigh / 4 + 1];
  Window Rom2;
  Window Rom3;  // empty where there is none
};

Chipset gChipset;

uint32_t Register(ControllerRegister offset) { return gChipset.Registers[offset / 4]; }
uint8_t SegmentMask(uint64_t size) { return (size - 1) >> kSegmentShift; }

uint8_t Rom3FlashSegment(uint32_t segment) { return (segment ^ Register(kSegmentXor)) & SegmentMask(kRom3Size); }

uint8_t Rom2FlashSegment(uint32_t segment) {
  if (!SpiHasRom3Window()) return 0;
  const uint8_t shown = ((gChipset.Rom2.Base + kOffsetLimit) >> kSegmentShift) + segment;
  const uint8_t replaced = (Register(kSegmentOverride) >> kOverrideMaskShift) & kOverriddenBits;
  return Rom3FlashSegment((shown & ~replaced) | (Register(kSegmentOverride) & replaced));
}

using SegmentMap = uint8_t (*)(uint32_t segment);

std::optional<uint64_t> Translate(const Window& window, SegmentMap flashSegment, uint64_t address, uint32_t partSize) {
  if (window.Contains(address)) return address;
  for (uint32_t i = 0; i < window.Segments(); ++i) {
    if ((flashSegment(i) & SegmentMask(partSize)) != static_cast<uint8_t>(address >> kSegmentShift)) continue;
    const uint64_t mapped = window.Base + i * kSegmentSize + address % kSegmentSize;
    if (window.Contains(mapped)) return mapped;
  }
  return std::nullopt;
}

std::optional<uint64_t> TranslateInEither(uint64_t address, uint32_t partSize) {
  const std::optional<uint64_t> mapped = Translate(gChipset.Rom2, Rom2FlashSegment, address, partSize);
  return mapped ? mapped : Translate(gChipset.Rom3, Rom3FlashSegment, address, partSize);
}

uint32_t OffsetThrough(const Window& window, SegmentMap flashSegment, uint64_t address) {
  return flashSegment((address - window.Base) >> kSegmentShift) * kSegmentSize + address % kSegmentSize;
}

}  // namespace

void SpiReadChipsetState() {
  gChipset = {};
  for (size_t i = 0; i < std::size(gChipset.Registers); ++i) {
    gChipset.Registers[i] = MmioRead32(kSpiControllerBase + i * sizeof(uint32_t));
  }

  const uint64_t first = uint64_t{PciRead16(kRom2FirstRegister)} << kRom2AddressShift;
  const uint64_t end = (uint64_t{PciRead16(kRom2LastRegister)} + 1) << kRom2AddressShift;
  gChipset.Rom2 = {first, end > first ? end - first : 0};

  if ((Cpuid(CPUID_VERSION_INFO).Eax & kFamilyAndModelMask) >= kFirstProcessorWithRom3 &&
      (Register(kAddressControl) & kWideAddresses)) {
    gChipset.Rom3 = {AlignDown(uint64_t{Register(kRom3BaseHigh)} << 32 | Register(kRom3BaseLow), kRom3Size), kRom3Size};
  }
}

bool SpiControllerAbsent() { return Register(kControl) == UINT32_MAX; }
bool SpiHasRom3Window() { return gChipset.Rom3.Size != 0; }

std::optional<uint64_t> SpiTranslateAddress(SpiAddress address, uint32_t partSize) {
  if (!address.InWindow) return Translate(gChipset.Rom2, Rom2FlashSegment, address.Value, partSize);
  const std::optional<uint64_t> mapped = TranslateInEither(address.Value, partSize);
  return mapped ? mapped : TranslateInEither(address.Value % partSize, partSize);
}

uint32_t SpiFlashOffsetOf(uint64_t address) {
  if (address < kOffsetLimit) return address;
  if (gChipset.Rom2.Contains(address)) return OffsetThrough(gChipset.Rom2, Rom2FlashSegment, address);
  if (gChipset.Rom3.Contains(address)) return OffsetThrough(gChipset.Rom3, Rom3FlashSegment, address);
  return static_cast<uint32_t>(address + kOffsetLimit);
}
