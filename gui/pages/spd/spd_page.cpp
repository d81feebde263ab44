#include "gui/pages/spd/spd_page.h"

#include <algorithm>

#include "gui/controls/buttons/check_box.h"
#include "gui/controls/buttons/dialog_button.h"
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/dialogs/page.h"
#include "gui/controls/dialogs/progress_dialog.h"
#include "gui/controls/display/progress_bar.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/edit/numeric_edit.h"
#include "gui/controls/list/list_box.h"
#include "gui/controls/list/scroll_bar.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/message_loop.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/caption_image_button.h"
#include "gui/pages/shared/page_painter.h"
#include "gui/pages/spd/spd_grid.h"
#include "lib/pool.h"
#include "lib/print.h"

namespace {

constexpr int32_t kCaptionButtonExtra = 30;
constexpr int32_t kFileButtonHeight = kCaptionButtonHeight + kCaptionButtonExtra;  // for two lines of caption

// Themes numbered 31 and above, 21 to 30, and the older ones, which draw caption image buttons.
// clang-format off
constexpr SPD_PAGE_LAYOUT kLayouts[] = {
    {100, 184, 660, 848, 904, 0, 100, 848, 22,    84, 524, 564, 528, 568, true,
     {1384, 952, 240, 50}, {1640, 952, 240, 50}, STR_LOAD_SPD_PROFILE, STR_SAVE_SPD_PROFILE},
    {100, 184, 660, 848, 904, 0, 100, 848, 22,    84, 524, 564, 528, 568, true,
     {1370, 952, 156, 50}, {1550, 952, 156, 50}, STR_LOAD_SPD_PROFILE_LINES, STR_SAVE_SPD_PROFILE_LINES},
    {164, 248, 600, 852, 908, 4, 164, 784, 20,    40, 480, 520, 484, 524, false,
     {36, 868, 150, kFileButtonHeight}, {36, 932, 150, kFileButtonHeight},
     STR_LOAD_SPD_PROFILE_LINES, STR_SAVE_SPD_PROFILE_LINES},
};
// clang-format on

constexpr int32_t kNamesLeft = 36;
constexpr int32_t kNamesWidth = 150;
// Where the names' grid may reach when the names do not fit it at their readable size: just inside the page's frame.
constexpr int32_t kNamesFarthestLeft = 28;
constexpr int32_t kGridLeft = 186;
constexpr int32_t kGridWidth = 1080;
constexpr int32_t kTitlesHeight = 84;
constexpr int32_t kVerticalScrollLeft = 1270;
constexpr int32_t kChartLeft = 1320;
constexpr int32_t kChartWidth = 560;
constexpr int32_t kCellGap = 2;
constexpr int32_t kCellHeight = 28;
constexpr int32_t kCheckTop = 48;
constexpr int32_t kCheckHeight = 34;
constexpr int32_t kSetTop = 32;
constexpr int32_t kSetHeight = 30;
constexpr int32_t kVisibleColumns = 9;
constexpr int32_t kChartedAtStart = 5;
constexpr int32_t kColumnTextSize = 17;

// The progress dialog of the write under way, for the service's progress callback.
constinit GUI_WINDOW* gWriteProgress = nullptr;

EFI_STATUS ReportWriteProgress(int64_t progress) {
  if (WndIsAlive(gWriteProgress)) WndPostMessage(gWriteProgress, GUI_MSG_PROGRESS_SET_VALUE, progress);
  return WndPumpUntilIdle();
}

template <typename T>
Result<std::span<T>> Array(size_t count) {
  return TRY(PoolArray<T>::Allocate(std::max<size_t>(count, 1))).Release().first(count);
}

class SpdPage : public WindowWith<SPD_PAGE_STATE> {
 public:
  using WindowWith::WindowWith;

  void Create(GUI_MESSAGE& message) {
    CallBase(message);
    state_.FieldCount = std::min<uint64_t>(state_.FieldCount, SPD_MOST_FIELDS);
    if (state_.Service == nullptr) return;
    BuildSpdGrid();
  }

