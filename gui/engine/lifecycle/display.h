// The display: which graphics output is used, its mode, and the way to it past the console take-over.
#pragma once

#include <cstdint>
#include <span>

#include "uefi/base.h"
#include "uefi/graphics_output.h"

struct SCREEN_SIZE {
  uint32_t Width;
  uint32_t Height;

  bool operator==(const SCREEN_SIZE&) const = default;
};

// The size all layouts are written for, and the mode the setup starts in.
inline constexpr SCREEN_SIZE kDesignScreenSize = {1920, 1080};
inline constexpr SCREEN_SIZE kSafeScreenSize = {1024, 768};

SCREEN_SIZE CurrentScreenSize();
// The size before the last mode change, from which windows rescale.
SCREEN_SIZE PreviousScreenSize();
// 16:10 or wider.
bool IsWideScreen();

// The real resolution, whatever mode other clients believe they have set. Either pointer may be null.
EFI_STATUS GuiGetScreenResolution(uint32_t* width, uint32_t* height);
// Acts as any other client of the graphics output does: while the console is taken over the mode is only recorded.
EFI_STATUS GuiSetScreenResolution(uint32_t width, uint32_t height);

// Sends a rectangle of a screen-sized image, `pitch` pixels a row, to the same place on the display.
void DisplayPresent(const uint32_t* pixels, uint32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height);
void ClearScreenBlack();

// Both set the real mode nearest to `wanted`. Only the first makes it the size that windows are laid out for.
EFI_STATUS SetClosestDisplayMode(SCREEN_SIZE wanted);
EFI_STATUS SwitchToClosestMode(SCREEN_SIZE wanted);

// Picks the engine's output, else the system's first, else one that shows nothing.
void LocateGraphicsOutput();
EFI_GRAPHICS_OUTPUT_PROTOCOL* GraphicsOutput();
// Puts the output back into the mode it was found in and forgets it.
void ReleaseGraphicsOutput();

// The sizes the user may choose from, in mode order.
std::span<const SCREEN_SIZE> ResolutionCandidates();
// The size of a mode, or 0 x 0 if the output does not tell.
SCREEN_SIZE QueryDisplayMode(uint32_t mode);
