// The status codes that the variable drivers report.
#pragma once

#include "nvram/store/environment.h"
#include "uefi/status_code.h"

inline constexpr uint32_t kProgressRuntimeDriverStart = 0x03108000;
inline constexpr uint32_t kProgressStoreReplacement = 0x03108001;
inline constexpr uint32_t kProgressDefaultsReset = 0x03108002;
inline constexpr uint32_t kErrorFlashFailure = 0x00051008;
inline constexpr uint32_t kErrorNewImageNotInherited = 0x00051009;

inline void NvramReportProgress(uint32_t value) { NvramReportStatusCode(EFI_PROGRESS_CODE, value); }
