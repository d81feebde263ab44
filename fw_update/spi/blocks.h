// The flash in blocks of 4 KiB. Without a part everything here answers EFI_NOT_FOUND.
#pragma once

#include "fw_update/spi/rom_windows.h"
#include "lib/bytes.h"

// A run of writes goes between these two.
EFI_STATUS SpiBeginWrite();
void SpiEndWrite();

EFI_STATUS SpiReadBlock(SpiAddress address, MutableByteView block);
// These three need the block to begin a sector.
EFI_STATUS SpiUnprotectBlock(SpiAddress address);
EFI_STATUS SpiProtectBlock(SpiAddress address);
EFI_STATUS SpiEraseBlock(SpiAddress address);
EFI_STATUS SpiWriteBlock(SpiAddress address, ByteView block);
