// What "Auto" means for a rail: its default, the memory profile's voltage, or what the board's rules make of those.
#include <algorithm>

#include "tuning/driver.h"
#include "tuning/voltage/voltage.h"

namespace {

// 0 for a record that holds no voltage.
uint32_t VoltageOf(const TUNE_OC_RECORD& record) {
  if (record.Scale == 0) return 0;
  const uint64_t value = uint64_t{record.Value} * TUNE_VALUE_PER_VOLT / record.Scale;
  return static_cast<uint32_t>(std::min<uint64_t>(value, TUNE_VALUE_ZERO_OFFSET));
}

uint32_t VoltageOf(const TUNE_OC_PRESET* preset) { return preset != nullptr ? VoltageOf(preset->MemoryVoltage) : 0; }

// The highest voltage that the user gave any other rail of the same kind; VDD and VDDQ count as one kind.
uint32_t HighestSibling(const TuneDriver& driver, const TUNE_VOLTAGE_ITEM& item) {
  uint32_t highest = 0;
  for (const TUNE_VOLTAGE_ITEM& other : driver.Voltages.Board->Items) {
    if (other.Id == item.Id || other.Options.Rail == PmicRail::kNone) continue;
    if ((other.Options.Rail == PmicRail::kVpp) != (item.Options.Rail == PmicRail::kVpp)) continue;
    highest = std::max(highest, driver.Voltages.ExplicitValues[other.Id]);
  }
  return highest;
}

// 0 when nothing asks for a voltage.
uint32_t MemoryRailVoltage(const TuneDriver& driver, const TUNE_VOLTAGE_ITEM& item) {
  if (item.Options.Rail == PmicRail::kNone) return 0;
  if ((driver.VoltageFlags & kFirstApplyPass) == 0) {
    if (const uint32_t sibling = HighestSibling(driver, item)) return sibling;
  }
  const OcStore& oc = driver.Oc;
  if (item.Options.Rail == PmicRail::kVpp) return VoltageOf(oc.Memory.ProfileVpp[oc.Profile()]);
  return std::max({VoltageOf(oc.Memory.ProfileVdd[oc.Profile()]), VoltageOf(oc.PresetA()), VoltageOf(oc.PresetB())});
}

// A profile that brings its own voltages knows the modules better than the board's rules do.
bool ProfileSetsVoltages(const OcStore& oc, const TUNE_VOLTAGE_ITEM& item) {
  const size_t profile = oc.Profile();
  if (profile == 0 || oc.MemoryCurrent.RulesOverrideProfile != 0 || oc.Memory.VddPresent[profile] == 0) return false;
  return item.Options.Rail != PmicRail::kVpp || oc.Memory.VppPresent[profile] != 0;
}

bool RuleHolds(const TuneDriver& driver, const TUNE_VOLTAGE_RULE& rule) {
  const OcStore& oc = driver.Oc;
  if (rule.Condition != nullptr && !rule.Condition(driver)) return false;
  if (rule.LateOnly && (driver.Voltages.ApplyMode != TUNE_APPLY_LATE || (oc.Flags & TUNE_OC_IO_VOLTAGE_CHANGED) != 0)) {
    return false;
  }
  const uint32_t speed = oc.MemoryCurrent.Speed.Value != 0 ? oc.MemoryCurrent.Speed.Value : oc.Memory.Speed.Value;
  const uint32_t overclock = speed - std::min(speed, +oc.Memory.ProfileSpeed[0].Value);
  return speed >= rule.MinimumSpeed && overclock >= rule.MinimumOverclock && oc.Memory.BoostLevel >= rule.MinimumLevel;
}

uint32_t Combine(const TUNE_VOLTAGE_RULE& rule, uint32_t value) {
  const uint32_t wanted = (rule.Relative ? value : 0) + rule.Value * (rule.Doubled ? 2 : 1);
  if (rule.Combine == TUNE_VOLTAGE_RULE::kForce) return wanted;
  return rule.Combine == TUNE_VOLTAGE_RULE::kAtMost ? std::min(value, wanted) : std::max(value, wanted);
}

}  // namespace

Result<AutomaticValue> TuneVoltageAutoValue(TuneDriver& driver, TUNE_VOLTAGE_ID id) {
  const TUNE_VOLTAGE_ITEM& item = *TRY(TuneVoltageSelectItem(driver, id)).Item;
  AutomaticValue automatic{.Value = TRY(TuneVoltageDefault(driver, id)), .IsDefault = true};
  if (const uint32_t voltage = MemoryRailVoltage(driver, item)) automatic = {.Value = voltage, .IsDefault = false};

  for (const TUNE_VOLTAGE_RULE& rule : driver.Voltages.Board->Rules) {
    if (rule.Item != id || !RuleHolds(driver, rule)) continue;
    const uint32_t value = Combine(rule, automatic.Value);
    const bool overridesProfile =
        id == TUNE_VOLTAGE_MEMORY ? value >= automatic.Value : rule.Combine == TUNE_VOLTAGE_RULE::kForce;
    if (overridesProfile || !ProfileSetsVoltages(driver.Oc, item)) automatic = {.Value = value, .IsDefault = false};
  }
  return automatic;
}
