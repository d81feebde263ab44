// The single-line text field. It edits the caller's buffer in place.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

enum GUI_EDIT_MESSAGE : uint32_t {
  GUI_MSG_EDIT_SET_CARET_INDEX = 545,
  GUI_MSG_EDIT_SET_OVERWRITE = 546,
  GUI_MSG_EDIT_GET_CARET_INDEX = 626,
  GUI_MSG_EDIT_SET_NO_FRAME = 2308,
  GUI_MSG_EDIT_SET_READ_ONLY = 2309,  // a click on a read-only field reports GUI_MSG_NOTIFY_CLICKED
  GUI_MSG_EDIT_SET_PASSWORD = 2317,
  GUI_MSG_EDIT_SET_DIGITS_ONLY = 2320,  // P2 lets a numeric edit take a sign
};

struct EDIT_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_EDIT;

  char16_t* Text = nullptr;
  char16_t* Display = nullptr;  // owned: the text as it is drawn
  int32_t MaxLength = 0;        // with the terminator
  int32_t TextX = 0;
  int32_t CaretIndex = 0;
  uint32_t BlinkTimer = 0;
  GUI_POINT Caret{};  // from the start of the text
  GUI_SIZE CaretSize{};
  GUI_COLOUR CaretColour = 0;  // the caret inverts every pixel, but turns those of the key colour into this
  GUI_COLOUR KeyColour = 0;
  bool Overwrite = false;
  bool ReadOnly = false;
  bool NoFrame = false;
  bool Password = false;
  bool DigitsOnly = false;
  bool SignAllowed = false;
  bool PointAllowed = false;
};

// `maxLength` is the size of the buffer, which must outlive the window. Keys that the field has no use for go to its
// parent.
GUI_WINDOW* CtlCreateEditBox(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             char16_t* buffer, int32_t maxLength);

// For derived classes. The first answers 0, or GUI_RESULT_NOT_ANSWERED for a key that it does not take.
GUI_RESULT EditHandleKey(GUI_WINDOW& edit, uint64_t key, uint64_t modifiers);
void EditInsertChar(GUI_WINDOW& edit, char16_t character);
