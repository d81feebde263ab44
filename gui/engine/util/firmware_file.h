// Reading resources that ship as files in the firmware volumes.
#pragma once

#include "uefi/base.h"

// Reads the file's first raw section. With *buffer null the section is allocated from the pool; otherwise *size is the
// buffer's size and EFI_BUFFER_TOO_SMALL reports the size needed.
EFI_STATUS UtilReadFvRawSection(const EFI_GUID* file, void** buffer, size_t* size);
