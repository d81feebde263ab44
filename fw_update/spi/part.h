// The flash part that was identified, and what can be done with it.
#pragma once

#include <span>

#include "fw_update/spi/part_table.h"
#include "fw_update/spi/rom_windows.h"
#include "lib/bytes.h"

// An erase or a program succeeds only when the flash reads back as it should.
struct SPI_FLASH_PART {
  EFI_STATUS (*Read)(SpiAddress address, MutableByteView buffer);
  EFI_STATUS (*EraseSector)(SpiAddress address);
  // Whole sectors only.
  EFI_STATUS (*Erase)(SpiAddress address, size_t length);
  // Programs as much of the data as one command can, and answers how much that was.
  Result<size_t> (*Program)(SpiAddress address, ByteView data);
  EFI_STATUS (*ClearProtection)();
  // None of the known parts is protected again after a write.
  EFI_STATUS (*Protect)();
  // The mark spans a whole run of writes; each command still sets the part's own latch. Answers the previous mark.
  bool (*WriteEnable)();
  void (*WriteDisable)();
  // The sizes, smallest first, and how many there are.
  size_t (*GetEraseSizes)(std::span<uint32_t> sizes);
  // For a board routine that talks to the controller itself.
  EFI_STATUS (*CallWithRegisters)(EFI_STATUS (*routine)(uint64_t controllerBase, void* context), void* context);
  Result<JedecId> (*ReadId)();

  SpiPartModel Model;
  bool CanErase64K;
  bool WriteEnabled = false;
};

// Learns how the chipset maps the flash, and looks for the part.
void SpiStart();
// Looks for the part again while there is none. Null when no known part answers.
SPI_FLASH_PART* SpiIdentifyPart();

// For display: empty, and the default size, without a part.
std::string_view SpiPartName();
uint32_t SpiPartSize();
