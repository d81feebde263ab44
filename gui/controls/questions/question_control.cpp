#include "gui/controls/questions/question_control.h"

#include <algorithm>

#include "gui/controls/buttons/dialog_button.h"
#include "gui/controls/buttons/hotkey_button.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/list/list_box.h"
#include "gui/controls/looks.h"
#include "gui/controls/popups/option_list_popup.h"
#include "gui/controls/questions/question_switch.h"
#include "gui/controls/questions/question_value.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "lib/print.h"

namespace {

constexpr size_t kTextSize = 128;
constexpr size_t kMaxSwitchOptions = 2;
constexpr size_t kMaxDropDownOptions = 4;
constexpr size_t kOptionTextSize = kTextSize / kMaxDropDownOptions;
constexpr uint32_t kLiveRepaintInterval = 753;  // ms

constexpr int32_t kMargin = 8;  // design pixels, as is the next
constexpr int32_t kDropDownHeight = 30;
constexpr int32_t kPromptX = 8;
constexpr int32_t kUnderlineGap = 2;

enum class EditorMode : uint8_t { Button, DropDown, Switch };

struct QUESTION_CONTROL_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_QUESTION_CONTROL;

  QUESTION_KEY Key;  // Info loses its own when the question goes away
  QUESTION_INFO Info;
  int32_t PromptColumn;
  uint32_t Timer;
  EFI_STATUS PromptStatus;
  GUI_WINDOW* Editor;
  bool PopupOpen;       // the engine's list for this question
  bool Focused;         // the control or its editor
  bool PromptInEditor;  // so the control does not paint it
  bool EditorCaptionIsPrompt;
  bool InList;
  QUESTION_CHANGE_ROUTINE OnChange;
  uint64_t ChangeContext;
  QUESTION_EDITOR_STYLE Style;
  EditorMode Mode;
  size_t DropDownCount;
  char16_t Text[kTextSize];  // a button's caption, or the drop-down's option texts
};

bool IsNavigationKey(uint32_t key) {
  return key == GUI_KEY_TAB || key == GUI_KEY_SHIFT_TAB || key == GUI_KEY_UP || key == GUI_KEY_DOWN ||
         key == GUI_KEY_LEFT || key == GUI_KEY_RIGHT;
}

class QuestionControl : public WindowWith<QUESTION_CONTROL_DATA> {
 public:
  using WindowWith::WindowWith;

  GUI_RESULT Create();
  GUI_RESULT Destroy() const;
  GUI_RESULT QuestionControlPaint(const GUI_MESSAGE& message);
  GUI_RESULT Timer(const GUI_MESSAGE& message) const;
  GUI_RESULT QuestionControlRefresh();
  GUI_RESULT FillEditor();
  GUI_RESULT SetCallback(const GUI_MESSAGE& message);

  GUI_RESULT FocusChanged(bool focused);
  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const;
  GUI_RESULT Key(GUI_MESSAGE& message) const;
  GUI_RESULT Wheel(GUI_MESSAGE& message) const;

  GUI_RESULT EditorClicked();
  GUI_RESULT EditorChose(GUI_MESSAGE& message) const;
  GUI_RESULT EditorFocused(bool focused);
  GUI_RESULT PopupListClosed();

 private:
  QUESTION_KIND Kind() const { return state_.Info.Kind; }
  bool HasOptions() const { return Kind() == QUESTION_KIND_ONE_OF || Kind() == QUESTION_KIND_CHECK; }
  bool HasAccess(uint64_t anyOf) const { return (state_.Info.Access & anyOf) != 0; }
  std::span<char16_t> OptionSlot(size_t index) const {
    return {state_.Text + index * kOptionTextSize, kOptionTextSize};
  }

  GUI_RECT EditorBounds(bool fullWidth) const;
  GUI_WINDOW* CreateButton(bool fullWidth, TextRef caption) const;
  GUI_WINDOW* CreatePromptButton();
  GUI_WINDOW* CreateCommandButton(uint32_t captionInList);
  GUI_WINDOW* CreateDropDown(const ScopedQuestionValue& value);
  GUI_WINDOW* CreateOptionEditor(const ScopedQuestionValue& value);
  GUI_WINDOW* CreateEditor(const ScopedQuestionValue& value);

  bool CopyPrompt(std::span<char16_t> buffer) const;
  void QuestionControlSetCaption() const;
  void QuestionControlShowValueText(uint64_t number) const;
  void UpdateButton(const ScopedQuestionValue& value) const;
  void UpdateEditor(const ScopedQuestionValue& value) const;

