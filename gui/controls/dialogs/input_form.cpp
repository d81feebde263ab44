#include "gui/controls/dialogs/input_form.h"

#include <algorithm>

#include "gui/controls/dialogs/button_row.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/display/text_block.h"
#include "gui/controls/edit/edit_box.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"

namespace {

constexpr uint32_t kFirstLabelId = GUI_WND_INPUT_FORM_FIRST_FIELD - 4096;

// In design pixels.
constexpr GUI_SIZE kSmallestField = {300, 34};
constexpr int32_t kWidthPerCharacter = 12;
constexpr int32_t kPadding = 4;
constexpr int32_t kRowGap = 8;
constexpr int32_t kMargin = 16;

struct INPUT_FORM_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_INPUT_FORM;

  std::span<const INPUT_FORM_FIELD> Fields;
  char16_t* Texts;  // the working copies, one after another
};

size_t SizeOf(const INPUT_FORM_FIELD& field) { return field.Text != nullptr ? std::max(field.MaxCharacters, 0) : 0; }

// Calls visit(field, working copy) for each field. Even one without room for a text has a copy to show.
template <typename Visitor>
void ForEachField(const INPUT_FORM_DATA& form, Visitor visit) {
  char16_t* text = form.Texts;
  for (const INPUT_FORM_FIELD& field : form.Fields) {
    visit(field, std::span(text, std::max<size_t>(SizeOf(field), 1)));
    text += SizeOf(field) + 1;
  }
}

class InputForm : public WindowWith<INPUT_FORM_DATA> {
 public:
  using WindowWith::WindowWith;

  void InputFormLayout() const {
    window_.Data = GUI_DIALOG_CANCELLED;
    const int32_t padding = GfxScaleX(kPadding);
    const int32_t labelWidth = LabelWidth();
    const int32_t besideFields = labelWidth + 2 * padding;
    const int32_t fieldWidth = std::min(FieldWidth(), DialogLargestContentSize(window_).Width - besideFields);
    const int32_t width = besideFields + fieldWidth;
    const GUI_RECT content = DialogContentRect(window_);
    const int32_t height = GfxScaleY(kSmallestField.Height);

    int32_t y = content.Top + GfxScaleY(kMargin);
    uint32_t index = 0;
    ForEachField(state_, [&](const INPUT_FORM_FIELD& field, std::span<char16_t> text) {
      CtlCreateTextBlock(kFirstLabelId + index, &window_, content.Left + padding, y, labelWidth, height, field.Label);
      CreateField(index++, field, text, GUI_RECT::At(content.Left + besideFields, y, fieldWidth, height));
      y += height + GfxScaleY(kRowGap);
    });
    y += GfxScaleY(kMargin);
    ButtonRow::OkCancel().Create(window_, content.Left, y, width);

    const bool allReadOnly = std::ranges::all_of(state_.Fields, &INPUT_FORM_FIELD::ReadOnly);
    const uint32_t focus = allReadOnly ? GUI_WND_DIALOG_OK : GUI_WND_INPUT_FORM_FIRST_FIELD;
    DialogSetDefaultFocus(window_, Find(focus));
    // A long title widens the dialog, not the fields.
    CtlFitAndCenterDialog(&window_,
                          {std::max(width, DialogTitleWidth(window_)), y + height + GfxScaleY(kMargin) - content.Top});
  }

  void Clicked(uint32_t id) const {
    if (id == GUI_WND_DIALOG_OK) window_.Data = GUI_DIALOG_ACCEPTED;
    if (id == GUI_WND_DIALOG_OK || id == GUI_WND_DIALOG_CANCEL) WndDestroy(&window_);
  }

  void Enter() const {
    if (state_.Fields.size() == 1) Post(GUI_MSG_NOTIFY_CLICKED, GUI_WND_DIALOG_OK);
  }

 private:
  int32_t LabelWidth() const {
    int32_t width = 0;
    for (const INPUT_FORM_FIELD& field : state_.Fields) width = std::max(width, TextSize(field.Label, nullptr).Width);
    return width;
  }

  int32_t FieldWidth() const {
    int32_t width = GfxScaleX(kSmallestField.Width);
    ForEachField(state_, [&](const INPUT_FORM_FIELD& field, std::span<char16_t> text) {
      const int32_t characters = std::min(field.MaxCharacters, kDesignWidth);
      const int32_t shown = field.Password ? 0 : TextSize(text.data(), nullptr).Width;
      width = std::max({width, shown, GfxScaleX(kWidthPerCharacter) * characters});
    });
    return width;
  }

  void CreateField(uint32_t index, const INPUT_FORM_FIELD& field, std::span<char16_t> text,
                   const GUI_RECT& rect) const {
    GUI_WINDOW* edit = CtlCreateEditBox(GUI_WND_INPUT_FORM_FIRST_FIELD + index, &window_, rect.Left, rect.Top,
                                        rect.Width(), rect.Height(), text.data(), static_cast<int32_t>(text.size()));
    if (edit == nullptr) return;
    edit->SetFlags(GUI_FLAG_KEYS_TO_PARENT, false);
    WndSendMessage(edit, GUI_MSG_EDIT_SET_READ_ONLY, field.ReadOnly);
    WndSendMessage(edit, GUI_MSG_EDIT_SET_PASSWORD, field.Password);
    WndSendMessage(edit, GUI_MSG_EDIT_SET_DIGITS_ONLY, field.DigitsOnly, false);
  }
};

GUI_RESULT InputFormProc(GUI_MESSAGE& message) {
  const InputForm form(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: form.InputFormLayout(); break;
    case GUI_MSG_NOTIFY_CLICKED: form.Clicked(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_ENTER: form.Enter(); break;
    case GUI_MSG_NOTIFY_ESCAPE:
      WndPostMessage(message.Target, GUI_MSG_NOTIFY_CLICKED, GUI_WND_DIALOG_CANCEL);
      return GUI_RESULT_HANDLED;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kInputFormClass = DefineClass<INPUT_FORM_DATA, GUI_CLASS_DIALOG>(InputFormProc);

EFI_STATUS CtlRunInputForm(TextRef title, std::span<const INPUT_FORM_FIELD> fields) {
  size_t size = 1;
  for (const INPUT_FORM_FIELD& field : fields) size += SizeOf(field) + 1;
  const auto texts = TRY(PoolArray<char16_t>::Allocate(size));
  // There may be passwords among them.
  const ScopeExit wipe([&] { std::ranges::fill(texts, u'\0'); });

  const INPUT_FORM_DATA form = {.Fields = fields, .Texts = texts.data()};
  ForEachField(form, [](const INPUT_FORM_FIELD& field, std::span<char16_t> copy) {
    StrCopy(copy, BoundedView(field.Text, SizeOf(field)));
  });
  const GUI_WINDOW* dialog = CtlRunDialog(GUI_WND_INPUT_FORM, title, GUI_CLASS_INPUT_FORM, CreateData(form));
  if (dialog == nullptr || dialog->Data != GUI_DIALOG_ACCEPTED) return EFI_ABORTED;
  ForEachField(form, [](const INPUT_FORM_FIELD& field, std::span<char16_t> copy) {
    if (!field.ReadOnly) StrCopy(std::span(field.Text, SizeOf(field)), TextView(copy.data()));
  });
  return EFI_SUCCESS;
}
