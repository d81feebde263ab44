// Reading the hand-off block list.
#pragma once

#include "lib/bytes.h"
#include "uefi/hob.h"

// The list's first block; null when there is no list.
EFI_HOB_HANDOFF_INFO_TABLE* HandoffHob();

// The data of the n-th GUID block of that name, with its padding to a multiple of 8 bytes; else EFI_NOT_FOUND.
Result<MutableByteView> FindGuidHob(const EFI_GUID& name, size_t instance = 0);

// The same as a record, which the block must be long enough to hold.
template <typename T>
Result<T*> FindGuidHobAs(const EFI_GUID& name) {
  return TRY(FindGuidHob(name)).As<T>();
}

EFI_BOOT_MODE GetBootMode();