  void BuildSpdGrid() {
    if (IsError(CopyRecords())) return Destroy();
    CreateGrids();
    CreateScrollBars();
    for (uint64_t i = 0; i < state_.ProfileCount; ++i) {
      WithSmallText(CtlCreateCheckBox(GUI_WND_SPD_CHART_CHECK + static_cast<uint32_t>(i), Find(GUI_WND_SPD_TITLES),
                                      ColumnX(i), GfxScaleY(kCheckTop), GfxScaleX(kSpdColumnWidth - kCellGap),
                                      GfxScaleY(kCheckHeight), state_.Profiles[i].Name, i < kChartedAtStart));
      if (IsWritable(state_.Profiles[i])) CreateWritableColumn(i);
    }
    CreateFileButtons();
    const GUI_RECT chart = ScaledRect(kChartLeft, layout_.ChartTop, kChartWidth, layout_.ChartHeight);
    WndCreate(GUI_WND_SPD_PERFORMANCE_CHART, &window_, chart.Left, chart.Top, chart.Width(), chart.Height(), nullptr,
              GUI_FLAG_VISIBLE, GUI_CLASS_PERFORMANCE_INDEX_CHART);
    Post(GUI_MSG_NOTIFY_SELECTION, GUI_WND_SPD_CHART_CHECK, 1);
  }

  void Destroy() {
    FreePool(std::exchange(state_.Fields, nullptr));
    FreePool(std::exchange(state_.Profiles, nullptr));
    FreePool(std::exchange(state_.FieldKeys, nullptr));
    FreePool(std::exchange(state_.ProfileKeys, nullptr));
    FreePool(std::exchange(state_.SelectorEntries, nullptr));
    FreePool(std::exchange(state_.Ranked, nullptr));
  }

  void Clicked(uint32_t control) {
    if (state_.Profiles == nullptr) return;
    if (control == GUI_WND_SPD_LOAD_PROFILE || control == GUI_WND_SPD_SAVE_PROFILE) {
      SaveLoadSpdProfile(control == GUI_WND_SPD_SAVE_PROFILE, &window_, state_);
      return;
    }
    const uint32_t profile = control - GUI_WND_SPD_SET;
    if (profile >= state_.ProfileCount || !IsWritable(state_.Profiles[profile])) return;
    SetSpdProfile(profile);
    UpdatePerformanceIndexChart(&window_, state_);
    RememberChoice(profile);
    Invalidate();
  }

  void SelectionChanged(uint32_t control, int64_t position) {
    if (state_.Profiles == nullptr) return;
    if (control == GUI_WND_SPD_HORIZONTAL_SCROLL) {
      const int32_t old =
          std::exchange(state_.HorizontalOffset, GfxScaleX(static_cast<int32_t>(position) * kSpdColumnWidth));
      return ScrollChildren(old - state_.HorizontalOffset, 0);
    }
    if (control == GUI_WND_SPD_VERTICAL_SCROLL) {
      const int32_t old =
          std::exchange(state_.VerticalOffset, GfxScaleY(static_cast<int32_t>(position) * kSpdRowHeight));
      return ScrollChildren(0, old - state_.VerticalOffset);
    }
    if (control - GUI_WND_SPD_CHART_CHECK < state_.ProfileCount) UpdatePerformanceIndexChart(&window_, state_);
  }

  void SelectorChanged(uint32_t control, int64_t entry) {
    const uint32_t profile = control - GUI_WND_SPD_SELECTOR;
    GUI_WINDOW* selector = Find(control);
    if (state_.Profiles == nullptr || selector == nullptr || profile >= state_.ProfileCount) return;
    if (selector->Data != 0) {
      WndSendMessage(selector, GUI_MSG_SET_DATA_QUIET, 0);
      return;
    }
    const SPD_PROFILE_RECORD* reference = entry > 0 ? ReferenceOfEntry(static_cast<uint64_t>(entry)) : nullptr;
    for (uint64_t k = 0; k < state_.FieldCount; ++k) {
      if (GUI_WINDOW* cell = Find(SpdCellId(profile, k)))
        WndSetValue(cell, reference != nullptr ? reference->Values[k] : 0);
    }
  }

