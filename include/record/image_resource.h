// The image resource file of the graphical setup and the font packages in it, as the font tool writes them.
#pragma once

#include <cstddef>
#include <cstdint>

enum IMAGE_KIND : uint8_t {
  IMAGE_KIND_JPEG = 4,
  IMAGE_KIND_FONT = 6,
  IMAGE_KIND_PNG = 7,
  IMAGE_KIND_GROUP = 8,  // a run of IMAGE_GROUP_MEMBER records
};

inline constexpr uint16_t IMAGE_RESOURCE_TAG = 6500;
inline constexpr size_t IMAGE_RESOURCE_SLOTS = 32;

// The file is a run of these, each followed by its data.
struct [[gnu::packed]] IMAGE_RESOURCE_RECORD {
  uint16_t Tag;
  uint8_t Slot;
  IMAGE_KIND Kind;
  uint32_t Length;
};
static_assert(sizeof(IMAGE_RESOURCE_RECORD) == 8);

inline constexpr uint8_t GUI_IMAGE_GROUP_TAG = 0xCC;
inline constexpr size_t IMAGE_GROUP_SIZE = 256;

struct [[gnu::packed]] IMAGE_GROUP_MEMBER {
  uint8_t Tag;
  uint8_t Value;  // ends up in the member's vertical slice word
  uint8_t Index;
  IMAGE_KIND Kind;
  uint32_t Length;
};
static_assert(sizeof(IMAGE_GROUP_MEMBER) == 8);

inline constexpr uint32_t FONT_SIGNATURE = 0x544E4F46;  // "FONT"
inline constexpr uint16_t FONT_MODE_PRINTABLE = 1000;   // the first drawable character is "!"
inline constexpr int32_t FONT_BASE_CELL = 24;
inline constexpr int32_t FONT_MASTER_CELL = 96;  // every cell size divides it
inline constexpr size_t FONT_MAX_GLYPHS = 4096;

// Followed by GlyphCount records: a FONT_GLYPH, then CellSize x CellSize bytes of coverage, row by row. There are no
// bearings: baseline and side margins are part of the picture.
struct [[gnu::packed]] FONT_PACKAGE {
  uint32_t Signature;
  uint16_t CellSize;
  uint16_t Mode;
  uint8_t Flags;
  uint8_t Reserved1;
  uint16_t FirstDrawable;  // unless Mode is FONT_MODE_PRINTABLE
  uint16_t Reserved2;
  uint16_t GlyphCount;
  uint16_t RecordSize;  // these two are filled in on loading
  uint16_t RowLength;
  uint8_t Reserved3[12];
};
static_assert(sizeof(FONT_PACKAGE) == 32);

struct [[gnu::packed]] FONT_GLYPH {
  char16_t Code;
  int16_t Advance;
};
static_assert(sizeof(FONT_GLYPH) == 4);

constexpr size_t FontRecordSize(size_t cellSize) { return sizeof(FONT_GLYPH) + cellSize * cellSize; }
