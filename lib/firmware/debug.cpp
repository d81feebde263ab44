// The deliverables say nothing.
#include "lib/debug.h"

void DebugPrintList(std::u16string_view, std::span<const PrintArgument>) {}
void DebugTextDrawn(std::u16string_view, const ScreenArea&) {}
void DebugAreaCleared(const ScreenArea&) {}
