// TUNE_VOLTAGE_INTERFACE.
#include "tuning/bus/super_io.h"
#include "tuning/driver.h"
#include "tuning/voltage/backends/backend.h"
#include "tuning/voltage/voltage.h"

namespace {

EFI_STATUS TuneVoltagePrepareBackends(TUNE_PROTOCOL* tune) {
  TuneDriver& driver = DriverOf(tune);
  if ((driver.VoltageFlags & kBackendsReady) == 0) TuneInitBackends(driver);
  driver.VoltageFlags |= kBackendsReady;
  if (const Result<uint32_t> revision = TuneVoltageRead(driver, TUNE_VOLTAGE_BOARD_REVISION)) {
    driver.BoardRevision = driver.Clocks.Revision = driver.MonitorRevision = *revision;
  }
  return EFI_SUCCESS;
}

EFI_STATUS TuneVoltageGetItem(TUNE_PROTOCOL* tune, TUNE_VOLTAGE_REQUEST* request) {
  request->Value = TRY(TuneVoltageRead(DriverOf(tune), request->Item));
  return EFI_SUCCESS;
}

EFI_STATUS TuneVoltageSetItem(TUNE_PROTOCOL* tune, TUNE_VOLTAGE_REQUEST* request) {
  RETURN_IF_ERROR(TuneVoltageWriteRamped(DriverOf(tune), request->Item, request->Value));
  return TuneVoltageGetItem(tune, request);
}

EFI_STATUS TuneVoltageSioPrepare(TUNE_PROTOCOL*) {
  constexpr uint8_t kSequencingControl = 0xEF;
  constexpr uint8_t kSequencing = 0x70;  // of kSequencingControl
  constexpr uint8_t kTuningSequence = 0x60;
  kSuperIo.Enter(kGpioDevice);
  kSuperIo.Update(kSequencingControl, kSequencing, kTuningSequence);
  kSuperIo.Leave();
  return EFI_SUCCESS;
}

EFI_STATUS TuneVoltageCheckRules(TUNE_PROTOCOL* tune, TUNE_VOLTAGE_ID id, void*, uint8_t* isDefault) {
  TuneDriver& driver = DriverOf(tune);
  if (id == TUNE_VOLTAGE_NONE) id = driver.Voltages.LastQueried;
  *isDefault = TRY(TuneVoltageAutoValue(driver, id)).IsDefault ? 1 : 0;
  return EFI_SUCCESS;
}

// Tells memory training where the register of a reference rail is, when the boot apply left the rail to it.
EFI_STATUS TuneVoltageDefaultCode(TUNE_PROTOCOL* tune, TUNE_VOLTAGE_REQUEST* request) {
  constexpr uint32_t kChannelCount = 2;
  TuneDriver& driver = DriverOf(tune);
  TUNE_VOLTAGE_ID id = request->Item;
  if (id == TUNE_VOLTAGE_TERMINATION_A) id = TUNE_VOLTAGE_REFERENCE_A;
  if (id == TUNE_VOLTAGE_TERMINATION_B) id = TUNE_VOLTAGE_REFERENCE_B;
  const TUNE_VOLTAGE_ITEM& item = *TRY(TuneVoltageSelectItem(driver, id)).Item;
  if (!driver.Voltages.LeftAutomatic[id] || request->Value >= kChannelCount) return EFI_UNSUPPORTED;

  EFI_STATUS status = EFI_UNSUPPORTED;
  for (const TUNE_REG_FIELD& field : item.Fields) {
    if (field.Pin != kWholeRegister || field.Device == 0 || !TuneVoltageFieldApplies(driver, item, field)) continue;
    request->Value = uint32_t{field.Register} << 8 | field.Device;
    status = EFI_SUCCESS;
  }
  return status;
}

EFI_STATUS TuneVoltageGetStatusByte(TUNE_PROTOCOL*, TUNE_VOLTAGE_REQUEST* request) {
  request->Value = 0;
  return EFI_SUCCESS;
}

// Settings that this board has no use for: they are not kept, and the answer says so.
EFI_STATUS TuneVoltageStoreByte(TUNE_PROTOCOL*, const uint8_t*) { return EFI_UNSUPPORTED; }
EFI_STATUS TuneVoltageStoreTwoBytes(TUNE_PROTOCOL*, const uint8_t*) { return EFI_UNSUPPORTED; }

}  // namespace

EFI_STATUS TuneVoltageInit(TUNE_PROTOCOL* tune) {
  TUNE_VOLTAGE_INTERFACE& slots = tune->Voltage;
  slots.PrepareBackends = TuneVoltagePrepareBackends;
  slots.GetItem = TuneVoltageGetItem;
  slots.SetItem = TuneVoltageSetItem;
  slots.SioPrepare = TuneVoltageSioPrepare;
  slots.ApplySetup = TuneVoltageApplySetup;
  slots.CheckRules = TuneVoltageCheckRules;
  slots.DefaultCode = TuneVoltageDefaultCode;
  slots.GetStatusByte = TuneVoltageGetStatusByte;
  for (auto& slot : slots.StoreByte) slot = TuneVoltageStoreByte;
  slots.StoreTwoBytes = TuneVoltageStoreTwoBytes;
  TuneVoltagePrepareBackends(tune);
  return TuneAnnouncePart(*tune, TUNE_STATUS_VOLTAGE, gTuneVoltageReadyGuid);
}
