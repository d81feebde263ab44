/*
 * Shows one fan at a time: a tab list picks the fan, and the picked fan gets its own selectors,
 * curve chart and large readouts. Creating the page reads the fan list and builds the fixed parts;
 * the parts that belong to a fan follow when the list's first selection comes back as a notice. A
 * user's choice goes from a selector through Choose to the Fan, which writes the question and the
 * curve. In the other direction RefreshFanQuestions carries access and values from the questions
 * to the windows. The index of the current fan ties it together: it picks the Fan, its bit in the
 * masks and the keys behind the selector ids.
 */
#include "gui/pages/fans/fan_page.h"

#include <algorithm>
#include <type_traits>

#include "gui/controls/dialogs/page.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/list/list_box.h"
#include "gui/controls/questions/question_value.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/window.h"
#include "gui/pages/fans/apply_dialog.h"
#include "gui/pages/fans/fan_chart.h"
#include "gui/pages/fans/fan_profiles.h"
#include "gui/pages/fans/fan_settings.h"
#include "gui/pages/fans/readouts.h"
#include "gui/pages/shared/caption_image_button.h"
#include "gui/pages/shared/page_painter.h"
#include "lib/module.h"

namespace {

constexpr uint32_t kTitleString = 2395;  // the engine's
// The capacity of the record's id array. Counts from the interface are capped by it, so Titles and
// the loops over the fans stay inside their arrays.
constexpr size_t kMostFans = std::extent_v<decltype(FAN_LIST_RECORD::FormIds)>;
constexpr int32_t kDefaultControlSelector = 3;  // for a fan whose form does not ask
constexpr uint64_t kPauseBetweenFansUs = 50;

// In design pixels. Three columns: the tabs, the chart, and three panels one above the other.
struct Layout {
  int32_t Left, ChartLeft, PanelsLeft, Right;
  int32_t ReadoutsTop, Top, WarningTop, SensorsTop, SensorsBottom, TabsBottom, Bottom;
  // Each box is left, top, width and height: the current layout's Save runs from 1680 to 1880,
  // which is also Right.
  GUI_BOX TuneAll, Load, Save;
};

// clang-format off
constexpr Layout kCurrentLayout = {  // the profile buttons grow to the left for a longer caption
    40, 360, 1320, 1880,    124, 188, 502, 572, 860, 860, 1008,
    {40, 952, 280, 44}, {1472, 952, 200, 44}, {1680, 952, 200, 44}};
constexpr Layout kFlatLayout = {  // leaves room for the Back button
    40, 360, 1320, 1880,    124, 188, 502, 572, 860, 860, 1008,
    {40, 952, 280, 44}, {1344, 952, 184, 44}, {1536, 952, 184, 44}};
constexpr Layout kClassicLayout = {
    12, 336, 1304, 1884,    166, 220, 572, 680, 990, 708, 990,
    {36, 178, 276, 32}, {36, 958, 276, 32}, {36, 902, 276, 32}};
// clang-format on

constexpr int32_t kMargin = 24;
constexpr int32_t kTabTextSize = 28;
constexpr int32_t kTabHeight = 48;
constexpr int32_t kQuestionGap = 12;
constexpr int32_t kFieldWidth = 200;
constexpr int32_t kWarningIconSize = 32;
constexpr int32_t kWarningIndent = 48;
constexpr int32_t kLargeReadoutHeight = 48;
constexpr int32_t kSensorPitch = 48;
constexpr int32_t kSensorHeight = 31;
constexpr int32_t kSensorInset = 36;  // of each half of the column
constexpr int32_t kCaptionPadding = 16;

// The compact header is asked for first, so it decides even when the theme is also modern.
const Layout& PageLayout() {
  if (gTheme.CompactHeader) return kCurrentLayout;
  return gTheme.Modern ? kFlatLayout : kClassicLayout;
}

// What outlasts a single message. Fans stays empty if the page could not read its list, and
// Current is a valid index only while Fans is not empty.
struct FAN_PAGE_STATE {
  static constexpr uint16_t kClass = GUI_CLASS_FAN_PAGE;
  std::span<Fan> Fans;  // owned
  TextRef Titles[kMostFans];
  uint16_t FanMask;  // fans that "TUNE ALL" leaves alone
  // Also the fan's bit number in FanMask, in the mask of GUI_MSG_FAN_APPLY_TO and in the saved
  // flow switches.
  size_t Current;
};

// A question that cannot be looked up counts as suppressed, so callers need to test nothing but
// Access.
QUESTION_INFO InfoOf(QUESTION_KEY key) {
  QUESTION_INFO info = {};
  if (FormGetQuestionInfo(key, &info) != EFI_SUCCESS) info.Access = QUESTION_ACCESS_SUPPRESSED;
  return info;
}

// Without the notice that a choice of the user's gives.
void ShowChoice(GUI_WINDOW* selector, uint64_t choice) {
  // Null is accepted because a hidden question has no selector; a selection that is already right
  // sends no message.
  if (selector == nullptr || selector->Value == choice) return;
  selector->Value = choice;
  WndSendMessage(selector, GUI_MSG_LIST_SET_SELECTION, choice);
}

// Built anew around the window for each message, so a member added here is lost when the message
// is done. Lasting data belongs in FAN_PAGE_STATE.
class FanPage : public WindowWith<FAN_PAGE_STATE> {
 public:
  using WindowWith::WindowWith;

