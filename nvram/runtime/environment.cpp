#include "nvram/runtime/environment.h"

#include "lib/module.h"
#include "lib/protocols.h"
#include "nvram/runtime/front_end.h"
#include "nvram/store/environment.h"
#include "uefi/status_code.h"

namespace {

constinit EFI_REPORT_STATUS_CODE gReportStatusCode = nullptr;

}  // namespace

void NvramRtConvertStatusCodePointer() { ConvertAddress(gReportStatusCode); }

void NvramReportStatusCode(uint32_t type, uint32_t value) {
  // The service is remembered, because it cannot be looked up once boot services have ended.
  if (gReportStatusCode == nullptr && !NvramAtRuntime()) {
    const auto* service = FindProtocol<EFI_STATUS_CODE_RUNTIME_PROTOCOL>(gEfiStatusCodeRuntimeProtocolGuid);
    if (service != nullptr) gReportStatusCode = service->ReportStatusCode;
  }
  if (gReportStatusCode != nullptr) gReportStatusCode(type, value, 0, nullptr, nullptr);
}

uint8_t* NvramAllocatePages(size_t size) {
  return NvramAtRuntime() ? nullptr : AllocatePages(size, EfiRuntimeServicesData).ValueOr({}).data();
}

void NvramFreePages(uint8_t* pages, size_t size) { FreePages({pages, size}); }

FLASH_ACCESS_PROTOCOL* NvramLocateFlash() { return FindProtocol<FLASH_ACCESS_PROTOCOL>(gFlashAccessProtocolGuid); }

bool NvramIsCallerTrusted() { return !gFrontEnd.ReadyToLock; }

bool NvramIsSmmProtocolCaller() { return false; }
