#include "gui/controls/popups/option_list_popup.h"

#include <algorithm>

#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/list/scroll_bar.h"
#include "gui/controls/looks.h"
#include "gui/controls/popups/popup_styles.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"
#include "record/gui_dialog.h"

namespace {

constexpr int32_t kMaxRows = 64;
constexpr int32_t kNoRow = -1;
constexpr int32_t kTallRowLines = 3;
constexpr int32_t kTextInset = 2;
constexpr uint32_t kDefaultMinWidth = 487;  // design pixels
constexpr size_t kFooterSize = 257;
constexpr GUI_COLOUR kDisabledText = 0xFF404040;

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_OPTION_TEXT, .Icon = THEME_IMAGE_BUTTON},
    {.State = GUI_STATE_DISABLED, .Text = kDisabledText, .Icon = THEME_IMAGE_BUTTON},
    {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_OPTION_TEXT_HOVER, .Icon = THEME_IMAGE_BUTTON},
    {.State = GUI_STATE_SELECTED, .Text = GUI_COLOUR_WHITE, .Icon = THEME_IMAGE_BUTTON_SELECTED},
    {.State = kPopupExtrasState, .Text = THEME_COLOR_TEXT},
    {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_OPTION_TEXT_HOVER},
};
constexpr StateLook kTallRowLooks[] = {
    {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_SKIN_TEXT},
    {.State = GUI_STATE_SELECTED, .Text = THEME_COLOR_OPTION_TEXT_SELECTED},
};

constinit bool gLanguageChoice = false;

struct PopupRow {
  char16_t* Text;
  bool Disabled;
};

// The popup owns everything that it points to, but for its owner routine.
struct OPTION_LIST_POPUP_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_OPTION_LIST_POPUP;

  uint64_t OwnerWord;
  int32_t VisibleRows;
  int32_t Selected;
  int32_t Hover;
  int32_t RowHeight;  // 0 until the first paint, which also sets the list's rectangle
  int32_t TotalRows;
  bool Tall;  // each row is drawn as a button, three lines high
  GUI_RECT List;
  GUI_POPUP_LIST_OWNER Owner;
  char16_t* Title;
  char16_t* Header;
  char16_t* Label;
  PopupRow* Rows;                     // kMaxRows of them: the ones in view
  std::span<GUI_WINDOW*> HiddenByUs;  // children of the advanced screen
};

void ReplaceText(char16_t*& text, TextRef replacement) { FreePool(std::exchange(text, GuiDupString(replacement))); }

bool IsEmpty(const char16_t* text) { return TextView(text).empty(); }

class OptionListPopup : public WindowWith<OPTION_LIST_POPUP_DATA> {
 public:
  using WindowWith::WindowWith;

  GUI_RESULT Create() const;
  GUI_RESULT Destroy(GUI_MESSAGE& message) const;
  GUI_RESULT OptionListPopupPaint(GUI_MESSAGE& message) const;

  GUI_RESULT LayOut(GUI_MESSAGE& message) const;
  GUI_RESULT SetTexts(GUI_MESSAGE& message) const;
  GUI_RESULT SetRow(GUI_MESSAGE& message) const;
  GUI_RESULT Select(GUI_MESSAGE& message) const;
  GUI_RESULT SetOwner(GUI_MESSAGE& message) const;
  GUI_RESULT SetScroll(GUI_MESSAGE& message) const;
  GUI_RESULT Run(GUI_MESSAGE& message) const;

  GUI_RESULT Key(GUI_MESSAGE& message) const;
  GUI_RESULT PointerMoved(GUI_POINT point) const;
  GUI_RESULT ButtonDown(GUI_POINT point) const;
  GUI_RESULT PressForSelectedRow(uint32_t key) const;
  GUI_RESULT Clicked(GUI_MESSAGE& message) const;
  GUI_RESULT Scrolled(const GUI_MESSAGE& message) const;

