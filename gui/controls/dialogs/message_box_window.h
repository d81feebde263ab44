// The message box as a window class, for its layout and for the classes derived from it.
#pragma once

#include <cstdint>
#include <span>

#include "gui/controls/dialogs/button_row.h"
#include "gui/controls/dialogs/message_box.h"
#include "lib/pool.h"
#include "record/gui_window.h"

class ChangeList;
class MESSAGE_BOX_COLUMN_TABLE;

// A copy of one of a box's texts, with room for the line breaks that wrapping adds. Whoever runs the box owns it.
class MessageBoxText {
 public:
  static constexpr size_t kMaxLength = 8192;
  static constexpr size_t kCapacity = 2 * kMaxLength + 1;

  explicit MessageBoxText(TextRef text);
  // Null for no text, and when memory is short.
  char16_t* Get() const { return copy_.Get(); }

 private:
  PoolPtr<char16_t> copy_;
};

struct MESSAGE_BOX_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_MESSAGE_BOX;

  // From the creator. The three texts are MessageBoxTexts.
  char16_t* Text;
  char16_t* SubCaption;
  char16_t* Footer;
  const char* QrText;
  uint32_t Flags;
  int32_t Result = MESSAGE_BOX_RESULT_CANCEL;
  int32_t Seconds;  // left; 0 without a countdown
  uint32_t CaptionCount;
  DialogButton Captions[MESSAGE_BOX_MAX_CAPTIONS];

  // From the layout.
  uint32_t DefaultButtonId;
  uint32_t Timer;
  const GUI_BITMAP* Icon;
  GUI_POINT IconPosition;
  GUI_POINT TextPosition;
  GUI_POINT SubCaptionPosition;
  GUI_POINT FooterPosition;
  ChangeList* Changes;
  MESSAGE_BOX_COLUMN_TABLE* Table;
};

enum MESSAGE_BOX_BUTTON : uint32_t {
  MESSAGE_BOX_BUTTON_OK,
  MESSAGE_BOX_BUTTON_CANCEL,
  MESSAGE_BOX_BUTTON_YES,
  MESSAGE_BOX_BUTTON_NO,
  MESSAGE_BOX_BUTTON_PROCEED,
  MESSAGE_BOX_BUTTON_DISCARD,
  MESSAGE_BOX_BUTTON_GOT_IT,
};

inline constexpr int32_t kSubCaptionFontSize = 18;  // in design pixels
inline constexpr size_t kCountdownTextSize = 256;

// The text can come from outside, so it is no print format: only "%d" and "%%" mean anything.
void FormatCountdown(std::span<char16_t> buffer, const char16_t* text, int32_t seconds);

// Creates the children, fills in the layout's part of the state, and fits the box.
void BuildMessageBoxLayout(GUI_WINDOW& box);