  void Create(GUI_MESSAGE& message) {
    CallBase(message);
    FAN_LIST_RECORD list = {};
    // This return and the next leave Fans empty and the page without controls. The handlers that
    // need a current fan check for that first.
    if (FanControl()->ListFans(&list) != EFI_SUCCESS) return;
    auto fans = PoolArray<Fan>::Allocate(std::min<size_t>(list.FanCount, kMostFans));
    if (!fans) return;
    // The page owns the array from here on, and Destroy gives it back.
    state_.Fans = fans->Release();
    state_.FanMask = list.FanMask;
    for (size_t i = 0; i < state_.Fans.size(); ++i) {
      state_.Fans[i] = Fan::OfForm(list.FormIds[i]);
      state_.Titles[i] = FormGetPageTitle(list.FormIds[i], /*asText=*/false);
    }
    // Last, because the tab list takes its rows from Titles and its count from Fans.
    LayoutFanPage(list);
  }

  // The first fan's panel follows from the tab list's first selection.
  void LayoutFanPage(const FAN_LIST_RECORD& list) const {
    CreateTabList();
    CreateButton(GUI_WND_FAN_TUNE_ALL, layout_.TuneAll, STR_TUNE_ALL);
    if (gTheme.CompactHeader) {
      CreateProfileButtons();
    } else {
      CreateButton(GUI_WND_FAN_LOAD_PROFILE, layout_.Load, STR_LOAD_FAN_PROFILE);
      CreateButton(GUI_WND_FAN_SAVE_PROFILE, layout_.Save, STR_SAVE_FAN_PROFILE);
    }
    // The id right after the fans' own belongs to the form with the sensor readouts. With 5 fans
    // and 6 ids that is FormIds[5]; with 5 and 5 there is none, and the cap keeps the index inside
    // the array.
    if (list.FanCount < std::min<size_t>(list.IdCount, kMostFans)) CreateSensorReadouts(list.FormIds[list.FanCount]);
  }

  // The span is emptied before its memory is freed, so a message that still arrives finds no fans
  // instead of freed ones.
  void Destroy() { FreePool(std::exchange(state_.Fans, {}).data()); }