 private:
  GUI_WINDOW* ScrollBar() const { return WndFindChild(&window_, GUI_WND_OPTION_LIST_SCROLL_BAR); }
  static int32_t LineHeight() { return GfxScaleY(kPopupLineHeight); }
  GUI_RECT RowRect(int32_t row) const {
    return GUI_RECT::At(state_.List.Left, state_.List.Top + row * state_.RowHeight, state_.List.Width(),
                        state_.RowHeight);
  }
  int32_t RowAt(GUI_POINT point) const {
    const bool inside = state_.RowHeight > 0 && state_.List.Contains(point.X, point.Y);
    return inside ? (point.Y - state_.List.Top) / state_.RowHeight : kNoRow;
  }

  // The owner may destroy the popup.
  uint64_t Report(uint32_t id, GUI_WORD p1, uint64_t offsetInRow = 0) const;
  void MoveMark(int32_t& mark, int32_t row) const;
  // Repaints at once.
  void OptionListPopupInvalidateRow(int32_t row) const;

  void HideAdvancedScreen() const;
  void RestoreAdvancedScreen() const;
  void OptionListPopupColors() const;
  void ComposeFooter(std::span<char16_t> footer) const;

  void DrawCentred(GUI_PAINT_CONTEXT& context, const GUI_RECT& span, int32_t y, const char16_t* text,
                   GUI_STATE state) const;
  void DrawRowBackground(GUI_PAINT_CONTEXT& context, int32_t row, GUI_STATE state) const;
  void DrawRow(GUI_PAINT_CONTEXT& context, int32_t row) const;
  void DrawFooter(GUI_PAINT_CONTEXT& context, const GUI_RECT& content) const;
};

// --- Life cycle ---

void OptionListPopup::HideAdvancedScreen() const {
  size_t children = 0;
  for ([[maybe_unused]] const GUI_WINDOW& child : ChildrenOf(gWindows.AdvancedScreen)) ++children;
  auto hidden = PoolArray<GUI_WINDOW*>::Allocate(children);
  if (!hidden) return;
  state_.HiddenByUs = hidden->Release();

  size_t count = 0;
  for (GUI_WINDOW& child : ChildrenOf(gWindows.AdvancedScreen)) {
    if (!child.Has(GUI_FLAG_VISIBLE)) continue;
    state_.HiddenByUs[count++] = &child;
    WndShow(&child, false);
  }
}

// What was hidden before the popup came stays hidden.
void OptionListPopup::RestoreAdvancedScreen() const {
  for (GUI_WINDOW* window : state_.HiddenByUs) {
    if (WndIsAlive(window) && window->Parent == gWindows.AdvancedScreen) WndShow(window, true);
  }
  FreePool(static_cast<const void*>(state_.HiddenByUs.data()));
}

