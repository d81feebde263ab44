// Adds blocks to the HOB list, as the early boot phase would have. For platform modules and tests.
#pragma once

#include "lib/hob.h"

// Answers the new block's zero-filled data.
inline Result<MutableByteView> AppendGuidHob(const EFI_GUID& name, size_t size) {
  EFI_HOB_HANDOFF_INFO_TABLE* list = HandoffHob();
  if (list == nullptr) return Fail(EFI_NOT_READY);
  const size_t length = AlignUp(sizeof(EFI_HOB_GUID_TYPE) + size, 8);
  if (length > UINT16_MAX || length > list->EfiFreeMemoryTop - list->EfiFreeMemoryBottom)
    return Fail(EFI_OUT_OF_RESOURCES);

  auto* block = PointerAt<uint8_t>(list->EfiEndOfHobList);
  CopyMem(block + length, block, sizeof(EFI_HOB_GENERIC_HEADER));
  StoreUnaligned(block, EFI_HOB_GUID_TYPE{{EFI_HOB_TYPE_GUID_EXTENSION, static_cast<uint16_t>(length), 0}, name});
  list->EfiEndOfHobList += length;
  list->EfiFreeMemoryBottom += length;
  return MutableByteView(block + sizeof(EFI_HOB_GUID_TYPE), size);
}

inline EFI_STATUS AppendGuidHob(const EFI_GUID& name, ByteView data) {
  CopyBytes(TRY(AppendGuidHob(name, data.size())), data);
  return EFI_SUCCESS;
}
