// The window that shows a text-mode box, and passes the keys typed into it on to the console's reader.
#pragma once

#include "gui/engine/console/text_box.h"
#include "gui/engine/window/class_registry.h"

extern const WindowClass kConsoleBoxPopupClass;

// Opens the popup for this box, or only changes its text if it already shows that box.
void ConsoleShowBoxPopup(const TEXT_BOX& box, const char16_t* text);
void ConsoleCloseBoxPopup();