  GUI_COLOUR PromptColour() const;
  void DrawPrompt(GUI_PAINT_CONTEXT& context, const char16_t* prompt) const;

  void OpenOwnEditor();
  void RunAction() const;
  void ShowChoice() const;
  void ReportChange() const;
};

// --- Building the editor ---

GUI_RECT QuestionControl::EditorBounds(bool fullWidth) const {
  const int32_t margin = GfxScaleY(kMargin);
  const int32_t height = std::min(Height(), GfxScaleY(kDefaultTextSize) + 2 * margin) - 2;
  const int32_t top = (Height() - height) / 2;
  return {fullWidth ? margin : state_.PromptColumn, top, Width() - margin, top + height};
}

GUI_WINDOW* QuestionControl::CreateButton(bool fullWidth, TextRef caption) const {
  const GUI_RECT at = EditorBounds(fullWidth);
  if (!gTheme.Modern)
    return CtlCreatePushButton(GUI_WND_QUESTION_EDITOR, &window_, at.Left, at.Top, at.Width(), at.Height(), caption);
  const ImageRef image = EngineCheck(ENGINE_CHECK_QUESTION_KEY, state_.Info.PromptId);
  return CreateHotkeyButton(GUI_WND_QUESTION_EDITOR, &window_, at.Left, at.Top, at.Width(), at.Height(), caption,
                            image.Id());
}

GUI_WINDOW* QuestionControl::CreatePromptButton() {
  state_.PromptInEditor = state_.EditorCaptionIsPrompt = true;
  CopyPrompt(state_.Text);
  return CreateButton(/*fullWidth=*/true, state_.Text);
}

GUI_WINDOW* QuestionControl::CreateCommandButton(uint32_t captionInList) {
  return state_.InList ? CreateButton(/*fullWidth=*/false, captionInList) : CreatePromptButton();
}

GUI_WINDOW* QuestionControl::CreateDropDown(const ScopedQuestionValue& value) {
  state_.Mode = EditorMode::DropDown;
  state_.DropDownCount = value.Count;
  TextRef items[kMaxDropDownOptions] = {};
  for (size_t i = 0; i < value.Count; ++i) {
    value.CopyOptionText(i, OptionSlot(i));
    items[i] = OptionSlot(i).data();
  }
  GUI_RECT at = EditorBounds(/*fullWidth=*/false);
  // Where the widest option needs more than the value column, the box reaches left into the prompt's, short of the
  // prompt itself, so that every option shows whole.
  int32_t widest = 0;
  for (size_t i = 0; i < value.Count; ++i) widest = std::max(widest, TextSize(items[i], nullptr).Width);
  if (char16_t prompt[kTextSize]; CopyPrompt(prompt)) {
    const int32_t promptEnd = kPromptX + TextSize(prompt, &window_.TextStyle).Width + GfxScaleY(kMargin);
    at.Left = std::max(std::min(at.Left, at.Right - CtlDropDownWidthFor(widest)), std::min(at.Left, promptEnd));
  }
  const int32_t height = GfxScaleY(kDropDownHeight);
  GUI_WINDOW* dropDown =
      CtlCreateDropDown(GUI_WND_QUESTION_EDITOR, &window_, at.Left, (Height() - height) / 2, at.Width(), height, items,
                        static_cast<int32_t>(value.Count), static_cast<int32_t>(value.Current), /*editable=*/false);
  if (dropDown != nullptr) WndSendMessage(dropDown, GUI_MSG_LIST_SET_MARQUEE, true);
  return dropDown;
}

GUI_WINDOW* QuestionControl::CreateOptionEditor(const ScopedQuestionValue& value) {
  if (state_.Style == QUESTION_EDITOR_FULL_WIDTH) {
    window_.Value = value.Current;
    return CreatePromptButton();
  }
  const bool button = value.Count > kMaxDropDownOptions || state_.Style == QUESTION_EDITOR_BUTTON;
  if (!button && (value.Count > kMaxSwitchOptions || state_.Style == QUESTION_EDITOR_DROP_DOWN))
    return CreateDropDown(value);

  value.CopyOptionText(value.Current, state_.Text);
  if (button) return CreateButton(/*fullWidth=*/false, state_.Text);
  state_.Mode = EditorMode::Switch;
  return CtlCreateQuestionSwitch(GUI_WND_QUESTION_EDITOR, &window_, EditorBounds(/*fullWidth=*/false), state_.Text,
                                 value.Current != 0);
}

