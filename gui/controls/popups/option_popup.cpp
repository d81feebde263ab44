#include "gui/controls/popups/option_popup.h"

#include <algorithm>

#include "gui/controls/buttons/hotkey_button.h"
#include "gui/controls/buttons/push_button.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/display/text_block.h"
#include "gui/controls/list/list_box.h"
#include "gui/controls/looks.h"
#include "gui/controls/popups/option_rows.h"
#include "gui/controls/popups/popup_styles.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"

namespace {

constexpr uint32_t GUI_MSG_OPTION_POPUP_ROW_TEXT = 0x19178729;  // P1 the row's text, P2 its index

// The data word. Once a row is chosen, the value word holds the status of storing it.
constexpr int64_t kCancelled = -1;
constexpr int64_t kChosen = 0;

constexpr int32_t kMaxVisibleRows = 24;
constexpr int32_t kMaxButtons = 6;
constexpr int32_t kMinColumns = 24;
constexpr int32_t kModernTitleSize = 30;

constexpr StateLook kButtonLooks[] = {
    {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_OPTION_TEXT, .Image = THEME_IMAGE_BUTTON},
    {.State = GUI_STATE_DISABLED, .Text = THEME_COLOR_OPTION_TEXT_DISABLED, .Image = THEME_IMAGE_BUTTON},
    {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_OPTION_TEXT_HOVER, .Image = THEME_IMAGE_BUTTON_SELECTED},
    {.State = GUI_STATE_SELECTED, .Text = THEME_COLOR_OPTION_TEXT_SELECTED, .Image = THEME_IMAGE_BUTTON_SELECTED},
    {.State = GUI_STATE_PRESSED, .Text = THEME_COLOR_OPTION_TEXT_FOCUSED, .Image = THEME_IMAGE_BUTTON},
    {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_OPTION_TEXT_FOCUSED, .Image = THEME_IMAGE_BUTTON_SELECTED},
};

struct OPTION_POPUP_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_OPTION_POPUP;

  ENGINE_CONTROL_OBJECT* Control;
  OPTION_POPUP_ROW* Rows;  // owned, as is the title
  char16_t* Title;
  int32_t RowCount;
  int32_t Chosen;
  int32_t SeparatorY;  // 0 without a header
  char16_t Header[64];
};

int32_t RowHeight() { return GfxScaleY(kPopupLineHeight + 2); }

void OptionPopupButtonLook(GUI_WINDOW* button) { ApplyLooks(button, kButtonLooks); }

void OptionPopupDrawRow(GUI_PAINT_CONTEXT* context, const GUI_RECT* row, GUI_WORD item, int32_t index) {
  const auto* text = item.As<const char16_t*>();
  if (text[0] == 0) WndSendMessage(context->Window->Parent, GUI_MSG_OPTION_POPUP_ROW_TEXT, item, index);
  const int32_t x = row->Left + (row->Width() - TextSize(text, &context->TextStyle).Width) / 2;
  WndDrawText(context, x, row->Top + GfxScaleY(1), text);
}

class OptionPopup : public WindowWith<OPTION_POPUP_DATA> {
 public:
  using WindowWith::WindowWith;

  GUI_RESULT Create(GUI_MESSAGE& message) {
    window_.SubId = GUI_SUB_ID_OPTION_POPUP;
    CallBase(message);
    if (IsError(LayOut())) Post(GUI_MSG_CLOSE);
    window_.Styles[kPopupExtrasState].Border =
        GfxInternStyle(GfxGetImage(THEME_IMAGE_SEPARATOR_HORIZONTAL), GuiGetThemeColor(THEME_COLOR_SEPARATOR), 1);
    return GUI_RESULT_HANDLED;
  }

