// Takes the user's choices from "Setup" into the overclocking data.
#include "tuning/driver.h"
#include "tuning/guard/boot_failure.h"
#include "tuning/oc_data/oc_data.h"
#include "tuning/state_hobs.h"

namespace {

void ReportOverride(TuneDriver& driver) { TuneGuardAllowsSetting(driver); }

template <typename Selection>
void DropSelection(TuneDriver& driver, Selection& selection) {
  // Puts back the default and reports only if something else had been chosen.
  if (std::exchange(selection, Selection{}) != Selection{}) ReportOverride(driver);
}

// Whether the user should hear that this stored setting was passed over.
template <typename Record>
bool IsWorthReporting(const OcStore& oc, TUNE_OC_BLOCK block, const Record& definition, uint32_t stored) {
  // Outside defaults mode a stored value in range is used, so there is nothing to tell. A value
  // that equals the unset one would have made no difference.
  if (!oc.DefaultsMode || !IsInRange(definition, stored) || stored == UnsetValue(definition)) return false;
  if (block == TUNE_OC_BLOCK_TIMINGS) return oc.Selections.TimingMode != SETUP_TIMING_FROM_PROFILE;
  if ((definition.Flags & TUNE_OC_FLAG_AUTO) != 0) return true;
  return block == TUNE_OC_BLOCK_CPU && (definition.Flags & TUNE_OC_FLAG_QUIET) == 0;
}

// Reads the timing mode and, through VisitRecords, the profile, so the memory selections must be
// up to date before the timings are imported.
void ImportFields(TuneDriver& driver, TUNE_OC_BLOCK block) {
  OcStore& oc = driver.Oc;
  const bool followsProfile = block == TUNE_OC_BLOCK_TIMINGS && oc.Selections.TimingMode == SETUP_TIMING_FROM_PROFILE;
  for (const OcField& field : TUNE_OC_FIELD_MAP) {
    if (field.Block != block) continue;
    VisitRecords(oc, field, [&](const auto& definition, auto& current) {
      // The limits and flags come from the definition, and only the value is then replaced.
      // Without "Setup" data the unset value stands.
      current = definition;
      current.Value = UnsetValue(definition);
      if (driver.SetupData == nullptr) return;
      const uint32_t stored = ReadSetupField(*driver.SetupData, field.Setting).value_or(0);
      // For an automatic field with a range of 800 to 6375, a stored 5200 is kept, while 7000
      // becomes 0. If the field is not automatic, 7000 becomes the definition's value instead.
      if (!oc.DefaultsMode && !followsProfile) current.Value = BringIntoRange(definition, stored);
      if (IsWorthReporting(oc, block, definition, stored)) ReportOverride(driver);
    });
  }
}

void ImportProcessorSelections(TuneDriver& driver) {
  if (!driver.Oc.DefaultsMode) return;
  DropSelection(driver, driver.Oc.Selections.PresetA);
  DropSelection(driver, driver.Oc.Selections.Secondary);
}

void ImportMemorySelections(TuneDriver& driver) {
  TUNE_OC_SELECTIONS& selections = driver.Oc.Selections;
  const SETUP_DATA* setup = driver.SetupData;
  selections.Profile = setup != nullptr ? setup->MemoryProfile : SETUP_MEMORY_PROFILE_NONE;
  selections.TimingMode = setup != nullptr ? setup->MemoryTimingMode : SETUP_TIMING_FROM_PROFILE;
  if (driver.Oc.DefaultsMode) {
    DropSelection(driver, selections.Profile);
    DropSelection(driver, selections.PresetB);
    DropSelection(driver, selections.TimingMode);
  }
  // Comes after the drop, so defaults mode and a profile that cannot be used both end in a value
  // that UsableProfile has passed.
  selections.Profile = driver.Oc.UsableProfile(selections.Profile);
}

// The clock is noted in any case, but the effective one is worked out again only once the clock
// status bit is set.
void SetAutomaticBaseClock(TuneDriver& driver, uint32_t clock) {
  driver.Clocks.BclkAuto = clock;
  if ((driver.Status & TUNE_STATUS_CLOCK) != 0) TuneClockEffective(driver.Clocks);
}

// Also records the clock as asked for. The plain default goes through SetAutomaticBaseClock alone,
// which leaves Oc.BaseClock at 0.
void RequestBaseClock(TuneDriver& driver, uint32_t clock) {
  driver.Oc.BaseClock = clock;
  SetAutomaticBaseClock(driver, clock);
}

// Without zerosCount, a 0 in the preset keeps the figure from before. With it, the 0 overwrites
// speed, voltage and base clock alike.
void ApplyPreset(TuneDriver& driver, const TUNE_OC_PRESET& preset, bool zerosCount) {
  TUNE_OC_MEMORY_BLOCK& memory = driver.Oc.Memory;
  if (zerosCount || preset.MemorySpeed.Value != 0) memory.Speed.Value = preset.MemorySpeed.Value;
  if (zerosCount || preset.MemoryVoltage.Value != 0) memory.Voltage.Value = preset.MemoryVoltage.Value;
  if (zerosCount || preset.BaseClock != 0) RequestBaseClock(driver, preset.BaseClock);
}

}  // namespace

// Each step may override the one before: the default clock, the profile, preset A, then preset B.
// Starting from the profile's records each time keeps the figures of an earlier preset from
// lingering.
void TuneOcApplyProfile(TuneDriver& driver) {
  OcStore& oc = driver.Oc;
  TUNE_OC_MEMORY_BLOCK& memory = oc.Memory;
  const size_t profile = oc.UsableProfile(oc.Selections.Profile);
  memory.BaseClock = memory.ProfileBaseClock[profile];
  memory.Speed = memory.ProfileSpeed[profile];
  memory.Voltage = memory.ProfileVdd[profile];
  memory.ControllerVoltage = memory.ProfileControllerVoltage[profile];

  oc.BaseClock = 0;
  if (driver.Clocks.BclkDefault != 0) SetAutomaticBaseClock(driver, driver.Clocks.BclkDefault);
  // Profile 0 never asks for a base clock, even if its record holds one.
  if (profile != 0 && memory.BaseClock.Value != 0) RequestBaseClock(driver, memory.BaseClock.Value);
  if (const TUNE_OC_PRESET* preset = oc.PresetA()) ApplyPreset(driver, *preset, false);
  if (const TUNE_OC_PRESET* preset = oc.PresetB()) ApplyPreset(driver, *preset, true);
}

EFI_STATUS TuneOcImportSetupBlock(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  TuneDriver& driver = DriverOf(tune);
  const TUNE_OC_BLOCK block = request->Block;
  // Set before the block is checked, so a request that is turned down still refreshes the mode.
  // The last start is asked about only if "Setup" could be read.
  driver.Oc.DefaultsMode = IsError(TuneReadSetupVariable(driver)) || LastStartFailed();
  if (!IsDefinitionBlock(block)) return EFI_UNSUPPORTED;

  // The selections come before the fields, because importing the fields depends on them.
  if (block == TUNE_OC_BLOCK_CPU) ImportProcessorSelections(driver);
  if (block == TUNE_OC_BLOCK_MEMORY) ImportMemorySelections(driver);
  ImportFields(driver, block);
  if (block != TUNE_OC_BLOCK_CPU) TuneOcApplyProfile(driver);
  TuneExportHobState(driver, TUNE_INTERFACE_OC_DATA);
  return EFI_SUCCESS;
}
