/*
 * Hands a section from the firmware volumes to the caller, in a new pool block or in the caller's
 * own buffer.
 */
#include "gui/engine/util/firmware_file.h"

#include "lib/firmware_volume.h"

EFI_STATUS UtilReadFvRawSection(const EFI_GUID* file, void** buffer, size_t* size) {
  if (file == nullptr || buffer == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  PoolBytes section = TRY(ReadFirmwareSection(*file));
  // The size is reported before the capacity check, so a caller whose buffer is too small learns
  // what it needs.
  const size_t capacity = std::exchange(*size, section.size());
  if (*buffer == nullptr) {
    *buffer = section.Release().data();
    return EFI_SUCCESS;
  }
  if (capacity < section.size()) return EFI_BUFFER_TOO_SMALL;
  CopyMem(*buffer, section.data(), section.size());
  return EFI_SUCCESS;
}
