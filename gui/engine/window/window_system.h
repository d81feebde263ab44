// Start and stop of the window system, and what it needs from the controls and pages above it.
#pragma once

#include <cstdint>

#include "gui/engine/window/tree.h"
#include "record/gui_window.h"

// Allocates the window pool, the queues, the timers, the dirty rectangles and the style table, and resets the pointer
// and the keyboard. The classes and the screen bitmaps come separately.
EFI_STATUS WndStart();
// Frees all of that and the class table, and empties the wait set. No window gets a message.
void WndStop();

// The top of the driver fills this table, in gui/window_hooks.cpp.
struct WindowHooks {
  void (*ShowHintPopup)(int32_t x, int32_t y, TextRef hint);
  uint64_t (*ShowKeyPrompt)(TextRef text);
  EFI_STATUS (*OpenOptionListPopup)(uint64_t owner, int32_t visibleRows);
  void (*MarkNextPopupAsLanguageChoice)();
  EFI_STATUS (*OpenFanControlPage)();
  EFI_STATUS (*OpenRgbLightingPage)();
  EFI_STATUS (*OpenBiosUpdatePage)(void* pathOrImage, uint64_t imageSize);
  EFI_STATUS (*OpenSpdSetupPage)();
  void (*RunSettingsProfileMenu)(bool save);
  void (*GoToFavoritesPage)();
};
extern const WindowHooks gWindowHooks;

// Other modules may name the desktop as a parent by passing 1.
inline GUI_WINDOW* WndParentForModule(GUI_WINDOW* parent) { return GUI_WORD(parent) == 1 ? gWindows.Desktop : parent; }
GUI_WINDOW* WndCreateForModule(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               TextRef text, uint32_t style, uint16_t classId, const void* createData);
