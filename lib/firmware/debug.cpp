// The deliverables say nothing.
#include "lib/debug.h"

void DebugPrintList(std::u16string_view, std::span<const PrintArgument>) {}
void DebugTextPlaced(std::u16string_view, const TextPlace&) {}
void DebugAreaCleared(const ScreenArea&) {}
void DebugPointerDrawn(const ScreenArea&) {}
