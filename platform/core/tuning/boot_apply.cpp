// Puts the stored tuning settings into effect once the tuning driver is up, and has the tuning block published when
// the boot reaches the operating system's loader. A step that fails does not hold up the others.
#include "lib/protocols.h"
#include "protocol/tune.h"
#include "uefi/event_groups.h"

namespace {

void ApplyOverclockingData(TUNE_OC_DATA_INTERFACE& oc) {
  const auto run = [&](TUNE_SLOT<TUNE_OC_REQUEST*> slot, TUNE_OC_BLOCK block, uint32_t key = 0) {
    TUNE_OC_REQUEST request{.Block = block, .Key = key, .Value = 0, .Reserved = 0, .Buffer = nullptr};
    slot(oc.Context, &request);
  };
  run(oc.BuildCpuDefinitions, TUNE_OC_BLOCK_CPU);
  for (const TUNE_OC_BLOCK block : {TUNE_OC_BLOCK_CPU, TUNE_OC_BLOCK_MEMORY, TUNE_OC_BLOCK_TIMINGS}) {
    run(oc.ImportSetupBlock, block);
  }
  run(oc.ApplyBlock, TUNE_OC_BLOCK_CPU, SETUP_KEY(CpuFrequency));
}

void PublishTuningBlock(EFI_EVENT event, void* context) {
  auto& voltage = *static_cast<TUNE_VOLTAGE_INTERFACE*>(context);
  voltage.PublishTuningBlock(voltage.Context);
  gBS->CloseEvent(event);
}

}  // namespace

EFI_STATUS ModuleMain() {
  TUNE_PROTOCOL& tune = *TRY(LocateProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid));
  auto* voltage = TuneInterface<TUNE_VOLTAGE_INTERFACE>(tune);
  auto* monitor = TuneInterface<TUNE_MONITOR_INTERFACE>(tune);
  constexpr TUNE_APPLY_CONTEXT kEverything{.Reserved = 0, .Mode = TUNE_APPLY_ALL};

  ApplyOverclockingData(*TuneInterface<TUNE_OC_DATA_INTERFACE>(tune));
  voltage->ApplySetup(voltage->Context, &kEverything);
  monitor->ApplySensorVariable(monitor->Context);
  return OnEventGroup(gEfiEventReadyToBootGuid, PublishTuningBlock, voltage).Status();
}
