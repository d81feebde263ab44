// The flash in blocks of 4 KiB. Without a part everything here answers EFI_NOT_FOUND.
#pragma once

#include "fw_update/spi/rom_windows.h"
#include "lib/bytes.h"

// The parts have no write gate but their own write-enable latch and protection bits, and are never protected again, so
// a block needs nothing before or after these steps.
EFI_STATUS SpiReadBlock(SpiAddress address, MutableByteView block);
// These two need the block to begin a sector.
EFI_STATUS SpiUnprotectBlock(SpiAddress address);
EFI_STATUS SpiEraseBlock(SpiAddress address);
EFI_STATUS SpiWriteBlock(SpiAddress address, ByteView block);