GUI_RESULT OptionListPopup::Create() const {
  state_.Rows = static_cast<PopupRow*>(AllocateZeroPool(kMaxRows * sizeof(PopupRow)));
  if (gRunState.StartMode == GUI_START_NORMAL) HideAdvancedScreen();
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT OptionListPopup::Destroy(GUI_MESSAGE& message) const {
  for (int32_t row = 0; state_.Rows != nullptr && row < kMaxRows; ++row) FreePool(state_.Rows[row].Text);
  FreePool(state_.Rows);
  for (const char16_t* text : {state_.Title, state_.Header, state_.Label}) FreePool(text);
  RestoreAdvancedScreen();
  state_ = {};
  window_.Text = nullptr;
  WndSendToDescendants(gWindows.Desktop, GUI_MSG_POPUP_LIST_CLOSED);

  // A dialog ends the innermost loop as it goes, which for a list that was only displayed is somebody else's.
  if (&window_ == gWindows.Modal) return GUI_RESULT_PASS_TO_BASE;
  WndCallClassChain(GUI_CLASS_DEFAULT, &message);
  return GUI_RESULT_HANDLED;
}

// --- The engine's commands ---

void OptionListPopup::OptionListPopupColors() const {
  for (GUI_STYLE_SLOT& slot : window_.Styles) slot.Background = slot.Border = 0;
  ApplyLooks(&window_, kLooks);
  if (state_.Tall) ApplyLooks(&window_, kTallRowLooks);
  const PopupRowBackgrounds backgrounds = ThemedPopupRowBackgrounds();
  window_.Styles[GUI_STATE_SELECTED].Background = backgrounds.Selected;
  window_.Styles[GUI_STATE_NORMAL].Background = backgrounds.Even;
  window_.Styles[kPopupExtrasState].Background = backgrounds.Odd;
}

void OptionListPopup::ComposeFooter(std::span<char16_t> footer) const {
  StrCopy(footer, TextView(state_.Label));
  StrAppend(footer, TextView(state_.Header));
}

GUI_RESULT OptionListPopup::LayOut(GUI_MESSAGE& message) const {
  state_.TotalRows = message.P3.Int();
  state_.Tall = gTheme.Modern && message.P4.Bool();
  OptionListPopupColors();

  char16_t footer[kFooterSize];
  ComposeFooter(footer);
  const GUI_SIZE footerSize = TextSize(footer, &window_.TextStyle);
  const auto minWidth = static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_DIALOG_MIN_WIDTH, kDefaultMinWidth));
  const int32_t lines = state_.Tall ? kTallRowLines * state_.TotalRows : message.P2.Int();
  GUI_SIZE size = {std::max({GfxScaleX(message.P1.Int() * kPopupCharacterWidth), GfxScaleX(minWidth),
                             TextSize(state_.Title, &window_.TextStyle).Width, footerSize.Width}),
                   lines * LineHeight()};
  if (!IsEmpty(state_.Header)) size.Height += footerSize.Height + LineHeight();

  WndDestroy(ScrollBar());
  if (state_.TotalRows > state_.VisibleRows) {
    const GUI_RECT content = DialogContentRect(window_);
    SCROLL_BAR_DATA range = {.Maximum = state_.TotalRows - 1, .Step = 1, .Page = state_.VisibleRows, .Vertical = true};
    if (GUI_WINDOW* bar = CtlCreateScrollBar(GUI_WND_OPTION_LIST_SCROLL_BAR, &window_, content.Left + size.Width,
                                             content.Top, state_.VisibleRows * LineHeight(), &range)) {
      WndShow(bar, false);
      size.Width += bar->Width();
    }
  }

  CtlFitAndCenterDialog(&window_, size);
  WndBringToTop(&window_);
  WndShow(&window_, true);
  Post(GUI_MSG_APPLY_THEME);
  return message.Answer();
}

GUI_RESULT OptionListPopup::SetTexts(GUI_MESSAGE& message) const {
  ReplaceText(state_.Title, message.P1.As<TextRef>());
  ReplaceText(state_.Header, message.P2.As<TextRef>());
  ReplaceText(state_.Label, message.P3.As<TextRef>());
  WndSetText(&window_, IsEmpty(state_.Title) ? nullptr : state_.Title);
  return message.Answer();
}

GUI_RESULT OptionListPopup::SetRow(GUI_MESSAGE& message) const {
  if (message.P1 >= kMaxRows) return message.Answer(GUI_STATUS_OUT_OF_RANGE);
  if (state_.Rows == nullptr) return message.Answer(EFI_OUT_OF_RESOURCES);
  PopupRow& row = state_.Rows[message.P1];
  const auto text = message.P2.As<TextRef>();
  if (text.IsId() || TextView(text.Pointer()) != TextView(row.Text)) ReplaceText(row.Text, text);
  row.Disabled = static_cast<uint8_t>(message.P3) != 0;
  MarkDirty();
  return message.Answer();
}

void OptionListPopup::MoveMark(int32_t& mark, int32_t row) const {
  const int32_t previous = std::exchange(mark, row);
  if (previous == row || state_.RowHeight == 0) return;
  for (const int32_t changed : {previous, row}) OptionListPopupInvalidateRow(changed);
}

