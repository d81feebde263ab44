// How a firmware update, running in SMM, keeps clear of the variable store and hands it a new image or a new place.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gNvramUpdateProtocolGuid = Guid("F3224A5E-17A3-47C2-A38B-481456863C74");

struct NVRAM_UPDATE_PROTOCOL {
  // Adds the preserved variables and boot options to a store image, in place, and may make that the live store.
  EFI_STATUS (*LoadImage)(const NVRAM_UPDATE_PROTOCOL* self, void* image, size_t imageSize, bool programNow);
  // Moves to a store image that is already in the flash, with a blank backup area, and carries the same over.
  // Addresses below 64 MiB are offsets into the flash.
  EFI_STATUS (*RelocateStore)(const NVRAM_UPDATE_PROTOCOL* self, uint64_t mainArea, uint64_t backupArea, size_t size);
  // In between, every SetVariable fails.
  EFI_STATUS (*Lock)(const NVRAM_UPDATE_PROTOCOL* self);
  EFI_STATUS (*Unlock)(const NVRAM_UPDATE_PROTOCOL* self);
};
