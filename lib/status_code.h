// Reporting progress and errors to the platform's status-code service, while boot services last.
#pragma once

#include "uefi/status_code.h"

// EFI_UNSUPPORTED when the platform has no such service.
EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, const EFI_GUID* caller = nullptr);

inline EFI_STATUS ReportProgress(uint32_t value, const EFI_GUID* caller = nullptr) {
  return ReportStatusCode(EFI_PROGRESS_CODE, value, caller);
}