  void Paint(GUI_MESSAGE& message) const {
    CallBase(message);
    PagePainter painter(message);
    if (!painter) return;
    const auto separator = [&](THEME_IMAGE image, const GUI_RECT& rect) {
      GfxDrawImage(painter.Context(), GfxGetImage(image), &rect, GUI_IMAGE_MODE_STRETCH);
    };

    const GUI_RECT panels = Scaled({layout_.PanelsLeft, layout_.Top, layout_.Right, layout_.SensorsBottom});
    painter.Fill(panels, THEME_COLOR_ITEM_BACKGROUND);
    for (const int32_t y : {layout_.WarningTop, layout_.SensorsTop}) {
      // The 1 is added after scaling, which keeps the line one screen pixel thick at any scale.
      separator(THEME_IMAGE_SEPARATOR_HORIZONTAL, {panels.Left, GfxScaleY(y), panels.Right, GfxScaleY(y) + 1});
    }
    for (const int32_t x : {layout_.ChartLeft, layout_.PanelsLeft}) {
      separator(THEME_IMAGE_SEPARATOR_VERTICAL,
                {GfxScaleX(x), panels.Top, GfxScaleX(x) + 1, GfxScaleY(layout_.Bottom)});
    }
    // The icon appears only beside an existing warning selector, in the 48 design pixels that
    // kWarningIndent keeps free for it. The selector was placed in scaled pixels, so its top is
    // used as it is. Both sides of the icon use the vertical scale, so it stays square.
    if (const GUI_WINDOW* warning = Selector(FAN_QUESTION_WARNING)) {
      const int32_t size = GfxScaleY(kWarningIconSize);
      separator(THEME_IMAGE_FAN_SENSOR_SELECTOR,
                GUI_RECT::At(GfxScaleX(layout_.PanelsLeft + kMargin), warning->Rect.Top - 2, size, size));
    }
  }

  void FanPageCommand(uint32_t button) {
    if (state_.Fans.empty()) return;
    if (button == GUI_WND_FAN_TUNE_ALL) {
      RunFanApplyDialog(&window_, {state_.Titles, state_.Fans.size()}, state_.FanMask);
    } else if (button == GUI_WND_FAN_SAVE_PROFILE || button == GUI_WND_FAN_LOAD_PROFILE) {
      // The lambda captures nothing, so it converts to the plain function pointer that is asked
      // for, and the page travels as the context. The callback runs before SaveLoadFanProfile
      // returns, while this short-lived object still exists.
      const auto loaded = [](void* page) { static_cast<FanPage*>(page)->ProfileLoaded(); };
      SaveLoadFanProfile(button == GUI_WND_FAN_SAVE_PROFILE, loaded, this);
    }
  }

  void FanPageSelectionChanged(uint32_t control, uint64_t choice) {
    if (state_.Fans.empty()) return;
    if (control == GUI_WND_FAN_TAB_LIST) return CreateFanPanel(choice);
    // Each question's id is worked out and compared, instead of subtracting GUI_WND_FAN_QUESTION
    // from the control's, because the power and step selectors carry ids of the engine's that do
    // not contain the question's index.
    for (uint32_t question = FAN_QUESTION_WARNING; question < CurrentFan().QuestionCount; ++question) {
      if (SelectorId(question) == control) return Choose(question, choice);
    }
  }

  // Keeps one bit per fan in the settings word; CreateLargeReadouts reads it back the next time
  // that fan's speed readout is made.
  void RememberFlowDisplay(bool on) const {
    uint32_t& switches = UiSettings()->FanSwitches;
    switches = on ? switches | FlowBit() : switches & ~FlowBit();
  }

