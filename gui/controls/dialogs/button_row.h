// The row of buttons at the foot of a dialog.
#pragma once

#include <cstdint>
#include <span>

#include "record/gui_window.h"

// Button number k has the window id GUI_WND_DIALOG_FIRST_BUTTON + k.
enum GUI_DIALOG_BUTTON_WINDOW : uint32_t {
  GUI_WND_DIALOG_FIRST_BUTTON = 256,
  GUI_WND_DIALOG_OK = 256,
  GUI_WND_DIALOG_CANCEL = 257,
};

struct DialogButton {
  uint32_t Number;
  TextRef Caption;
};

class ButtonRow {
 public:
  // Standard buttons are equally wide, but for one whose caption needs more.
  enum class Widths : uint8_t { Standard, ByCaption };

  ButtonRow(std::span<const DialogButton> buttons, Widths widths) : buttons_(buttons), widths_(widths) {}
  static ButtonRow OkCancel();

  // Both 0 without buttons.
  int32_t Width() const;
  int32_t Height() const;
  // Centred on the stretch of `width` that starts at `x`.
  void Create(GUI_WINDOW& dialog, int32_t x, int32_t y, int32_t width) const;

 private:
  int32_t WidthOf(const DialogButton& button) const;

  std::span<const DialogButton> buttons_;
  Widths widths_;
};
