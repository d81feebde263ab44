#include "tuning/driver.h"

#include "lib/hardware.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "tuning/bus/pm_timer.h"
#include "tuning/bus/smbus.h"
#include "tuning/parts.h"
#include "tuning/state_hobs.h"

namespace {

constexpr uint32_t kAuxIoBase = 0x500;
constexpr uint8_t kPostGuardNotReady = 0x9A;

template <typename Interface>
EFI_STATUS HandOut(TUNE_PROTOCOL* tune, Interface& slots, void** subInterface) {
  slots.Context = tune;
  *subInterface = &slots;
  return EFI_SUCCESS;
}

EFI_STATUS TuneGetInterface(TUNE_PROTOCOL* tune, void** subInterface, TUNE_INTERFACE_TYPE type) {
  tune->SmbusBase = TuneSmbusGetBase();
  tune->AuxIoBase = kAuxIoBase;
  tune->PmBase = kPmIoBase;
  *subInterface = nullptr;
  switch (type) {
    case TUNE_INTERFACE_VOLTAGE: return HandOut(tune, tune->Voltage, subInterface);
    case TUNE_INTERFACE_MONITOR: return HandOut(tune, tune->Monitor, subInterface);
    case TUNE_INTERFACE_CLOCK: return HandOut(tune, tune->Clock, subInterface);
    case TUNE_INTERFACE_GUARD: return HandOut(tune, tune->Guard, subInterface);
    case TUNE_INTERFACE_QUERY: return HandOut(tune, tune->Query, subInterface);
    case TUNE_INTERFACE_OC_DATA: return HandOut(tune, tune->OcData, subInterface);
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS TuneInstallProtocol(void*, TUNE_PROTOCOL* tune) {
  RETURN_IF_ERROR(InstallProtocol(tune->ProtocolGuid, tune));
  tune->Status2 = TUNE_STATUS2_INSTALLED;
  return EFI_SUCCESS;
}

template <uint32_t TUNE_PROTOCOL::* kWord>
uint32_t TuneGetStatus(TUNE_PROTOCOL* tune) {
  return tune->*kWord;
}

template <uint32_t TUNE_PROTOCOL::* kWord>
EFI_STATUS TuneModifyStatus(TUNE_PROTOCOL* tune, uint32_t andMask, uint32_t orBits) {
  tune->*kWord = (tune->*kWord & andMask) | orBits;
  return EFI_SUCCESS;
}

template <uint32_t TUNE_PROTOCOL::* kWord>
EFI_STATUS TuneSetStatus(TUNE_PROTOCOL* tune, uint32_t value) {
  return TuneModifyStatus<kWord>(tune, 0, value);
}

// The same three for the second status word.
constexpr auto TuneSetStatus2 = TuneSetStatus<&TUNE_PROTOCOL::Status2>;
constexpr auto TuneGetStatus2 = TuneGetStatus<&TUNE_PROTOCOL::Status2>;
constexpr auto TuneModifyStatus2 = TuneModifyStatus<&TUNE_PROTOCOL::Status2>;

EFI_STATUS TuneFillInitSlots(TUNE_PROTOCOL* tune) {
  tune->Voltage.Init = TuneVoltageInit;
  tune->Monitor.Init = TuneMonitorInit;
  tune->Clock.Init = TuneClockInit;
  tune->Guard.Init = TuneGuardInit;
  tune->Query.Init = TuneQueryInit;
  tune->OcData.Init = TuneOcDataInit;
  TuneDriver& driver = DriverOf(tune);
  driver.BoardRevision = driver.Clocks.Revision = driver.MonitorRevision = 0;
  return EFI_SUCCESS;
}

// A watchdog that was asked for and not armed should show on the POST display.
template <typename... Arguments>
EFI_STATUS TuneGuardSlotDefault(TUNE_PROTOCOL*, Arguments...) {
  PostCode(kPostGuardNotReady);
  return EFI_UNSUPPORTED;
}

void TuneFillDefaultSlots(TUNE_PROTOCOL& tune) {
  TUNE_VOLTAGE_INTERFACE& voltage = tune.Voltage;
  TuneDisableSlots(voltage.Reserved0, voltage.Init, voltage.PrepareBackends, voltage.GetItem, voltage.SetItem,
                   voltage.SioPrepare, voltage.ApplySetup, voltage.CheckRules, voltage.DefaultCode,
                   voltage.GetStatusByte, voltage.Reserved10, voltage.Finish, voltage.PublishTuningBlock,
                   voltage.StoreTwoBytes);
  for (auto& slot : voltage.StoreByte) TuneDisableSlots(slot);

  TUNE_MONITOR_INTERFACE& monitor = tune.Monitor;
  TuneDisableSlots(monitor.Reserved0, monitor.Init, monitor.Reserved2, monitor.ApplySensorVariable, monitor.Reserved4,
                   monitor.GetItem, monitor.SetItem);

  TUNE_CLOCK_INTERFACE& clock = tune.Clock;
  TuneDisableSlots(clock.Reserved0, clock.Init, clock.GetCurrent, clock.GetStored, clock.Set, clock.Op3, clock.Op2,
                   clock.Op4, clock.FlushQueue, clock.SetUpperBound, clock.SetLowerBound);

  TUNE_QUERY_INTERFACE& query = tune.Query;
  TuneDisableSlots(query.Reserved0, query.Init, query.Item, query.SetItemByQuestion, query.ListItemsAll,
                   query.ListItems);

  TUNE_OC_DATA_INTERFACE& oc = tune.OcData;
  TuneDisableSlots(oc.Reserved0, oc.Init, oc.SetBlock, oc.GetBlock, oc.Reserved4, oc.Reserved5, oc.SetField,
                   oc.GetField, oc.ImportSetupBlock, oc.BuildCpuDefinitions, oc.CheckBlock, oc.ApplyBlock,
                   oc.ReadCurrent, oc.WriteCurrent, oc.MeasureCpu, oc.ApplyCpuOptions, oc.Reserved16, oc.Reserved17,
                   oc.SetFlags, oc.GetFlags);

  TUNE_GUARD_INTERFACE& guard = tune.Guard;
  guard.Start = guard.Stop = guard.Trigger = guard.Check = guard.Clear = TuneGuardSlotDefault;
  guard.Reserved0 = guard.Init = guard.BootCheck = guard.Failed = TuneGuardSlotDefault;
  guard.NotePending = guard.Acknowledge = guard.Commit = TuneGuardSlotDefault;
}

// The voltage part reads the overclocking data, and the clock part the board revision that the voltage part found.
// A part that fails leaves the others working.
void TuneInitAllParts(TUNE_PROTOCOL& tune) {
  TuneInterface<TUNE_QUERY_INTERFACE>(tune)->Init(&tune);
  TuneInterface<TUNE_OC_DATA_INTERFACE>(tune)->Init(&tune);
  TuneInterface<TUNE_VOLTAGE_INTERFACE>(tune)->Init(&tune);
  TuneInterface<TUNE_GUARD_INTERFACE>(tune)->Init(&tune);
  TuneInterface<TUNE_CLOCK_INTERFACE>(tune)->Init(&tune);
  TuneInterface<TUNE_MONITOR_INTERFACE>(tune)->Init(&tune);
}

}  // namespace

void TuneConstructObject(TuneDriver& driver) {
  driver.GetInterface = TuneGetInterface;
  driver.ProtocolGuid = gTuneProtocolGuid;
  driver.Install = TuneInstallProtocol;
  driver.Status = TUNE_STATUS_PRIMARY;
  driver.SetStatus = TuneSetStatus<&TUNE_PROTOCOL::Status>;
  driver.GetStatus = TuneGetStatus<&TUNE_PROTOCOL::Status>;
  driver.ModifyStatus = TuneModifyStatus<&TUNE_PROTOCOL::Status>;
  driver.SetStatus2 = TuneSetStatus2;
  driver.GetStatus2 = TuneGetStatus2;
  driver.ModifyStatus2 = TuneModifyStatus2;
  driver.Prepare = TuneReturnSuccess;
  driver.FillInitSlots = TuneFillInitSlots;
  driver.Voltages.Board = &kVoltageBoard;
  driver.Clocks.Items = kClockItems;
  driver.Sensors.Items = kMonitorItems;
  TuneFillDefaultSlots(driver);
}

EFI_STATUS TuneStart(TuneDriver& driver) {
  if (IsError(driver.Prepare(&driver)) || IsError(driver.FillInitSlots(&driver)) ||
      IsError(driver.Install(nullptr, &driver))) {
    return EFI_UNSUPPORTED;
  }
  // From here on an error would unload the image behind the installed protocol. Without the HOBs the slots stay shut.
  if (IsError(TuneImportHobState(driver))) return EFI_SUCCESS;

  TuneInitAllParts(driver);
  driver.Voltage.Finish = TuneReturnSuccess;
  driver.Voltage.PublishTuningBlock = TunePublishTuningBlock;
  driver.Monitor.ApplySensorVariable = TuneApplySensorVariable;
  driver.BoardRevision = driver.MonitorRevision = 0;
  return EFI_SUCCESS;
}

EFI_STATUS TuneReadSetupVariable(TuneDriver& driver) {
  const Result<SETUP_DATA> setup = ReadVariable<SETUP_DATA>(kSetupVariableName, gSetupVariableGuid);
  driver.SetupData = nullptr;
  if (!setup) return EFI_UNSUPPORTED;
  driver.SetupCopy = *setup;
  driver.SetupData = &driver.SetupCopy;
  return EFI_SUCCESS;
}

EFI_STATUS TuneAnnouncePart(TUNE_PROTOCOL& tune, uint32_t statusBits, const EFI_GUID& marker) {
  tune.Status |= statusBits;
  return InstallProtocol(marker, nullptr);
}