  void RefreshFanQuestions() {
    if (state_.Fans.empty()) return;
    // From the large readouts on, which follow their questions' access as the selectors do.
    for (uint32_t question = FAN_QUESTION_TEMPERATURE; question < CurrentFan().QuestionCount; ++question) {
      GUI_WINDOW* selector = Selector(question);
      // Questions that got no window when the panel was built are passed over; a refresh does not
      // create one.
      if (selector == nullptr) continue;
      const QUESTION_INFO info = InfoOf(CurrentFan().Key(question));
      WndEnable(selector, (info.Access & (QUESTION_ACCESS_GRAYED | QUESTION_ACCESS_SUPPRESSED)) == 0);
      if (selector->Id == ENGINE_FAN_STEP_SELECTOR) continue;  // the chart has the last word on that one
      WndShow(selector, (info.Access & QUESTION_ACCESS_LOCKED) == 0);
      // Only for a one-of question is Current itself a row of the list; a numeric question's value
      // would first need its minimum taken off.
      if (info.Kind == QUESTION_KIND_ONE_OF)
        ShowChoice(selector, ScopedQuestionValue(CurrentFan().Key(question)).Current);
    }
    // Loading defaults changes the mode behind the page's back.
    if (GUI_WINDOW* chart = Find(GUI_WND_FAN_CHART); chart != nullptr && ChartMode(*chart) != CurrentFan().Mode()) {
      ReloadChart();
    }
  }

  // Leaves the parts that all fans share. The large readouts go with the selectors, since they are
  // numbered as questions too, while the tab list and the buttons have ids below
  // GUI_WND_FAN_QUESTION.
  void ClearPanel() const {
    for (GUI_WINDOW& child : ChildrenOf(&window_)) {
      const bool selector = child.Id >= GUI_WND_FAN_QUESTION && child.Id <= ENGINE_FAN_STEP_SELECTOR;
      if (selector || child.Id == GUI_WND_FAN_CHART) WndDestroy(&child);
    }
  }

  // Esc takes back the smoothing before it leaves the page.
  bool CancelSmoothing() const {
    GUI_WINDOW* chart = Find(GUI_WND_FAN_CHART);
    if (chart == nullptr || !StateOf<FAN_CHART_STATE>(*chart).Smoothing) return false;
    // The chart is told as if its cancel button had been clicked. Answering true makes FanPageProc
    // answer the Escape itself, so the base class does not get to see it.
    WndSendMessage(chart, GUI_MSG_NOTIFY_CLICKED, GUI_WND_FAN_SMOOTH_CANCEL);
    return true;
  }

  // Bit i stands for fan i, and the current fan is left out because it is the pattern. With fan 1
  // current, a mask of binary 1011 changes fans 0 and 3. Bits beyond the last fan have no effect.
  void ApplyToFans(uint64_t fans) const {
    for (size_t i = 0; i < state_.Fans.size(); ++i) {
      if ((fans >> i & 1) == 0 || i == state_.Current) continue;
      state_.Fans[i].Imitate(&window_, CurrentFan());
      gBS->Stall(kPauseBetweenFansUs);
    }
  }

 private:
  static GUI_RECT Scaled(GUI_RECT rect) {
    GfxScaleRect(&rect);
    return rect;
  }
  static uint32_t ChartMode(GUI_WINDOW& chart) { return StateOf<FAN_CHART_STATE>(chart).Mode; }

  Fan& CurrentFan() const { return state_.Fans[state_.Current]; }
  uint32_t FlowBit() const { return 1U << state_.Current; }

  // The window id of a question on the current fan. The engine is asked whether the question is
  // one of its two special selectors; any other gets the base plus its index, so question 5 is
  // 0xB0005005. Questions up to the mode are not looked up at all, which lets Paint search for the
  // warning even on a page without fans.
  uint32_t SelectorId(uint32_t question) const {
    const uint64_t marked =
        question > FAN_QUESTION_MODE ? EngineCheck(ENGINE_CHECK_QUESTION_KEY, CurrentFan().Key(question)) : 0;
    const bool special = marked == ENGINE_FAN_POWER_SELECTOR || marked == ENGINE_FAN_STEP_SELECTOR;
    return special ? static_cast<uint32_t>(marked) : GUI_WND_FAN_QUESTION + question;
  }
  GUI_WINDOW* Selector(uint32_t question) const { return WndFindChild(&window_, SelectorId(question)); }

  void CreateButton(uint32_t id, const GUI_BOX& box, TextRef caption) const {
    CreateCaptionImageButton(id, &window_, GfxScaleX(box.X), GfxScaleY(box.Y), GfxScaleX(box.Width),
                             GfxScaleY(box.Height), caption);
  }

