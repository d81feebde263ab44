/*
 * Asks for one line of text in a modal dialog, with an optional help text and an optional
 * drop-down of suggestions. CtlInputTextEx works on a copy of the caller's buffer: it runs the
 * dialog on that copy and writes it back only if the dialog ended as accepted. Inside the dialog,
 * TextInputProc builds the controls on creation and turns clicks, Enter and Escape into one path
 * through Clicked, which records the outcome in the window's Data and destroys the window.
 */
#include "gui/controls/dialogs/text_input.h"

#include <algorithm>

#include "gui/controls/dialogs/button_row.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/display/text_block.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/edit/edit_box.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kFieldId = 0x9988;
constexpr uint32_t kHelpId = 768;
constexpr size_t kMaxSuggestions = 16;

// In design pixels.
constexpr GUI_SIZE kField = {300, 34};
constexpr int32_t kPadding = 4;
constexpr int32_t kGap = 8;
constexpr int32_t kRowHeight = 36;

// Text belongs to CtlInputTextEx and outlives the dialog. Size counts characters including the
// terminator. Suggestions is null for a plain edit box, otherwise strings in a row, each with its
// terminator, up to an empty one.
struct TEXT_INPUT_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_TEXT_INPUT;

  char16_t* Text;  // the working copy
  int32_t Size;
  const char16_t* Suggestions;
  TextRef Help;
  bool Password;
};

class TextInput : public WindowWith<TEXT_INPUT_DATA> {
 public:
  using WindowWith::WindowWith;

  void TextInputLayout() const {
    // Set first, so that a dialog closed in a way that never reaches Clicked counts as cancelled.
    window_.Data = GUI_DIALOG_CANCELLED;
    const int32_t padding = GfxScaleX(kPadding);
    const int32_t field = GfxScaleX(kField.Width);
    const int32_t row = field + 2 * padding;
    const int32_t pitch = GfxScaleY(kRowHeight) + GfxScaleY(kGap);
    const GUI_RECT content = DialogContentRect(window_);

    // Unscaled, the field starts 8 below the content's top, the buttons at 8 + 44 = 52 and the
    // help at 96. Without help, 96 is the content height.
    int32_t y = content.Top + GfxScaleY(kGap);
    CreateField(GUI_RECT::At(content.Left + padding, y, field, GfxScaleY(kField.Height)));
    y += pitch;
    ButtonRow::OkCancel().Create(window_, content.Left, y, row);
    y += pitch;
    if (state_.Help) y += CreateHelp(content.Left + padding, y, row) + GfxScaleY(kGap);
    // A long title widens the dialog, not the field.
    CtlFitAndCenterDialog(&window_, {std::max(row, DialogTitleWidth(window_)), y - content.Top});
  }

  void Clicked(uint32_t id) const {
    if (id != GUI_WND_DIALOG_OK && id != GUI_WND_DIALOG_CANCEL) return;
    window_.Data = id == GUI_WND_DIALOG_OK ? GUI_DIALOG_ACCEPTED : GUI_DIALOG_CANCELLED;
    // A drop-down edits a buffer of its own, which is gone by the time the dialog hears of its destruction.
    if (GUI_WINDOW* field = Find(kFieldId); field != nullptr && state_.Suggestions != nullptr) {
      WndSendMessage(field, GUI_MSG_GET_TEXT, state_.Text, state_.Size);
    }
    WndDestroy(&window_);
  }

 private:
  void CreateField(const GUI_RECT& rect) const {
    GUI_WINDOW* field = state_.Suggestions != nullptr ? CreateDropDown(rect) : CreateEditBox(rect);
    // The field keeps its keys to itself, so that arrow keys edit its text and do not move the
    // focus to a sibling.
    if (field != nullptr) field->SetFlags(GUI_FLAG_KEYS_TO_PARENT, false);
    DialogSetDefaultFocus(window_, field);
  }

  GUI_WINDOW* CreateEditBox(const GUI_RECT& rect) const {
    GUI_WINDOW* edit = CtlCreateEditBox(kFieldId, &window_, rect.Left, rect.Top, rect.Width(), rect.Height(),
                                        state_.Text, state_.Size);
    if (edit != nullptr) WndSendMessage(edit, GUI_MSG_EDIT_SET_PASSWORD, state_.Password);
    return edit;
  }

