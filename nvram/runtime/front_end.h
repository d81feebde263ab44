// The variable services as the runtime services table offers them. They work on this driver's own stores until the SMM
// driver takes over; from then on writes go there, and it keeps these stores current for the reads.
#pragma once

#include <optional>

#include "nvram/mailbox.h"
#include "nvram/store/pei_store.h"
#include "uefi/system_table.h"

struct RuntimeFrontEnd {
  bool WritesThroughSmm;
  bool ReadsThroughSmm;  // the SMM driver could not keep the stores current
  bool ReadyToLock;      // code that the firmware does not trust may be running
  bool Uefi270;
  NVRAM_SYNC_WORD Sync;
  std::optional<PeiVariableStore> PeiStore;  // answers reads until the SMM driver has imported it
};

extern RuntimeFrontEnd gFrontEnd;

EFI_STATUS NvramRtGetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* dataSize,
                              void* data);
EFI_STATUS NvramRtGetNextVariableName(size_t* nameSize, char16_t* name, EFI_GUID* guid);
EFI_STATUS NvramRtSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                              const void* data);
EFI_STATUS NvramRtQueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage, uint64_t* remainingStorage,
                                    uint64_t* maximumVariableSize);

// The stored high half of the monotonic counter, counted on by one, by whichever driver owns the writes.
EFI_STATUS NvramRtAdvanceHighCount(uint32_t* high);

// The front end's part of the switch to SMM. Locks and properties are offered only now, as only SMM can enforce them.
void NvramRtInstallLockProtocols();
