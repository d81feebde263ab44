// Firmware volumes: the file system of the flash, and the protocol that reads it.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiFirmwareVolume2ProtocolGuid = Guid("220E73B6-6BDB-4413-8405-B974B108619A");
inline constexpr EFI_GUID gEfiFirmwareFileSystem2Guid = Guid("8C8CE578-8A3D-4F1C-9935-896185C32DD3");

inline constexpr uint32_t EFI_FVH_SIGNATURE = Signature("_FVH");
inline constexpr uint32_t EFI_FVB2_ERASE_POLARITY = 0x800;

struct [[gnu::packed]] EFI_FV_BLOCK_MAP_ENTRY {
  uint32_t NumBlocks;
  uint32_t Length;
};

// The block map follows, ended by an entry of zeros.
struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_HEADER {
  uint8_t ZeroVector[16];
  EFI_GUID FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  uint32_t Attributes;
  uint16_t HeaderLength;
  uint16_t Checksum;
  uint16_t ExtHeaderOffset;
  uint8_t Reserved;
  uint8_t Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_EXT_HEADER {
  EFI_GUID FvName;
  uint32_t ExtHeaderSize;
};

// The three-byte size of a file or a section, which includes its header.
struct EFI_FFS_SIZE {
  uint8_t Bytes[3];

  constexpr uint32_t Get() const { return Bytes[0] | Bytes[1] << 8 | Bytes[2] << 16; }
};

inline constexpr size_t EFI_FFS_FILE_ALIGNMENT = 8;
inline constexpr uint8_t EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr uint8_t EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr uint8_t EFI_FV_FILETYPE_FFS_PAD = 0xF0;
inline constexpr uint8_t FFS_ATTRIB_CHECKSUM = 0x40;
inline constexpr uint8_t FFS_FIXED_CHECKSUM = 0xAA;

// The steps in a file's life. On a flash that erases to ones the State byte holds their complement.
inline constexpr uint8_t EFI_FILE_HEADER_CONSTRUCTION = 0x01;
inline constexpr uint8_t EFI_FILE_HEADER_VALID = 0x02;
inline constexpr uint8_t EFI_FILE_DATA_VALID = 0x04;
inline constexpr uint8_t EFI_FILE_MARKED_FOR_UPDATE = 0x08;
inline constexpr uint8_t EFI_FILE_DELETED = 0x10;
inline constexpr uint8_t EFI_FILE_HEADER_INVALID = 0x20;

struct [[gnu::packed]] EFI_FFS_FILE_HEADER {
  EFI_GUID Name;
  uint8_t HeaderChecksum;
  uint8_t FileChecksum;
  uint8_t Type;
  uint8_t Attributes;
  EFI_FFS_SIZE Size;
  uint8_t State;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

inline constexpr size_t EFI_SECTION_ALIGNMENT = 4;
inline constexpr uint8_t EFI_SECTION_RAW = 0x19;

struct EFI_COMMON_SECTION_HEADER {
  EFI_FFS_SIZE Size;
  uint8_t Type;
};
static_assert(sizeof(EFI_COMMON_SECTION_HEADER) == 4);

// The drivers only ever read sections, so the other services stay untyped.
struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  void* GetVolumeAttributes;
  void* SetVolumeAttributes;
  void* ReadFile;
  // With *buffer null the section is returned in a new pool block.
  EFI_STATUS (*ReadSection)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* file, uint8_t sectionType,
                            size_t instance, void** buffer, size_t* size, uint32_t* authenticationStatus);
  void* WriteFile;
  void* GetNextFile;
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
  void* GetInfo;
  void* SetInfo;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME2_PROTOCOL) == 80);