 private:
  // A profile's name fills its column in the default size.
  static void WithSmallText(GUI_WINDOW* control) {
    if (control == nullptr) return;
    WndSendMessage(control, GUI_MSG_SET_FONT, ReadableTextSize(kColumnTextSize), control->TextStyle.Colour);
    if (GUI_WINDOW* field = WndFindChild(control, GUI_WND_DROP_DOWN_FIELD))
      WndSendMessage(field, GUI_MSG_SET_FONT, ReadableTextSize(kColumnTextSize), field->TextStyle.Colour);
  }

  int32_t ColumnX(uint64_t profile) const {
    return GfxScaleX(static_cast<int32_t>(profile) * kSpdColumnWidth) - state_.HorizontalOffset;
  }

  EFI_STATUS CopyRecords() {
    const size_t profiles = state_.ProfileCount;
    const size_t fields = state_.FieldCount;
    state_.Fields = TRY(Array<SPD_FIELD_RECORD>(fields)).data();
    state_.Profiles = TRY(Array<SPD_PROFILE_RECORD>(profiles)).data();
    state_.FieldKeys = TRY(Array<uint32_t>(fields)).data();
    state_.ProfileKeys = TRY(Array<uint32_t>(profiles)).data();
    state_.SelectorEntries = TRY(Array<TextRef>(profiles + 1)).data();
    state_.Ranked = TRY(Array<int32_t>(profiles)).data();

    state_.SelectorEntries[state_.SelectorCount++] = STR_CLEAR;
    for (uint64_t i = 0; i < profiles; ++i) {
      const SPD_PROFILE_RECORD* record = nullptr;
      RETURN_IF_ERROR(state_.Service->GetProfile(i, &record));
      SPD_PROFILE_RECORD& copy = state_.Profiles[i];
      copy = *record;
      copy.Name[SPD_NAME_LENGTH - 1] = 0;
      state_.ProfileKeys[i] = UtilStrCrc32(copy.Name);
      if (!IsWritable(copy)) state_.SelectorEntries[state_.SelectorCount++] = copy.Name;
    }
    for (uint64_t k = 0; k < fields; ++k) {
      const SPD_FIELD_RECORD* record = nullptr;
      RETURN_IF_ERROR(state_.Service->GetField(k, &record));
      SPD_FIELD_RECORD& copy = state_.Fields[k];
      copy = *record;
      copy.Name[SPD_FIELD_NAME_LENGTH - 1] = 0;
      state_.FieldKeys[k] = UtilStrCrc32(copy.Name);
      if (copy.Kind == SPD_FIELD_LIST) TrimList(copy);
    }
    return EFI_SUCCESS;
  }

  // The leading zeroes are slots that the list leaves unused.
  static void TrimList(SPD_FIELD_RECORD& field) {
    if (field.List == nullptr) field.ListCount = 0;
    while (field.ListCount != 0 && field.List[0] == 0) {
      ++field.List;
      --field.ListCount;
    }
    if (field.ListCount == 0) return;
    field.Minimum = field.List[0];
    field.Maximum = field.List[field.ListCount - 1];
  }

  GUI_WINDOW* CreateGrid(uint32_t id, const GUI_RECT& rect, SpdGridPainter paint, uint32_t scrolls) const {
    GUI_WINDOW* grid = WndCreate(id, &window_, rect.Left, rect.Top, rect.Width(), rect.Height(), nullptr,
                                 GUI_FLAG_VISIBLE, GUI_CLASS_SPD_GRID);
    if (grid == nullptr) return nullptr;
    grid->Value = reinterpret_cast<uintptr_t>(paint);
    grid->Data = scrolls;
    return grid;
  }