void OptionListPopup::OptionListPopupInvalidateRow(int32_t row) const {
  if (row < 0) return;
  const GUI_RECT rect = RowRect(row);
  WndInvalidate(&window_, &rect, /*now=*/true);
}

GUI_RESULT OptionListPopup::Select(GUI_MESSAGE& message) const {
  if (message.P1.Int() >= kMaxRows) return message.Answer(GUI_STATUS_OUT_OF_RANGE);
  MoveMark(state_.Selected, message.P1.Int());
  if (GUI_WINDOW* bar = ScrollBar(); bar != nullptr && bar->Has(GUI_FLAG_VISIBLE))
    WndPostMessage(bar, GUI_MSG_NOTIFY_SELECTION, 0, message.P2);
  return message.Answer();
}

GUI_RESULT OptionListPopup::SetOwner(GUI_MESSAGE& message) const {
  state_.Owner = message.P1.As<GUI_POPUP_LIST_OWNER>();
  return message.Answer();
}

GUI_RESULT OptionListPopup::SetScroll(GUI_MESSAGE& message) const {
  if (GUI_WINDOW* bar = ScrollBar()) {
    const int32_t last = message.P1.Int();
    const int32_t page = message.P2 != 0 ? message.P2.Int() : state_.VisibleRows;
    if (last < 0 || page <= 0) return message.Answer();
    CtlSetScrollBarState(bar, std::min(StateOf<SCROLL_BAR_DATA>(*bar).Value, last), 0, last, 1, page);
    WndShow(bar, true);
  }
  return message.Answer();
}

GUI_RESULT OptionListPopup::Run(GUI_MESSAGE& message) const {
  if (&window_ == gWindows.Modal) return message.Answer(EFI_ALREADY_STARTED);
  // Only a question control passes its keys on to the engine's list; from anywhere else they would never arrive.
  const GUI_WINDOW* focus = WndGetFocus();
  const bool keysArrive = WndIsAlive(focus) && WndIsClass(focus->Parent, GUI_CLASS_QUESTION_CONTROL);
  if (std::exchange(gLanguageChoice, false) || !keysArrive) DialogSetDefaultFocus(window_, &window_);
  WndRunModal(&window_);
  return message.Answer();
}

// --- Reports to the owner ---

uint64_t OptionListPopup::Report(uint32_t id, GUI_WORD p1, uint64_t offsetInRow) const {
  GUI_MESSAGE report = {};
  report.Id = id;
  report.P1 = p1;
  return state_.Owner != nullptr ? state_.Owner(&report, offsetInRow) : GUI_RESULT_NOT_ANSWERED;
}

GUI_RESULT OptionListPopup::Key(GUI_MESSAGE& message) const {
  return Report(GUI_MSG_KEY, message.P1) == 0 ? message.Answer() : GUI_RESULT(GUI_RESULT_PASS_TO_BASE);
}

