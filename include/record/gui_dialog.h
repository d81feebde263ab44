// What the callers of the graphical setup's dialogs pass and get back.
#pragma once

#include <cstdint>

#include "uefi/base.h"

struct EFI_FILE_INFO;
struct GUI_MESSAGE;
struct GUI_WINDOW;

// One of each group, or-ed together.
enum MESSAGE_BOX_FLAGS : uint32_t {
  MESSAGE_BOX_ICON_WARNING = 1,
  MESSAGE_BOX_ICON_QUESTION = 2,
  MESSAGE_BOX_ICON_INFORMATION = 3,
  MESSAGE_BOX_ICON_MASK = 7,
  MESSAGE_BOX_ICON_ABOVE = 8,

  MESSAGE_BOX_OK = 0x00,
  MESSAGE_BOX_OK_CANCEL = 0x10,
  MESSAGE_BOX_YES_NO = 0x20,
  MESSAGE_BOX_YES_NO_CANCEL = 0x30,
  MESSAGE_BOX_PROCEED_DISCARD = 0x40,
  MESSAGE_BOX_GOT_IT = 0x50,
  MESSAGE_BOX_NO_BUTTONS = 0x60,
  MESSAGE_BOX_BUTTONS_MASK = 0xF0,

  MESSAGE_BOX_WITH_CHANGES = 0x100,  // the changed settings, under the buttons
  MESSAGE_BOX_COLUMNS = 0x200,
  MESSAGE_BOX_CHANGES_ONLY = 0x300,  // the changed settings, above the buttons
  MESSAGE_BOX_CONTENT_MASK = 0xF00,
};

// Two more fields of the flags: the index of the default button, and the wrap width in half font sizes.
inline constexpr unsigned MESSAGE_BOX_DEFAULT_BUTTON_SHIFT = 12;
inline constexpr uint32_t MESSAGE_BOX_DEFAULT_BUTTON_MASK = 0xF;  // after the shift
inline constexpr unsigned MESSAGE_BOX_WRAP_SHIFT = 16;

// A box with custom captions answers the caption's index instead.
enum MESSAGE_BOX_RESULT : int32_t {
  MESSAGE_BOX_RESULT_OK = 0,
  MESSAGE_BOX_RESULT_CANCEL = 1,
  MESSAGE_BOX_RESULT_YES = 2,  // also "Proceed Further"
  MESSAGE_BOX_RESULT_NO = 3,   // also "Discard"
  MESSAGE_BOX_RESULT_GOT_IT = 6,
};

struct INPUT_FORM_FIELD {
  const char16_t* Label;
  char16_t* Text;
  int32_t MaxCharacters;  // the size of Text, terminator included
  bool Password;
  bool ReadOnly;
  bool DigitsOnly;
};
static_assert(sizeof(INPUT_FORM_FIELD) == 24);

// Gets the popup list's reports. For a click, `offsetInRow` is how far below the row's top it fell.
using GUI_POPUP_LIST_OWNER = uint64_t (*)(GUI_MESSAGE* report, uint64_t offsetInRow);

// True for a file that the browser is to list.
using GUI_FILE_FILTER = bool (*)(const EFI_FILE_INFO* file);

using GUI_PROGRESS_WORKER = EFI_STATUS (*)(GUI_WINDOW* dialog, void* context);
