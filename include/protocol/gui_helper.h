// The graphical setup's table of small utilities, for the setup engine and for plug-ins. The order of the slots is
// fixed. The headers in gui/engine/util/ and gui/engine/codec/ describe each function.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

inline constexpr EFI_GUID gGuiHelperProtocolGuid = Guid("C58B73FF-CD15-40FB-888F-74A415DD91CC");

// Negative, zero or positive as the element sorts before, with or after the key.
using SORTED_ARRAY_COMPARE = intptr_t (*)(const void* element, const void* key);

struct SORTED_ARRAY {
  void* Elements;
  SORTED_ARRAY_COMPARE Compare;  // null keeps the order of insertion
  uint32_t Step;
  uint32_t Capacity;
  uint32_t Count;
  uint32_t ElementSize;
};
static_assert(sizeof(SORTED_ARRAY) == 32);

struct GUI_HELPER_PROTOCOL {
  // Memory
  EFI_STATUS (*UtilAllocZeroed)(void** block, size_t size);
  void (*UtilFreeAndClear)(void** block);
  EFI_STATUS (*UtilRealloc)(void** block, size_t oldSize, size_t newSize);
  void (*UtilZeroMem)(void* buffer, size_t size);
  void (*UtilCopyMem)(void* destination, const void* source, ptrdiff_t size);
  int32_t (*UtilCompareMem)(const void* a, const void* b, size_t size);

  // Strings and characters
  size_t (*UtilStrLen)(const char16_t* text);
  void (*UtilStrCat)(char16_t* destination, const char16_t* source);
  char16_t (*UtilStrNCat)(char16_t* destination, const char16_t* source, size_t limit);
  void (*UtilStrCpy)(char16_t* destination, const char16_t* source);
  char16_t* (*UtilStrDup)(const char16_t* text);
  void (*UtilStrCpyS)(char16_t* destination, const char16_t* source, size_t size);
  int32_t (*UtilStrCmp)(const char16_t* a, const char16_t* b);
  int32_t (*UtilStrNCmp)(const char16_t* a, const char16_t* b, size_t count);
  char16_t (*UtilToLower)(char16_t c);
  char16_t (*UtilToUpper)(char16_t c);
  bool (*UtilIsAlpha)(char16_t c);
  bool (*UtilIsDigit)(char16_t c);
  bool (*UtilIsNumberChar)(char16_t c);
  bool (*UtilIsSpace)(char16_t c);
  int32_t (*UtilStriCmp)(const char16_t* a, const char16_t* b);
  int32_t (*UtilStrniCmp)(const char16_t* a, const char16_t* b, size_t count);
  char16_t* (*UtilStrStr)(const char16_t* text, const char16_t* part);
  char16_t* (*UtilStriStr)(const char16_t* text, const char16_t* part);
  char16_t* (*UtilStrChr)(const char16_t* text, char16_t character);
  char16_t* (*UtilStrRChr)(const char16_t* text, char16_t character);
  char16_t* (*UtilStrTok)(char16_t* text, const char16_t* separators);
  void (*UtilStrTrim)(char16_t* text);
  bool (*UtilIsBlank)(const char16_t* text);
  void (*UtilAsciiToStr)(char16_t* destination, const char* source, size_t size);
  void (*UtilCopyStringList)(char16_t* destination, const char16_t* source, size_t size);
  char16_t* (*UtilFileExtension)(const char16_t* path);

  // Numbers, the calendar and firmware files
  int32_t (*UtilAbs)(int32_t value);
  int32_t (*UtilSquare)(int32_t value);
  bool (*UtilIsLeapYear)(int32_t year);
  int32_t (*UtilDaysInMonth)(int32_t year, int32_t month);
  int32_t (*UtilDayOfWeek)(int32_t year, int32_t month, int32_t day);
  EFI_STATUS (*UtilReadFvRawSection)(const EFI_GUID* file, void** buffer, size_t* size);

