#include "tuning/voltage/register_sets.h"

#include <algorithm>

#include "tuning/driver.h"

namespace {

constexpr uint32_t kNominalIo = 100000;
constexpr uint32_t kSwitchOff = 100000;
constexpr uint32_t kSwitchOn = 110000;

uint32_t IoVoltageForClock(TuneDriver& driver) {
  const Result<TUNE_CLOCK_REQUEST> clock = TuneClockReadStored(driver, TUNE_CLOCK_RATIO_A);
  const uint32_t megahertz = clock && clock->Scale != 0 ? clock->Value / clock->Scale : 0;
  if (megahertz <= 122) return kNominalIo;
  if (megahertz < 164) return 110000;
  return megahertz < 248 ? 120000 : 130000;
}

// Brings the I/O voltage to what the base clock needs. True when that is above nominal.
bool TuneVoltageIoStep(TuneDriver& driver) {
  driver.VoltageFlags |= kSelectionsStale;
  const Result<uint32_t> current = TuneVoltageRead(driver, TUNE_VOLTAGE_IO);
  if (!current) {
    driver.VoltageFlags &= ~kSecondRegisterSet;
    return false;
  }

  const uint32_t target = (driver.VoltageFlags & kKeepIoVoltage) != 0 ? *current : IoVoltageForClock(driver);
  const bool raised = target != kNominalIo;
  if (raised) driver.VoltageFlags |= kSecondRegisterSet;
  if (*current != target) {
    driver.VoltageFlags |= kIoVoltageChanged;
    driver.Oc.Flags |= TUNE_OC_IO_VOLTAGE_CHANGED;
    TuneVoltageWriteRamped(driver, TUNE_VOLTAGE_IO, target);
    TuneVoltageWriteRamped(driver, TUNE_VOLTAGE_IO_SWITCH, raised ? kSwitchOn : kSwitchOff);
  }
  return raised;
}

void RestoreNominalIo(TuneDriver& driver) {
  driver.VoltageFlags |= kSelectionsStale;
  if (TuneVoltageRead(driver, TUNE_VOLTAGE_IO).ValueOr(kNominalIo) != kNominalIo &&
      TuneVoltageWriteRamped(driver, TUNE_VOLTAGE_IO, kNominalIo) == EFI_SUCCESS) {
    driver.Oc.Flags |= TUNE_OC_IO_VOLTAGE_CHANGED;
  }
  TuneVoltageWriteRamped(driver, TUNE_VOLTAGE_IO_SWITCH, kSwitchOff);
}

bool SecondSetIsLive(TuneDriver& driver) {
  driver.VoltageFlags |= kSelectionsStale;
  const Result<uint32_t> io = TuneVoltageRead(driver, TUNE_VOLTAGE_IO);
  const Result<uint32_t> ioSwitch = TuneVoltageRead(driver, TUNE_VOLTAGE_IO_SWITCH);
  if (!io || !ioSwitch) {
    driver.VoltageFlags &= ~kSecondRegisterSet;
    return false;
  }
  return *io != kNominalIo || (driver.VoltageFlags & kSecondRegisterSet) != 0 || *ioSwitch == kSwitchOn;
}

// Selects the other register set for as long as it lives.
class OtherRegisterSet {
 public:
  explicit OtherRegisterSet(TuneDriver& driver) : driver_(driver) { Switch(); }
  ~OtherRegisterSet() { Switch(); }
  OtherRegisterSet(const OtherRegisterSet&) = delete;
  OtherRegisterSet& operator=(const OtherRegisterSet&) = delete;

 private:
  void Switch() {
    driver_.VoltageFlags ^= kSecondRegisterSet;
    TuneVoltageInvalidateCaches(driver_);
  }

  TuneDriver& driver_;
};

// One register set's way to its target.
struct Ramp {
  uint32_t Value;
  uint32_t Target;
  WriteIntent Intent;

  static Result<Ramp> Plan(TuneDriver& driver, TUNE_VOLTAGE_ID id, uint32_t target, WriteIntent intent) {
    const VoltageSelection selection = TRY(TuneVoltageSelectItem(driver, id));
    if (selection.HasMap()) target = selection.Map().ValueAt(selection.Map().Snap(target));
    return Ramp{TRY(TuneVoltageRead(driver, id)), target, intent};
  }

  bool Arrived() const { return Value == Target; }

  EFI_STATUS Step(TuneDriver& driver, TUNE_VOLTAGE_ID id) {
    Value = Approach(Value, Target);
    return TuneVoltageWriteRamped(driver, id, Value, Arrived() ? Intent : WriteIntent::kValue);
  }
};

Result<Ramp> PlanOtherSet(TuneDriver& driver, TUNE_VOLTAGE_ID id) {
  const OtherRegisterSet otherSet(driver);
  return Ramp::Plan(driver, id, TRY(TuneVoltageDefault(driver, id)), WriteIntent::kDefault);
}

EFI_STATUS StepOtherSet(TuneDriver& driver, TUNE_VOLTAGE_ID id, Ramp& ramp) {
  const OtherRegisterSet otherSet(driver);
  return ramp.Step(driver, id);
}

}  // namespace

void TuneVoltageGroupStep(TuneDriver& driver, ApplyTable& entries, uint8_t group) {
  const auto excluded = driver.Voltages.Board->ExcludedMembers;
  bool raised = false;
  TUNE_APPLY_ENTRY* plain = nullptr;
  for (TUNE_APPLY_ENTRY& entry : entries) {
    if (entry.Item == nullptr || entry.Item->Options.Group != group) continue;
    if (!entry.Item->Options.GroupMember) {
      plain = &entry;
    } else if (std::ranges::find(excluded, entry.Item->Id) != excluded.end()) {
      entry.Value = TUNE_VALUE_NORMAL;
    } else if (entry.Value == TUNE_VALUE_AUTO) {
      raised |= TuneVoltageIoStep(driver);
    }
  }

  if (raised) driver.VoltageFlags |= kSecondRegisterSet;
  if ((driver.VoltageFlags & kSecondRegisterSet) == 0) RestoreNominalIo(driver);
  if (raised && plain != nullptr) return;
  if (SecondSetIsLive(driver) && plain != nullptr) *plain = {};
}

void TuneVoltageRampPair(TuneDriver& driver, TUNE_VOLTAGE_ID id, uint32_t target, WriteIntent intent) {
  Result<Ramp> live = Ramp::Plan(driver, id, target, intent);
  Result<Ramp> other = PlanOtherSet(driver, id);
  while (live && other && !(live->Arrived() && other->Arrived())) {
    if (StepOtherSet(driver, id, *other) != EFI_SUCCESS || live->Step(driver, id) != EFI_SUCCESS) return;
  }
}