  GUI_RESULT Destroy() const {
    window_.Text = nullptr;
    FreePool(state_.Title);
    FreePool(state_.Rows);
    state_ = {};
    return GUI_RESULT_PASS_TO_BASE;
  }

  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    CallBase(message);
    GUI_PAINT_CONTEXT context;
    if (state_.SeparatorY == 0 || !WndBeginPaint(&message, &context)) return GUI_RESULT_HANDLED;
    const GUI_RECT content = DialogContentRect(window_);
    const GUI_RECT line = GUI_RECT::At(content.Left, state_.SeparatorY, content.Width(), std::max(GfxScaleY(1), 1));
    const GUI_STYLE_ENTRY& style = *GuiGetStyleEntry(window_.Styles[kPopupExtrasState].Border);
    if (style.Image != nullptr) {
      GfxDrawImage(&context, style.Image, &line, GUI_IMAGE_MODE_STRETCH);
    } else if (style.Colour != 0) {
      WndFillRect(&context, line, style.Colour);
    }
    return GUI_RESULT_HANDLED;
  }

  GUI_RESULT Clicked(const GUI_MESSAGE& message) const {
    const uint32_t button = message.P1.U32() - GUI_WND_OPTION_POPUP_FIRST_BUTTON;
    if (button < kMaxButtons) Post(GUI_MSG_NOTIFY_ENTER, GUI_WND_OPTION_POPUP_FIRST_BUTTON, button);
    return GUI_RESULT_PASS_TO_BASE;
  }

  GUI_RESULT Choose(GUI_MESSAGE& message) const {
    if (message.P1 != GUI_WND_OPTION_POPUP_LIST && message.P1 != GUI_WND_OPTION_POPUP_FIRST_BUTTON)
      return GUI_RESULT_PASS_TO_BASE;
    const int32_t index = message.P2.Int();
    if (!HasRow(index) || state_.Rows[index].Marked) return message.Answer(GUI_STATUS_REFUSED);
    state_.Chosen = index;
    const EFI_STATUS status = OptionPopupApply();
    window_.Value = status;
    window_.Data = kChosen;
    WndDestroy(&window_);
    return message.Answer(status);
  }

  GUI_RESULT FormatRow(int32_t index) const {
    if (HasRow(index)) FormatOptionRow(state_.Control, state_.Rows[index]);
    return GUI_RESULT_HANDLED;
  }

 private:
  bool HasRow(int32_t index) const { return index >= 0 && index < state_.RowCount; }
  std::span<OPTION_POPUP_ROW> Rows() const { return {state_.Rows, static_cast<size_t>(state_.RowCount)}; }

  EFI_STATUS OptionPopupApply() const {
    const ENGINE_CONTROL_RECORD& record = state_.Control->Record;
    uint64_t stored = 0;
    RETURN_IF_ERROR(FormReadStoredValue(record, &stored));
    RETURN_IF_ERROR(FormWriteStoredValue(record, state_.Rows[state_.Chosen].Value));
    WndPostId(gWindows.Desktop, GUI_MSG_LANGUAGE_CHANGED);
    return EFI_SUCCESS;
  }

  EFI_STATUS LoadTexts() const {
    ENGINE_CONTROL_OBJECT* control = state_.Control;
    OptionRows loaded = TRY(LoadOptionRows(control));
    state_.Chosen = loaded.Current;
    state_.RowCount = static_cast<int32_t>(loaded.Rows.size());
    state_.Rows = loaded.Rows.Release().data();
    for (int32_t i = 0; i < kMaxVisibleRows; ++i) FormatRow(i);

    state_.Title = FormFetchString(control->Record.Handle, ControlValueId(&control->Record)).Release();
    UtilCutAtHelpMark(state_.Title);
    WndSetText(&window_, state_.Title);

    if (control->Record.Type == ENGINE_CONTROL_NUMERIC) {
      OPTION_POPUP_ROW present = {.Value = control->Numeric.Current, .Text = {}, .Marked = false};
      FormatOptionRow(control, present);
      StrCopy(state_.Header, TextView(GetOwnString(STR_LAST_SETTING)));
      StrAppend(state_.Header, present.Text);
    }
    return EFI_SUCCESS;
  }

  int32_t ContentWidth() const {
    GUI_TEXT_STYLE titleFont = {};
    GfxSelectFont(0, GfxScaleY(gTheme.Modern ? kModernTitleSize : kDefaultTextSize), GUI_COLOUR_WHITE, &titleFont);
    int32_t width =
        std::max({GfxScaleX(kMinColumns * kPopupCharacterWidth),
                  TextSize(state_.Title, &titleFont).Width + 2 * RowHeight(), TextSize(state_.Header, nullptr).Width});
    for (const OPTION_POPUP_ROW& row : Rows()) {
      if (row.Text[0] != 0)
        width = std::max(width, TextSize(row.Text, nullptr).Width + GfxScaleX(2 * kPopupCharacterWidth));
    }
    // The theme's smallest dialog may be wider still.
    return DialogFittedContentSize(window_, {width, 0}).Width;
  }

  // Each of the next three fills `area` from the top, and answers where it ends.
  int32_t CreateButtons(const GUI_RECT& area) const {
    GUI_WINDOW* focus = nullptr;
    for (int32_t i = 0; i < state_.RowCount; ++i) {
      const OPTION_POPUP_ROW& row = state_.Rows[i];
      GUI_WINDOW* button =
          CreateHotkeyButton(GUI_WND_OPTION_POPUP_FIRST_BUTTON + i, &window_, area.Left, area.Top + 3 * RowHeight() * i,
                             area.Width(), 2 * RowHeight(), row.Text, 0);
      if (button == nullptr) continue;
      button->SubId = GUI_SUB_ID_OPTION_POPUP;
      OptionPopupButtonLook(button);
      WndBringToTop(button);  // the tab order follows the stacking order
      if (i == state_.Chosen) WndSendMessage(button, GUI_MSG_BUTTON_SET_CHECKED, true);
      if (row.Marked) {
        WndEnable(button, false);
      } else if (i == state_.Chosen || focus == nullptr) {
        focus = button;
      }
    }
    DialogSetDefaultFocus(window_, focus);
    return area.Top + (3 * state_.RowCount - 1) * RowHeight();
  }

  Result<int32_t> CreateList(const GUI_RECT& area) const {
    const auto items = TRY(PoolArray<TextRef>::Allocate(state_.RowCount));
    for (size_t i = 0; i < items.size(); ++i) items[i] = state_.Rows[i].Text;
    const int32_t visibleRows = std::min(state_.RowCount, kMaxVisibleRows);
    const int32_t height = visibleRows * RowHeight();
    GUI_WINDOW* list = CtlCreateListBox(GUI_WND_OPTION_POPUP_LIST, &window_, area.Left, area.Top, area.Width(), height,
                                        items.data(), state_.RowCount);
    if (list == nullptr) return Fail(EFI_OUT_OF_RESOURCES);

    list->SubId = GUI_SUB_ID_OPTION_POPUP;
    const PopupRowBackgrounds backgrounds = ThemedPopupRowBackgrounds();
    list->Styles[GUI_STATE_SELECTED].Background = backgrounds.Selected;
    if (backgrounds.Even != 0 || backgrounds.Odd != 0) {
      list->Styles[GUI_STATE_NORMAL].Background = backgrounds.Even;
      list->Styles[kPopupExtrasState].Background = backgrounds.Odd;
    }
    WndSendMessage(list, GUI_MSG_LIST_SET_WRAP_MODE, LIST_KEYS_WRAP);
    WndSendMessage(list, GUI_MSG_LIST_SET_ACTIVATE_ON_SELECT, true);
    WndSendMessage(list, GUI_MSG_LIST_SET_CALLBACKS, LIST_DRAW_CALLBACK{OptionPopupDrawRow});
    WndSendMessage(list, GUI_MSG_LIST_SET_ROW_HEIGHT, RowHeight());
    // Selecting a row does not scroll to it.
    WndSendMessage(list, GUI_MSG_LIST_SET_TOP,
                   std::clamp(state_.Chosen - visibleRows / 2, 0, state_.RowCount - visibleRows));
    WndSendMessage(list, GUI_MSG_LIST_SET_SELECTION, state_.Chosen);
    WndSendMessage(list, GUI_MSG_LIST_SET_HOT, state_.Chosen);
    for (int32_t i = 0; i < state_.RowCount; ++i) {
      if (state_.Rows[i].Marked) WndSendMessage(list, GUI_MSG_LIST_SET_FLAGS, i, LIST_ITEM_DISABLED);
    }
    DialogSetDefaultFocus(window_, list);
    return area.Top + height;
  }

  int32_t CreateHeader(const GUI_RECT& area) const {
    state_.SeparatorY = area.Top + RowHeight() / 2;
    const int32_t top = area.Top + RowHeight();
    const int32_t height = TextSize(state_.Header, nullptr).Height + RowHeight() / 4;
    GUI_WINDOW* header =
        CtlCreateTextBlock(GUI_WND_OPTION_POPUP_HEADER, &window_, area.Left, top, area.Width(), height, state_.Header);
    ApplyLook(header, {.State = GUI_STATE_ALL, .Text = THEME_COLOR_TEXT});
    if (header != nullptr) WndSendMessage(header, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_CENTER | GUI_ALIGN_MIDDLE);
    return top + height;
  }

  EFI_STATUS LayOut() const {
    RETURN_IF_ERROR(LoadTexts());
    const GUI_RECT content = DialogContentRect(window_);
    GUI_RECT rest = GUI_RECT::At(content.Left, content.Top + RowHeight() / 2, ContentWidth(), 0);
    if (gTheme.Modern && state_.RowCount <= kMaxButtons) {
      rest.Top = CreateButtons(rest);
    } else {
      rest.Top = TRY(CreateList(rest));
    }
    const int32_t bottom = state_.Header[0] != 0 ? CreateHeader(rest) : rest.Top + RowHeight() / 2;
    return CtlFitAndCenterDialog(&window_, {rest.Width(), bottom - content.Top});
  }
};

