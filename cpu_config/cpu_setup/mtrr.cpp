#include "cpu_config/cpu_setup/mtrr.h"

#include "cpu_config/cpu_setup/msr.h"
#include "lib/protocols.h"
#include "uefi/processor_services.h"

namespace {

constexpr uint64_t kMtrrsOnDefaultUncached = 0xC00;

// The 4 KB fixed ranges: one type byte each, eight to a register.
constexpr uint32_t kFixedBase = 0xC0000;
constexpr uint32_t kFixedEnd = 0x100000;
constexpr uint32_t kFixedSize = 4 * KiB;
constexpr uint8_t kReadDram = 0x10;
constexpr uint8_t kWriteDram = 0x08;
constexpr uint32_t kRangesPerMsr = sizeof(uint64_t);

constexpr std::array kSyncedMsrs = MsrList<33>({kVariableMtrrs,
                                                kFixed64KMtrr,
                                                kFixed16KMtrrs,
                                                kFixed4KMtrrs,
                                                {MSR_TOP_MEM_LOW},
                                                {MSR_TOP_MEM_HIGH},
                                                {MSR_SYSCFG},
                                                {MSR_IORR},
                                                {MSR_MMIO_CONFIG_BASE},
                                                {MSR_HWCR}});

// What the boot processor hands to the others: the registers, and its values of them.
struct SyncRecord {
  std::array<uint32_t, kSyncedMsrs.size()> Msrs;
  uint64_t Values[kSyncedMsrs.size()];
  uint16_t Count;
  bool Valid;

  std::span<const uint32_t> Registers() const { return std::span(Msrs).first(Count); }
};

// MTRRs may change only while interrupts, caches and the MTRRs themselves are off.
template <typename Change>
void ChangeMtrrs(Change change) {
  const bool interrupts = SetInterruptsEnabled(false);
  SetCacheEnabled(false);
  WriteMsr(MSR_MTRR_DEFAULT_TYPE, 0);
  change();
  WriteMsr(MSR_MTRR_DEFAULT_TYPE, kMtrrsOnDefaultUncached);
  SetCacheEnabled(true);
  SetInterruptsEnabled(interrupts);
}

void HideFixedDramBits() { WriteMsr(MSR_SYSCFG, ReadMsr(MSR_SYSCFG) & ~SYSCFG_FIX_DRAM_MODIFY); }

void CpuWriteMsrListCacheSafe(const uint32_t* msrs, const uint64_t* values, uint16_t count) {
  ChangeMtrrs([&] {
    ExposeFixedDramBits();
    for (size_t i = 0; i < count; ++i) WriteMsr(msrs[i], values[i]);
    HideFixedDramBits();
  });
}

// The boot processor fills the record, and the others follow it.
EFI_STATUS CpuSyncMsrListProc(SyncRecord& record) {
  if (IsBootProcessor()) {
    ExposeFixedDramBits();
    for (size_t i = 0; const uint32_t msr : record.Registers()) record.Values[i++] = ReadMsr(msr);
    HideFixedDramBits();
    record.Valid = true;
    return EFI_SUCCESS;
  }
  if (!record.Valid) return EFI_NOT_STARTED;
  CpuWriteMsrListCacheSafe(record.Msrs.data(), record.Values, record.Count);
  return EFI_SUCCESS;
}

uint8_t DramBitsFor(FixedRangeMode mode) {
  switch (mode) {
    case FixedRangeMode::ReadDram: return kReadDram;
    case FixedRangeMode::ReadWriteDram: return kReadDram | kWriteDram;
    default: return 0;
  }
}

// For the fixed ranges from `first` up to, but not including, `end`.
void SetDramBits(uint32_t first, uint32_t end, uint8_t bits) {
  for (uint32_t range = first; range < end;) {
    const uint32_t msr = MSR_MTRR_FIX_4K + range / kRangesPerMsr;
    uint64_t types = ReadMsr(msr);
    do {
      uint8_t& type = MutableBytesOf(types)[range % kRangesPerMsr];
      type = (type & ~(kReadDram | kWriteDram)) | bits;
    } while (++range < end && range % kRangesPerMsr != 0);
    WriteMsr(msr, types);
  }
}

}  // namespace

void CpuSyncMtrrsOnAllCores() {
  auto* processors = FindProtocol<EFI_MP_SERVICES_PROTOCOL>(gEfiMpServiceProtocolGuid);
  SyncRecord record{.Msrs = kSyncedMsrs, .Count = kSyncedMsrs.size()};
  if (processors == nullptr || IsError(CpuSyncMsrListProc(record))) return;
  const auto follow = [](void* shared) { CpuSyncMsrListProc(*static_cast<SyncRecord*>(shared)); };
  processors->StartupAllAPs(processors, follow, false, nullptr, 0, &record, nullptr);
}

EFI_STATUS CpuSetFixedMtrrRange(uint32_t base, uint32_t length, FixedRangeMode mode) {
  if (base < kFixedBase || base > kFixedEnd - kFixedSize || length > kFixedEnd - base) return EFI_INVALID_PARAMETER;
  ChangeMtrrs([&] {
    const uint64_t configuration = ExposeFixedDramBits();
    SetDramBits((base - kFixedBase) / kFixedSize, AlignUp(base + length - kFixedBase, kFixedSize) / kFixedSize,
                DramBitsFor(mode));
    WriteMsr(MSR_SYSCFG, configuration);
  });
  return EFI_SUCCESS;
}

void CpuWriteProtectLegacyRegions() {
  constexpr std::pair<uint32_t, uint32_t> kRegions[] = {{0xE0000, 32 * KiB}, {0xE8000, 32 * KiB}, {0xF0000, 64 * KiB}};
  auto* cpu = FindProtocol<EFI_CPU_ARCH_PROTOCOL>(gEfiCpuArchProtocolGuid);
  if (cpu == nullptr) return;
  for (const auto& [base, length] : kRegions) {
    CpuSetFixedMtrrRange(base, length, FixedRangeMode::ReadDram);
    cpu->SetMemoryAttributes(cpu, base, length, EFI_MEMORY_WP);
  }
}
