// The records by which a firmware image describes itself. docs/firmware-update.md has the whole picture.
#pragma once

#include <bit>

#include "uefi/base.h"

inline constexpr uint32_t FW_IMAGE_SIZE = 0x04000000;
inline constexpr uint32_t FW_IMAGE_WINDOW = 0xF8000000;
inline constexpr uint32_t FW_BLOCK_SIZE = 0x1000;

inline constexpr EFI_GUID gFwIdFileGuid = Guid("3FD1D3A2-99F7-420B-BC69-8BB1D492A332");
inline constexpr EFI_GUID gFwRomInfoFileGuid = Guid("56E14F88-234B-4C34-B204-299670447247");
inline constexpr EFI_GUID gFwDmiFileGuid = Guid("FD44820B-F1AB-41C0-AE4E-0C55556EB9BD");

// From the start of a file: behind its header and the header of its one section.
inline constexpr uint32_t FW_FILE_DATA_OFFSET = 28;
inline constexpr uint32_t FW_ID_BLOCK_OFFSET = 44;

struct FW_OEM_IDENTITY {
  char OemId[6];
  char TableId[8];
};

// The identity area follows: what makes one board differ from the next.
struct [[gnu::packed]] FW_ID_BLOCK {
  uint8_t Reserved[53];
  FW_OEM_IDENTITY Oem;
  uint32_t IdentityLength;
};
static_assert(sizeof(FW_ID_BLOCK) == 71);

struct FW_TOOL_VERSION {
  uint8_t Major;
  uint8_t Minor;
};

enum class FW_PROTECTION : uint8_t { None = 0, RegionSums = 1, SignedCapsule = 3, Signed = 4, SignedOnRestart = 5 };

inline constexpr uint8_t FW_ROM_ALLOWS_DRY_RUN = 1 << 1;

// Texts that fill their field have no terminator. The two offsets count from the start of this record.
struct [[gnu::packed]] FW_ROM_INFO {
  uint8_t Reserved0[10];
  FW_TOOL_VERSION ToolVersions[2];
  uint8_t Reserved14[14];
  uint8_t Flags;
  uint8_t Reserved29[3];
  uint8_t BoardId[8];
  char Version[4];
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
  uint8_t Reserved48[16];
  char Model[32];
  uint16_t RegionTableOffset;
  uint8_t RegionCount;
  FW_PROTECTION Protection;
  uint16_t PreserveListOffset;
  uint8_t PreserveCount;
  uint8_t Reserved103[89];
  uint16_t ImageVersion;
};
static_assert(offsetof(FW_ROM_INFO, RegionTableOffset) == 96);
static_assert(sizeof(FW_ROM_INFO) == 194);

enum class FW_REGION_TYPE : uint8_t { Firmware = 1, Identity = 7, Unwritten = 8, CarriedOver = 10 };

struct [[gnu::packed]] FW_ROM_REGION {
  uint32_t Address;  // a flash offset, or an address from FW_IMAGE_WINDOW up
  uint32_t Size;
  uint16_t Count;  // the region covers Size * Count bytes
  FW_REGION_TYPE Type;
  uint8_t Reserved;
  uint32_t StoredSum;
};
static_assert(sizeof(FW_ROM_REGION) == 16);

// The image builder reads the key from this file.
inline constexpr uint32_t FW_REGION_SUM_KEY = 0x5A17C3E9;

// What is stored for the sum of a region's 32-bit words. The index is mixed in so that regions cannot trade places.
constexpr uint32_t FwMixRegionSum(uint32_t sum, size_t index) {
  return std::rotl(sum, static_cast<int>(index % 32)) ^ FW_REGION_SUM_KEY;
}

inline constexpr uint32_t FW_PRESERVE_TAG_DMI = 0x24646D69;

// A file, in the volume of FW_ROM_INFO, whose data outlives an update.
struct [[gnu::packed]] FW_PRESERVE_ENTRY {
  uint32_t Tag;
  uint32_t Size;
  uint16_t Reserved8;
  EFI_GUID File;
  uint16_t Kind;
  uint32_t Reserved28;
};
static_assert(sizeof(FW_PRESERVE_ENTRY) == 32);
