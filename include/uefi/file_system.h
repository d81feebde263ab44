// The simple file system and file protocols, and the records that GetInfo and SetInfo exchange.
#pragma once

#include "uefi/system_table.h"

inline constexpr EFI_GUID gEfiSimpleFileSystemProtocolGuid = Guid("964E5B22-6459-11D2-8E39-00A0C969723B");
inline constexpr EFI_GUID gEfiFileInfoGuid = Guid("09576E92-6D3F-11D2-8E39-00A0C969723B");
inline constexpr EFI_GUID gEfiFileSystemInfoGuid = Guid("09576E93-6D3F-11D2-8E39-00A0C969723B");
inline constexpr EFI_GUID gEfiFileSystemVolumeLabelInfoIdGuid = Guid("DB47D7D3-FE81-11D3-9A35-0090273FC14D");

inline constexpr uint64_t EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_REVISION = 0x00010000;
inline constexpr uint64_t EFI_FILE_PROTOCOL_REVISION = 0x00010000;

// The valid modes are read, read and write, and all three.
inline constexpr uint64_t EFI_FILE_MODE_READ = 0x1;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 0x2;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = 0x8000000000000000;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
inline constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;
inline constexpr uint64_t EFI_FILE_VALID_ATTR = 0x37;

inline constexpr uint64_t EFI_FILE_POSITION_END = ~uint64_t{0};

struct EFI_FILE_INFO {
  uint64_t Size;  // of this record, with the whole name
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
  char16_t FileName[1];  // runs on to its terminator
};
inline constexpr size_t SIZE_OF_EFI_FILE_INFO = offsetof(EFI_FILE_INFO, FileName);
static_assert(SIZE_OF_EFI_FILE_INFO == 80);

struct EFI_FILE_SYSTEM_INFO {
  uint64_t Size;  // of this record, with the whole label
  bool ReadOnly;
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
  char16_t VolumeLabel[1];  // runs on to its terminator
};
inline constexpr size_t SIZE_OF_EFI_FILE_SYSTEM_INFO = offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel);
static_assert(SIZE_OF_EFI_FILE_SYSTEM_INFO == 36);

struct EFI_FILE_PROTOCOL {
  uint64_t Revision;
  EFI_STATUS (*Open)(EFI_FILE_PROTOCOL* self, EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode,
                     uint64_t attributes);
  EFI_STATUS (*Close)(EFI_FILE_PROTOCOL* self);
  EFI_STATUS (*Delete)(EFI_FILE_PROTOCOL* self);  // closes the file too
  // A directory yields one EFI_FILE_INFO a call, and a size of 0 at its end.
  EFI_STATUS (*Read)(EFI_FILE_PROTOCOL* self, size_t* size, void* buffer);
  EFI_STATUS (*Write)(EFI_FILE_PROTOCOL* self, size_t* size, const void* buffer);
  EFI_STATUS (*GetPosition)(EFI_FILE_PROTOCOL* self, uint64_t* position);
  EFI_STATUS (*SetPosition)(EFI_FILE_PROTOCOL* self, uint64_t position);
  EFI_STATUS (*GetInfo)(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, size_t* size, void* buffer);
  EFI_STATUS (*SetInfo)(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, size_t size, const void* buffer);
  EFI_STATUS (*Flush)(EFI_FILE_PROTOCOL* self);
};
static_assert(sizeof(EFI_FILE_PROTOCOL) == 88);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  uint64_t Revision;
  EFI_STATUS (*OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root);
};
static_assert(sizeof(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL) == 16);
