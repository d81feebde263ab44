/*
 * Keeps the firmware's text output as a grid of characters in lines_, with cursor, colours and
 * mode number in the mode record that the protocol exposes. Reset and SetMode both go through
 * ClearScreen, which builds the grid for the current mode. Printing and clearing call OnChange if
 * it is set, while moving the cursor or changing its visibility or the colours does not.
 */
#include "platform/host/devices/text_console.h"

#include <algorithm>

#include "platform/host/core/core.h"
#include "uefi/text_input.h"

namespace host {
namespace {

struct Grid {
  size_t Columns;
  size_t Rows;
};

// A mode number is an index here. Reset goes back to mode 0, so the table needs at least one
// entry.
constexpr Grid kGrids[] = {{80, 25}, {80, 50}, {100, 31}};
// White on light gray is 0x7F, so larger values are refused.
constexpr size_t kHighestAttribute = EfiTextAttribute(EFI_WHITE, EFI_LIGHTGRAY);

EFI_STATUS QueryMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* /*self*/, size_t mode, size_t* columns, size_t* rows) {
  if (mode >= std::size(kGrids)) return EFI_UNSUPPORTED;
  *columns = kGrids[mode].Columns;
  *rows = kGrids[mode].Rows;
  return EFI_SUCCESS;
}

}  // namespace

void TextConsole::Connect(Core& core) {
  using Protocol = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;
  protocol_.Route<&TextConsole::Reset>(&Protocol::Reset);
  protocol_.Route<&TextConsole::OutputString>(&Protocol::OutputString);
  protocol_.Route<&TextConsole::SetMode>(&Protocol::SetMode);
  protocol_.Route<&TextConsole::SetAttribute>(&Protocol::SetAttribute);
  protocol_.Route<&TextConsole::ClearScreen>(&Protocol::ClearScreen);
  protocol_.Route<&TextConsole::SetCursorPosition>(&Protocol::SetCursorPosition);
  protocol_.Route<&TextConsole::EnableCursor>(&Protocol::EnableCursor);
  protocol_.TestString = [](auto...) { return EFI_SUCCESS; };
  protocol_.QueryMode = QueryMode;
  protocol_.Mode = &mode_;
  // The grid must exist before the protocol is published, since OutputString indexes lines_
  // without checking that it has rows.
  Reset(false);

  EFI_SYSTEM_TABLE& table = core.SystemTable;
  table.ConOut = table.StdErr = protocol_.Get();
  table.ConsoleOutHandle = table.StandardErrorHandle =
      core.Protocols.Publish({{&gEfiSimpleTextOutProtocolGuid, protocol_.Get()}});
}

EFI_STATUS TextConsole::Reset(bool /*extendedVerification*/) {
  // Zeroing the record selects mode 0 and hides the cursor. It must come before ClearScreen, which
  // picks the grid by mode number.
  mode_ = {};
  mode_.MaxMode = std::size(kGrids);
  mode_.Attribute = EfiTextAttribute(EFI_LIGHTGRAY, EFI_BLACK);
  return ClearScreen();
}

EFI_STATUS TextConsole::Changed() const {
  if (OnChange) OnChange();
  return EFI_SUCCESS;
}

// The column is kept, as a line feed alone only moves down. On the last row the cursor stays and
// the text scrolls.
void TextConsole::NextLine() {
  if (mode_.CursorRow + 1 < std::ssize(lines_)) {
    ++mode_.CursorRow;
    return;
  }
  // The top line moves to the bottom, where it is blanked for reuse.
  std::ranges::rotate(lines_, lines_.begin() + 1);
  std::ranges::fill(lines_.back(), u' ');
}

EFI_STATUS TextConsole::OutputString(const char16_t* text) {
  for (const char16_t character : std::u16string_view(text)) {
    if (character == CHAR_CARRIAGE_RETURN) {
      mode_.CursorColumn = 0;
    } else if (character == CHAR_LINEFEED) {
      NextLine();
    } else if (character == CHAR_BACKSPACE) {
      // Steps back without erasing, and stops at column 0 rather than going up a row.
      mode_.CursorColumn = std::max(mode_.CursorColumn - 1, 0);
    } else {
      lines_[mode_.CursorRow][mode_.CursorColumn++] = character;
      // Wrapping at once keeps the column within the line for the next character: after column 79
      // of 80 the cursor is at column 0 of the next row. The nested call reports a change too, so
      // one string may call OnChange several times.
      if (mode_.CursorColumn == std::ssize(lines_.front())) OutputString(u"\r\n");
    }
  }
  return Changed();
}

EFI_STATUS TextConsole::SetMode(size_t mode) {
  if (mode >= std::size(kGrids)) return EFI_UNSUPPORTED;
  mode_.Mode = static_cast<int32_t>(mode);
  return ClearScreen();
}

EFI_STATUS TextConsole::SetAttribute(size_t attribute) {
  if (attribute > kHighestAttribute) return EFI_UNSUPPORTED;
  mode_.Attribute = static_cast<int32_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::ClearScreen() {
  const Grid& grid = kGrids[mode_.Mode];
  lines_.assign(grid.Rows, std::u16string(grid.Columns, u' '));
  // The position is checked against the grid, so the new lines must be in place first.
  SetCursorPosition(0, 0);
  return Changed();
}

EFI_STATUS TextConsole::SetCursorPosition(size_t column, size_t row) {
  // Testing the row first also guards front(), since any row is out of range while there are no
  // lines.
  if (row >= lines_.size() || column >= lines_.front().size()) return EFI_UNSUPPORTED;
  mode_.CursorColumn = static_cast<int32_t>(column);
  mode_.CursorRow = static_cast<int32_t>(row);
  return EFI_SUCCESS;
}

EFI_STATUS TextConsole::EnableCursor(bool visible) {
  mode_.CursorVisible = visible;
  return EFI_SUCCESS;
}

}  // namespace host
