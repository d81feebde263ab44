/*
 * Makes a check list out of an ordinary list box by giving it its own draw callback, row height
 * and flags. The list box keeps and toggles the flags; the code here only asks for them and paints
 * a mark and the text for each row.
 */
#include "gui/controls/list/check_list.h"

#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kRowHeight = 30;  // design pixels
constexpr int32_t kMarkGap = 6;
constexpr int32_t kTextSize = 32;

}  // namespace

void ListDrawCheckItem(GUI_PAINT_CONTEXT* context, const GUI_RECT* row, GUI_WORD item, int32_t index) {
  const auto& list = StateOf<LIST_BOX_DATA>(*context->Window);
  const bool onSelection = gTheme.Number >= THEME_NUMBER_FIRST_CURRENT && index == list.Selection;
  const uint32_t off = onSelection ? THEME_IMAGE_MARK_OFF_ON_SELECTION : THEME_IMAGE_MARK_OFF;
  const uint32_t on = onSelection ? THEME_IMAGE_MARK_CHECKED_ON_SELECTION : THEME_IMAGE_MARK_CHECKED;
  // Asks the list by message, which answers 0 for an index without an item, so such a row shows as
  // unchecked.
  const bool checked = (WndSendMessage(context->Window, GUI_MSG_LIST_GET_FLAGS, index) & LIST_ITEM_CHECKED) != 0;

  // A mark taller than its row, as on a small screen, is drawn smaller so that the marks do not overlap; the text
  // starts after the column that the unchecked mark takes.
  const GUI_SIZE room = {row->Width(), row->Height()};
  const GUI_BITMAP* column = GfxGetImage(off);
  const int32_t markWidth = column != nullptr ? IconSizeWithin(*column, room).Width : 0;
  if (const GUI_BITMAP* mark = GfxGetImage(checked ? on : off)) {
    const int32_t width = IconSizeWithin(*mark, room).Width;
    // Centres the mark in the column of the unchecked one: with a column of 24 and a mark of 20 it
    // starts 2 to the right. Both marks thus keep the text in one place.
    DrawIconWithin(context, *mark, GUI_RECT::At(row->Left + (markWidth - width) / 2, row->Top, width, row->Height()));
  }

  char16_t text[kTextSize] = {};
  // The callback is told of 31 characters, so the zeroed 32nd ends the text even if all of them
  // are used.
  list.Text(item, text, kTextSize - 1, index);
  // Centres the text vertically: 20 high in a row of 30, it starts 5 down.
  const int32_t y = row->Top + (row->Height() - TextSize(text, &context->TextStyle).Height) / 2;
  WndDrawText(context, row->Left + markWidth + kMarkGap, y, text);
}

GUI_WINDOW* CtlCreateCheckList(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               const TextRef* items, int32_t count, const uint64_t* flags) {
  LIST_BOX_DATA data = ListOfTexts(items, count);
  data.FlagWords = GUI_WORD(flags).As<GUI_WORD*>();
  data.Draw = ListDrawCheckItem;
  data.RowHeight = GfxScaleY(kRowHeight);
  GUI_WINDOW* list =
      WndCreate(id, parent, x, y, width, height, nullptr, GUI_FLAG_CONTROL, GUI_CLASS_LIST_BOX, CreateData(data));
  // The window class is the plain list box's, so this is what tells the two apart.
  if (list != nullptr) list->SubId = GUI_SUB_ID_CHECK_LIST;
  return list;
}
