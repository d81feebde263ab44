// Files that the firmware carries in its flash volumes.
#pragma once

#include "lib/pool.h"
#include "uefi/firmware_volume.h"

// The section from the first volume that has it; else EFI_NOT_FOUND.
Result<PoolBytes> ReadFirmwareSection(const EFI_GUID& file, uint8_t sectionType = EFI_SECTION_RAW, size_t instance = 0);
