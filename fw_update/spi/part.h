// The flash part that was identified, and what can be done with it.
#pragma once

#include "fw_update/spi/part_table.h"
#include "fw_update/spi/rom_windows.h"
#include "lib/bytes.h"

// An erase or a program succeeds only when the flash reads back as it should.
struct SPI_FLASH_PART {
  EFI_STATUS (*Read)(SpiAddress address, MutableByteView buffer);
  // Whole sectors only.
  EFI_STATUS (*Erase)(SpiAddress address, size_t length);
  // Programs as much of the data as one command can, and answers how much that was.
  Result<size_t> (*Program)(SpiAddress address, ByteView data);
  EFI_STATUS (*ClearProtection)();

  SpiPartModel Model;
  bool CanErase64K;
};

// Learns how the chipset maps the flash, and looks for the part.
void SpiStart();
// Looks for the part again while there is none. Null when no known part answers.
SPI_FLASH_PART* SpiIdentifyPart();

// For display: empty, and the default size, without a part.
std::string_view SpiPartName();
uint32_t SpiPartSize();
