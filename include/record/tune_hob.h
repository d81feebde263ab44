// The five HOBs in which the early boot phase hands the tuning state to the tuning driver, which keeps them current.
#pragma once

#include "record/oc_data.h"
#include "uefi/base.h"

inline constexpr EFI_GUID gTuneStateHobGuid = Guid("9EBF6CC1-B7CD-4D6D-AAC9-665755183A18");  // TUNE_STATE_HOB
inline constexpr EFI_GUID gTuneDataHob1Guid = Guid("9EBF6CC1-B7CD-4D6D-AAC9-665755183A1A");  // TUNE_OC_TIMING_BLOCK
inline constexpr EFI_GUID gTuneDataHob2Guid = Guid("9EBF6CC1-B7CD-4D6D-AAC9-665755183A1B");  // TUNE_OC_EXTRA_BLOCK
inline constexpr EFI_GUID gTuneDataHob3Guid = Guid("9EBF6CC1-B7CD-4D6D-AAC9-665755183A1C");  // TUNE_OC_TIMING_SET
inline constexpr EFI_GUID gTuneDataHob4Guid = Guid("9EBF6CC1-B7CD-4D6D-AAC9-665755183A1D");  // ..._EXTRA_CURRENT_BLOCK

// A base clock that is set by ratio runs at RatioA x RatioB / RatioDiv.
struct [[gnu::packed]] TUNE_CLOCK_WORDS {
  uint32_t RatioA;
  uint32_t RatioDiv;
  uint32_t RatioC;
  uint32_t RatioB;
  uint32_t Multiplier;
  uint32_t MultiplierScale;
  uint32_t EffectiveClock;  // hundredths of a MHz
  uint32_t ReadoutScale;
  uint32_t ReadoutDefault;
};

struct [[gnu::packed]] TUNE_STATE_HOB {
  uint32_t Reserved0;
  TUNE_OC_CPU_BLOCK Cpu;
  TUNE_OC_MEMORY_BLOCK Memory;
  uint8_t DefaultsMode;
  TUNE_OC_CPU_BLOCK CpuCurrent;
  TUNE_OC_SELECTIONS Selections;
  uint8_t Reserved3370[2];
  TUNE_OC_MEMORY_BLOCK MemoryCurrent;
  uint32_t OcBaseClock;
  TUNE_OC_CARRIED_BLOCK Carried;
  TUNE_OC_POPULATION_BLOCK Population;
  uint8_t Reserved7177[3];
  uint32_t OcFlags;
  TUNE_OC_BOARD_RECORD_BLOCK BoardRecords;
  TUNE_CLOCK_WORDS Clock;
  uint32_t VoltageFlags;
  uint8_t TuningActive;
  uint8_t GuardLatch;
};
static_assert(sizeof(TUNE_STATE_HOB) == 7710);
static_assert(offsetof(TUNE_STATE_HOB, Selections) == 3365 && offsetof(TUNE_STATE_HOB, Population) == 5652);
static_assert(offsetof(TUNE_STATE_HOB, OcFlags) == 7180 && offsetof(TUNE_STATE_HOB, Clock) == 7668);
