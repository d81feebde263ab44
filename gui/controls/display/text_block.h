// Static text of one or more lines, with its own copy of the text.
#pragma once

#include <cstdint>

#include "gui/controls/alignment.h"
#include "record/gui_window.h"

struct TEXT_BLOCK_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_TEXT_BLOCK;
  static constexpr int32_t kMaxText = 1024;  // characters, without the terminator
  // Wrapping adds at most one break to each character.
  static constexpr int32_t kCapacity = 2 * kMaxText + 1;

  uint32_t Alignment = 0;  // GUI_ALIGN
  uint32_t BorderStyle = GUI_BORDER_FRAME;
  char16_t* Text = nullptr;  // owned, of kCapacity characters
  bool Wrap = false;         // applies when the text is set
};

// A height of 0 fits the text.
GUI_WINDOW* CtlCreateTextBlock(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               TextRef text);