  // Rectangles
  bool (*UtilPointInRect)(const GUI_RECT* rect, int32_t x, int32_t y);
  void (*UtilSetRect)(GUI_RECT* rect, int32_t x, int32_t y, int32_t width, int32_t height);
  void (*UtilOffsetRect)(GUI_RECT* rect, int32_t dx, int32_t dy);
  void (*UtilInflateRect)(GUI_RECT* rect, int32_t dx, int32_t dy);
  bool (*UtilIntersectRect)(GUI_RECT* result, const GUI_RECT* a, const GUI_RECT* b);
  bool (*UtilUnionRect)(GUI_RECT* result, const GUI_RECT* a, const GUI_RECT* b);
  void (*UtilClearRect)(GUI_RECT* rect);
  bool (*UtilIsRectEmpty)(const GUI_RECT* rect);
  int32_t (*UtilRectWidth)(const GUI_RECT* rect);
  int32_t (*UtilRectHeight)(const GUI_RECT* rect);
  int32_t (*UtilCenterOffset)(int32_t outer, int32_t inner);
  void (*GuiRect64To32)(GUI_RECT* result, const GUI_RECT64* rect);
  void (*GuiRect32To64)(GUI_RECT64* result, const GUI_RECT* rect);

  // The clock
  uint64_t (*GetMilliseconds)();
  uint64_t (*GetMicroseconds)();

  // PNG
  EFI_STATUS (*GfxEncodeScreenPng)(const GUI_COLOUR* pixels, uint32_t width, uint32_t height, void** png,
                                   size_t* pngSize);
  EFI_STATUS (*GfxDecodePng)(GUI_COLOUR** pixels, uint32_t* width, uint32_t* height, const void* png, size_t pngSize);
  EFI_STATUS (*GfxPackBytesAsPng)(const void* bytes, size_t size, void** png, size_t* pngSize);
  EFI_STATUS (*GfxUnpackBytesFromPng)(void** bytes, size_t* size, const void* png, size_t pngSize);
  uint32_t (*GfxGetCodecError)();

  // Scaling from the design screen
  void (*MakeScaledRect)(GUI_RECT* rect, const GUI_BOX* design);
  int32_t (*GfxScaleX)(int32_t x);
  int32_t (*GfxScaleY)(int32_t y);
  int32_t (*GuiUnscaleX)(int32_t x);
  int32_t (*GuiUnscaleY)(int32_t y);

  // A delay by the tuning back end's guard
  EFI_STATUS (*GuiTuneDelay)(uint32_t delay);

  // Sorted arrays
  EFI_STATUS (*SortedArrayCreate)(SORTED_ARRAY** array, uint32_t step, uint32_t elementSize,
                                  SORTED_ARRAY_COMPARE compare);
  void (*SortedArrayDestroy)(SORTED_ARRAY* array);
  EFI_STATUS (*SortedArrayFind)(const SORTED_ARRAY* array, const void* key, int32_t* index);
  EFI_STATUS (*SortedArrayInsert)(SORTED_ARRAY* array, const void* element);
  EFI_STATUS (*SortedArrayAppend)(SORTED_ARRAY* array, const void* elements, uint32_t count);
  EFI_STATUS (*SortedArrayRemoveAt)(SORTED_ARRAY* array, uint32_t index);
  EFI_STATUS (*SortedArrayRemove)(SORTED_ARRAY* array, const void* key);
  void* (*SortedArrayGetAt)(const SORTED_ARRAY* array, uint32_t index);

  // More strings
  char16_t (*UtilStrToAsciiNoBlanks)(char* destination, const char16_t* source, size_t limit);
  size_t (*UtilAsciiStrLen)(const char* text);
  bool (*UtilStrStartsWith)(const char16_t* text, const char16_t* prefix);
  char16_t* (*UtilCutAtHelpMark)(char16_t* text);
};
static_assert(sizeof(GUI_HELPER_PROTOCOL) == 76 * sizeof(void*));
