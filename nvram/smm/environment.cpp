// The SMM driver's answers to what the core asks of its driver.
#include "nvram/store/environment.h"

#include "lib/smm.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/smm/front_end.h"
#include "protocol/smm_services.h"

uint8_t* NvramAllocatePages(size_t size) {
  EFI_PHYSICAL_ADDRESS pages = 0;
  const EFI_STATUS status =
      gSmst->SmmAllocatePages(AllocateAnyPages, EfiRuntimeServicesData, SizeToPages(size), &pages);
  return IsError(status) ? nullptr : PointerAt<uint8_t>(pages);
}

void NvramFreePages(uint8_t* pages, size_t size) { gSmst->SmmFreePages(AddressOf(pages), SizeToPages(size)); }

FLASH_ACCESS_PROTOCOL* NvramLocateFlash() {
  const auto* access = FindSmmProtocol<SMM_FLASH_ACCESS_PROTOCOL>(gSmmFlashAccessProtocolGuid);
  FLASH_ACCESS_PROTOCOL* flash = nullptr;
  return access != nullptr && !IsError(access->GetFlashAccess(&flash)) ? flash : nullptr;
}

void NvramReportStatusCode(uint32_t type, uint32_t value) {
  if (const auto* service = FindSmmProtocol<EFI_SMM_STATUS_CODE_PROTOCOL>(gEfiSmmStatusCodeProtocolGuid)) {
    service->ReportStatusCode(service, type, value, 0, nullptr, nullptr);
  }
}

bool NvramIsCallerTrusted() { return !gSmmFrontEnd.ReadyToLock || gSmmFrontEnd.TrustedCaller; }

bool NvramIsSmmProtocolCaller() { return gSmmFrontEnd.TrustedCaller; }

EFI_STATUS SecureBootDeletePk() {
  return AuthVarDeleteAuthenticated(u"PK", gEfiGlobalVariableGuid, kFixedTimeStamp, NvramSmmProtocolSetVariable);
}
