// The model-specific registers that this driver touches.
#pragma once

#include <array>
#include <initializer_list>

#include "lib/hardware.h"

enum MSR : uint32_t {
  MSR_APIC_BASE = 0x1B,
  MSR_PATCH_LEVEL = 0x8B,
  MSR_MTRR_VARIABLE = 0x200,  // eight pairs of base and mask
  MSR_MTRR_BASE_7 = 0x20E,
  MSR_MTRR_MASK_7 = 0x20F,
  MSR_MTRR_FIX_64K = 0x250,
  MSR_MTRR_FIX_16K = 0x258,  // two
  MSR_MTRR_FIX_4K = 0x268,   // eight
  MSR_MTRR_DEFAULT_TYPE = 0x2FF,
  MSR_SYSCFG = 0xC0010010,
  MSR_HWCR = 0xC0010015,
  MSR_IORR = 0xC0010016,  // two pairs of base and mask
  MSR_TOP_MEM_LOW = 0xC001001A,
  MSR_TOP_MEM_HIGH = 0xC001001D,
  MSR_SMI_TRIGGER = 0xC0010056,
  MSR_MMIO_CONFIG_BASE = 0xC0010058,
  MSR_PSTATE_LIMIT = 0xC0010061,
  MSR_SMM_BASE = 0xC0010111,
  MSR_SMM_ADDRESS = 0xC0010112,
  MSR_SMM_MASK = 0xC0010113,
};

// The fixed MTRRs' DRAM bits take effect under the first, and can be read and written only under the second.
inline constexpr uint64_t SYSCFG_FIX_DRAM_ENABLE = 1 << 18;
inline constexpr uint64_t SYSCFG_FIX_DRAM_MODIFY = 1 << 19;

// Answers SYSCFG as it was.
inline uint64_t ExposeFixedDramBits() {
  const uint64_t previous = ReadMsr(MSR_SYSCFG);
  WriteMsr(MSR_SYSCFG, previous | SYSCFG_FIX_DRAM_ENABLE | SYSCFG_FIX_DRAM_MODIFY);
  return previous;
}

inline constexpr uint64_t APIC_BASE_BOOT_PROCESSOR = 1 << 8;

inline bool IsBootProcessor() { return (ReadMsr(MSR_APIC_BASE) & APIC_BASE_BOOT_PROCESSOR) != 0; }

// Consecutive registers.
struct MsrRun {
  uint32_t First;
  uint32_t Count = 1;
};

inline constexpr MsrRun kVariableMtrrs{MSR_MTRR_VARIABLE, 16};
inline constexpr MsrRun kFixed64KMtrr{MSR_MTRR_FIX_64K};
inline constexpr MsrRun kFixed16KMtrrs{MSR_MTRR_FIX_16K, 2};
inline constexpr MsrRun kFixed4KMtrrs{MSR_MTRR_FIX_4K, 8};

// The registers of the runs, one by one. There must be exactly N.
template <size_t N>
consteval std::array<uint32_t, N> MsrList(std::initializer_list<MsrRun> runs) {
  std::array<uint32_t, N> list{};
  size_t count = 0;
  for (const MsrRun& run : runs) {
    for (uint32_t i = 0; i < run.Count; ++i) list[count++] = run.First + i;
  }
  if (count != N) __builtin_trap();
  return list;
}
