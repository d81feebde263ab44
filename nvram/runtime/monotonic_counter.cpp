#include "nvram/runtime/monotonic_counter.h"

#include "nvram/runtime/front_end.h"

namespace {

constinit uint32_t gHigh = 0;
constinit uint32_t gLow = 0;

}  // namespace

EFI_STATUS NvramRtGetNextHighMonotonicCount(uint32_t* highCount) {
  if (highCount == nullptr) return EFI_INVALID_PARAMETER;
  uint32_t stored = 0;
  const EFI_STATUS status = NvramRtAdvanceHighCount(&stored);
  // Counts of this boot stay unique even when the new high half could not be kept.
  gHigh = IsError(status) ? gHigh + 1 : stored;
  RETURN_IF_ERROR(status);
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