  void CreateGrids() const {
    GUI_RECT names = ScaledRect(kNamesLeft, layout_.GridTop, kNamesWidth, layout_.GridHeight);
    if (const int32_t needed = SpdFieldNamesWidth(state_); needed > names.Width())
      names.Left = std::max(names.Right - needed, GfxScaleX(kNamesFarthestLeft));
    CreateGrid(GUI_WND_SPD_FIELD_NAMES, names, PaintSpdFieldNames, SPD_GRID_SCROLLS_DOWN);
    CreateGrid(GUI_WND_SPD_TITLES, ScaledRect(kGridLeft, layout_.TitlesTop, kGridWidth, kTitlesHeight),
               PaintSpdColumnTitles, SPD_GRID_SCROLLS_ACROSS);
    CreateGrid(GUI_WND_SPD_CELL_GRID, ScaledRect(kGridLeft, layout_.GridTop, kGridWidth, layout_.GridHeight),
               PaintSpdReferenceColumns, SPD_GRID_SCROLLS_ACROSS | SPD_GRID_SCROLLS_DOWN);
    GUI_RECT selectors = ScaledRect(kGridLeft, layout_.SelectorsTop, kGridWidth, 0);
    selectors.Bottom = gWindows.Desktop->Height() - GfxScaleY(layout_.BottomInset);
    CreateGrid(GUI_WND_SPD_SELECTORS, selectors, nullptr, SPD_GRID_SCROLLS_ACROSS);
  }

  void CreateScrollBars() const {
    const auto create = [&](uint32_t id, bool vertical, int32_t x, int32_t y, int32_t length, int64_t range) {
      SCROLL_BAR_DATA settings = {.Vertical = vertical};
      GUI_WINDOW* bar = CtlCreateScrollBar(id, &window_, GfxScaleX(x), GfxScaleY(y),
                                           vertical ? GfxScaleY(length) : GfxScaleX(length), &settings);
      if (bar == nullptr) return;
      if (range < 1) {
        WndShow(bar, false);
        return;
      }
      CtlSetScrollBarState(bar, 0, 0, static_cast<int32_t>(range), 1, 1);
    };
    const auto profiles = static_cast<int64_t>(state_.ProfileCount);
    const auto fields = static_cast<int64_t>(state_.FieldCount);
    create(GUI_WND_SPD_HORIZONTAL_SCROLL, false, kGridLeft, layout_.ScrollTop, kGridWidth, profiles - kVisibleColumns);
    create(GUI_WND_SPD_VERTICAL_SCROLL, true, kVerticalScrollLeft, layout_.GridTop, layout_.GridHeight,
           fields - layout_.VisibleRows);
  }

  // Its selector, its "Set" button and a cell for each field.
  void CreateWritableColumn(uint64_t i) const {
    const SPD_PROFILE_RECORD& profile = state_.Profiles[i];
    const int32_t x = ColumnX(i);
    const int32_t width = GfxScaleX(kSpdColumnWidth - kCellGap);
    GUI_WINDOW* selectors = Find(GUI_WND_SPD_SELECTORS);
    GUI_WINDOW* selector = CtlCreateDropDown(GUI_WND_SPD_SELECTOR + static_cast<uint32_t>(i), selectors, x, 0, width,
                                             GfxScaleY(kCellHeight), state_.SelectorEntries,
                                             static_cast<int32_t>(state_.SelectorCount), RememberedEntry(i), false);
    // The column is narrower than the longest profile name in the buttons' size, so the list keeps the column's.
    WithSmallText(selector);
    if (selector != nullptr) {
      // The list reports its first entry as if it were chosen; a profile that holds values keeps them.
      if (profile.Values[SPD_VALUE_FREQUENCY] != 0) WndSendMessage(selector, GUI_MSG_SET_DATA_QUIET, 1);
      WndSendMessage(selector, GUI_MSG_LIST_SET_RENOTIFY, 1);
    }
    CreateCaptionImageButton(GUI_WND_SPD_SET + static_cast<uint32_t>(i), selectors, x, GfxScaleY(kSetTop), width,
                             GfxScaleY(kSetHeight), STR_SET);

    GUI_WINDOW* cells = Find(GUI_WND_SPD_CELL_GRID);
    for (uint64_t k = 0; k < state_.FieldCount; ++k) {
      const SPD_FIELD_RECORD& field = state_.Fields[k];
      GUI_WINDOW* cell = CtlCreateNumericEdit(
          SpdCellId(i, k), cells, x, GfxScaleY(static_cast<int32_t>(k) * kSpdRowHeight) - state_.VerticalOffset, width,
          GfxScaleY(kCellHeight), static_cast<int64_t>(profile.Values[k]), static_cast<int64_t>(field.Minimum),
          static_cast<int64_t>(field.Maximum), static_cast<int64_t>(field.Step), static_cast<int64_t>(field.Decimals));
      MakeSpdCell(cell, field);
    }
  }