GUI_WINDOW* QuestionControl::CreateEditor(const ScopedQuestionValue& value) {
  switch (Kind()) {
    case QUESTION_KIND_STRING:
    case QUESTION_KIND_DATE:
    case QUESTION_KIND_TIME: return CreateCommandButton(STR_SET);
    case QUESTION_KIND_SUBMENU: return CreateCommandButton(STR_GO);
    case QUESTION_KIND_ACTION: return CreateCommandButton(STR_RUN);
    case QUESTION_KIND_ONE_OF:
    case QUESTION_KIND_CHECK: return CreateOptionEditor(value);
    case QUESTION_KIND_NUMERIC: return CreateButton(/*fullWidth=*/false, nullptr);
    default: window_.SetFlags(GUI_FLAG_FOCUSABLE, true); return nullptr;
  }
}

GUI_RESULT QuestionControl::Create() {
  const ScopedQuestionValue value(state_.Key);
  state_.Editor = CreateEditor(value);
  if (state_.Editor != nullptr) {
    state_.Editor->SetFlags(GUI_FLAG_KEYS_TO_PARENT, true);
    if (state_.Mode == EditorMode::Button) UpdateButton(value);
  }
  if (HasAccess(QUESTION_ACCESS_LIVE)) state_.Timer = WndSetTimer(&window_, kLiveRepaintInterval);
  if (HasAccess(QUESTION_ACCESS_GRAYED | QUESTION_ACCESS_SUPPRESSED | QUESTION_ACCESS_LOCKED))
    WndEnable(&window_, false);

  window_.TextStyle.Colour = GuiGetThemeColor(THEME_COLOR_QUESTION_TEXT);
  WndSetStateTextColor(&window_, GUI_STATE_ALL, window_.TextStyle.Colour);
  // The focused border is the line under the prompt.
  WndSetStateBorder(&window_, GUI_STATE_FOCUSED, 1, GuiGetThemeColor(THEME_COLOR_QUESTION_TEXT_FOCUSED));
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT QuestionControl::Destroy() const {
  WndKillTimer(std::exchange(state_.Timer, 0));
  state_.Editor = nullptr;
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT QuestionControl::FillEditor() {
  if (state_.Editor != nullptr) WndSetBounds(state_.Editor, 0, 0, Width(), Height());
  state_.PromptInEditor = true;
  MarkDirty();
  return GUI_RESULT_HANDLED;
}

GUI_RESULT QuestionControl::SetCallback(const GUI_MESSAGE& message) {
  state_.OnChange = message.P1.As<QUESTION_CHANGE_ROUTINE>();
  state_.ChangeContext = message.P2;
  return GUI_RESULT_HANDLED;
}

// --- Keeping it up to date ---

// False when the engine has no such text.
bool QuestionControl::CopyPrompt(std::span<char16_t> buffer) const {
  buffer[0] = 0;
  FormGetEngineString(static_cast<uint16_t>(state_.Info.PromptId), buffer.data(), buffer.size(), state_.Info.Handle);
  const bool found = buffer[0] != 0;
  UtilCutAtHelpMark(buffer.data());
  return found;
}

// A caption that does not fit can be read as the hint.
void QuestionControl::QuestionControlSetCaption() const {
  GUI_WINDOW* editor = state_.Editor;
  WndSetText(editor, state_.Text);
  const bool cut = TextSize(state_.Text, &editor->TextStyle).Width > editor->Width();
  WndSendMessage(editor, GUI_MSG_SET_HINT, cut ? state_.Text : nullptr);
}

void QuestionControl::QuestionControlShowValueText(uint64_t number) const {
  ENGINE_CONTROL_OBJECT* control = FormGetPageControl(state_.Key);
  if (control == nullptr) return;
  char16_t text[kEngineValueTextSize];
  FormFormatValue(control, number, text);
  StrCopy(state_.Text, BoundedView(text, std::size(text)));
  WndSetText(state_.Editor, state_.Text);
}

void QuestionControl::UpdateButton(const ScopedQuestionValue& value) const {
  if (state_.EditorCaptionIsPrompt) {
    if (CopyPrompt(state_.Text)) QuestionControlSetCaption();
  } else if (Kind() == QUESTION_KIND_NUMERIC) {
    QuestionControlShowValueText(value.Current);
  } else if (HasOptions() && value.CopyOptionText(value.Current, state_.Text)) {
    QuestionControlSetCaption();
  }
}

void QuestionControl::UpdateEditor(const ScopedQuestionValue& value) const {
  switch (state_.Mode) {
    case EditorMode::Button: UpdateButton(value); break;
    case EditorMode::Switch: WndSetValue(state_.Editor, value.Current); break;
    case EditorMode::DropDown:
      for (size_t i = 0; i < state_.DropDownCount; ++i) value.CopyOptionText(i, OptionSlot(i));
      WndSendMessage(state_.Editor, GUI_MSG_LIST_SET_SELECTION, value.Current);
      break;
  }
}

GUI_RESULT QuestionControl::QuestionControlRefresh() {
  QUESTION_INFO info;
  if (IsError(FormGetQuestionInfo(state_.Key, &info))) return GUI_RESULT_PASS_TO_BASE;
  state_.Info = info;
  WndShow(&window_, !HasAccess(QUESTION_ACCESS_SUPPRESSED));
  WndEnable(&window_, !HasAccess(QUESTION_ACCESS_GRAYED | QUESTION_ACCESS_LOCKED));
  if (state_.Editor != nullptr) UpdateEditor(ScopedQuestionValue(state_.Key));
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT QuestionControl::Timer(const GUI_MESSAGE& message) const {
  if (message.P1 == state_.Timer && WndIsVisible(&window_)) Invalidate();
  return GUI_RESULT_PASS_TO_BASE;
}

// --- Painting ---

GUI_COLOUR QuestionControl::PromptColour() const {
  if (!WndIsEnabled(&window_)) return GuiGetThemeColor(THEME_COLOR_TEXT_DISABLED);
  if (state_.Focused) return GuiGetThemeColor(THEME_COLOR_QUESTION_TEXT_FOCUSED);
  if (Kind() == QUESTION_KIND_STATIC) return GuiGetThemeColor(THEME_COLOR_SELECTION);
  return Has(GUI_FLAG_HOVER) ? GuiGetThemeColor(THEME_COLOR_QUESTION_TEXT_HOVER) : window_.TextStyle.Colour;
}

void QuestionControl::DrawPrompt(GUI_PAINT_CONTEXT& context, const char16_t* prompt) const {
  const bool hasValue = state_.Editor != nullptr || Kind() == QUESTION_KIND_TEXT;
  const GUI_RECT room = {0, 0, hasValue && !IsError(state_.PromptStatus) ? state_.PromptColumn : Width(), Height()};
  const GUI_SIZE size = TextSize(prompt, &context.TextStyle);
  const int32_t y = (Height() - size.Height) / 2;
  WndDrawTextClipped(&context, kPromptX, y, prompt, &room);

  if (const uint16_t underline = window_.Styles[GUI_STATE_FOCUSED].Border; state_.Focused && underline != 0) {
    const int32_t lineY = std::min(y + size.Height + kUnderlineGap, Height() - 1);
    WndDrawLine(&context, kPromptX, lineY, std::min(kPromptX + size.Width, room.Right), lineY,
                GuiGetStyleEntry(underline)->Colour);
  }
  if (Kind() != QUESTION_KIND_TEXT) return;
  if (const ScopedQuestionValue value(state_.Key); value.Text != nullptr)
    WndDrawText(&context, state_.PromptColumn, y, value.Text);
}

GUI_RESULT QuestionControl::QuestionControlPaint(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (state_.PromptInEditor || !WndBeginPaint(&message, &context)) return GUI_RESULT_PASS_TO_BASE;

  char16_t prompt[kTextSize];
  if (!IsError(state_.PromptStatus) && !CopyPrompt(prompt)) state_.PromptStatus = EFI_INVALID_PARAMETER;
  if (IsError(state_.PromptStatus)) {
    Print(prompt, u"Error on ID %08X %r %X %X", state_.Key, state_.PromptStatus, state_.Info.PromptId,
          AddressOf(state_.Info.Handle));
  }

  if (state_.Focused)
    GfxDrawImage(&context, GuiGetStyleEntry(CurrentStyle().Background)->Image, nullptr, GUI_IMAGE_MODE_STRETCH);
  GfxSetTextColour(&context, PromptColour());
  DrawPrompt(context, prompt);
  return GUI_RESULT_PASS_TO_BASE;
}

// --- Focus, keys and pointer ---

GUI_RESULT QuestionControl::FocusChanged(bool focused) {
  state_.Focused = focused;
  Invalidate();
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT QuestionControl::EditorFocused(bool focused) {
  NotifyParent(GUI_MSG_NOTIFY_FOCUS, focused);
  return FocusChanged(focused);
}

GUI_RESULT QuestionControl::QueryFocus(GUI_MESSAGE& message) const {
  if (state_.Editor != nullptr && WndIsEnabled(&window_) && !message.IsAnswered())
    WndSendToSubtree(&message, [](GUI_MESSAGE* query) { return query->IsAnswered(); }, /*visibleOnly=*/true);
  return message.IsAnswered() ? GUI_RESULT_HANDLED : GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT QuestionControl::Key(GUI_MESSAGE& message) const {
  if (state_.PopupOpen) return message.Answer(FormGoToQuestion(state_.Key, message.P1.U32()));
  if (!IsNavigationKey(message.P1.U32())) return GUI_RESULT_PASS_TO_BASE;
  if (Has(GUI_FLAG_KEYS_TO_PARENT)) return message.Answer(WndForwardMessage(window_.Parent, &message));
  GUI_WINDOW* editor = state_.Editor;
  if (editor == nullptr) return GUI_RESULT_PASS_TO_BASE;

  // The focus moves on from the editor, which is the window that has it.
  GUI_MESSAGE key = MakeMessage(editor, GUI_MSG_KEY, message.P1, message.P2);
  editor->SetFlags(GUI_FLAG_KEYS_TO_PARENT, false);
  WndCallClassChain(GUI_CLASS_DEFAULT, &key);
  editor->SetFlags(GUI_FLAG_KEYS_TO_PARENT, true);
  return message.Answer(key.Result);
}

GUI_RESULT QuestionControl::Wheel(GUI_MESSAGE& message) const {
  const GUI_POINT point =
      WndScreenToClientPoint(window_.Parent, WndClientToScreenPoint(&window_, MessagePoint(message)));
  message.P1 = point.X;
  message.P2 = point.Y;
  return message.Answer(WndForwardMessage(window_.Parent, &message));
}

// --- Changing the value ---

void QuestionControl::ReportChange() const {
  if (state_.OnChange != nullptr) state_.OnChange(state_.Key, state_.ChangeContext);
  WndPostId(gWindows.Desktop, GUI_MSG_LANGUAGE_CHANGED);
}

// After a list or a dialog has stored the value.
void QuestionControl::ShowChoice() const {
  const ScopedQuestionValue value(state_.Key);
  if (HasOptions() && state_.PromptInEditor && std::exchange(window_.Value, value.Current) != value.Current)
    NotifyParent(GUI_MSG_NOTIFY_SELECTION, value.Current, state_.Key);
  if (state_.Mode == EditorMode::Button) UpdateButton(value);
  ReportChange();
}

GUI_RESULT QuestionControl::PopupListClosed() {
  if (std::exchange(state_.PopupOpen, false)) ShowChoice();
  return GUI_RESULT_PASS_TO_BASE;
}

void QuestionControl::OpenOwnEditor() {
  const QUESTION_KEY key = state_.Key;
  const EFI_STATUS status = FormGoToQuestion(key, GUI_KEY_ENTER);
  // A dialog has run meanwhile, and the owner may have rebuilt its controls.
  if (!WndIsAlive(&window_) || !WndIsClass(&window_, GUI_CLASS_QUESTION_CONTROL) || state_.Key != key) return;
  state_.PopupOpen = IsOptionListPopupOpen();
  if (!state_.PopupOpen && status == EFI_SUCCESS && Kind() != QUESTION_KIND_STRING) ShowChoice();
}

// An action must not take the advanced screen to another page.
void QuestionControl::RunAction() const {
  const uint32_t page = gEngine.App->CurrentPage;
  FormGoToQuestion(state_.Key, GUI_KEY_ENTER);
  if (page >= gEngine.App->PageCount) return;
  gEngine.App->CurrentPage = page;
  gEngine.App->Redraw = true;
}

GUI_RESULT QuestionControl::EditorClicked() {
  if (state_.Mode != EditorMode::Button) return GUI_RESULT_HANDLED;
  switch (Kind()) {
    case QUESTION_KIND_NUMERIC:
    case QUESTION_KIND_STRING:
    case QUESTION_KIND_ONE_OF:
    case QUESTION_KIND_CHECK: OpenOwnEditor(); break;
    case QUESTION_KIND_SUBMENU: {
      const ScopedQuestionValue target(state_.Key);
      WndPostMessage(window_.Parent, GUI_MSG_NOTIFY_SUBMENU, target.Count, target.Current);
      break;
    }
    case QUESTION_KIND_ACTION: RunAction(); break;
    case QUESTION_KIND_DATE:
    case QUESTION_KIND_TIME: gPageServices.OpenDateTimeEditor(); break;
    default: break;
  }
  return GUI_RESULT_HANDLED;
}

GUI_RESULT QuestionControl::EditorChose(GUI_MESSAGE& message) const {
  if (Kind() != QUESTION_KIND_NUMERIC && !HasOptions()) return GUI_RESULT_HANDLED;
  ScopedQuestionValue value(state_.Key);
  // Editors also report what a refresh has put into them, which is no change.
  if (std::exchange(value.Current, message.P2) == message.P2) return message.Answer(EFI_SUCCESS);
  const EFI_STATUS status = FormSetQuestionValue(nullptr, &value);
  ReportChange();
  return message.Answer(status);
}

GUI_RESULT OnEditorNotification(QuestionControl& control, GUI_MESSAGE& message) {
  if (message.P1.U32() != GUI_WND_QUESTION_EDITOR) return GUI_RESULT_PASS_TO_BASE;
  switch (message.Id) {
    case GUI_MSG_NOTIFY_CLICKED: return control.EditorClicked();
    case GUI_MSG_NOTIFY_SELECTION: return control.EditorChose(message);
    case GUI_MSG_NOTIFY_FOCUS: return control.EditorFocused(message.P2.Bool());
    default: WndPostMessage3(message.Target, GUI_MSG_NOTIFY_SELECTION, message.P1, message.P2, message.P3);
  }
  return GUI_RESULT_HANDLED;
}

GUI_RESULT QuestionControlProc(GUI_MESSAGE& message) {
  GUI_WINDOW& window = *message.Target;
  QuestionControl control(window);
  switch (message.Id) {
    case GUI_MSG_CREATE: return control.Create();
    case GUI_MSG_DESTROY: return control.Destroy();
    case GUI_MSG_PAINT: return control.QuestionControlPaint(message);
    case GUI_MSG_TIMER: return control.Timer(message);
    case GUI_MSG_REFRESH: return control.QuestionControlRefresh();
    case GUI_MSG_FOCUS_CHANGED: return control.FocusChanged(message.P1.Bool());
    case GUI_MSG_HOVER_CHANGED: WndInvalidate(&window); return GUI_RESULT_PASS_TO_BASE;
    case GUI_MSG_QUERY_FOCUS: return control.QueryFocus(message);
    case GUI_MSG_NAV_CANDIDATE:
      return WndIsVisible(&window) && WndIsEnabled(&window) ? GUI_RESULT_PASS_TO_BASE : GUI_RESULT_HANDLED;
    case GUI_MSG_KEY: return control.Key(message);
    case GUI_MSG_POINTER_WHEEL: return control.Wheel(message);
    case GUI_MSG_NOTIFY_CLICKED:
    case GUI_MSG_NOTIFY_SELECTION:
    case GUI_MSG_NOTIFY_FOCUS:
    case GUI_MSG_LIST_SELECTION_NOTICE: return OnEditorNotification(control, message);
    case GUI_MSG_QUESTION_SET_CHANGE_HOOK: return control.SetCallback(message);
    case GUI_MSG_QUESTION_FILL_EDITOR: return control.FillEditor();
    case GUI_MSG_POPUP_LIST_CLOSED: return control.PopupListClosed();
    default: return GUI_RESULT_PASS_TO_BASE;
  }
}

}  // namespace

extern constexpr WindowClass kQuestionControlClass =
    DefineClass<QUESTION_CONTROL_DATA, GUI_CLASS_DEFAULT>(QuestionControlProc);

GUI_WINDOW* CtlCreateQuestionControl(uint32_t id, GUI_WINDOW* parent, QUESTION_KEY key, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int32_t promptColumn, uint32_t flags) {
  QUESTION_CONTROL_DATA data = {};
  data.Key = key;
  FormGetQuestionInfo(key, &data.Info);
  data.PromptColumn = promptColumn;
  data.InList = WndSendId(parent, GUI_MSG_LIST_GET_COUNT) != GUI_RESULT_NOT_ANSWERED;
  data.Style = static_cast<QUESTION_EDITOR_STYLE>(flags);
  return WndCreate(id, parent, x, y, width, height, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_QUESTION_CONTROL,
                   CreateData(data));
}

QUESTION_KEY QuestionControlKey(GUI_WINDOW& control) { return StateOf<QUESTION_CONTROL_DATA>(control).Key; }
