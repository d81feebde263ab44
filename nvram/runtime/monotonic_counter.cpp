#include "nvram/runtime/monotonic_counter.h"

#include "lib/variables.h"
#include "nvram/runtime/front_end.h"
#include "nvram/variable_guids.h"

namespace {

constexpr char16_t kCounterName[] = u"MonotonicCounter";

constinit uint32_t gHigh = 0;  // 0 until it has been read
constinit uint32_t gLow = 0;

}  // namespace

EFI_STATUS NvramRtGetNextHighMonotonicCount(uint32_t* highCount) {
  if (highCount == nullptr) return EFI_INVALID_PARAMETER;
  if (gHigh == 0) {
    size_t size = sizeof(gHigh);
    const EFI_STATUS status = NvramRtGetVariable(kCounterName, &gFirmwareVendorVariableGuid, nullptr, &size, &gHigh);
    if (IsError(status) && status != EFI_NOT_FOUND) return status;
  }
  ++gHigh;
  RETURN_IF_ERROR(
      NvramRtSetVariable(kCounterName, &gFirmwareVendorVariableGuid, VARIABLE_NV_BS_RT, sizeof(gHigh), &gHigh));
  *highCount = gHigh;
  return EFI_SUCCESS;
}

EFI_STATUS NvramRtGetNextMonotonicCount(uint64_t* count) {
  if (count == nullptr) return EFI_INVALID_PARAMETER;
  uint32_t high = gHigh;
  if (++gLow == 0) RETURN_IF_ERROR(NvramRtGetNextHighMonotonicCount(&high));
  *count = uint64_t{high} << 32 | gLow;
  return EFI_SUCCESS;
}
