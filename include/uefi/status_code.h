// Status codes: how drivers report progress and errors, and how others listen in.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiStatusCodeRuntimeProtocolGuid = Guid("D2B2B828-0826-48A7-B3DF-983C006024F0");
inline constexpr EFI_GUID gEfiRscHandlerProtocolGuid = Guid("86212936-0E76-41C8-A03A-2AF2FC1C39E2");

inline constexpr uint32_t EFI_STATUS_CODE_TYPE_MASK = 0xFF;
inline constexpr uint32_t EFI_PROGRESS_CODE = 1;
inline constexpr uint32_t EFI_ERROR_CODE = 2;
inline constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;

struct EFI_STATUS_CODE_DATA;

using EFI_REPORT_STATUS_CODE = EFI_STATUS (*)(uint32_t type, uint32_t value, uint32_t instance, const EFI_GUID* caller,
                                              const EFI_STATUS_CODE_DATA* data);

struct EFI_STATUS_CODE_RUNTIME_PROTOCOL {
  EFI_REPORT_STATUS_CODE ReportStatusCode;
};

struct EFI_RSC_HANDLER_PROTOCOL {
  EFI_STATUS (*Register)(EFI_REPORT_STATUS_CODE listener, EFI_TPL tpl);
  EFI_STATUS (*Unregister)(EFI_REPORT_STATUS_CODE listener);
};