  void CreateFileButtons() {
    const auto create = [&](uint32_t id, const GUI_BOX& box, TextRef caption) {
      const GUI_RECT rect = ScaledRect(box.X, box.Y, box.Width, box.Height);
      return gTheme.Modern
                 ? CtlCreatePushButton(id, &window_, rect.Left, rect.Top, rect.Width(), rect.Height(), caption)
                 : CreateCaptionImageButton(id, &window_, rect.Left, rect.Top, rect.Width(), rect.Height(), caption);
    };
    StateOf<PAGE_DATA>(window_).DefaultFocus = create(GUI_WND_SPD_LOAD_PROFILE, layout_.Load, layout_.LoadCaption);
    create(GUI_WND_SPD_SAVE_PROFILE, layout_.Save, layout_.SaveCaption);
  }

  // The entry of the reference that was last set into the profile, or "Clear".
  int32_t RememberedEntry(uint64_t profile) const {
    for (const UI_SETTINGS_RECORD::SPD_VALUE& slot : UiSettings()->SpdValues) {
      if (slot.Key != state_.ProfileKeys[profile] || slot.Value == 0) continue;
      for (uint32_t entry = 1; entry < state_.SelectorCount; ++entry) {
        if (UtilStrCrc32(state_.SelectorEntries[entry].Pointer()) == slot.Value) return static_cast<int32_t>(entry);
      }
    }
    return 0;
  }

  const SPD_PROFILE_RECORD* ReferenceOfEntry(uint64_t entry) const {
    if (entry >= state_.SelectorCount) return nullptr;
    const uint32_t key = UtilStrCrc32(state_.SelectorEntries[entry].Pointer());
    for (uint64_t j = 0; j < state_.ProfileCount; ++j) {
      if (!IsWritable(state_.Profiles[j]) && state_.ProfileKeys[j] == key) return &state_.Profiles[j];
    }
    return nullptr;
  }

  void SetSpdProfile(uint32_t profile) {
    SPD_PROFILE_RECORD& record = state_.Profiles[profile];
    for (uint64_t k = 0; k < state_.FieldCount; ++k) {
      if (const GUI_WINDOW* cell = Find(SpdCellId(profile, k))) record.Values[k] = cell->Value.Raw;
    }
    gWriteProgress = CtlOpenProgressDialog(STR_WRITING, STR_SET_SPD_PROFILE, nullptr, u"%d");
    if (gWriteProgress != nullptr) WndSendMessage(gWriteProgress, GUI_MSG_PROGDLG_SET_BUSY, 1);
    const EFI_STATUS status = state_.Service->WriteProfile(profile, &record, ReportWriteProgress);
    WndDestroy(std::exchange(gWriteProgress, nullptr));
    if (status == EFI_NOT_READY) {
      CtlMessageBox(STR_WRITE_PROTECTION, STR_WRITE_SPD_ERROR, MESSAGE_BOX_ICON_WARNING);
    } else if (IsError(status)) {
      CtlMessageBox(Formatted(u"%r", status), STR_WRITE_SPD_ERROR, MESSAGE_BOX_ICON_WARNING);
    }
  }

