// What the core needs from the driver it is compiled into. Each driver defines these functions; binding them at link
// time leaves no pointers to convert when the address map changes.
#pragma once

#include "protocol/flash_access.h"
#include "uefi/base.h"

// Whole pages that outlive boot services and that this driver can trust; null when there are none.
uint8_t* NvramAllocatePages(size_t size);
void NvramFreePages(uint8_t* pages, size_t size);

// Null when the firmware core offers none.
FLASH_ACCESS_PROTOCOL* NvramLocateFlash();

// May be called after boot services have ended.
void NvramReportStatusCode(uint32_t type, uint32_t value);

// Whether the request being served may change what is locked against third parties.
bool NvramIsCallerTrusted();

// Whether the request being served came from SMM code through EFI_SMM_VARIABLE_PROTOCOL, which the firmware wrote.
bool NvramIsSmmProtocolCaller();
