// The preset tables of the family 1Ah and PHX mappers: rows matched against the DIMM population, the DRAM IC code and
// the speed. Each table is walked in order, and every row that matches applies.
#pragma once

#include <span>

#include "cpu_config/cbs/mapper.h"

// All bits set: in a match column, anything; in a value column, no value.
inline constexpr uint8_t kPresetAny8 = 0xFF;
inline constexpr uint16_t kPresetAny16 = 0xFFFF;
inline constexpr uint32_t kPresetAny32 = UINT32_MAX;
inline constexpr uint8_t kPresetNone8 = 0xFF;
inline constexpr uint16_t kPresetNone16 = 0xFFFF;

// The tables' shorthand.
constexpr uint32_t GB(uint32_t count) { return Gigabytes(count); }
inline constexpr uint8_t k1Dpc = 1;
inline constexpr uint8_t k2Dpc = 2;

struct [[gnu::packed]] CBS_PRESET_MATCH {
  uint32_t IcCode = kPresetAny32;
  uint8_t BoardVariant = kPresetAny8;  // a row matches only with 0 or 0xFF here
  uint8_t CpuVariant = kPresetAny8;    // the processor block's variant byte
  uint8_t DieKind = kPresetAny8;
  uint8_t DimmsPerChannel = kPresetAny8;
  uint8_t Ranks = kPresetAny8;
  uint8_t Reserved9[3] = {};
  uint32_t DimmSize = kPresetAny32;      // MB
  uint16_t HighestSpeed = kPresetAny16;  // inclusive
  uint16_t LowestSpeed = kPresetAny16;
  uint8_t Reserved20 = 0;
  uint8_t Trc = kPresetAny8;
  uint8_t Twr = kPresetAny8;
  uint8_t Twrrd = kPresetAny8;
};
static_assert(sizeof(CBS_PRESET_MATCH) == 24);

// The voltage columns that both row layouts end with, in millivolts.
struct [[gnu::packed]] CbsPresetVoltages {
  uint16_t InterfaceVoltage = kPresetNone16;
  uint16_t MemoryInterfaceVoltage = kPresetNone16;
  uint16_t SocVoltage = kPresetNone16;
  uint16_t DramVdd = kPresetNone16;
  uint16_t DramVddq = kPresetNone16;
  uint16_t MemoryIoVoltage = kPresetNone16;
};
static_assert(sizeof(CbsPresetVoltages) == 12);

struct [[gnu::packed]] CBS_PRESET_ROW {
  CBS_PRESET_MATCH Match;
  uint8_t CsDrive = kPresetNone8;
  uint8_t CkDrive = kPresetNone8;
  uint8_t CaDrive = kPresetNone8;
  uint8_t ProcessorDataDrive = kPresetNone8;
  uint8_t OdtPullUp = kPresetNone8;
  uint8_t OdtPullDown = kPresetNone8;
  uint8_t DqPullUp = kPresetNone8;
  uint8_t DqPullDown = kPresetNone8;
  uint8_t DramDqPullUp = kPresetNone8;
  uint8_t DramDqPullDown = kPresetNone8;
  uint8_t RttNomWr = kPresetNone8;
  uint8_t RttNomRd = kPresetNone8;
  uint8_t RttWr = kPresetNone8;
  uint8_t RttPark = kPresetNone8;
  uint8_t DqsRttPark = kPresetNone8;
  uint8_t Reserved39 = 0xFF;
  uint16_t TerminationA = kPresetNone16;
  uint16_t TerminationB = kPresetNone16;
  CbsPresetVoltages Voltages;
};
static_assert(sizeof(CBS_PRESET_ROW) == 56 && offsetof(CBS_PRESET_ROW, TerminationA) == 40);

struct [[gnu::packed]] CBS_PRESET_ROW_PHX {
  CBS_PRESET_MATCH Match;
  uint8_t CkDrive = kPresetNone8;
  uint8_t CaDrive = kPresetNone8;
  uint8_t DqDrive = kPresetNone8;
  uint8_t DqsDrive = kPresetNone8;
  uint8_t RttNomWr = kPresetNone8;
  uint8_t RttNomRd = kPresetNone8;
  uint8_t RttWr = kPresetNone8;
  uint8_t RttPark = kPresetNone8;
  uint8_t DqsRttPark = kPresetNone8;
  uint8_t CaOdt = kPresetNone8;
  uint8_t CkOdt = kPresetNone8;
  uint8_t CsOdt = kPresetNone8;
  uint8_t DqOdt = kPresetNone8;
  uint8_t DqsOdt = kPresetNone8;
  uint8_t DramDqDrive = kPresetNone8;
  uint8_t Reserved39[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  CbsPresetVoltages Voltages;
};
static_assert(sizeof(CBS_PRESET_ROW_PHX) == 56 && offsetof(CBS_PRESET_ROW_PHX, Voltages) == 44);

enum class IcMatch : uint8_t { AnyWidth, VendorOnly };

bool CbsPresetMatches(const Mapper& m, const CBS_PRESET_MATCH& row, IcMatch ic);
// Applies the matching rows' timings (only those that the user's manual set leaves open) in table order.
void CbsApplyPresetTimings(Mapper& m, const CBS_PRESET_MATCH& row);

// A byte column and the CBS field it fills.
struct CbsPresetByte {
  uint8_t Value;
  CbsField Field;
};
// Fills each field that the row gives a value for and the user left automatic.
void CbsFillPresetBytes(Mapper& m, std::span<const CbsPresetByte> bytes);

// Sets the voltage overrides that the row gives: the two interface voltages unless the user set them, the SoC voltage
// while it is open, and the DRAM voltages when they are given explicitly.
void CbsApplyPresetVoltages(Mapper& m, const CbsPresetVoltages& row);