  void RememberChoice(uint32_t profile) {
    GUI_WINDOW* selector = Find(GUI_WND_SPD_SELECTOR + profile);
    const int64_t entry = selector != nullptr ? WndSendId(selector, GUI_MSG_LIST_GET_SELECTION).Int() : 0;
    uint32_t reference = 0;
    if (entry <= 0 || static_cast<uint64_t>(entry) >= state_.SelectorCount) {
      if (GUI_WINDOW* check = Find(GUI_WND_SPD_CHART_CHECK + profile)) WndSetValue(check, 0);
    } else {
      reference = UtilStrCrc32(state_.SelectorEntries[entry].Pointer());
    }
    const uint32_t key = state_.ProfileKeys[profile];
    UI_SETTINGS_RECORD::SPD_VALUE* slot = nullptr;
    for (UI_SETTINGS_RECORD::SPD_VALUE& candidate : UiSettings()->SpdValues) {
      if (candidate.Key == key) slot = &candidate;
    }
    for (UI_SETTINGS_RECORD::SPD_VALUE& candidate : UiSettings()->SpdValues) {
      if (slot == nullptr && candidate.Key == 0 && candidate.Value == 0) slot = &candidate;
    }
    if (slot != nullptr)
      *slot = reference != 0 ? UI_SETTINGS_RECORD::SPD_VALUE{key, reference} : UI_SETTINGS_RECORD::SPD_VALUE{};
  }

  void ScrollChildren(int32_t across, int32_t down) const {
    for (GUI_WINDOW& child : ChildrenOf(&window_)) WndPostMessage(&child, GUI_MSG_SPD_SCROLL, across, down);
  }

  const SPD_PAGE_LAYOUT& layout_ = SpdPageLayout();
};

GUI_RESULT SpdSetupPageProc(GUI_MESSAGE& message) {
  SpdPage page(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: page.Create(message); return GUI_RESULT_HANDLED;
    case GUI_MSG_DESTROY: page.Destroy(); break;
    case GUI_MSG_NOTIFY_CLICKED: page.Clicked(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_SELECTION: page.SelectionChanged(message.P1.U32(), message.P2.Int()); break;
    case GUI_MSG_NOTIFY_CHILD_FOCUSED: WndMarkDirty(message.Target); break;
    case GUI_MSG_LIST_SELECTION_NOTICE: page.SelectorChanged(message.P1.U32(), message.P2.Int()); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

const SPD_PAGE_LAYOUT& SpdPageLayout() {
  if (gTheme.CompactHeader) return kLayouts[0];
  return gTheme.Modern ? kLayouts[1] : kLayouts[2];
}

extern constexpr WindowClass kSpdSetupPageClass = DefineClass<SPD_PAGE_STATE, GUI_CLASS_PAGE>(SpdSetupPageProc);

EFI_STATUS OpenSpdSetupPage() {
  if (WndPageOrDesktop()->Id == GUI_WND_SPD_SETUP_PAGE) return EFI_ALREADY_STARTED;
  const auto* service = EngineItem<const ENGINE_SPD_SERVICE>(ENGINE_ITEM_SPD_SERVICE);
  if (service == nullptr) return EFI_UNSUPPORTED;
  uint64_t profiles = 0;
  uint64_t fields = 0;
  RETURN_IF_ERROR(service->GetCounts(&profiles, &fields));
  const GUI_WINDOW* page = WndCreate(
      GUI_WND_SPD_SETUP_PAGE, gWindows.Desktop, 0, 0, 0, 0, STR_SPD_SETUP, GUI_FLAG_VISIBLE, GUI_CLASS_SPD_SETUP_PAGE,
      CreateData(SPD_PAGE_STATE{.ProfileCount = profiles, .FieldCount = fields, .Service = service}));
  return page != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
