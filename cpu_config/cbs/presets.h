// The preset tables of the family 1Ah and PHX mappers: rows matched against the DIMM population, the DRAM IC code and
// the speed. In a match column 0xFF (0xFFFF, 0xFFFFFFFF) matches anything; in a value column it gives no value.
#pragma once

#include "cpu_config/cbs/mapper.h"

struct [[gnu::packed]] CBS_PRESET_MATCH {
  uint32_t IcCode = UINT32_MAX;
  uint8_t BoardVariant = 0xFF;  // a row matches only with 0 or 0xFF here
  uint8_t CpuVariant = 0xFF;    // the processor block's variant byte
  uint8_t DieKind = 0xFF;
  uint8_t DimmsPerChannel = 0xFF;
  uint8_t Ranks = 0xFF;
  uint8_t Reserved9[3] = {};
  uint32_t DimmSize = UINT32_MAX;  // MB
  uint16_t HighestSpeed = 0xFFFF;  // inclusive
  uint16_t LowestSpeed = 0xFFFF;
  uint8_t Reserved20 = 0;
  uint8_t Trc = 0xFF;
  uint8_t Twr = 0xFF;
  uint8_t Twrrd = 0xFF;
};
static_assert(sizeof(CBS_PRESET_MATCH) == 24);

struct [[gnu::packed]] CBS_PRESET_ROW {
  CBS_PRESET_MATCH Match;
  uint8_t CsDrive = 0xFF;
  uint8_t CkDrive = 0xFF;
  uint8_t CaDrive = 0xFF;
  uint8_t ProcessorDataDrive = 0xFF;
  uint8_t OdtPullUp = 0xFF;
  uint8_t OdtPullDown = 0xFF;
  uint8_t DqPullUp = 0xFF;
  uint8_t DqPullDown = 0xFF;
  uint8_t DramDqPullUp = 0xFF;
  uint8_t DramDqPullDown = 0xFF;
  uint8_t RttNomWr = 0xFF;
  uint8_t RttNomRd = 0xFF;
  uint8_t RttWr = 0xFF;
  uint8_t RttPark = 0xFF;
  uint8_t DqsRttPark = 0xFF;
  uint8_t Reserved39 = 0xFF;
  uint16_t TerminationA = 0xFFFF;
  uint16_t TerminationB = 0xFFFF;
  uint16_t InterfaceVoltage = 0xFFFF;
  uint16_t MemoryInterfaceVoltage = 0xFFFF;
  uint16_t SocVoltage = 0xFFFF;
  uint16_t DramVdd = 0xFFFF;
  uint16_t DramVddq = 0xFFFF;
  uint16_t MemoryIoVoltage = 0xFFFF;
};
static_assert(sizeof(CBS_PRESET_ROW) == 56 && offsetof(CBS_PRESET_ROW, TerminationA) == 40);

struct [[gnu::packed]] CBS_PRESET_ROW_PHX {
  CBS_PRESET_MATCH Match;
  uint8_t CkDrive = 0xFF;
  uint8_t CaDrive = 0xFF;
  uint8_t DqDrive = 0xFF;
  uint8_t DqsDrive = 0xFF;
  uint8_t RttNomWr = 0xFF;
  uint8_t RttNomRd = 0xFF;
  uint8_t RttWr = 0xFF;
  uint8_t RttPark = 0xFF;
  uint8_t DqsRttPark = 0xFF;
  uint8_t CaOdt = 0xFF;
  uint8_t CkOdt = 0xFF;
  uint8_t CsOdt = 0xFF;
  uint8_t DqOdt = 0xFF;
  uint8_t DqsOdt = 0xFF;
  uint8_t DramDqDrive = 0xFF;
  uint8_t Reserved39[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint16_t InterfaceVoltage = 0xFFFF;
  uint16_t MemoryInterfaceVoltage = 0xFFFF;
  uint16_t SocVoltage = 0xFFFF;
  uint16_t DramVdd = 0xFFFF;
  uint16_t DramVddq = 0xFFFF;
  uint16_t MemoryIoVoltage = 0xFFFF;
};
static_assert(sizeof(CBS_PRESET_ROW_PHX) == 56 && offsetof(CBS_PRESET_ROW_PHX, InterfaceVoltage) == 44);

enum class IcMatch : uint8_t { AnyWidth, VendorOnly };

bool CbsPresetMatches(const Mapper& m, const CBS_PRESET_MATCH& row, IcMatch ic);
// Applies the matching rows' timings (only those that the user's manual set leaves open) in table order.
void CbsApplyPresetTimings(Mapper& m, const CBS_PRESET_MATCH& row);

std::span<const CBS_PRESET_ROW> CbsPresetsFamily1A();
std::span<const CBS_PRESET_ROW_PHX> CbsPresetsPhx();
