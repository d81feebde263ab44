// Default settings. They are whole record areas, kept as the values of "StdDefaults" and "MfgDefaults" and searched as
// read-only overlays, so that a variable nobody has written reads its default.
#pragma once

#include <optional>

#include "nvram/store/record.h"

inline constexpr EFI_GUID gNvramDefaultsFileGuid = Guid("9221315B-30BB-46B5-813E-1B1BF4712BD3");

bool IsDefaultsImageVariable(VariableName name, const EFI_GUID& guid);

// Describes a record area without a frame as a read-only store.
NVRAM_STORE_DESCRIPTOR NvramOpenBareImage(ByteView image);

// Empty when `store` lacks that image.
std::optional<NVRAM_STORE_DESCRIPTOR> NvramOpenDefaultsOverlay(DefaultsImage image,
                                                               const NVRAM_STORE_DESCRIPTOR& store);

// Starts the store list anew with the non-volatile store and its overlays, in the order the location flags ask for.
void NvramBuildStoreList(const NVRAM_STORE_DESCRIPTOR& nvStore);

// The overlays lie inside the non-volatile image, and have to follow when their variables move.
void NvramPointDefaultsOverlays();

// Brings the cursor, the overlays and the index up to date after the image of `store` was replaced.
void NvramRefreshAfterReplacement(const NVRAM_STORE_DESCRIPTOR& store);

enum class DefaultsSource : uint8_t { Store, FirmwareFile };

enum NVRAM_KEEP_FLAGS : uint8_t {
  NVRAM_KEEP_WITHOUT_DEFAULT = 0x1,
  NVRAM_KEEP_PRESERVED = 0x2,  // and the boot options
  NVRAM_KEEP_NO_BACKUP = 0x4,  // erase the old copy afterwards
  NVRAM_KEEP_ALL = 0x8,        // only the defaults images change
};

// Leaves `store` with the defaults images of `source` and the variables that `keepFlags` name. Boot time only.
EFI_STATUS NvramResetToDefaults(NVRAM_STORE_DESCRIPTOR& store, DefaultsSource source, uint8_t keepFlags);