GUI_RESULT OptionPopupProc(GUI_MESSAGE& message) {
  OptionPopup popup(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: return popup.Create(message);
    case GUI_MSG_DESTROY: return popup.Destroy();
    case GUI_MSG_PAINT: return popup.Paint(message);
    case GUI_MSG_ACTIVATE: WndSetFocus(message.Target); return GUI_RESULT_PASS_TO_BASE;
    case GUI_MSG_NOTIFY_CLICKED: return popup.Clicked(message);
    case GUI_MSG_NOTIFY_ENTER: return popup.Choose(message);
    case GUI_MSG_GLOBAL_HELP: return message.Answer(GUI_STATUS_DONE);
    case GUI_MSG_OPTION_POPUP_ROW_TEXT: return popup.FormatRow(message.P2.Int());
    default: return PopupHandleStyleMessage(message);
  }
}

}  // namespace

extern constexpr WindowClass kOptionPopupClass = DefineClass<OPTION_POPUP_DATA, GUI_CLASS_DIALOG>(OptionPopupProc);

constinit bool gSetupFrameEntered = false;

EFI_STATUS ShowOptionPopup(ENGINE_CONTROL_OBJECT* control) {
  if (control == nullptr) return EFI_INVALID_PARAMETER;
  if (!gSetupFrameEntered) return EFI_NOT_READY;
  const ReentryGuard guard(GUI_WND_OPTION_POPUP);
  if (!guard) return EFI_ALREADY_STARTED;

  OPTION_POPUP_DATA data = {};
  data.Control = control;
  GUI_WINDOW* dialog =
      WndCreate(GUI_WND_OPTION_POPUP, WndPageOrDesktop(), 0, 0, kPopupInitialSize.Width, kPopupInitialSize.Height,
                nullptr, GUI_FLAG_FOCUSABLE, GUI_CLASS_OPTION_POPUP, CreateData(data));
  if (dialog == nullptr) return EFI_OUT_OF_RESOURCES;
  dialog->Data = kCancelled;
  WndRunModal(dialog);

  if (dialog->Data.As<int64_t>() == kCancelled) return EFI_ABORTED;
  // A question that stores nothing has been answered all the same.
  return dialog->Value == GUI_STATUS_DONE ? EFI_SUCCESS : dialog->Value.Raw;
}
