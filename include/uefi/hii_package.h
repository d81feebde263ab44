// The formats of HII package lists and of their string and image packages. Nothing in them is aligned.
#pragma once

#include "uefi/base.h"

// On an image's handle: its interface is the image's EFI_HII_PACKAGE_LIST_HEADER.
inline constexpr EFI_GUID gEfiHiiPackageListProtocolGuid = Guid("6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC");

using EFI_HII_HANDLE = void*;
using EFI_STRING_ID = uint16_t;
using EFI_IMAGE_ID = uint16_t;

struct [[gnu::packed]] EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  uint32_t PackageLength;  // with this header and the end package
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

// What gEfiHiiPackageListProtocolGuid's interface points at.
using EFI_HII_PACKAGE_LIST_PROTOCOL = EFI_HII_PACKAGE_LIST_HEADER;

enum : uint8_t {
  EFI_HII_PACKAGE_TYPE_ALL = 0x00,
  EFI_HII_PACKAGE_TYPE_GUID = 0x01,
  EFI_HII_PACKAGE_FORMS = 0x02,
  EFI_HII_PACKAGE_STRINGS = 0x04,
  EFI_HII_PACKAGE_FONTS = 0x05,
  EFI_HII_PACKAGE_IMAGES = 0x06,
  EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07,
  EFI_HII_PACKAGE_DEVICE_PATH = 0x08,
  EFI_HII_PACKAGE_END = 0xDF,
};

struct [[gnu::packed]] EFI_HII_PACKAGE_HEADER {
  uint32_t Length : 24;  // with this header
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

struct [[gnu::packed]] EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint32_t HdrSize;
  uint32_t StringInfoOffset;  // of the first string block, from the start of the package
  char16_t LanguageWindow[16];
  EFI_STRING_ID LanguageName;
  char Language[1];  // runs on to its terminator
};
static_assert(offsetof(EFI_HII_STRING_PACKAGE_HDR, Language) == 46);

// A string block opens with one of these bytes. Ids count from 1.
enum : uint8_t {
  EFI_HII_SIBT_END = 0x00,
  EFI_HII_SIBT_STRING_SCSU = 0x10,        // text
  EFI_HII_SIBT_STRING_SCSU_FONT = 0x11,   // font byte, text
  EFI_HII_SIBT_STRINGS_SCSU = 0x12,       // 16-bit count, texts
  EFI_HII_SIBT_STRINGS_SCSU_FONT = 0x13,  // font byte, 16-bit count, texts
  EFI_HII_SIBT_STRING_UCS2 = 0x14,        // the same four, with UCS-2 texts
  EFI_HII_SIBT_STRING_UCS2_FONT = 0x15,
  EFI_HII_SIBT_STRINGS_UCS2 = 0x16,
  EFI_HII_SIBT_STRINGS_UCS2_FONT = 0x17,
  EFI_HII_SIBT_DUPLICATE = 0x20,  // 16-bit id of the string it repeats
  EFI_HII_SIBT_SKIP2 = 0x21,      // 16-bit count of unused ids
  EFI_HII_SIBT_SKIP1 = 0x22,      // 8-bit count of unused ids
  EFI_HII_SIBT_EXT1 = 0x30,       // second type byte, then the block's whole length in 8, 16 or 32 bits
  EFI_HII_SIBT_EXT2 = 0x31,
  EFI_HII_SIBT_EXT4 = 0x32,
};

struct [[gnu::packed]] EFI_HII_IMAGE_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint32_t ImageInfoOffset;  // of the first image block, from the start of the package
  uint32_t PaletteInfoOffset;
};
static_assert(sizeof(EFI_HII_IMAGE_PACKAGE_HDR) == 12);

// An image block opens with one of these bytes. Ids count from 1.
enum : uint8_t {
  EFI_HII_IIBT_END = 0x00,
  EFI_HII_IIBT_IMAGE_JPEG = 0x18,  // 32-bit size, file
  EFI_HII_IIBT_IMAGE_PNG = 0x19,   // 32-bit size, file
  EFI_HII_IIBT_DUPLICATE = 0x20,   // these and the following as in string blocks
  EFI_HII_IIBT_SKIP2 = 0x21,
  EFI_HII_IIBT_SKIP1 = 0x22,
  EFI_HII_IIBT_EXT1 = 0x30,
  EFI_HII_IIBT_EXT2 = 0x31,
  EFI_HII_IIBT_EXT4 = 0x32,
};
