// The back end of the non-volatile store: an image in RAM that mirrors one of two flash areas. Replacing the whole
// store fills the other area and then swaps the two, so that one whole copy exists at every instant.
#pragma once

#include "nvram/store/store.h"
#include "protocol/flash_access.h"

struct NVRAM_FLASH_STORE : NVRAM_STORE_OPS {
  uint64_t BackupArea;   // 0 when the board has none
  int64_t MirrorOffset;  // from an address in the image to the same byte in MainArea
  uint64_t MainArea;
  FLASH_ACCESS_PROTOCOL* Flash;
};

extern NVRAM_FLASH_STORE gNvramFlashStore;

// After ReadAndSelect answered NVRAM_WARN_NEW_IMAGE: the copy that the new image replaces, which holds the variables
// it inherits, and then the step that makes the new image current.
EFI_STATUS NvramFlashReadOtherCopy(uint8_t* buffer, size_t size);
EFI_STATUS NvramFlashTakeIntoUse(uint8_t* image, size_t imageSize);
// Or, instead of that step, the copy that the new image was to replace becomes the main copy again and is read into
// the image, and the new image is left as it is.
void NvramFlashReturnToReplacedCopy(uint8_t* image, size_t imageSize);
// Whether the image mirrors the main copy and all that differs is a new image, not yet in use, in the other area.
bool NvramFlashOnlyNewImageWaits(const uint8_t* image);

void NvramInitFlashStore(FLASH_ACCESS_PROTOCOL* flash, uint64_t mainArea, uint64_t backupArea);
