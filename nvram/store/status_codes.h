// The status codes that the variable drivers report.
#pragma once

#include <cstdint>

inline constexpr uint32_t kProgressRuntimeDriverStart = 0x03108000;
inline constexpr uint32_t kProgressStoreReplacement = 0x03108001;
inline constexpr uint32_t kProgressDefaultsReset = 0x03108002;
inline constexpr uint32_t kErrorFlashFailure = 0x00051008;