GUI_RESULT OptionListPopup::PointerMoved(GUI_POINT point) const {
  MoveMark(state_.Hover, RowAt(point));
  WndSetPointerShape(state_.Hover != kNoRow ? GUI_POINTER_HAND : GUI_POINTER_ARROW);
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT OptionListPopup::ButtonDown(GUI_POINT point) const {
  const int32_t row = RowAt(point);
  if (row == kNoRow) return GUI_RESULT_PASS_TO_BASE;
  state_.Selected = row;
  MarkDirty();
  Report(GUI_CMD_POPUP_LIST_SELECT, row, point.Y - RowRect(row).Top);
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT OptionListPopup::PressForSelectedRow(uint32_t key) const {
  if (state_.RowHeight != 0 && state_.Selected >= 0) Report(GUI_MSG_KEY, key);
  return GUI_RESULT_HANDLED;
}

GUI_RESULT OptionListPopup::Clicked(GUI_MESSAGE& message) const {
  if (message.P1 == GUI_WND_DIALOG_CLOSE_BUTTON) message.Result = Report(GUI_MSG_KEY, GUI_KEY_ESCAPE);
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT OptionListPopup::Scrolled(const GUI_MESSAGE& message) const {
  if (message.P1 == GUI_WND_OPTION_LIST_SCROLL_BAR) Report(GUI_MSG_POPUP_LIST_SCROLLED, message.P2);
  return GUI_RESULT_HANDLED;
}

// --- Painting ---

void OptionListPopup::DrawCentred(GUI_PAINT_CONTEXT& context, const GUI_RECT& span, int32_t y, const char16_t* text,
                                  GUI_STATE state) const {
  GfxSetTextStyle(&context, 0, GfxScaleY(kDefaultTextSize), LookOf(window_.Styles[state]).Text);
  WndDrawTextClipped(&context, span.Left + (span.Width() - TextSize(text, &context.TextStyle).Width) / 2, y, text,
                     &span);
}

void OptionListPopup::DrawRowBackground(GUI_PAINT_CONTEXT& context, int32_t row, GUI_STATE state) const {
  const GUI_STYLE_SLOT& extras = window_.Styles[kPopupExtrasState];
  const uint16_t even = window_.Styles[GUI_STATE_NORMAL].Background;
  uint16_t background = window_.Styles[state].Background;
  if ((background == 0 || state == GUI_STATE_NORMAL) && even != extras.Background)
    background = row % 2 == 0 ? even : extras.Background;

  const GUI_RECT rect = RowRect(row);
  if (background != 0) GfxDrawSkin(&context, GuiGetStyleEntry(background), &rect);
  if (row > 0 && extras.Border != 0) GfxDrawSkinEdge(&context, GuiGetStyleEntry(extras.Border), &rect, GUI_EDGE_TOP);
}

void OptionListPopup::DrawRow(GUI_PAINT_CONTEXT& context, int32_t row) const {
  const PopupRow entry = state_.Rows != nullptr && row < kMaxRows ? state_.Rows[row] : PopupRow{};
  GUI_STATE state = row == state_.Hover ? GUI_STATE_HOVER : GUI_STATE_NORMAL;
  if (row == state_.Selected) state = GUI_STATE_SELECTED;
  if (entry.Disabled) state = GUI_STATE_DISABLED;

  const GUI_RECT rect = RowRect(row);
  const int32_t height = rect.Height();
  if (state_.Tall) {
    const GUI_RECT face = GUI_RECT::At(rect.Left, rect.Top + height / 6, rect.Width(), 2 * height / 3);
    GfxDrawImage(&context, LookOf(window_.Styles[state]).Icon.Image, &face, GUI_IMAGE_MODE_STRETCH);
  } else {
    DrawRowBackground(context, row, state);
  }
  if (entry.Text != nullptr)
    DrawCentred(context, rect, rect.Top + (state_.Tall ? height / 3 : 0) + kTextInset, entry.Text, state);
}

void OptionListPopup::DrawFooter(GUI_PAINT_CONTEXT& context, const GUI_RECT& content) const {
  if (const GUI_BITMAP* rule = GfxGetImage(THEME_IMAGE_SEPARATOR_HORIZONTAL)) {
    const GUI_RECT line = GUI_RECT::At(content.Left, state_.List.Bottom + (LineHeight() - rule->Height) / 2,
                                       content.Width(), rule->Height);
    GfxDrawImage(&context, rule, &line, GUI_IMAGE_MODE_STRETCH);
  }
  char16_t footer[kFooterSize];
  ComposeFooter(footer);
  DrawCentred(context, content, state_.List.Bottom + LineHeight(), footer, kPopupExtrasState);
}

GUI_RESULT OptionListPopup::OptionListPopupPaint(GUI_MESSAGE& message) const {
  CallBase(message);
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return GUI_RESULT_HANDLED;

  const GUI_RECT content = DialogContentRect(window_);
  const GUI_WINDOW* bar = ScrollBar();
  const int32_t rows = std::min(state_.VisibleRows, state_.TotalRows);
  state_.RowHeight = LineHeight() * (state_.Tall ? kTallRowLines : 1);
  state_.List = GUI_RECT::At(content.Left, content.Top, content.Width() - (bar != nullptr ? bar->Width() : 0),
                             rows * state_.RowHeight);

  for (int32_t row = 0; row < rows; ++row) DrawRow(context, row);
  if (const uint16_t frame = window_.Styles[GUI_STATE_NORMAL].Border; frame != 0)
    GfxDrawSkinBorder(&context, GuiGetStyleEntry(frame), &state_.List);
  if (!IsEmpty(state_.Header)) DrawFooter(context, content);
  return GUI_RESULT_HANDLED;
}

GUI_RESULT OptionListPopupProc(GUI_MESSAGE& message) {
  const OptionListPopup popup(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: return popup.Create();
    case GUI_MSG_DESTROY: return popup.Destroy(message);
    case GUI_MSG_PAINT: return popup.OptionListPopupPaint(message);
    case GUI_CMD_POPUP_LIST_LAYOUT: return popup.LayOut(message);
    case GUI_CMD_POPUP_LIST_SET_TEXTS: return popup.SetTexts(message);
    case GUI_CMD_POPUP_LIST_SET_ROW: return popup.SetRow(message);
    case GUI_CMD_POPUP_LIST_SELECT: return popup.Select(message);
    case GUI_CMD_POPUP_LIST_SET_OWNER: return popup.SetOwner(message);
    case GUI_CMD_POPUP_LIST_SET_SCROLL: return popup.SetScroll(message);
    case GUI_CMD_POPUP_LIST_PROBE: return message.Answer();
    case GUI_CMD_POPUP_LIST_RUN: return popup.Run(message);
    case GUI_MSG_KEY: return popup.Key(message);
    case GUI_MSG_GLOBAL_HELP: return message.Answer(GUI_STATUS_DONE);
    case GUI_MSG_POINTER_MOVE: return popup.PointerMoved(MessagePoint(message));
    case GUI_MSG_BUTTON1_DOWN: return popup.ButtonDown(MessagePoint(message));
    case GUI_MSG_BUTTON1_DBLCLK: return popup.PressForSelectedRow(GUI_KEY_ENTER);
    case GUI_MSG_POINTER_WHEEL: return popup.PressForSelectedRow(message.P4.Int() < 0 ? GUI_KEY_UP : GUI_KEY_DOWN);
    case GUI_MSG_NOTIFY_CLICKED: return popup.Clicked(message);
    case GUI_MSG_NOTIFY_SELECTION: return popup.Scrolled(message);
    default: return PopupHandleStyleMessage(message);
  }
}

}  // namespace

extern constexpr WindowClass kOptionListPopupClass =
    DefineClass<OPTION_LIST_POPUP_DATA, GUI_CLASS_DIALOG>(OptionListPopupProc);

EFI_STATUS OpenOptionListPopup(uint64_t owner, int32_t visibleRows) {
  if (IsOptionListPopupOpen()) return EFI_ALREADY_STARTED;
  OPTION_LIST_POPUP_DATA data = {};
  data.OwnerWord = owner;
  data.VisibleRows = visibleRows;
  data.Hover = kNoRow;
  const GUI_WINDOW* popup =
      WndCreate(GUI_WND_OPTION_LIST_POPUP, WndPageOrDesktop(), 0, 0, kPopupInitialSize.Width, kPopupInitialSize.Height,
                nullptr, GUI_FLAG_FOCUSABLE, GUI_CLASS_OPTION_LIST_POPUP, CreateData(data));
  return popup != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

bool IsOptionListPopupOpen() { return WndFindChild(WndPageOrDesktop(), GUI_WND_OPTION_LIST_POPUP) != nullptr; }

void MarkNextPopupAsLanguageChoice() { gLanguageChoice = true; }
