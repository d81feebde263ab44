// The firmware core's lists of volumes and of what their directories hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"
#include "uefi/device_path.h"
#include "uefi/file_system.h"

inline constexpr EFI_GUID gVolumeBrowseProtocolGuid = Guid("BBBC1551-235F-4C6C-8E55-2FF103861E6A");

enum VOLUME_TYPE : uint16_t {
  VOLUME_TYPE_UNKNOWN = 0,
  VOLUME_TYPE_FLOPPY = 1,
  VOLUME_TYPE_PARTITION = 2,
  VOLUME_TYPE_ATAPI = 3,
  VOLUME_TYPE_REMOVABLE_PARTITION = 5,
  VOLUME_TYPE_NETWORK = 6,
  VOLUME_TYPE_REMOVABLE_ATAPI = 7,
};

struct VOLUME_LINK {
  VOLUME_LINK* Forward;
  VOLUME_LINK* Back;
};

// The part of an entry that ListDirectory takes. Its texts are pool blocks, which FreeList frees.
struct VOLUME_LOCATION {
  const EFI_DEVICE_PATH_PROTOCOL* DevicePath;  // of the volume
  EFI_FILE_PROTOCOL* Handle;  // the volume's root, or a directory that holds the entry; null without a medium
  char16_t* Path;             // from the root, starting with a backslash
  char16_t* FileName;
  char16_t* Label;
  char16_t* SecondName;
  char16_t* VolumeName;  // a client may fill in a missing one
  VOLUME_TYPE Type;
  uint8_t Reserved[78];
  bool AtRoot;
  bool IsDirectory;
};

// A volume, a directory or a file. The links of a list form a ring.
struct VOLUME_ENTRY {
  uint64_t Reserved;
  VOLUME_LINK Link;
  VOLUME_LOCATION Location;

  VOLUME_ENTRY* Next() const {
    return reinterpret_cast<VOLUME_ENTRY*>(reinterpret_cast<uint8_t*>(Link.Forward) - offsetof(VOLUME_ENTRY, Link));
  }
};
static_assert(offsetof(VOLUME_ENTRY, Link) == 8 && offsetof(VOLUME_ENTRY, Location) == 24);
static_assert(offsetof(VOLUME_ENTRY, Location.Type) == 80 && offsetof(VOLUME_ENTRY, Location.AtRoot) == 160);

// An empty list has a null first entry. Lists do not depend on one another, and outlast a Rescan.
struct VOLUME_BROWSE_PROTOCOL {
  EFI_STATUS (*GetVolumes)(VOLUME_BROWSE_PROTOCOL* self, VOLUME_ENTRY** first, size_t* count);
  // Below the root, "." and ".." come first.
  EFI_STATUS (*ListDirectory)(VOLUME_BROWSE_PROTOCOL* self, VOLUME_LOCATION* directory, VOLUME_ENTRY** first,
                              size_t* count);
  // Looks for the volumes that GetVolumes will report. Both arguments are 0.
  EFI_STATUS (*Rescan)(VOLUME_BROWSE_PROTOCOL* self, uint64_t, uint64_t);
  EFI_STATUS (*FreeList)(VOLUME_BROWSE_PROTOCOL* self, VOLUME_ENTRY** first);
};
