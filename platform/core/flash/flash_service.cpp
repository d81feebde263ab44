#include "platform/core/flash/flash_service.h"

#include <algorithm>

#include "platform/board/nor_flash.h"

namespace {

size_t gWriteEnables;

EFI_STATUS CheckRange(EFI_PHYSICAL_ADDRESS address, size_t size) {
  const uint64_t offset = address - FLASH_WINDOW_BASE;
  return offset <= FLASH_SIZE && size <= FLASH_SIZE - offset ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS Run(FlashProgrammer::Operation operation, EFI_PHYSICAL_ADDRESS address, size_t size,
               const void* source = nullptr) {
  if (gWriteEnables == 0) return EFI_WRITE_PROTECTED;
  MmioWrite64(FlashProgrammer::kBase + FlashProgrammer::Offset, address - FLASH_WINDOW_BASE);
  MmioWrite64(FlashProgrammer::kBase + FlashProgrammer::Size, size);
  MmioWrite64(FlashProgrammer::kBase + FlashProgrammer::Source, AddressOf(source));
  MmioWrite64(FlashProgrammer::kBase + FlashProgrammer::Command, operation);
  return MmioRead64(FlashProgrammer::kBase + FlashProgrammer::Succeeded) != 0 ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

EFI_STATUS Read(EFI_PHYSICAL_ADDRESS address, size_t size, void* data) {
  RETURN_IF_ERROR(CheckRange(address, size));
  MmioReadBlock(address, data, size);
  return EFI_SUCCESS;
}

EFI_STATUS Write(EFI_PHYSICAL_ADDRESS address, size_t size, const void* data) {
  RETURN_IF_ERROR(CheckRange(address, size));
  return Run(FlashProgrammer::Program, address, size, data);
}

// Erases a block, and puts back what lies around the part that was meant.
EFI_STATUS ErasePartOfBlock(EFI_PHYSICAL_ADDRESS address, size_t size) {
  static uint8_t content[FLASH_BLOCK_SIZE];
  const uint64_t block = AlignDown(address, FLASH_BLOCK_SIZE);
  MmioReadBlock(block, content, sizeof content);
  SetMem(content + (address - block), size, 0xFF);
  RETURN_IF_ERROR(Run(FlashProgrammer::Erase, block, sizeof content));
  return Run(FlashProgrammer::Program, block, sizeof content, content);
}

EFI_STATUS Erase(EFI_PHYSICAL_ADDRESS address, size_t size) {
  RETURN_IF_ERROR(CheckRange(address, size));
  while (size > 0) {
    const bool whole = address % FLASH_BLOCK_SIZE == 0 && size >= FLASH_BLOCK_SIZE;
    const size_t step = whole ? AlignDown(size, FLASH_BLOCK_SIZE)
                              : std::min<size_t>(size, FLASH_BLOCK_SIZE - address % FLASH_BLOCK_SIZE);
    RETURN_IF_ERROR(whole ? Run(FlashProgrammer::Erase, address, step) : ErasePartOfBlock(address, step));
    address += step;
    size -= step;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Update(EFI_PHYSICAL_ADDRESS address, size_t size, const void* data) {
  RETURN_IF_ERROR(Erase(address, size));
  return Write(address, size, data);
}

EFI_STATUS DeviceWriteEnable() {
  ++gWriteEnables;
  return EFI_SUCCESS;
}

EFI_STATUS DeviceWriteDisable() {
  if (gWriteEnables > 0) --gWriteEnables;
  return EFI_SUCCESS;
}

}  // namespace

constinit FLASH_ACCESS_PROTOCOL gFlashService = {Read, Erase, Write, Update, DeviceWriteEnable, DeviceWriteDisable};