  // Side by side, ending where the save button ends, each at least as wide as the layout says and wide enough for its
  // caption in the standard type, as far as the panels' column reaches: further left lies the chart's axis. Captions
  // that the column cannot hold share it, and are set to fit.
  void CreateProfileButtons() const {
    // Sets the style to the standard type first, because the captions are measured with it below.
    GUI_TEXT_STYLE style = {};
    GfxSelectFont(0, GfxScaleY(kDefaultTextSize), 0, &style);
    const auto width = [&](const GUI_BOX& box, TextRef caption) {
      return std::max(GfxScaleX(box.Width), TextSize(caption, &style).Width + 2 * GfxScaleX(kCaptionPadding));
    };
    int32_t save = width(layout_.Save, STR_SAVE_FAN_PROFILE);
    int32_t load = width(layout_.Load, STR_LOAD_FAN_PROFILE);
    const int32_t right = GfxScaleX(layout_.Save.X + layout_.Save.Width);
    const int32_t gap = GfxScaleX(layout_.Save.X - layout_.Load.X - layout_.Load.Width);
    // In the current layout, unscaled: 1880 - (1320 + 24) - 8 = 528 for both buttons together.
    const int32_t room = right - GfxScaleX(layout_.PanelsLeft + kMargin) - gap;
    // A caption that fits in half the room keeps its width and the other button takes the rest; if
    // neither fits, they split evenly. With a room of 528, a save button of 300 and a load button
    // of 260 become 268 and 260.
    if (save + load > room) {
      const int32_t half = room / 2;
      if (save <= half) {
        load = room - save;
      } else if (load <= half) {
        save = room - load;
      } else {
        save = load = half;
      }
    }
    const int32_t top = GfxScaleY(layout_.Save.Y);
    const int32_t height = GfxScaleY(layout_.Save.Height);
    CreateCaptionImageButton(GUI_WND_FAN_LOAD_PROFILE, &window_, right - save - gap - load, top, load, height,
                             STR_LOAD_FAN_PROFILE);
    CreateCaptionImageButton(GUI_WND_FAN_SAVE_PROFILE, &window_, right - save, top, save, height, STR_SAVE_FAN_PROFILE);
  }

  void CreateTabList() const {
    const GUI_RECT rect =
        Scaled(GUI_RECT{layout_.Left, layout_.Top, layout_.ChartLeft, layout_.TabsBottom}.Inflated(-kMargin, -kMargin));
    GUI_WINDOW* list = CtlCreateListBox(GUI_WND_FAN_TAB_LIST, &window_, rect.Left, rect.Top, rect.Width(),
                                        rect.Height(), state_.Titles, static_cast<int32_t>(state_.Fans.size()));
    if (list == nullptr) return;
    WndSendMessage(list, GUI_MSG_SET_FONT, GfxScaleY(kTabTextSize), GuiGetThemeColor(THEME_COLOR_FAN_PAGE_TEXT));
    WndSendMessage(list, GUI_MSG_LIST_SET_ROW_HEIGHT, GfxScaleY(kTabHeight));
    WndSendMessage(list, GUI_MSG_LIST_SET_COLORS,
                   GuiGetThemeColor(gTheme.Modern ? THEME_COLOR_FAN_LIST_SELECTION : THEME_COLOR_TEXT),
                   gTheme.Modern ? GuiGetThemeColor(THEME_COLOR_FAN_LIST_HOT) : 0);
    // Posted, not sent: the notice that follows runs CreateFanPanel, which shows or hides the
    // "TUNE ALL" button, and that button is made only after this list.
    WndPostMessage(list, GUI_MSG_LIST_SET_SELECTION, 0);
    StateOf<PAGE_DATA>(window_).DefaultFocus = list;
  }

