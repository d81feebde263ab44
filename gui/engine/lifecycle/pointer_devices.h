// Opens the mice and the cursor service for the window system.
#pragma once

#include "protocol/cursor_service.h"

void OpenPointerDevices();
void ClosePointerDevices();

// Null without a cursor service. Its GetPosition and GetState entries are replaced while the console is taken over:
// read the pointer with ConsoleReadCursorPosition and ConsoleReadCursorState.
CURSOR_SERVICE_PROTOCOL* CursorService();
