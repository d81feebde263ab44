// Finds an item's fitted variant and its default, and remembers both.
#include <algorithm>

#include "tuning/driver.h"
#include "tuning/voltage/voltage.h"

Result<VoltageSelection> TuneVoltageSelectItem(TuneDriver& driver, TUNE_VOLTAGE_ID id) {
  if (id >= TUNE_VOLTAGE_NONE) return Fail(EFI_UNSUPPORTED);
  VoltageSelection& cached = driver.Voltages.Selections[id];
  if (cached.Item != nullptr) return cached;

  const auto items = driver.Voltages.Board->Items;
  const auto item = std::ranges::find(items, id, &TUNE_VOLTAGE_ITEM::Id);
  if (item == items.end()) return Fail(EFI_UNSUPPORTED);
  for (const TUNE_VOLTAGE_VARIANT& variant : item->Variants) {
    if (variant.Detect == nullptr || variant.Detect(driver)) return cached = {&*item, &variant};
  }
  return Fail(EFI_UNSUPPORTED);
}

Result<uint32_t> TuneVoltageDefault(TuneDriver& driver, TUNE_VOLTAGE_ID id) {
  const TUNE_VOLTAGE_VARIANT* variant = TRY(TuneVoltageSelectItem(driver, id)).Variant;
  if (variant->Default) return *variant->Default;
  if (variant->ComputeDefault == nullptr) return Fail(EFI_UNSUPPORTED);

  std::optional<uint32_t>& computed = driver.Voltages.Defaults[id];
  if (!computed) computed = TRY(variant->ComputeDefault(driver, id));
  return *computed;
}

void TuneVoltageInvalidateCaches(TuneDriver& driver) {
  driver.Voltages.Selections = {};
  driver.Voltages.Defaults = {};
  driver.Voltages.LastQueried = TUNE_VOLTAGE_NONE;
}