  // Fills two columns row by row. In the current layout the fourth readout (i = 3) is at 1320 + 12
  // + 280 = 1612 across and 572 + 24 + 48 = 644 down, and 280 - 36 = 244 wide. Fan::OfForm serves
  // here only to find the form's question keys and their count.
  void CreateSensorReadouts(uint16_t formId) const {
    const Fan form = Fan::OfForm(formId);
    const int32_t half = (layout_.Right - layout_.PanelsLeft) / 2;
    for (int32_t i = 0; i < form.QuestionCount; ++i) {
      const GUI_RECT rect =
          ScaledRect(layout_.PanelsLeft + kMargin / 2 + i % 2 * half,
                     layout_.SensorsTop + kMargin + i / 2 * kSensorPitch, half - kSensorInset, kSensorHeight);
      CreateReadout(GUI_CLASS_SENSOR_READOUT, GUI_WND_FAN_READOUT + i, &window_, rect, form.Key(i),
                    THEME_IMAGE_READOUT_SENSOR);
    }
  }

  void CreateFanPanel(size_t fan) {
    if (fan >= state_.Fans.size()) return;
    // The old panel goes first, since the new windows reuse its ids and a search by id could
    // otherwise find an old one.
    Send(GUI_MSG_FAN_PANEL_CLEAR);
    state_.Current = fan;

    int32_t y = GfxScaleY(layout_.Top + kMargin);
    for (uint32_t question = FAN_QUESTION_MODE; question < CurrentFan().QuestionCount; ++question) {
      // The position moves on only for a selector that was made, so hidden questions leave no gap.
      if (const GUI_WINDOW* selector = CreateSelector(question, 0, y))
        y += selector->Height() + GfxScaleY(kQuestionGap);
    }
    // After the selectors, because it sets the visibility and the choice of the step selector,
    // which has to exist by then.
    CreateChart();
    CreateLargeReadouts();
    CreateSelector(FAN_QUESTION_WARNING, kWarningIndent, GfxScaleY(layout_.WarningTop + kMargin));

    WndSetFocus(Find(GUI_WND_FAN_TAB_LIST));
    // A fan that "TUNE ALL" leaves alone does not offer the button on its own tab either.
    WndShow(Find(GUI_WND_FAN_TUNE_ALL), (state_.FanMask >> fan & 1) == 0);
    // Comes back to this page as GUI_MSG_REFRESH, which applies the questions' access to the new
    // windows.
    Post(GUI_MSG_LANGUAGE_CHANGED);
    Post(GUI_MSG_ASSIGN_TAB_ORDER);
    MarkDirty();
  }

  // Null for a question that is hidden, or that a short list cannot stand for.
  GUI_WINDOW* CreateSelector(uint32_t question, int32_t indent, int32_t y) const {
    static constexpr TextRef kNumbers[] = {u"0", u"1", u"2", u"3"};
    const QUESTION_INFO info = InfoOf(CurrentFan().Key(question));
    if ((info.Access & QUESTION_ACCESS_SUPPRESSED) != 0) return nullptr;

    const ScopedQuestionValue value(CurrentFan().Key(question));
    const auto create = [&](const TextRef* items, uint64_t count, uint64_t choice) {
      const int32_t left = layout_.PanelsLeft + kMargin + indent;
      // The width is the difference of two scaled edges, so an indented selector ends on the same
      // pixel as the others.
      return CtlCreateLabeledDropDown(SelectorId(question), &window_, info.PromptId, GfxScaleX(left), y,
                                      GfxScaleX(layout_.Right - kMargin) - GfxScaleX(left), GfxScaleX(kFieldWidth),
                                      items, static_cast<int32_t>(count), static_cast<int32_t>(choice));
    };
    if (value.Kind == QUESTION_KIND_ONE_OF) {
      return create(reinterpret_cast<const TextRef*>(value.Options.StringIds), value.Count, value.Current);
    }
    if (value.Kind != QUESTION_KIND_NUMERIC) return nullptr;
    // A range of 0 to 3 has a span of 3 and gets four rows; 0 to 4 has a span of 4, runs out of
    // captions and gets no selector. The row is the distance from the minimum, which ValueOfChoice
    // and SetChoice add back.
    const uint64_t span = value.Range.Maximum - value.Range.Minimum;
    return span < std::size(kNumbers) ? create(kNumbers, span + 1, value.Current - value.Range.Minimum) : nullptr;
  }

