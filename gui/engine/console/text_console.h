// The console that text-mode code writes to while the setup owns the screen. It draws nothing: text goes into a
// character screen in memory, and a framed box found there is shown as a popup window.
#pragma once

#include <cstdint>

#include "uefi/base.h"
#include "uefi/text_output.h"

inline constexpr int32_t kConsoleColumns = 127;
inline constexpr int32_t kConsoleRows = 33;

EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* CapturedConsole();

// The character screen and the line cache live as long as the take-over, which calls these.
EFI_STATUS ConsoleStartCapture();
void ConsoleStopCapture();

EFI_STATUS ConsoleClearScreen(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self = nullptr);

// Invalidates the band of the advanced-mode screen whose lines changed since the last call.
void ConsoleRefreshChangedLines();
