#include "gui/engine/console/text_console.h"

#include "gui/engine/console/box_popup.h"
#include "gui/engine/console/line_cache.h"
#include "gui/engine/console/take_over.h"
#include "gui/engine/console/text_box.h"
#include "gui/engine/window/message_loop.h"
#include "lib/pool.h"
#include "lib/strings.h"

namespace {

using Console = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

struct Capture {
  TEXT_SCREEN Screen;
  LineCache Lines;
  bool BoxSeen;  // from the first box-drawing character until a search finds no box
};

constinit Capture* gCapture = nullptr;
constinit EFI_SIMPLE_TEXT_OUTPUT_MODE gMode = {.MaxMode = 1};

void UpdateBoxPopup() {
  const std::optional<TEXT_BOX> box = ConsoleFindTextBox(gCapture->Screen);
  if (!box) {
    gCapture->BoxSeen = false;
    ConsoleCloseBoxPopup();
  } else if (const PoolPtr<char16_t> text{ReadTextBox(gCapture->Screen, *box)}) {
    ConsoleShowBoxPopup(*box, text.Get());
  }
  // The writer may go on to a long job, so the popup is painted now.
  WndPumpUntilIdle();
}

// Writers place the cursor before each string: it does not advance, and control characters mean nothing.
EFI_STATUS ConsoleOutputString(Console*, const char16_t* text) {
  if (gCapture == nullptr) return EFI_SUCCESS;
  auto cell = static_cast<size_t>(gMode.CursorRow) * kConsoleColumns + gMode.CursorColumn;
  for (const char16_t character : TextView(text)) {
    if (cell >= std::size(gCapture->Screen.Cells)) break;
    gCapture->Screen.Cells[cell++] = character;
    gCapture->BoxSeen = gCapture->BoxSeen || IsBoxDrawing(character);
  }
  if (gCapture->BoxSeen) UpdateBoxPopup();
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleReset(Console*, bool) {
  gMode = {.MaxMode = 1};
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleQueryMode(Console*, size_t mode, size_t* columns, size_t* rows) {
  if (mode != 0) return EFI_UNSUPPORTED;
  if (columns != nullptr) *columns = kConsoleColumns;
  if (rows != nullptr) *rows = kConsoleRows;
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleSetMode(Console*, size_t mode) { return mode == 0 ? EFI_SUCCESS : EFI_UNSUPPORTED; }

EFI_STATUS ConsoleSetAttribute(Console*, size_t attribute) {
  gMode.Attribute = static_cast<int32_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleSetCursorPosition(Console*, size_t column, size_t row) {
  if (column >= kConsoleColumns) {
    column = 0;
    ++row;
  }
  gMode.CursorColumn = static_cast<int32_t>(column);
  gMode.CursorRow = row < kConsoleRows ? static_cast<int32_t>(row) : 0;
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleEnableCursor(Console*, bool visible) {
  gMode.CursorVisible = visible;
  return EFI_SUCCESS;
}

constinit Console gConsole = {
    .Reset = ConsoleReset,
    .OutputString = ConsoleOutputString,
    .TestString = DummyGopNoOp,
    .QueryMode = ConsoleQueryMode,
    .SetMode = ConsoleSetMode,
    .SetAttribute = ConsoleSetAttribute,
    .ClearScreen = ConsoleClearScreen,
    .SetCursorPosition = ConsoleSetCursorPosition,
    .EnableCursor = ConsoleEnableCursor,
    .Mode = &gMode,
};

}  // namespace

EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* CapturedConsole() { return &gConsole; }

EFI_STATUS ConsoleStartCapture() {
  gCapture = TRY(PoolPtr<Capture>::Allocate()).Release();
  return ConsoleReset(&gConsole, false);
}

void ConsoleStopCapture() { FreePool(std::exchange(gCapture, nullptr)); }

EFI_STATUS ConsoleClearScreen(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*) {
  if (gCapture == nullptr) return EFI_SUCCESS;
  gCapture->Lines.Clear();
  for (char16_t& cell : gCapture->Screen.Cells) cell = u' ';
  return EFI_SUCCESS;
}

void ConsoleRefreshChangedLines() {
  if (gCapture != nullptr) gCapture->Lines.RefreshChangedLines();
}
