// The pointer: its input as window messages, and the image that is drawn over the flushed screen.
#pragma once

#include <cstdint>

#include "record/gui_keys.h"
#include "record/gui_window.h"

// The topmost window, of `root` and its descendants, that claims a screen position.
GUI_WINDOW* WndHitTest(GUI_WINDOW* root, GUI_POINT position, uint32_t buttons = 0);

// The capture window gets all pointer input; null ends that. Returns the previous one, which a drag restores.
GUI_WINDOW* WndExchangeHook(GUI_WINDOW* capture);
GUI_WINDOW* WndGetCapture();

// In screen coordinates.
GUI_POINT WndGetPointerPosition();
EFI_STATUS WndSetPointerPosition(int32_t x, int32_t y);
// Confines the pointer; null is the whole screen.
void WndSetPointerClip(const GUI_RECT* rect);
// 0 is the default speed.
EFI_STATUS WndSetPointerSpeed(uint32_t setting);

// A hidden pointer gives no input.
void WndShowPointer(bool show);
uint32_t WndGetPointerShape();
// Takes a GUI_POINTER_SHAPE and returns the shape now in force; others are refused.
uint32_t WndSetPointerShape(uint32_t shape);
// The image of GUI_POINTER_CUSTOM.
void WndSetCustomPointerImage(uint32_t imageId);
// Takes the image away from where it was and draws it, in the current shape, at a screen position.
void WndMovePointerImage(int32_t x, int32_t y);

// Destroys the hint popup, if one is open: the child GUI_WND_HINT_POPUP of the desktop.
void WndCloseHint();
