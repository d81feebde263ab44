#include "gui/pages/settings/date_time_editor.h"

#include <algorithm>
#include <utility>

#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/display/text_block.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/calendar.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/module.h"
#include "lib/print.h"

namespace {

constexpr uint32_t GUI_WND_DATE_TIME_EDITOR = 0x3C2400;
constexpr uint32_t GUI_WND_DATE_CAPTION = 0x78E4;
constexpr uint32_t GUI_WND_TIME_CAPTION = 0x78E5;
constexpr uint32_t GUI_WND_YEAR_LIST = 0x7881;
constexpr uint32_t GUI_WND_MONTH_LIST = 0x7882;
constexpr uint32_t GUI_WND_DAY_LIST = 0x7883;
constexpr uint32_t GUI_WND_HOUR_LIST = 0x7801;
constexpr uint32_t GUI_WND_MINUTE_LIST = 0x7802;
constexpr uint32_t GUI_WND_SECOND_LIST = 0x7803;
constexpr uint32_t kRefreshInterval = 661;
constexpr int32_t kRise = 64;  // above the centre, which leaves room for the open lists

enum Field : uint8_t { kYear, kMonth, kDay, kHour, kMinute, kSecond, kFieldCount };
constexpr int32_t kFieldsPerRow = 3;
// Design widths of the first list of a row and of the others.
constexpr int32_t kWideColumn = 84;
constexpr int32_t kNarrowColumn = 72;

struct FieldList {
  uint32_t Id;
  int32_t First;
  int32_t Last;
  uint8_t EFI_TIME::* Member;  // but for the year, which is wider
};

constexpr FieldList kFields[kFieldCount] = {
    {GUI_WND_YEAR_LIST, kFirstCalendarYear, kLastCalendarYear, nullptr},
    {GUI_WND_MONTH_LIST, 1, 12, &EFI_TIME::Month},
    {GUI_WND_DAY_LIST, 1, 31, &EFI_TIME::Day},
    {GUI_WND_HOUR_LIST, 0, 23, &EFI_TIME::Hour},
    {GUI_WND_MINUTE_LIST, 0, 59, &EFI_TIME::Minute},
    {GUI_WND_SECOND_LIST, 0, 59, &EFI_TIME::Second},
};

void NumberText(GUI_WORD item, char16_t* buffer, int32_t size, int32_t /*index*/) {
  Print(std::span(buffer, size), u"%d", item.Int());
}

void FillNumberList(GUI_WINDOW* list, int32_t first, int32_t last) {
  WndSendId(list, GUI_MSG_LIST_CLEAR);
  WndSendMessage(list, GUI_MSG_LIST_SET_CALLBACKS, 0, &NumberText);
  for (int32_t number = first; number <= last; ++number) WndSendMessage(list, GUI_MSG_LIST_ADD_ITEM, number);
}

struct EditorState {
  static constexpr uint16_t kClass = GUI_CLASS_DATE_TIME_EDITOR;
  uint32_t Timer;
  int32_t DaysListed;
  // The index that the editor itself selected. A list reports that as it does the user's choice.
  int32_t Shown[kFieldCount];
};

class DateTimeEditor : public WindowWith<EditorState> {
 public:
  using WindowWith::WindowWith;

