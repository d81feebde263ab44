#include "cpu_config/cpu_setup/caches.h"

#include "lib/hardware.h"
#include "lib/protocols.h"

namespace {

using enum CacheAssociativity;

constexpr uint32_t kCpuidLevel1 = 0x80000005;
constexpr uint32_t kCpuidOuterLevels = 0x80000006;
constexpr uint32_t kCpuidCacheTopology = 0x8000001D;
constexpr uint32_t kLevel3Subleaf = 3;
constexpr uint32_t kAskTopology = 9;  // in place of level 3's associativity

struct WaysCode {
  uint32_t Field;
  CacheAssociativity Code;
};

constexpr WaysCode kLevel1Ways[] = {{1, Direct},  {2, Ways2},   {4, Ways4}, {8, Ways8},
                                    {12, Ways12}, {16, Ways16}, {255, Full}};
constexpr WaysCode kLevel2Ways[] = {{1, Direct}, {2, Ways2}, {4, Ways4}, {6, Ways8}, {8, Ways16}, {15, Full}};
constexpr WaysCode kLevel3Ways[] = {{1, Direct},  {2, Ways2},   {4, Ways4},   {8, Ways8},  {16, Ways16},
                                    {24, Ways24}, {32, Ways32}, {48, Ways48}, {64, Ways64}};

CacheAssociativity Translate(std::span<const WaysCode> codes, uint32_t field) {
  for (const WaysCode& code : codes) {
    if (code.Field == field) return code.Code;
  }
  return Unknown;
}

uint32_t WaysOf(const CpuidResult& topology) { return (topology.Ebx >> 22) + 1; }

// Adds the level 3 cache of the calling core's complex to a sum in KB.
void AddLevel3(void* sum) {
  const CpuidResult topology = Cpuid(kCpuidCacheTopology, kLevel3Subleaf);
  const uint64_t lineSize = (topology.Ebx & 0xFFF) + 1;
  *static_cast<uint64_t*>(sum) += lineSize * WaysOf(topology) * (uint64_t{topology.Ecx} + 1) / KiB;
}

uint32_t Level3Megabytes(uint32_t word) {
  if ((word >> 12 & 0xF) != kAskTopology) return (word >> 18) / 2;
  uint64_t kilobytes = 0;
  AddLevel3(&kilobytes);
  if (const auto* complexes = FindProtocol<CORE_COMPLEX_PROTOCOL>(gCoreComplexProtocolGuid))
    complexes->RunOnOtherComplexes(AddLevel3, &kilobytes);
  return static_cast<uint32_t>(kilobytes / KiB);
}

CPU_CACHE_DESCRIPTOR Level1(CacheType type, uint32_t word) {
  return {CPU_CACHE_PRESENT, 1, type, word >> 24, Translate(kLevel1Ways, word >> 16 & 0xFF)};
}

}  // namespace

CacheList DescribeCaches() {
  const CpuidResult inner = Cpuid(kCpuidLevel1);
  const CpuidResult outer = Cpuid(kCpuidOuterLevels);
  return {{
      Level1(CacheType::Instruction, inner.Edx),
      Level1(CacheType::Data, inner.Ecx),
      {CPU_CACHE_PRESENT, 2, CacheType::Data, outer.Ecx >> 16, Translate(kLevel2Ways, outer.Ecx >> 12 & 0xF)},
      {CPU_CACHE_PRESENT, 3, CacheType::Data, Level3Megabytes(outer.Edx),
       Translate(kLevel3Ways, WaysOf(Cpuid(kCpuidCacheTopology, kLevel3Subleaf)))},
  }};
}