  GUI_RECT ChartColumn(int32_t top, int32_t bottom) const {
    return Scaled({layout_.ChartLeft + kMargin, top, layout_.PanelsLeft - kMargin, bottom});
  }

  void CreateChart() const {
    Fan& fan = CurrentFan();
    const uint32_t mode = fan.Mode();
    // Keeps the curve now in force as the one to return to if the user leaves manual mode and
    // comes back.
    if (mode == FAN_CONTROL_MANUAL) ReadFanCurve(fan.Id, &fan.ManualCurve);
    const GUI_RECT rect = ChartColumn(layout_.Top, layout_.Bottom);
    GUI_WINDOW* chart = WndCreate(GUI_WND_FAN_CHART, &window_, rect.Left, rect.Top, rect.Width(), rect.Height(),
                                  nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_FAN_CURVE_CHART,
                                  CreateData(FAN_CHART_STATE{.Mode = mode, .FanId = fan.Id}));
    if (chart == nullptr) return;
    // Only a manual curve is there to be edited; in other modes the chart is disabled.
    WndEnable(chart, mode == FAN_CONTROL_MANUAL);

    GUI_WINDOW* steps = Find(ENGINE_FAN_STEP_SELECTOR);
    // The step selector is shown only when the chart reports its curve as absolute, and its row
    // comes from the chart instead of the question. That is why RefreshFanQuestions passes over
    // it.
    WndShow(steps, WndSendId(chart, GUI_MSG_FAN_CHART_GET_ABSOLUTE).Bool());
    ShowChoice(steps, WndSendId(chart, GUI_MSG_FAN_CHART_GET_STEP));
  }

  void CreateLargeReadouts() const {
    GUI_RECT rect = ChartColumn(layout_.ReadoutsTop, layout_.ReadoutsTop + kLargeReadoutHeight);
    rect.Right = rect.Centre().X;
    // The plain base plus index matches SelectorId here, as both questions come before the mode
    // and so cannot get a special id.
    const auto create = [&](uint32_t question, const GUI_RECT& place, THEME_IMAGE image) {
      return CreateReadout(GUI_CLASS_FLOW_READOUT, GUI_WND_FAN_QUESTION + question, &window_, place,
                           CurrentFan().Key(question), image);
    };
    create(FAN_QUESTION_TEMPERATURE, rect, THEME_IMAGE_READOUT_TEMPERATURE);
    if (GUI_WINDOW* speed = create(FAN_QUESTION_SPEED, rect.Offset(rect.Width(), 0), THEME_IMAGE_READOUT_SPEED)) {
      WndSendId(speed, GUI_MSG_FLOW_PROBE);
      speed->Data = (UiSettings()->FanSwitches & FlowBit()) != 0;
    }
  }

  void Choose(uint32_t question, uint64_t choice) {
    Fan& fan = CurrentFan();
    if (question == FAN_QUESTION_MODE) {
      const GUI_WINDOW* source = Selector(FAN_QUESTION_SELECTOR);
      // A mode change also rewrites the curve's control selector, so the choice on screen goes
      // along, or the default where that question has no selector.
      fan.ChooseMode(&window_, choice, source != nullptr ? source->Value.Int() : kDefaultControlSelector);
      return ReloadChart();
    }
    if (GUI_WINDOW* chart = Find(GUI_WND_FAN_CHART);
        chart != nullptr && SelectorId(question) == ENGINE_FAN_STEP_SELECTOR) {
      // The chart gets the value behind the row, not the row. Being posted, the message is handled
      // after fan.Choose below has written the question.
      WndPostMessage(chart, GUI_MSG_FAN_CHART_SET_STEP, ValueOfChoice(fan.Key(question), choice));
    }
    fan.Choose(&window_, question, choice);
  }

