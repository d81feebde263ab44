// Applies the stored voltage settings at boot. The first pass only takes note of them, so that in the second an
// automatic memory rail can follow the ones that the user set.
#include <algorithm>

#include "tuning/driver.h"
#include "tuning/state_hobs.h"
#include "tuning/voltage/register_sets.h"
#include "tuning/voltage/voltage.h"

namespace {

constexpr TUNE_VOLTAGE_ID kBoardRails[] = {
    TUNE_VOLTAGE_CPU,           TUNE_VOLTAGE_CPU_OFFSET,       TUNE_VOLTAGE_SOC,
    TUNE_VOLTAGE_SOC_OFFSET,    TUNE_VOLTAGE_CPU_STANDBY,      TUNE_VOLTAGE_CPU_1V8,
    TUNE_VOLTAGE_STANDBY_1V8,   TUNE_VOLTAGE_CHIPSET_CORE,     TUNE_VOLTAGE_CHIPSET_1V8,
    TUNE_VOLTAGE_CHIPSET2_CORE, TUNE_VOLTAGE_CHIPSET2_STANDBY, TUNE_VOLTAGE_CHIPSET_STANDBY,
    TUNE_VOLTAGE_CPU_LOAD_LINE, TUNE_VOLTAGE_SOC_LOAD_LINE};

bool IsApplied(const TUNE_VOLTAGE_ITEM& item, TUNE_APPLY_MODE mode) {
  if (!item.Storage || !item.Options.AppliedAtBoot) return false;
  if (item.Options.AppliedLate && mode != TUNE_APPLY_LATE) return false;
  switch (mode) {
    case TUNE_APPLY_BOARD_RAILS: return std::ranges::find(kBoardRails, item.Id) != std::end(kBoardRails);
    case TUNE_APPLY_MEMORY_IO: return item.Id == TUNE_VOLTAGE_MEMORY_IO;
    case TUNE_APPLY_NOTHING: return false;
    default: return true;
  }
}

EFI_STATUS TuneVoltageImportSetup(TuneDriver& driver, ApplyTable& entries) {
  RETURN_IF_ERROR(TuneReadSetupVariable(driver));
  driver.Oc.Memory.AppliedVoltages = 0;
  if ((driver.VoltageFlags & kFirstApplyPass) != 0) driver.Voltages.ExplicitValues = {};
  for (const TUNE_VOLTAGE_ITEM& item : driver.Voltages.Board->Items) {
    if (!IsApplied(item, driver.Voltages.ApplyMode)) continue;
    entries[item.Id] = {&item, TuneVoltageReadStored(driver, item.Id).ValueOr(TUNE_VALUE_AUTO)};
  }
  return EFI_SUCCESS;
}

Result<AutomaticValue> Resolve(TuneDriver& driver, TUNE_VOLTAGE_ID id, uint32_t setting) {
  if (setting == TUNE_VALUE_AUTO) return TuneVoltageAutoValue(driver, id);
  if (setting == TUNE_VALUE_NORMAL) return AutomaticValue{TRY(TuneVoltageDefault(driver, id)), true};
  return AutomaticValue{setting, false};
}

EFI_STATUS TuneVoltageApplyEntry(TuneDriver& driver, ApplyTable& entries, TUNE_VOLTAGE_ID id) {
  const TUNE_VOLTAGE_ITEM& item = *TRY(TuneVoltageSelectItem(driver, id)).Item;
  if (item.Options.Group != 0) TuneVoltageGroupStep(driver, entries, item.Options.Group);
  const TUNE_APPLY_ENTRY entry = entries[id];
  entries[id] = {};
  if (entry.Item == nullptr) return EFI_SUCCESS;

  // Memory training sets the reference rails itself unless the user did.
  if (entry.Value == TUNE_VALUE_AUTO && (id == TUNE_VOLTAGE_REFERENCE_A || id == TUNE_VOLTAGE_REFERENCE_B)) {
    driver.Voltages.LeftAutomatic[id] = true;
    return EFI_SUCCESS;
  }
  if ((driver.VoltageFlags & kFirstApplyPass) != 0) {
    if (entry.Value < TUNE_VALUE_NORMAL) driver.Voltages.ExplicitValues[id] = entry.Value;
    return EFI_SUCCESS;
  }

  const AutomaticValue target = TRY(Resolve(driver, id, entry.Value));
  const WriteIntent intent = target.IsDefault ? WriteIntent::kDefault : WriteIntent::kValue;
  if (item.Options.Group != 0 && !item.Options.Unpaired) TuneVoltageRampPair(driver, id, target.Value, intent);
  return TuneVoltageWriteRamped(driver, id, target.Value, intent);
}

// A failed entry does not stop the others. One that cannot be selected yet is tried again with each later class.
void TuneVoltageApplyAll(TuneDriver& driver, ApplyTable& entries) {
  int lastClass = 0;
  for (const TUNE_APPLY_ENTRY& entry : entries) {
    if (entry.Item != nullptr) lastClass = std::max<int>(lastClass, entry.Item->Class);
  }
  for (int round = 0; round <= lastClass; ++round) {
    for (const TUNE_APPLY_ENTRY& entry : entries) {
      if (entry.Item != nullptr && entry.Item->Class <= round) TuneVoltageApplyEntry(driver, entries, entry.Item->Id);
    }
  }
}

EFI_STATUS RunPass(TuneDriver& driver) {
  ApplyTable entries{};
  RETURN_IF_ERROR(TuneVoltageImportSetup(driver, entries));
  TuneVoltageApplyAll(driver, entries);
  if ((driver.VoltageFlags & kSelectionsStale) != 0) TuneVoltageInvalidateCaches(driver);
  driver.VoltageFlags &= ~kSelectionsStale;
  return EFI_SUCCESS;
}

bool RunsFasterThanStored(TuneDriver& driver, TUNE_CLOCK_ID runningItem, TUNE_CLOCK_ID storedItem) {
  const Result<TUNE_CLOCK_REQUEST> running = TuneClockReadCurrent(driver, runningItem);
  if (!running) return false;
  const Result<TUNE_CLOCK_REQUEST> stored = TuneClockReadStored(driver, storedItem);
  return stored && stored->Value + stored->Scale < running->Value;
}

}  // namespace

EFI_STATUS TuneVoltageApplySetup(TUNE_PROTOCOL* tune, const TUNE_APPLY_CONTEXT* context) {
  TuneDriver& driver = DriverOf(tune);
  driver.Voltages.ApplyMode = context->Mode;
  // Voltages meant for a slower clock must wait until the clock has come down.
  const bool clockRaised = RunsFasterThanStored(driver, TUNE_CLOCK_RATIO_A, TUNE_CLOCK_READOUT) ||
                           RunsFasterThanStored(driver, TUNE_CLOCK_RATIO_B, TUNE_CLOCK_RATIO_B);

  driver.VoltageFlags |= kFirstApplyPass;
  RETURN_IF_ERROR(RunPass(driver));
  if (clockRaised) return EFI_ABORTED;

  driver.VoltageFlags &= ~kFirstApplyPass;
  RETURN_IF_ERROR(RunPass(driver));
  TuneExportHobState(driver, TUNE_INTERFACE_VOLTAGE);
  return EFI_SUCCESS;
}
