// The descriptor that a time-based authenticated write carries in front of its value.
#pragma once

#include "lib/bytes.h"
#include "uefi/variable_authentication.h"

struct TimeBasedWrite {
  EFI_VARIABLE_AUTHENTICATION_2 Descriptor;
  ByteView SignedData;
  ByteView Payload;
};

// Checks only the sizes: EFI_SECURITY_VIOLATION when the descriptor does not fit in `data`.
inline Result<TimeBasedWrite> SplitTimeBased(ByteView data) {
  const auto descriptor = data.Load<EFI_VARIABLE_AUTHENTICATION_2>();
  if (!descriptor) return Fail(EFI_SECURITY_VIOLATION);
  const size_t end = sizeof(EFI_TIME) + descriptor->AuthInfo.Hdr.dwLength;
  if (end < sizeof(*descriptor) || end > data.size()) return Fail(EFI_SECURITY_VIOLATION);
  return TimeBasedWrite{.Descriptor = *descriptor,
                        .SignedData = data.first(end).subspan(sizeof(*descriptor)),
                        .Payload = data.subspan(end)};
}