  GUI_WINDOW* CreateDropDown(const GUI_RECT& rect) const {
    TextRef items[kMaxSuggestions];
    size_t count = 0;
    // For `idA`, `idB` and an empty string, each step skips three characters and a terminator,
    // then the loop stops. The items point into the caller's list, and entries past the sixteenth
    // are left out.
    for (const char16_t* item = state_.Suggestions; *item != 0 && count < kMaxSuggestions;) {
      items[count++] = item;
      item += TextView(item).size() + 1;
    }
    GUI_WINDOW* list = CtlCreateDropDown(kFieldId, &window_, rect.Left, rect.Top, rect.Width(), rect.Height(), items,
                                         static_cast<int32_t>(count), /*selected=*/-1, /*editable=*/true);
    if (list == nullptr) return nullptr;
    WndSendMessage(list, GUI_MSG_DROPDOWN_FORWARD_KEYS, true);
    // Nothing is selected at creation, so the initial text has to be set separately.
    WndSetText(list, state_.Text);
    return list;
  }

  // Returns its height.
  int32_t CreateHelp(int32_t x, int32_t y, int32_t width) const {
    GUI_WINDOW* help = CtlCreateTextBlock(kHelpId, &window_, x, y, width, 0, state_.Help);
    WndSetStateTextColor(help, GUI_STATE_ALL, GuiGetThemeColor(THEME_COLOR_CONTROL_TEXT));
    return help != nullptr ? help->Height() : 0;
  }
};

GUI_RESULT TextInputProc(GUI_MESSAGE& message) {
  const TextInput input(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: input.TextInputLayout(); break;
    case GUI_MSG_NOTIFY_CLICKED: input.Clicked(message.P1.U32()); break;
    // Posted, not sent, so that the field which reports the key has returned before Clicked
    // destroys the window. Escape is also kept from the base class, which would otherwise handle
    // it too.
    case GUI_MSG_NOTIFY_ENTER: WndPostMessage(message.Target, GUI_MSG_NOTIFY_CLICKED, GUI_WND_DIALOG_OK); break;
    case GUI_MSG_NOTIFY_ESCAPE:
      WndPostMessage(message.Target, GUI_MSG_NOTIFY_CLICKED, GUI_WND_DIALOG_CANCEL);
      return GUI_RESULT_HANDLED;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

// constexpr alone would give the object internal linkage; extern lets other sources refer to it.
extern constexpr WindowClass kTextInputClass = DefineClass<TEXT_INPUT_DATA, GUI_CLASS_DIALOG>(TextInputProc);

EFI_STATUS CtlInputTextEx(char16_t* buffer, int32_t size, TextRef title, TextRef help, const char16_t* suggestions,
                          bool password) {
  if (buffer == nullptr || size <= 0) return EFI_INVALID_PARAMETER;
  const auto copy = TRY(PoolArray<char16_t>::Allocate(size));
  // It may be a password.
  const ScopeExit wipe([&] { std::ranges::fill(copy, u'\0'); });
  // The view is bounded by the size, so the buffer need not hold a terminator.
  StrCopy(copy, BoundedView(buffer, size));

  const TEXT_INPUT_DATA data = {
      .Text = copy.data(), .Size = size, .Suggestions = suggestions, .Help = help, .Password = password};
  const GUI_WINDOW* dialog = CtlRunDialog(GUI_WND_TEXT_INPUT, title, GUI_CLASS_TEXT_INPUT, CreateData(data));
  // A dialog that could not be created gives the same status as a cancelled one, and the caller's
  // buffer is untouched in both cases.
  if (dialog == nullptr || dialog->Data != GUI_DIALOG_ACCEPTED) return EFI_ABORTED;
  StrCopy(std::span(buffer, size), BoundedView(copy.data(), size));
  return EFI_SUCCESS;
}

EFI_STATUS CtlInputText(char16_t* buffer, int32_t size, TextRef title, bool password) {
  return CtlInputTextEx(buffer, size, title, nullptr, nullptr, password);
}
