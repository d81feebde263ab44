// Finds a frame of box-drawing characters on the captured text screen and reads what it says.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/engine/console/text_console.h"

struct TEXT_SCREEN {
  char16_t Cells[kConsoleRows * kConsoleColumns];

  char16_t At(int32_t column, int32_t row) const { return Cells[row * kConsoleColumns + column]; }
};

// The columns and rows of the frame itself.
struct TEXT_BOX {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;

  bool operator==(const TEXT_BOX&) const = default;
};

bool IsBoxDrawing(char16_t character);

// The first frame in reading order that has its two upper corners and its lower left one.
std::optional<TEXT_BOX> ConsoleFindTextBox(const TEXT_SCREEN& screen);

// The inner lines, trimmed and joined by line feeds, in pool memory; null without memory.
char16_t* ReadTextBox(const TEXT_SCREEN& screen, const TEXT_BOX& box);
