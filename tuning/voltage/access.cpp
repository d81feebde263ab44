// Reads an item from its register fields and ramps it to a new value.
#include "tuning/driver.h"
#include "tuning/voltage/backends/backend.h"
#include "tuning/voltage/voltage.h"

namespace {

// One item's registers, loaded once and then changed and written step by step.
class ItemRegisters {
 public:
  ItemRegisters(TuneDriver& driver, const TUNE_VOLTAGE_ITEM& item, TransferMode mode)
      : transfer_{.Driver = driver, .Item = item, .Mode = mode} {}

  EFI_STATUS Load() {
    return ForEachField(
        [&](const TUNE_BACKEND& backend, const TUNE_REG_FIELD& field) { return backend.Read(transfer_, field); });
  }

  // The code that the loaded registers hold. A staged field that is to take its default and runs on its boot setting
  // is already where it should be, so the target takes that field's bits.
  uint32_t ReadCode(uint32_t& target) {
    uint32_t code = 0;
    ForEachField([&](const TUNE_BACKEND& backend, const TUNE_REG_FIELD& field) {
      const uint32_t value = backend.Get(transfer_, field);
      code = field.Insert(code, value);
      if (field.Staged && transfer_.Mode.WritingDefault && transfer_.AtBootSetting) {
        target = field.Insert(target, value);
      }
      return EFI_SUCCESS;
    });
    return code;
  }

  EFI_STATUS WriteStep(uint32_t code, bool isLastStep) {
    transfer_.RestoresBootSetting = transfer_.Mode.WritingDefault && (isLastStep || transfer_.AtBootSetting);
    RETURN_IF_ERROR(ForEachField([&](const TUNE_BACKEND& backend, const TUNE_REG_FIELD& field) {
      return backend.Set(transfer_, field, field.Extract(code));
    }));
    return ForEachField(
        [&](const TUNE_BACKEND& backend, const TUNE_REG_FIELD& field) { return backend.Write(transfer_, field); });
  }

 private:
  template <typename Operation>
  EFI_STATUS ForEachField(Operation operation) {
    for (const TUNE_REG_FIELD& field : transfer_.Item.Fields) {
      if (!TuneVoltageFieldApplies(transfer_.Driver, transfer_.Item, field)) continue;
      const TUNE_BACKEND* backend = TuneBackendFor(field.Bus);
      if (backend == nullptr || operation(*backend, field) != EFI_SUCCESS) return EFI_UNSUPPORTED;
    }
    return EFI_SUCCESS;
  }

  Transfer transfer_;
};

uint32_t TuneVoltageCodeToValue(VoltageSelection selection, uint32_t code) {
  return selection.HasMap() ? selection.Map().ValueAt(selection.Map().PositionOfCode(code)) : code;
}

Result<uint32_t> ReadValue(TuneDriver& driver, TUNE_VOLTAGE_ID id, TransferMode mode) {
  const VoltageSelection selection = TRY(TuneVoltageSelectItem(driver, id));
  ItemRegisters registers(driver, *selection.Item, mode);
  if (registers.Load() != EFI_SUCCESS) return Fail(EFI_UNSUPPORTED);
  uint32_t unusedTarget = 0;
  return TuneVoltageCodeToValue(selection, registers.ReadCode(unusedTarget));
}

bool Ramps(const TuneDriver& driver, VoltageSelection selection) {
  return selection.HasMap() && !selection.Item->Options.NoRamp && (driver.Status & TUNE_STATUS_DIRECT) == 0;
}

uint32_t TuneVoltageRampStep(const TuneDriver& driver, VoltageSelection selection, uint32_t code, uint32_t target) {
  if (!Ramps(driver, selection)) return target;
  const ValueMap map = selection.Map();
  return map.CodeAt(map.RampStep(map.PositionOfCode(code), map.PositionOfCode(target)));
}

}  // namespace

bool TuneVoltageFieldApplies(const TuneDriver& driver, const TUNE_VOLTAGE_ITEM& item, const TUNE_REG_FIELD& field) {
  if (!field.Revision.Accepts(driver.BoardRevision)) return false;
  if (item.Options.Group == 0) return true;
  const bool inFirstSet = field.Staged || field.Offset;
  return (driver.VoltageFlags & kSecondRegisterSet) == 0 ? inFirstSet : !inFirstSet || field.BothSets;
}

Result<uint32_t> TuneVoltageRead(TuneDriver& driver, TUNE_VOLTAGE_ID id) { return ReadValue(driver, id, {}); }

Result<uint32_t> TuneVoltageBootValue(TuneDriver& driver, TUNE_VOLTAGE_ID id) {
  return ReadValue(driver, id, {.WantsBootValue = true});
}

EFI_STATUS TuneVoltageWriteRamped(TuneDriver& driver, TUNE_VOLTAGE_ID id, uint32_t target, WriteIntent intent) {
  const VoltageSelection selection = TRY(TuneVoltageSelectItem(driver, id));
  ItemRegisters registers(driver, *selection.Item, {.WritingDefault = intent == WriteIntent::kDefault});
  RETURN_IF_ERROR(registers.Load());

  uint32_t targetCode = selection.HasMap() ? selection.Map().CodeAt(selection.Map().Snap(target)) : target;
  // A ramp starts from the code that the registers hold, whatever the back end. One that the map does not hold is no
  // reading of the rail (a device that answers with the bus's idle level, say) and would start the ramp from the
  // nearest end of the map, far from where the rail stands: the write is refused, and the rail stays where it is.
  uint32_t code = registers.ReadCode(targetCode);
  if (Ramps(driver, selection) && !selection.Map().Holds(code)) return EFI_UNSUPPORTED;
  // Every step gains at least one position, unless the fields cannot hold the code.
  uint32_t stepsLeft = selection.HasMap() ? selection.Map().Count() : 1;
  for (; code != targetCode; code = registers.ReadCode(targetCode)) {
    if (stepsLeft-- == 0) return EFI_UNSUPPORTED;
    const uint32_t next = TuneVoltageRampStep(driver, selection, code, targetCode);
    RETURN_IF_ERROR(registers.WriteStep(next, next == targetCode));
  }
  return EFI_SUCCESS;
}