  void Create() {
    const int32_t gap = GfxScaleY(8);
    const int32_t height = GfxScaleY(28);
    CtlFitAndCenterDialog(&window_, {GfxScaleX(kFieldsPerRow * kNarrowColumn) + 4 * gap, 4 * height + 5 * gap});
    WndSetPosition(&window_, window_.Rect.Left, window_.Rect.Top - kRise);

    // The lists share whatever width the theme's smallest dialog has, the year and the hour a wider part of it.
    const GUI_RECT area = DialogContentRect(window_).Inflated(-gap, 0);
    const int32_t columns = area.Width() - (kFieldsPerRow - 1) * gap;
    const int32_t wide = columns * kWideColumn / (kWideColumn + (kFieldsPerRow - 1) * kNarrowColumn);
    const int32_t narrow = (columns - wide) / (kFieldsPerRow - 1);
    const auto rowTop = [&](int32_t row) { return area.Top + row * (height + gap); };
    CtlCreateTextBlock(GUI_WND_DATE_CAPTION, &window_, area.Left, rowTop(0), area.Width(), height, STR_SYSTEM_DATE);
    CtlCreateTextBlock(GUI_WND_TIME_CAPTION, &window_, area.Left, rowTop(2), area.Width(), height, STR_SYSTEM_TIME);
    for (int32_t i = 0; i < kFieldCount; ++i) {
      const int32_t column = i % kFieldsPerRow;
      const int32_t left = area.Left + (column == 0 ? 0 : wide + gap + (column - 1) * (narrow + gap));
      if (GUI_WINDOW* list = CtlCreateDropDown(kFields[i].Id, &window_, left, rowTop(i / kFieldsPerRow * 2 + 1),
                                               column == 0 ? wide : narrow, height, nullptr, 0, -1, /*editable=*/false))
        FillNumberList(list, kFields[i].First, kFields[i].Last);
    }
    DialogSetDefaultFocus(window_, Find(kFields[kYear].Id));
    ShowClock();
    state_.Timer = WndSetTimer(&window_, kRefreshInterval);
  }

  void Destroy() { WndKillTimer(std::exchange(state_.Timer, 0)); }

  void ShowClock() {
    EFI_TIME now{};
    if (IsError(gRT->GetTime(&now, nullptr))) return;
    for (int32_t i = 0; i < kFieldCount; ++i) {
      GUI_WINDOW* list = Find(kFields[i].Id);
      if (list == nullptr) continue;
      if (const int32_t days = UtilDaysInMonth(now.Year, now.Month);
          i == kDay && std::exchange(state_.DaysListed, days) != days)
        FillNumberList(list, 1, days);
      const int32_t index =
          WndSendMessage(list, GUI_MSG_LIST_FIND_ITEM, i == kYear ? now.Year : now.*kFields[i].Member).Int();
      state_.Shown[i] = index;
      if (WndSendId(list, GUI_MSG_LIST_GET_SELECTION).Int() != index)
        WndSendMessage(list, GUI_MSG_LIST_SET_SELECTION, index);
    }
  }

  void Chosen(uint32_t id, int32_t index) {
    const auto* field = std::ranges::find(kFields, id, &FieldList::Id);
    if (field == std::end(kFields) || index < 0 || index == state_.Shown[field - kFields]) return;
    EFI_TIME time{};
    if (IsError(gRT->GetTime(&time, nullptr))) return;
    const int32_t value = WndSendMessage(Find(id), GUI_MSG_LIST_GET_ITEM, index).Int();
    if (field->Member == nullptr) {
      time.Year = value;
    } else {
      time.*field->Member = value;
    }
    time.Day = std::min<int32_t>(time.Day, UtilDaysInMonth(time.Year, time.Month));
    WndSendMessage(gWindows.AdvancedScreen, GUI_CMD_JOURNAL_TIME, &time);
    gRT->SetTime(&time);
    ShowClock();
  }
};

GUI_RESULT DateTimeEditorProc(GUI_MESSAGE& message) {
  DateTimeEditor editor(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: editor.Create(); break;
    case GUI_MSG_DESTROY: editor.Destroy(); break;
    case GUI_MSG_TIMER: editor.ShowClock(); break;
    case GUI_MSG_LIST_SELECTION_NOTICE: editor.Chosen(message.P1.U32(), message.P2.Int()); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kDateTimeEditorClass = DefineClass<EditorState, GUI_CLASS_DIALOG>(DateTimeEditorProc);

void OpenDateTimeEditor() {
  if (const ReentryGuard guard{GUI_WND_DATE_TIME_EDITOR})
    CtlRunDialog(GUI_WND_DATE_TIME_EDITOR, nullptr, GUI_CLASS_DATE_TIME_EDITOR);
}
