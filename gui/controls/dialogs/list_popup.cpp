#include "gui/controls/dialogs/list_popup.h"

#include <algorithm>

#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/display/text_block.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kListId = 256;
constexpr uint32_t kFooterId = 4096;
constexpr int32_t kNoChoice = -1;
constexpr int32_t kMaxVisibleRows = 24;
constexpr int32_t kItemTextSize = 128;

// In design pixels.
constexpr int32_t kPadding = 4;
constexpr int32_t kMinWidth = 380;
constexpr int32_t kRowHeight = 34;

struct LIST_POPUP_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_LIST_POPUP;

  int32_t Initial;
  int32_t Count;
  TextRef Footer;
  const TextRef* Items;
};

void ListPopupRowPaint(GUI_PAINT_CONTEXT* context, const GUI_RECT* row, GUI_WORD item, int32_t /*index*/) {
  char16_t text[kItemTextSize + 1];
  GuiCopyString(item.As<TextRef>(), text, std::size(text));
  const GUI_SIZE size = TextSize(text, &context->TextStyle);
  WndDrawText(context, row->Left + (row->Width() - size.Width) / 2, row->Top + (row->Height() - size.Height) / 2, text);
}

class ListPopup : public WindowWith<LIST_POPUP_DATA> {
 public:
  using WindowWith::WindowWith;

  void ListPopupLayout() const {
    window_.Value = kNoChoice;
    const GUI_SIZE padding = {GfxScaleX(kPadding), GfxScaleY(kPadding)};
    const GUI_SIZE largest = DialogLargestContentSize(window_);
    const GUI_SIZE footer = TextSize(state_.Footer, &window_.TextStyle);
    const int32_t footerRoom = state_.Footer ? footer.Height + padding.Height : 0;

    // A footer wider than the list widens it, and nothing grows past the screen.
    const int32_t width = std::min(std::max(WidestText(), footer.Width), largest.Width - 2 * padding.Width);
    const int32_t pitch = GfxScaleY(kRowHeight) + padding.Height;
    const int32_t rows = std::min({state_.Count, kMaxVisibleRows, (largest.Height - footerRoom) / pitch});
    const GUI_RECT content = DialogContentRect(window_);
    const GUI_RECT list = GUI_RECT::At(content.Left + padding.Width, content.Top + padding.Height, width, rows * pitch);

    CreateList(list, pitch);
    if (state_.Footer) CreateFooter(list, footer.Width);
    CtlFitAndCenterDialog(&window_, {width + 2 * padding.Width, padding.Height + list.Height() + footerRoom});
  }

  void Activate() const {
    GUI_WINDOW* list = Find(kListId);
    if (list == nullptr) return;
    WndSetFocus(list);
    WndSendMessage(list, GUI_MSG_LIST_SET_HOT, state_.Initial);
  }

  void Choose(GUI_WORD index) const {
    window_.Value = index;
    WndDestroy(&window_);
  }

 private:
  int32_t WidestText() const {
    const GUI_TEXT_STYLE* font = &window_.TextStyle;
    int32_t widest = std::max(GfxScaleX(kMinWidth), DialogTitleWidth(window_));
    for (const TextRef item : std::span(state_.Items, state_.Count)) {
      widest = std::max(widest, TextSize(item, font).Width);
    }
    return widest;
  }

  void CreateList(const GUI_RECT& rect, int32_t pitch) const {
    GUI_WINDOW* list = CtlCreateListBox(kListId, &window_, rect.Left, rect.Top, rect.Width(), rect.Height(),
                                        state_.Items, state_.Count);
    if (list == nullptr) return;
    list->SubId = GUI_SUB_ID_LIST_POPUP;
    const GUI_COLOUR background = GuiGetThemeColor(THEME_COLOR_DIALOG_BACKGROUND);
    WndSendMessage(list, GUI_MSG_LIST_SET_NO_TRACKING, true);
    WndSendMessage(list, GUI_MSG_LIST_SET_WRAP_MODE, LIST_KEYS_WRAP);
    WndSendMessage(list, GUI_MSG_LIST_SET_RENOTIFY, true);
    WndSendMessage(list, GUI_MSG_LIST_SET_ROW_HEIGHT, pitch);
    WndSendMessage(list, GUI_MSG_LIST_SET_CALLBACKS, ListPopupRowPaint);
    WndSendMessage4(list, GUI_MSG_LIST_SET_COLORS, background, 0, background, background);
    WndSendMessage(list, GUI_MSG_LIST_SET_ROW_IMAGES, 0,
                   GuiGetThemeMetric(THEME_METRIC_ROW_HIGHLIGHT_IMAGE, THEME_IMAGE_ROW_HIGHLIGHT));
    WndSetStateTextColor(list, GUI_STATE_NORMAL, GuiGetThemeColor(THEME_COLOR_DIALOG_TEXT));
    // The initial item must be in view.
    const int32_t rows = rect.Height() / pitch;
    if (state_.Initial >= rows && state_.Initial < state_.Count) {
      WndSendMessage(list, GUI_MSG_LIST_SET_TOP, state_.Initial - rows + 1);
    }
  }

  void CreateFooter(const GUI_RECT& list, int32_t textWidth) const {
    const int32_t x = list.Left + std::max(list.Width() - textWidth, 0) / 2;
    GUI_WINDOW* footer =
        CtlCreateTextBlock(kFooterId, &window_, x, list.Bottom, list.Right - x + GfxScaleX(kPadding), 0, state_.Footer);
    if (footer != nullptr) footer->SubId = GUI_SUB_ID_LIST_POPUP;
  }
};

GUI_RESULT ListPopupProc(GUI_MESSAGE& message) {
  const ListPopup popup(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: popup.ListPopupLayout(); break;
    case GUI_MSG_ACTIVATE: popup.Activate(); break;
    case GUI_MSG_LIST_SELECTION_NOTICE:
      if (message.P1 == kListId && message.P3.Bool()) popup.Choose(message.P2);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kListPopupClass = DefineClass<LIST_POPUP_DATA, GUI_CLASS_DIALOG>(ListPopupProc);

int32_t CtlSelectFromList(TextRef title, const TextRef* items, int32_t count, int32_t initial, TextRef footer) {
  const LIST_POPUP_DATA data = {.Initial = std::max(initial, 0),
                                .Count = items != nullptr ? std::max(count, 0) : 0,
                                .Footer = footer,
                                .Items = items};
  const GUI_WINDOW* popup = CtlRunDialog(GUI_WND_LIST_POPUP, title, GUI_CLASS_LIST_POPUP, CreateData(data));
  return popup != nullptr ? popup->Value.Int() : kNoChoice;
}
