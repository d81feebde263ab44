// The debug library, chosen at link time: silent in the deliverables, connected to the virtual board elsewhere.
#pragma once

#include "lib/print.h"

void DebugPrintList(std::u16string_view format, std::span<const PrintArgument> arguments);

// Writes one line.
template <typename... Arguments>
void DebugPrint(std::u16string_view format, const Arguments&... arguments) {
  DebugPrintList(format, std::array<PrintArgument, sizeof...(Arguments)>{PrintArgument(arguments)...});
}

// Screen pixels; right and bottom are exclusive.
struct ScreenArea {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;
};

// Where a text went. The box takes in every character's cell, blanks too; the letters' box leaves out blanks at either
// end; the visible area is what the window that drew the text shows of itself, and of a rectangle it clipped to.
struct TextPlace {
  ScreenArea Box;
  ScreenArea Letters;
  ScreenArea Visible;
  uint32_t Colour = 0;  // 0xFFRRGGBB of the letters where they are solid; 0 when a picture fills them
};

// Between them these two tell a test harness what can be read on the screen.
void DebugTextPlaced(std::u16string_view text, const TextPlace& place);
// The area is being painted over, so the texts in it are gone.
void DebugAreaCleared(const ScreenArea& area);
// The pointer is drawn over this area now, or nowhere when it is empty. It covers what lies below it only until it
// moves, so a harness does not take a text under it for one that the page hides.
void DebugPointerDrawn(const ScreenArea& area);
// For a text that nothing clips: all of its box can be seen.
inline void DebugTextDrawn(std::u16string_view text, const ScreenArea& area) {
  DebugTextPlaced(text, TextPlace{.Box = area, .Letters = area, .Visible = area});
}
