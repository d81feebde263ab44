// Tells the variable drivers where this board keeps its store, as the early boot phase would.

#include "lib/module.h"
#include "platform/board/flash_layout.h"
#include "platform/core/hob_builder.h"
#include "record/nvram_location.h"

EFI_STATUS ModuleMain() {
  constexpr NVRAM_LOCATION_HOB kLocation = {.MainArea = FLASH_WINDOW_BASE + FLASH_NVRAM_OFFSET,
                                            .BackupArea = FLASH_WINDOW_BASE + FLASH_NVRAM_BACKUP_OFFSET,
                                            .Size = FLASH_NVRAM_SIZE,
                                            .Reserved = 0,
                                            .Flags = 0};
  return AppendGuidHob(gNvramLocationHobGuid, BytesOf(kLocation));
}
