#include "cpu_config/cpu_setup/caches.h"

#include "cpu_config/register_field.h"

#include "lib/hardware.h"
#include "lib/protocols.h"

namespace {

using enum CacheAssociativity;

constexpr uint32_t kCpuidLevel1 = 0x80000005;
constexpr uint32_t kCpuidOuterLevels = 0x80000006;
constexpr uint32_t kCpuidCacheTopology = 0x8000001D;
constexpr uint32_t kLevel3Subleaf = 3;
constexpr uint32_t kAskTopology = 9;  // in place of level 3's associativity

// The fields of a level 1 cache's word, and of the level 2 and level 3 words.
constexpr RegisterField kLevel1Ways{16, 8};
constexpr RegisterField kLevel1Kilobytes{24, 8};
constexpr RegisterField kLevel2Ways{12, 4};
constexpr RegisterField kLevel2Kilobytes{16, 16};
constexpr RegisterField kLevel3Ways{12, 4};
constexpr RegisterField kLevel3HalfMegabytes{18, 14};
// The fields of the cache topology's EBX, each one less than the count.
constexpr RegisterField kTopologyLineSize{0, 12};
constexpr RegisterField kTopologyWays{22, 10};

struct WaysCode {
  uint32_t Field;
  CacheAssociativity Code;
};

constexpr WaysCode kLevel1WayCodes[] = {{1, Direct},  {2, Ways2},   {4, Ways4}, {8, Ways8},
                                        {12, Ways12}, {16, Ways16}, {255, Full}};
constexpr WaysCode kLevel2WayCodes[] = {{1, Direct}, {2, Ways2}, {4, Ways4}, {6, Ways8}, {8, Ways16}, {15, Full}};
constexpr WaysCode kLevel3WayCodes[] = {{1, Direct},  {2, Ways2},   {4, Ways4},   {8, Ways8},  {16, Ways16},
                                        {24, Ways24}, {32, Ways32}, {48, Ways48}, {64, Ways64}};

CacheAssociativity Translate(std::span<const WaysCode> codes, uint32_t field) {
  for (const WaysCode& code : codes) {
    if (code.Field == field) return code.Code;
  }
  return Unknown;
}

uint32_t WaysOf(const CpuidResult& topology) { return kTopologyWays.Of(topology.Ebx) + 1; }

// Adds the level 3 cache of the calling core's complex to a sum in KB.
void AddLevel3(void* sum) {
  const CpuidResult topology = Cpuid(kCpuidCacheTopology, kLevel3Subleaf);
  const uint64_t lineSize = kTopologyLineSize.Of(topology.Ebx) + 1;
  *static_cast<uint64_t*>(sum) += lineSize * WaysOf(topology) * (uint64_t{topology.Ecx} + 1) / KiB;
}

uint32_t Level3Megabytes(uint32_t word) {
  if (kLevel3Ways.Of(word) != kAskTopology) return kLevel3HalfMegabytes.Of(word) / 2;
  uint64_t kilobytes = 0;
  AddLevel3(&kilobytes);
  if (const auto* complexes = FindProtocol<CORE_COMPLEX_PROTOCOL>(gCoreComplexProtocolGuid))
    complexes->RunOnOtherComplexes(AddLevel3, &kilobytes);
  return static_cast<uint32_t>(kilobytes / KiB);
}

CPU_CACHE_DESCRIPTOR Level1(CacheType type, uint32_t word) {
  return {CPU_CACHE_PRESENT, 1, type, kLevel1Kilobytes.Of(word), Translate(kLevel1WayCodes, kLevel1Ways.Of(word))};
}

}  // namespace

CacheList DescribeCaches() {
  const CpuidResult inner = Cpuid(kCpuidLevel1);
  const CpuidResult outer = Cpuid(kCpuidOuterLevels);
  return {{
      Level1(CacheType::Instruction, inner.Edx),
      Level1(CacheType::Data, inner.Ecx),
      {CPU_CACHE_PRESENT, 2, CacheType::Data, kLevel2Kilobytes.Of(outer.Ecx),
       Translate(kLevel2WayCodes, kLevel2Ways.Of(outer.Ecx))},
      {CPU_CACHE_PRESENT, 3, CacheType::Data, Level3Megabytes(outer.Edx),
       Translate(kLevel3WayCodes, WaysOf(Cpuid(kCpuidCacheTopology, kLevel3Subleaf)))},
  }};
}
