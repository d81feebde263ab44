// Layouts are written for a 1920 x 1080 screen and scaled to the real one where they are used.
#pragma once

#include "record/gui_graphics.h"

inline constexpr int32_t kDesignWidth = 1920;
inline constexpr int32_t kDesignHeight = 1080;

// All round toward zero. Scaling a width and scaling two edges can differ by a pixel.
int32_t GfxScaleX(int32_t x);
int32_t GfxScaleY(int32_t y);
int32_t GuiUnscaleX(int32_t x);
int32_t GuiUnscaleY(int32_t y);
void GfxScaleRect(GUI_RECT* rect);

// Both scale the edges of a design rectangle given by corner and size.
GUI_RECT ScaledRect(int32_t x, int32_t y, int32_t width, int32_t height);
void MakeScaledRect(GUI_RECT* rect, const GUI_BOX* design);

// The screen size is read once and cached. Forget it when the resolution changes.
void GfxUpdateScreenSize();
void GfxForgetScreenSize();
