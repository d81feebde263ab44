// The interface of the add-on modules that give the graphical setup its look: theme providers, and optionally one
// board module. The plug-in owns the record; the graphical setup fills in the tables and the image set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

struct ENGINE_SERVICES;
struct GUI_BITMAP;
struct GUI_HELPER_PROTOCOL;
struct GUI_RECT;
struct GUI_TOOLKIT_PROTOCOL;
struct GUI_WINDOW;

inline constexpr EFI_GUID gGuiPluginProtocolGuid = Guid("80791D1B-D38B-44E9-9AC1-A4E0C90C6E06");

// Any other signature marks a plain plug-in.
enum GUI_PLUGIN_SIGNATURE : uint32_t {
  GUI_PLUGIN_SIGNATURE_NULL = 0x4C4C554E,   // "NULL": ignored entirely
  GUI_PLUGIN_SIGNATURE_THEME = 0x454D4854,  // "THME"
  GUI_PLUGIN_SIGNATURE_BOARD = 0x5F4D454F,  // "OEM_"
};

enum GUI_PLUGIN_EVENT : uint32_t {
  GUI_PLUGIN_EVENT_STARTED = 0,
  GUI_PLUGIN_EVENT_IMAGES_COMPOSED = 1,
  GUI_PLUGIN_EVENT_SETUP_ENTERED = 2,
  GUI_PLUGIN_EVENT_STOPPING = 3,
};

// Images that are composed at run time, keyed by id. Both arrays hold `Capacity` entries; id 0 marks a free one.
struct GUI_OWN_IMAGE_TABLE {
  int32_t Capacity;
  uint32_t* Ids;
  GUI_BITMAP** Bitmaps;
};

struct GUI_PLUGIN_PROTOCOL {
  char16_t Name[32];  // zero-terminated; the option text of the theme choice
  uint32_t Number;    // the theme number
  uint32_t Signature;

  // The image set. A theme sets `ImageCount` and `PackageListHandle`, then has `GfxLoadImageSet` fill in the rest.
  uint32_t ImageCount;  // the highest HII image id plus one
  GUI_BITMAP* Images;   // indexed by HII image id
  EFI_HANDLE PackageListHandle;
  GUI_OWN_IMAGE_TABLE* OwnImages;

  // Written by the graphical setup before the first event.
  GUI_TOOLKIT_PROTOCOL* Toolkit;
  GUI_HELPER_PROTOCOL* Helper;
  ENGINE_SERVICES* Services;

  EFI_STATUS (*OnEvent)(uint32_t event);
  // ARGB. The further arguments are the caller's, passed through; those who have none pass 0.
  uint32_t (*GetColor)(uint32_t index, uint64_t argument1, uint64_t argument2, uint64_t argument3);
  // An index into `Images`; zero or negative when the id is not one of the theme's images.
  int32_t (*GetImageIndex)(uint32_t imageId);
  // Called for each new window, once it has handled its creation.
  void (*StyleWindow)(GUI_WINDOW* window, uint16_t classId, uint16_t subId, uint32_t windowId);
  // `argument` is the caller's default, which a theme with no opinion hands back; 0 means no answer.
  uint64_t (*GetMetric)(uint64_t metric, uint64_t argument);
  // In screen pixels.
  void (*GetLayoutRect)(uint64_t selector, GUI_RECT* rect);
};
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, Number) == 64);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, Signature) == 68);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, ImageCount) == 72);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, Toolkit) == 104);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, Helper) == 112);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, Services) == 120);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, OnEvent) == 128);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, GetColor) == 136);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, GetImageIndex) == 144);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, StyleWindow) == 152);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, GetMetric) == 160);
static_assert(offsetof(GUI_PLUGIN_PROTOCOL, GetLayoutRect) == 168);
static_assert(sizeof(GUI_PLUGIN_PROTOCOL) == 176);