  // Mode is read back from the question instead of being passed in, so the chart follows what was
  // really stored.
  void ReloadChart() const {
    GUI_WINDOW* chart = Find(GUI_WND_FAN_CHART);
    if (chart == nullptr) return;
    const uint32_t mode = CurrentFan().Mode();
    WndSendMessage(chart, GUI_MSG_FAN_CHART_RELOAD, mode);
    WndEnable(chart, mode == FAN_CONTROL_MANUAL);
  }

  // The kept curves date from before the profile. Without clearing them, the next switch to manual
  // mode would write an old one over what the profile brought; a PointCount of 0 marks them as
  // absent.
  void ProfileLoaded() {
    for (Fan& fan : state_.Fans) fan.ManualCurve = {};
    CreateFanPanel(state_.Current);
  }

  const Layout& layout_ = PageLayout();
};

GUI_RESULT FanPageProc(GUI_MESSAGE& message) {
  GUI_WINDOW* window = message.Target;
  FanPage page(*window);
  switch (message.Id) {
    case GUI_MSG_CREATE: page.Create(message); return GUI_RESULT_HANDLED;
    case GUI_MSG_DESTROY: page.Destroy(); break;
    case GUI_MSG_PAINT: page.Paint(message); return GUI_RESULT_HANDLED;
    case GUI_MSG_NOTIFY_CLICKED: page.FanPageCommand(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_SELECTION:
    case GUI_MSG_LIST_SELECTION_NOTICE: page.FanPageSelectionChanged(message.P1.U32(), message.P2); break;
    case GUI_MSG_NOTIFY_DATA_CHANGED:
      if (message.P1 == GUI_WND_FAN_QUESTION + uint32_t{FAN_QUESTION_SPEED})
        page.RememberFlowDisplay(message.P2.Bool());
      break;
    // Posted, so the questions are read again only after this message has been dealt with.
    case GUI_MSG_LANGUAGE_CHANGED: WndPostId(window, GUI_MSG_REFRESH); break;
    case GUI_MSG_REFRESH: page.RefreshFanQuestions(); break;
    case GUI_CMD_LOAD_PROFILE:
      // Goes the same way as a click on the button, and is posted so that the command is answered
      // before a dialog opens.
      return message.Answer(WndPostMessage(window, GUI_MSG_NOTIFY_CLICKED, GUI_WND_FAN_LOAD_PROFILE));
    case GUI_CMD_SAVE_PROFILE:
      return message.Answer(WndPostMessage(window, GUI_MSG_NOTIFY_CLICKED, GUI_WND_FAN_SAVE_PROFILE));
    case GUI_MSG_NOTIFY_ESCAPE:
      if (page.CancelSmoothing()) return message.Answer();
      break;
    case GUI_MSG_FAN_PANEL_CLEAR: page.ClearPanel(); return message.Answer();
    case GUI_MSG_FAN_APPLY_TO: page.ApplyToFans(message.P1); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

// A constexpr variable has internal linkage by default; extern lets other sources refer to it.
extern constexpr WindowClass kFanPageClass = DefineClass<FAN_PAGE_STATE, GUI_CLASS_PAGE>(FanPageProc);

EFI_STATUS OpenFanControlPage() {
  if (WndPageOrDesktop()->Id == GUI_WND_FAN_PAGE) return EFI_ALREADY_STARTED;
  // Has to come before the window is made, because Create calls through FanControl() without
  // testing it for null.
  RETURN_IF_ERROR(LocateFanControl());
  const GUI_WINDOW* page =
      WndCreate(GUI_WND_FAN_PAGE, gWindows.Desktop, 0, 0, 0, 0, kTitleString, GUI_FLAG_VISIBLE, GUI_CLASS_FAN_PAGE);
  return page != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
