#include "gui/controls/list/list_paint.h"

#include "gui/controls/list/list_box.h"
#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kTextSize = 256;

constexpr StateLook kLooks[] = {
    {.State = kPlainRow, .Text = THEME_COLOR_TEXT, .Fill = THEME_COLOR_LIST_BACKGROUND},
    {.State = kDisabledRow, .Text = THEME_COLOR_TEXT_DISABLED},
    {.State = kHotRow, .Text = THEME_COLOR_HOT_TEXT, .Fill = THEME_COLOR_HOT_BACKGROUND},
    {.State = kSelectedRow, .Text = THEME_COLOR_SELECTION_TEXT, .Fill = THEME_COLOR_SELECTION},
    {.State = kOddRow, .Text = THEME_COLOR_TEXT, .Fill = THEME_COLOR_LIST_BACKGROUND},
    {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_HOT_TEXT},
};

uint16_t FillStyle(GUI_WORD colour, THEME_COLOR fallback) {
  return GfxInternStyle(nullptr, colour.U32() != 0 ? colour.U32() : GuiGetThemeColor(fallback));
}

uint16_t LineStyle(GUI_WORD colour) { return colour.U32() != 0 ? GfxInternStyle(nullptr, colour.U32(), 1) : 0; }

uint16_t ImageStyle(GUI_WORD image) {
  return image.Bool() ? GfxInternStyle(GfxGetImage(image.U32()), 0) : GUI_STYLE_KEEP;
}

void Replace(uint16_t& word, GUI_WORD style) {
  if (style.U16() != GUI_STYLE_KEEP) word = style.U16();
}

class ListPainter : public WindowWith<LIST_BOX_DATA> {
 public:
  explicit ListPainter(GUI_PAINT_CONTEXT& context) : WindowWith(*context.Window), context_(context) {}

  void PaintBackground() {
    const Look first = LookOf(window_.Styles[kPlainRow]);
    if (!state_.AlternateRows) FillBehindRows(first);
    if (first.HasBorder) GfxDrawSkinBorder(&context_, &first.Border, nullptr);
  }

  // A callback may change the list, so its state is read afresh for every row.
  void PaintRows(int32_t width) {
    GUI_RECT row = {1, 1, width - 1, 1 + state_.RowHeight};
    for (int32_t index = state_.Top; state_.HasItem(index) && index - state_.Top < ListVisibleRows(window_); ++index) {
      PaintRow(index, row);
      row = row.Offset(0, row.Height());
    }
  }

 private:
  void FillBehindRows(const Look& first) {
    const GUI_STYLE_SLOT& second = window_.Styles[kOddRow];
    if (window_.Styles[kPlainRow].Background == second.Background) {
      GfxDrawSkinStretched(&context_, &first.Background, nullptr);
    } else {
      WndFillGradient(&context_, nullptr, first.Background.Colour, LookOf(second).Background.Colour,
                      GUI_GRADIENT_MIRRORED);
    }
  }

  GUI_STATE RowState(int32_t index) const {
    if (state_.IsDisabled(index)) return kDisabledRow;
    if (index == state_.Selection) return kSelectedRow;
    return index == state_.Hot ? kHotRow : kPlainRow;
  }

  void PaintRow(int32_t index, const GUI_RECT& row) {
    const GUI_STATE rowState = RowState(index);
    const Look look = LookOf(window_.Styles[rowState]);
    const Look odd = LookOf(window_.Styles[kOddRow]);
    if (rowState != kPlainRow) {
      GfxDrawSkin(&context_, &look.Background, &row);
    } else if (state_.AlternateRows) {
      GfxDrawSkinStretched(&context_, index % 2 == 0 ? &look.Background : &odd.Background, &row);
    }
    if (index != state_.Top && odd.HasBorder) GfxDrawSkinEdge(&context_, &odd.Border, &row, GUI_EDGE_TOP);
    context_.TextStyle.Colour = look.Text;
    PaintContent(index, row);
  }

