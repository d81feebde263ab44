#include "tuning/state_hobs.h"

#include "lib/hob.h"
#include "record/tune_hob.h"
#include "tuning/driver.h"

namespace {

struct StateHobs {
  TUNE_STATE_HOB* State;
  TUNE_OC_TIMING_BLOCK* Timings;
  TUNE_OC_EXTRA_BLOCK* Extra;
  TUNE_OC_TIMING_SET* TimingsCurrent;
  TUNE_OC_EXTRA_CURRENT_BLOCK* ExtraCurrent;
};

Result<StateHobs> TuneLocateStateHobs() {
  const auto state = FindGuidHobAs<TUNE_STATE_HOB>(gTuneStateHobGuid);
  const auto timings = FindGuidHobAs<TUNE_OC_TIMING_BLOCK>(gTuneDataHob1Guid);
  const auto extra = FindGuidHobAs<TUNE_OC_EXTRA_BLOCK>(gTuneDataHob2Guid);
  const auto timingsCurrent = FindGuidHobAs<TUNE_OC_TIMING_SET>(gTuneDataHob3Guid);
  const auto extraCurrent = FindGuidHobAs<TUNE_OC_EXTRA_CURRENT_BLOCK>(gTuneDataHob4Guid);
  if (!state || !timings || !extra || !timingsCurrent || !extraCurrent) return Fail(EFI_UNSUPPORTED);
  return StateHobs{*state, *timings, *extra, *timingsCurrent, *extraCurrent};
}

template <typename Copy>
void ForEachBlock(OcStore& oc, const StateHobs& hobs, Copy copy) {
  copy(oc.Cpu, hobs.State->Cpu);
  copy(oc.Memory, hobs.State->Memory);
  copy(oc.Timings, *hobs.Timings);
  copy(oc.Extra, *hobs.Extra);
  copy(oc.CpuCurrent, hobs.State->CpuCurrent);
  copy(oc.MemoryCurrent, hobs.State->MemoryCurrent);
  copy(oc.TimingsCurrent, *hobs.TimingsCurrent);
  copy(oc.ExtraCurrent, *hobs.ExtraCurrent);
  copy(oc.Carried, hobs.State->Carried);
  copy(oc.Population, hobs.State->Population);
  copy(oc.BoardRecords, hobs.State->BoardRecords);
  copy(oc.Selections, hobs.State->Selections);
}

}  // namespace

EFI_STATUS TuneImportHobState(TuneDriver& driver) {
  const StateHobs hobs = TRY(TuneLocateStateHobs());
  ForEachBlock(driver.Oc, hobs, [](auto& kept, const auto& carried) { kept = carried; });
  driver.Oc.DefaultsMode = hobs.State->DefaultsMode != 0;
  driver.Oc.BaseClock = hobs.State->OcBaseClock;
  driver.Oc.Flags = hobs.State->OcFlags;
  driver.Clocks.Words = hobs.State->Clock;
  driver.VoltageFlags = hobs.State->VoltageFlags;
  driver.TuningActive = hobs.State->TuningActive != 0;
  driver.GuardLatch = hobs.State->GuardLatch != 0;
  return EFI_SUCCESS;
}

EFI_STATUS TuneExportHobState(TuneDriver& driver, TUNE_INTERFACE_TYPE part) {
  const StateHobs hobs = TRY(TuneLocateStateHobs());
  switch (part) {
    case TUNE_INTERFACE_VOLTAGE: hobs.State->VoltageFlags = driver.VoltageFlags; return EFI_SUCCESS;
    case TUNE_INTERFACE_CLOCK: hobs.State->Clock = driver.Clocks.Words; return EFI_SUCCESS;
    case TUNE_INTERFACE_OC_DATA:
      ForEachBlock(driver.Oc, hobs, [](const auto& kept, auto& carried) { carried = kept; });
      hobs.State->DefaultsMode = driver.Oc.DefaultsMode ? 1 : 0;
      hobs.State->OcBaseClock = driver.Oc.BaseClock;
      hobs.State->OcFlags = driver.Oc.Flags;
      return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}
