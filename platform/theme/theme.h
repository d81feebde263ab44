// The theme provider: the plug-in that gives the graphical setup its look. One look comes in the several generations
// of layout that the setup knows; the theme number says which.
#pragma once

#include "lib/result.h"
#include "protocol/gui_helper.h"
#include "protocol/gui_plugin.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_window.h"
#include "record/theme_ids.h"

extern constinit GUI_PLUGIN_PROTOCOL gProvider;

inline GUI_TOOLKIT_PROTOCOL& Toolkit() { return *gProvider.Toolkit; }
inline int32_t ScaleX(int32_t x) { return gProvider.Helper->GfxScaleX(x); }
inline int32_t ScaleY(int32_t y) { return gProvider.Helper->GfxScaleY(y); }
inline GUI_RECT Scaled(const GUI_RECT& design) {
  return {ScaleX(design.Left), ScaleY(design.Top), ScaleX(design.Right), ScaleY(design.Bottom)};
}

// Each generation has what the one before it brought.
enum class Generation : uint8_t {
  Classic,  // the setup draws framed dialogs itself
  Flat,     // the theme shapes the dialogs
  Current,  // header buttons, the menu selector, and screens laid out on cards
};

inline Generation ThemeGeneration() {
  if (gProvider.Number >= THEME_NUMBER_FIRST_CURRENT) return Generation::Current;
  return gProvider.Number >= THEME_NUMBER_FIRST_FLAT ? Generation::Flat : Generation::Classic;
}

// colors.cpp
uint32_t GetColor(uint32_t index);

// images.cpp
int32_t GetImageIndex(uint32_t imageId);
EFI_STATUS LoadImages();

// metrics.cpp
uint64_t GetMetric(uint64_t metric, uint64_t argument);
void GetLayoutRect(uint64_t selector, GUI_RECT* rect);

// window_styles.cpp
void StyleWindow(GUI_WINDOW* window, uint16_t classId, uint16_t subId, uint32_t windowId);

// chrome.cpp. Dialogs from the flat generation on: the shadow is part of the art and is not scaled; the rest is in
// design pixels.
constexpr int32_t kDialogShadow = 12;
constexpr int32_t kDialogPadding = 24;
constexpr int32_t kDialogTitleHeight = 60;
constexpr int32_t kDialogTitleGap = 14;
constexpr int32_t kTitledDialogFrameHeight = 2 * kDialogShadow + kDialogTitleHeight + kDialogTitleGap + kDialogPadding;

// The class table is rebuilt at each start of the setup, so this is too.
EFI_STATUS InstallChrome();