  void PaintContent(int32_t index, const GUI_RECT& row) {
    char16_t text[kTextSize] = {};
    GUI_WORD item = state_.Values[index];
    if (state_.OwnerText) {
      WndSendMessage4(ListOwner(window_), GUI_MSG_LIST_QUERY_ITEM_TEXT, window_.Id, index, text, kTextSize - 1);
      item = text;
    }
    // Moving the origin shifts whatever the callback draws.
    const int32_t shift = state_.Marquee.On && index == state_.Hot ? state_.Marquee.Offset : 0;
    window_.Origin.X -= shift;
    state_.Draw(&context_, &row, item, index);
    window_.Origin.X += shift;
  }

  GUI_PAINT_CONTEXT& context_;
};

}  // namespace

void ListSetDefaultLooks(GUI_WINDOW& list) {
  list.TextStyle.Colour = GUI_COLOUR_WHITE;
  ApplyLooks(&list, kLooks);
}

bool ListApplyStyleMessage(const GUI_MESSAGE& message) {
  GUI_STATE_STYLE& styles = message.Target->Styles;
  bool& alternate = StateOf<LIST_BOX_DATA>(*message.Target).AlternateRows;
  switch (message.Id) {
    case GUI_MSG_LIST_SET_COLORS:
      styles[kSelectedRow].Background = FillStyle(message.P1, THEME_COLOR_SELECTION);
      styles[kHotRow].Background = FillStyle(message.P2, THEME_COLOR_HOT_BACKGROUND);
      styles[kPlainRow].Background = FillStyle(message.P3, THEME_COLOR_LIST_BACKGROUND);
      styles[kOddRow].Background = FillStyle(message.P4, THEME_COLOR_LIST_BACKGROUND);
      alternate = message.Out != nullptr;
      return true;
    case GUI_MSG_LIST_SET_ROW_STYLES:
      Replace(styles[kSelectedRow].Background, message.P1);
      Replace(styles[kHotRow].Background, message.P2);
      Replace(styles[kPlainRow].Background, message.P3);
      Replace(styles[kOddRow].Background, message.P4);
      alternate = message.Out != nullptr;
      return true;
    case GUI_MSG_LIST_SET_ROW_IMAGES:
      Replace(styles[kSelectedRow].Background, ImageStyle(message.P1));
      Replace(styles[kHotRow].Background, ImageStyle(message.P2));
      return true;
    case GUI_MSG_LIST_SET_TEXT_STYLES:
      Replace(styles[kSelectedRow].Text, message.P1);
      Replace(styles[kHotRow].Text, message.P2);
      for (const GUI_STATE state : {kPlainRow, kOddRow, GUI_STATE_FOCUSED}) Replace(styles[state].Text, message.P3);
      return true;
    case GUI_MSG_LIST_SET_BORDERS:
      styles[kPlainRow].Border = LineStyle(message.P1);
      styles[kOddRow].Border = LineStyle(message.P2);
      return true;
    default: return false;
  }
}

void ListBoxPaint(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  ListPainter painter(context);
  painter.PaintBackground();  // behind the scroll bar too, whose art is not opaque

  const GUI_WINDOW& list = *message.Target;
  const GUI_WINDOW* bar = WndFindChild(&list, GUI_WND_LIST_SCROLL_BAR);
  GUI_RECT rowArea = list.ClientRect();
  if (bar != nullptr && bar->Has(GUI_FLAG_VISIBLE)) rowArea.Right -= bar->Width();
  context.Clip = context.Clip.Intersection(PaintRect(context, &rowArea));
  if (context.Clip.HasArea()) painter.PaintRows(rowArea.Width());
}

void ListDefaultItemText(GUI_WORD item, char16_t* buffer, int32_t size, int32_t /*index*/) {
  const auto text = item.As<TextRef>();
  if (!text.IsPointer()) {
    GuiCopyString(text, buffer, size);
  } else if (size > 0) {
    UtilStrCpyS(buffer, text.Pointer(), size);
  }
}

void ListDefaultDrawItem(GUI_PAINT_CONTEXT* context, const GUI_RECT* row, GUI_WORD item, int32_t index) {
  char16_t text[kTextSize] = {};
  StateOf<LIST_BOX_DATA>(*context->Window).Text(item, text, kTextSize - 1, index);
  const int32_t y = row->Top + (row->Height() - TextSize(text, &context->TextStyle).Height) / 2;
  WndDrawText(context, row->Left + kListTextMargin, y, text);
}
