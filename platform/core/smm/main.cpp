// Start-up of the SMM core, its small services, and the steps of the boot that it passes on to SMM's modules.
#include "lib/protocols.h"
#include "lib/status_code.h"
#include "platform/core/flash/flash_service.h"
#include "platform/core/smm/services.h"
#include "protocol/smm_services.h"
#include "uefi/event_groups.h"
#include "uefi/loaded_image.h"

namespace {

bool gLocked;
bool gBootServicesEnded;

constinit EFI_RUNTIME_SERVICES gRuntimeServices{};
constinit EFI_CONFIGURATION_TABLE gConfiguration = {gSmmRuntimeServicesTableGuid, &gRuntimeServices};
constinit EFI_SMM_SYSTEM_TABLE2 gTable = {
    .Hdr = {.Signature = Signature("SMST"), .HeaderSize = sizeof(EFI_SMM_SYSTEM_TABLE2)},
    .NumberOfCpus = 1,
    .NumberOfTableEntries = 1,
    .SmmConfigurationTable = &gConfiguration};

// The code of the images that were there before the SMM core. On a board's firmware those are its own drivers, which
// are never SMM's: told otherwise, they would act as SMM code.
struct CodeRange {
  uint64_t Base;
  uint64_t End;
};
constexpr size_t kMostEarlierImages = 256;
constinit CodeRange gEarlierImages[kMostEarlierImages] = {};
size_t gEarlierCount;

void NoteEarlierImages() {
  for (const EFI_HANDLE handle : HandlesWith(gEfiLoadedImageProtocolGuid)) {
    const auto image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(handle, gEfiLoadedImageProtocolGuid);
    if (handle == gImageHandle || !image || (*image)->ImageSize == 0 || gEarlierCount == kMostEarlierImages) continue;
    const uint64_t base = AddressOf((*image)->ImageBase);
    gEarlierImages[gEarlierCount++] = {base, base + (*image)->ImageSize};
  }
}

bool IsEarlierCode(uint64_t address) {
  for (const CodeRange& range : std::span(gEarlierImages, gEarlierCount)) {
    if (address >= range.Base && address < range.End) return true;
  }
  return false;
}

// Until the platform is locked, any module that starts after the SMM core may be one of SMM's.
bool CountsAsSmm(uint64_t caller) { return IsInSmi() || (!gLocked && !IsEarlierCode(caller)); }

constexpr EFI_SMM_BASE2_PROTOCOL kBase = {.InSmm =
                                              [](const EFI_SMM_BASE2_PROTOCOL*, bool* inSmram) {
                                                *inSmram = CountsAsSmm(AddressOf(__builtin_return_address(0)));
                                                return EFI_SUCCESS;
                                              },
                                          .GetSmstLocation =
                                              [](const EFI_SMM_BASE2_PROTOCOL*, EFI_SMM_SYSTEM_TABLE2** table) {
                                                if (!CountsAsSmm(AddressOf(__builtin_return_address(0))))
                                                  return EFI_UNSUPPORTED;
                                                *table = &gTable;
                                                return EFI_SUCCESS;
                                              }};

constexpr SMM_FLASH_ACCESS_PROTOCOL kFlash = {.GetFlashAccess = [](FLASH_ACCESS_PROTOCOL** flash) {
  *flash = &gFlashService;
  return EFI_SUCCESS;
}};

// SMM has no listeners of its own here, so its codes go to everybody else's for as long as those exist.
constexpr EFI_SMM_STATUS_CODE_PROTOCOL kStatusCodes = {[](const EFI_SMM_STATUS_CODE_PROTOCOL*, uint32_t type,
                                                          uint32_t value, uint32_t, const EFI_GUID* caller,
                                                          const EFI_STATUS_CODE_DATA*) {
  return gBootServicesEnded ? EFI_SUCCESS : ReportStatusCode(type, value, caller);
}};

void OnReadyToLock(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  AnnounceInSmm(gEfiSmmReadyToLockProtocolGuid);
  gLocked = true;
}

void OnReadyToBoot(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  AnnounceInSmm(gEdkiiSmmReadyToBootProtocolGuid);
}

}  // namespace

EFI_STATUS ModuleMain() {
  gSmst = &gTable;
  NoteEarlierImages();
  StartProtocolDatabase();
  RETURN_IF_ERROR(StartSmram());
  RETURN_IF_ERROR(StartDispatch());
  RETURN_IF_ERROR(InstallSmmProtocol(gSmmFlashAccessProtocolGuid, &kFlash));
  RETURN_IF_ERROR(InstallSmmProtocol(gEfiSmmStatusCodeProtocolGuid, &kStatusCodes));

  TRY(OnProtocolInstalled(gEfiDxeSmmReadyToLockProtocolGuid, OnReadyToLock));
  TRY(OnEventGroup(gEfiEventReadyToBootGuid, OnReadyToBoot));
  TRY(OnEventGroup(gEfiEventExitBootServicesGuid, [](EFI_EVENT, void*) { gBootServicesEnded = true; }));
  return InstallProtocol(gEfiSmmBase2ProtocolGuid, &kBase);
}
