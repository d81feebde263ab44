// The overclocking data that the driver keeps for the whole boot, and the board's two memory presets.
#pragma once

#include "record/oc_data.h"

// Indexed by the preset's selector. Only selector 1 is ever set, and the HOB may carry any other byte, which chooses
// no preset.
inline constexpr TUNE_OC_PRESET_A kOcPresetsA[] = {
    {},
    {.Preset = {.Reserved = {},
                .MemorySpeed = {.Flags = 0, .Min = 0, .Max = 0, .Step = 0, .Scale = 1, .Value = 2666},
                .MemoryVoltage = {.Flags = 0, .Min = 0, .Max = 0, .Step = 0, .Scale = 100, .Value = 135},
                .BaseClock = 10000},
     .Reserved1560 = {}},
};
inline constexpr TUNE_OC_PRESET kOcPresetsB[] = {{}, {}};

struct OcField;

struct OcStore {
  TUNE_OC_CPU_BLOCK Cpu;
  TUNE_OC_MEMORY_BLOCK Memory;
  TUNE_OC_TIMING_BLOCK Timings;
  TUNE_OC_EXTRA_BLOCK Extra;
  TUNE_OC_CPU_BLOCK CpuCurrent;
  TUNE_OC_MEMORY_BLOCK MemoryCurrent;
  TUNE_OC_TIMING_SET TimingsCurrent;
  TUNE_OC_EXTRA_CURRENT_BLOCK ExtraCurrent;
  TUNE_OC_CARRIED_BLOCK Carried;
  TUNE_OC_POPULATION_BLOCK Population;
  TUNE_OC_BOARD_RECORD_BLOCK BoardRecords;
  TUNE_OC_SELECTIONS Selections;
  bool DefaultsMode;   // the last import ignored the stored settings
  uint32_t BaseClock;  // what the profile or preset asks for, in hundredths of a MHz; 0 for nothing
  uint32_t Flags;

  // These do not travel in the HOBs.
  // Where the last operation was: the block that the caller named, or that a field lookup found, and that field.
  TUNE_OC_BLOCK CurrentBlock;
  const OcField* CurrentField;
  bool ClockDriverStarted;    // a chip that makes the base clock answered at start
  bool SelectionChanged;      // the profile was set to another since it was last read
  uint32_t LastValue;         // of the last field operation
  uint64_t SeenApicIds;       // a bit for each processor that has applied a setting
  uint32_t PendingFrequency;  // the values that queries converted last, which the readouts follow
  uint32_t PendingMemorySpeed;
  uint16_t LastMemorySpeed;

  // Profile 0 stands in for one that the modules do not have.
  uint8_t UsableProfile(uint32_t profile) const {
    const bool usable = profile < TUNE_OC_PROFILE_COUNT && Memory.ProfileStatus[profile] < TUNE_OC_PROFILE_UNUSABLE;
    return usable ? static_cast<uint8_t>(profile) : 0;
  }

  // The selected profile as an index that is safe to use.
  size_t Profile() const { return Selections.Profile < TUNE_OC_PROFILE_COUNT ? Selections.Profile : 0; }

  // Null unless selected.
  const TUNE_OC_PRESET* PresetA() const {
    const uint8_t s = Selections.PresetA;
    return s != 0 && s < std::size(kOcPresetsA) ? &kOcPresetsA[s].Preset : nullptr;
  }
  const TUNE_OC_PRESET* PresetB() const {
    const uint8_t s = Selections.PresetB;
    return s != 0 && s < std::size(kOcPresetsB) ? &kOcPresetsB[s] : nullptr;
  }
};
