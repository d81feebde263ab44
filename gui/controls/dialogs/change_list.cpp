#include "gui/controls/dialogs/change_list.h"

#include <algorithm>

#include "gui/controls/display/text_block.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/forms/journal.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kCaptionId = 512;
constexpr uint32_t kListId = 513;

constexpr int32_t kGap = 8;  // design pixels; the others are screen pixels
constexpr int32_t kScrollBarRoom = 24;
constexpr int32_t kListBorder = 4;
constexpr int32_t kMaxListHeight = 262;
constexpr int32_t kRowIndent = 2;

constexpr GUI_COLOUR kClassicSelection = 0xFFA0A0A0;
constexpr GUI_COLOUR kClassicHotRow = 0xFF404040;

int32_t LineHeight() { return GfxScaleY(kDefaultTextSize); }

// A line as the list shows it: the setting's name, and what became of its value.
class Columns {
 public:
  explicit Columns(const char16_t* line) {
    StrCopy(text_, TextView(line));
    if (char16_t* mark = UtilStrChr(text_, kHelpMark)) {
      *mark = 0;
      right_ = mark + 1;
    }
  }

  const char16_t* Left() const { return text_; }
  const char16_t* Right() const { return right_; }

 private:
  char16_t text_[256];
  const char16_t* right_ = u"";
};

// The list's data word is where the right column starts.
void ChangeListRowPaint(GUI_PAINT_CONTEXT* context, const GUI_RECT* row, GUI_WORD item, int32_t /*index*/) {
  const Columns columns(item.As<const char16_t*>());
  const int32_t y = row->Top + (row->Height() - LineHeight()) / 2;
  WndDrawText(context, row->Left + context->Window->Data.Int(), y, columns.Right());
  WndDrawText(context, row->Left + kRowIndent, y, columns.Left());
}

void SetListColours(GUI_WINDOW* list) {
  if (gTheme.Modern) {
    const GUI_COLOUR background = GuiGetThemeColor(THEME_COLOR_CHANGE_LIST_BACKGROUND);
    WndSendMessage4(list, GUI_MSG_LIST_SET_COLORS, 0, 0, background, background);
  } else {
    WndSendMessage4(list, GUI_MSG_LIST_SET_COLORS, kClassicSelection, kClassicHotRow, GUI_COLOUR_BLACK,
                    GUI_COLOUR_BLACK);
  }
}

}  // namespace

PoolPtr<ChangeList> ChangeList::FromJournal(bool withCaption) {
  Result<PoolPtr<ChangeList>> allocated = PoolPtr<ChangeList>::Allocate();
  if (!allocated) return {};
  PoolPtr<ChangeList> changes = *std::move(allocated);
  char16_t* text = changes->text_;
  size_t size = sizeof changes->text_;
  if (JournalRenderText(&text, &size, kMaxLines) != EFI_SUCCESS) return {};
  changes->withCaption_ = withCaption;
  changes->SplitAndMeasure();
  return changes;
}

void ChangeList::SplitAndMeasure() {
  char16_t* lines[kMaxLines];
  for (const char16_t* line : std::span(lines, UtilStrSplit(text_, u'\n', lines, kMaxLines))) {
    if (line[0] == 0) continue;
    lines_[lineCount_++] = line;
    const Columns columns(line);
    leftWidth_ = std::max(leftWidth_, TextSize(columns.Left(), nullptr).Width);
    rightWidth_ = std::max(rightWidth_, TextSize(columns.Right(), nullptr).Width);
  }
}

GUI_SIZE ChangeList::ListSize() const {
  const int32_t rows = std::min(lineCount_, (kMaxListHeight - kListBorder) / LineHeight());
  return {leftWidth_ + rightWidth_ + kScrollBarRoom, rows * LineHeight() + kListBorder};
}

int32_t ChangeList::ListTop() const { return withCaption_ ? 3 * GfxScaleY(kGap) + LineHeight() : 0; }

GUI_SIZE ChangeList::Size() const { return {ListSize().Width, ListTop() + ListSize().Height + GfxScaleY(kGap)}; }

void ChangeList::BuildChangeListPanel(GUI_WINDOW& box, GUI_POINT origin, int32_t width) const {
  const GUI_SIZE size = {std::min(ListSize().Width, width), ListSize().Height};
  if (withCaption_) {
    GUI_WINDOW* caption =
        CtlCreateTextBlock(kCaptionId, &box, origin.X, origin.Y + 2 * GfxScaleY(kGap), width, 0, STR_LAST_MODIFIED);
    WndSetStateTextColor(caption, GUI_STATE_ALL, GUI_COLOUR_WHITE);
  }
  GUI_WINDOW* list = CtlCreateListBox(kListId, &box, origin.X + (width - size.Width) / 2, origin.Y + ListTop(),
                                      size.Width, size.Height, lines_, lineCount_);
  if (list == nullptr) return;
  list->Data = leftWidth_;
  WndSendMessage(list, GUI_MSG_LIST_SET_NO_SELECTION, true);
  WndSendMessage(list, GUI_MSG_LIST_SET_ROW_HEIGHT, LineHeight());
  WndSendMessage(list, GUI_MSG_LIST_SET_CALLBACKS, ChangeListRowPaint);
  SetListColours(list);
}
