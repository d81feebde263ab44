#include "nvram/runtime/boot_phases.h"

#include "lib/module.h"
#include "lib/protocols.h"
#include "nvram/policy/var_check.h"
#include "nvram/runtime/critical_section.h"
#include "nvram/runtime/environment.h"
#include "nvram/runtime/front_end.h"
#include "nvram/runtime/policy_forwarder.h"
#include "nvram/runtime/secure_boot_runtime.h"
#include "nvram/runtime/smm_channel.h"
#include "nvram/runtime/smm_client.h"
#include "nvram/services/write.h"
#include "nvram/store/name_index.h"
#include "uefi/event_groups.h"

namespace {

void NvramRtSmmReadyNotify(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  NvramRtStartPolicyForwarder();
}

void NvramRtDxeSmmReadyToLockNotify(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  gFrontEnd.ReadyToLock = true;
  VarCheckLibInitializeAtEndOfDxe();
  // The flash is about to be locked to SMM, so writes have to go there even if no driver is listening.
  gFrontEnd.WritesThroughSmm = true;
}

void NvramRtReadyToBootNotify(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  NvramEnterBootPhase(NvramBootPhase::PastReadyToBoot);
  // Whichever of its notices reaches the SMM driver first moves its phase on.
  if (gFrontEnd.WritesThroughSmm) NvramRtSmmReadyToBoot();
}

void NvramRtExitBootServicesNotify(EFI_EVENT, void*) {
  NvramIndexDrop();
  NvramEnterBootPhase(NvramBootPhase::PastExitBootServices);
  NvramRtSmmExitBootServices();
  gFrontEnd.PeiStore.reset();
  CsExitBootServicesNotify();
}

void ConvertStore(NVRAM_STORE_DESCRIPTOR& store) {
  // The others follow by their distance: some may point just past the image, where nothing need be mapped.
  const uint8_t* physicalBase = store.ImageBase;
  ConvertAddress(store.ImageBase);
  for (uint8_t** pointer : {&store.GuidTableTop, &store.UsedEnd, &store.FirstRecord}) {
    *pointer = store.ImageBase + (*pointer - physicalBase);
  }
  store.LastFound = nullptr;
  if (store.Ops != nullptr) store.Ops->ConvertPointers(store.Ops, store.ImageBase);
  ConvertAddress(store.Ops);
}

void NvramRtVirtualAddressChangeNotify(EFI_EVENT, void*) {
  for (NVRAM_STORE_DESCRIPTOR& store : gNvramState.List()) ConvertStore(store);
  ConvertAddress(gNvramState.NvStore);
  ConvertAddress(gNvramState.VolatileStore);
  ConvertAddress(gNvramState.ScratchBase);
  gNvramState.EnumStore = 0;

  CsConvertFchPointer();
  NvramRtSmmConvertPointers();
  NvramRtConvertStatusCodePointer();
  AuthVarConvertPointersRt();
}

}  // namespace

EFI_STATUS NvramRtWatchBootPhases() {
  EFI_EVENT exitEvent = TRY(OnEventGroup(gEfiEventExitBootServicesGuid, NvramRtExitBootServicesNotify));
  const auto addressEvent = OnEventGroup(gEfiEventVirtualAddressChangeGuid, NvramRtVirtualAddressChangeNotify);
  const auto lockEvent = OnProtocolInstalled(gEfiDxeSmmReadyToLockProtocolGuid, NvramRtDxeSmmReadyToLockNotify);
  const auto smmEvent = OnProtocolInstalled(gNvramSmmReadyProtocolGuid, NvramRtSmmReadyNotify);
  const auto bootEvent = OnEventGroup(gEfiEventReadyToBootGuid, NvramRtReadyToBootNotify);
  if (addressEvent && lockEvent && smmEvent && bootEvent) return EFI_SUCCESS;

  // The driver will be unloaded, so nothing may be left to call into it.
  gBS->CloseEvent(exitEvent);
  for (const Result<EFI_EVENT>& event : {addressEvent, lockEvent, smmEvent, bootEvent}) {
    if (event) gBS->CloseEvent(*event);
  }
  return EFI_OUT_OF_RESOURCES;
}
