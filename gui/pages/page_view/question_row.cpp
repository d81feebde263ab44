#include "gui/pages/page_view/question_row.h"

#include <utility>

#include "gui/controls/popups/option_popup.h"
#include "gui/controls/questions/row_cells.h"
#include "gui/controls/questions/row_renderers.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/window/window.h"
#include "gui/pages/favorites/favorites_page.h"
#include "gui/pages/page_view/page_list_window.h"

namespace {

constexpr uint32_t kRefreshUnit = 100;  // milliseconds

EFI_STATUS SendKey(ENGINE_CONTROL_OBJECT* control, uint32_t key, uint32_t modifiers) {
  const ENGINE_ACTION_RECORD action = {.Kind = ENGINE_ACTION_KEY,
                                       .ScanCode = GuiKeyScanCode(key),
                                       .Character = GuiKeyCharacter(key),
                                       .ShiftState = modifiers};
  return control->Methods->Action(control, &action);
}

// Digits that have been typed count as entered when the user turns to something else.
void CommitNumericEdit(ENGINE_CONTROL_OBJECT* control) {
  if (control->Editing) SendKey(control, GUI_KEY_ENTER, 0);
}

// True when the control had a use for the key.
bool OfferKey(ENGINE_CONTROL_OBJECT* control, uint32_t key, uint32_t modifiers) {
  const ENGINE_CONTROL_TYPE type = control->Record.Type;
  const bool numeric = type == ENGINE_CONTROL_NUMERIC;
  const bool offersList = numeric || type == ENGINE_CONTROL_ONE_OF || type == ENGINE_CONTROL_CHECK_BOX;
  if (offersList && key == GUI_KEY_ENTER && modifiers == 0 && !control->Editing) {
    ShowOptionPopup(control);
    return true;
  }
  if (numeric && modifiers != 0) {
    if (key != GUI_KEY_NONE) CommitNumericEdit(control);
    return false;
  }
  return SendKey(control, key, modifiers) == EFI_SUCCESS;
}

// A submenu that the page composer made to run a routine carries that routine behind its opcode.
void BindExecAction(ENGINE_CONTROL_OBJECT& control) {
  const EFI_IFR_OP_HEADER* opcode = control.Record.Opcode;
  if (opcode == nullptr || opcode->Length < sizeof(ENGINE_EXEC_REF)) return;
  const auto* action = reinterpret_cast<const ENGINE_EXEC_REF*>(opcode);
  if (action->Tag != ENGINE_EXEC_REF::kTag) return;
  control.SubmenuStyle = ENGINE_SUBMENU_EXEC;
  control.Routine = action->Routine;
  control.RoutineArgument = action->Argument != 0 ? action->Argument : ENGINE_EXEC_REF::kTag;
}

class QuestionRow : public WindowWith<QUESTION_ROW_STATE> {
 public:
  using WindowWith::WindowWith;

  bool HasControl() const { return state_.Control != nullptr; }

  void CreateQuestionRow() {
    SetQuestionRowPalette(window_);
    state_.ListId = window_.Parent->Id;
    if (!HasControl() || IsError(UtilAllocZeroed(&state_.Texts, kRowMaxCells * sizeof(ROW_CELL_TEXT)))) {
      LetGo();
      return;
    }
    ENGINE_CONTROL_OBJECT& control = *state_.Control;
    state_.UserWord = control.UserWord;
    switch (control.Record.Type) {
      case ENGINE_CONTROL_SUBMENU: BindExecAction(control); break;
      case ENGINE_CONTROL_LABEL:
      case ENGINE_CONTROL_TEXT:
      case ENGINE_CONTROL_MEMO: WndEnable(&window_, false); break;
      default: break;
    }
    if (control.Record.RefreshInterval != 0) {
      state_.Timer = WndSetTimer(&window_, control.Record.RefreshInterval * kRefreshUnit);
    }
    Post(GUI_MSG_REFRESH);
  }

  void Destroy() {
    LetGo();
    UtilFreeAndClear(&state_.Texts);
  }

  void OnControlReleased(const ENGINE_CONTROL_OBJECT* control) {
    if (control == state_.Control) LetGo();
  }

  void Render() {
    if (HasControl()) RowRenderDispatch(&window_, &state_);
  }

  void Tick() {
    if (!HasControl() || !WndIsVisible(&window_)) return;
    gEngine.Utilities->RefreshControl(&state_.Control->Record);
    // An action's text is kept up by the list's animation.
    if (state_.Control->Record.Type != ENGINE_CONTROL_ACTION) Render();
  }

  void FocusChanged(bool focused) {
    if (!HasControl() || state_.Control->Active == focused) return;
    state_.Control->Active = focused;
    if (state_.Control->Record.Type == ENGINE_CONTROL_NUMERIC && state_.Control->Editing && !focused) {
      WatchingValues([this] { CommitNumericEdit(state_.Control); });
    }
    Render();
  }

  GUI_RESULT Key(GUI_MESSAGE& message) {
    if (!HasControl()) return GUI_RESULT_PASS_TO_BASE;
    GUI_WINDOW* list = window_.Parent;
    const bool inSearch = state_.ListId == GUI_WND_SEARCH_RESULTS;
    const uint32_t key = message.P1.U32();
    const uint32_t modifiers = message.P2.U32();

    // A hit is edited as if its own page were open.
    if (inSearch) gEngine.App->CurrentPage = state_.Control->Record.PageIndex;
    const bool handled = ApplyRowKey(key, modifiers) || (key == GUI_KEY_INSERT && modifiers == 0 && Toggle());
    if (inSearch && gWindows.CurrentPage == list->Parent) gEngine.App->CurrentPage = kNoEnginePage;
    if (handled) return message.Answer();

    if (key == GUI_KEY_TAB || key == GUI_KEY_SHIFT_TAB) {
      return inSearch ? GUI_RESULT(GUI_RESULT_PASS_TO_BASE) : message.Answer();
    }
    return message.Answer(WndForwardMessage(list, &message));
  }

 private:
  void LetGo() {
    WndKillTimer(std::exchange(state_.Timer, 0));
    state_.Control = nullptr;
    state_.CellCount = 0;
    window_.SetFlags(GUI_FLAG_FOCUSABLE, false);
  }

  // Has the list rebuilt when `work` changes a value, since any question may depend on it.
  template <typename Work>
  void WatchingValues(Work work) const {
    GUI_WINDOW& list = *window_.Parent;
    const auto checksum = [&list] { return PageValuesChecksum(StateOf<PAGE_LIST_STATE>(list).Items); };
    const uint32_t before = checksum();
    work();
    EngineFetchItems();
    if (!gEngine.App->Redraw && checksum() != before) gEngine.App->Redraw = true;
    RebuildSearchResults(list);
  }

  // That list does not watch the engine by itself.
  static void RebuildSearchResults(GUI_WINDOW& list) {
    if (list.Id == GUI_WND_SEARCH_RESULTS && std::exchange(gEngine.App->Redraw, false)) {
      WndPostId(&list, GUI_MSG_PAGE_REBUILD);
    }
  }

  bool ApplyRowKey(uint32_t key, uint32_t modifiers) {
    GUI_WINDOW* list = window_.Parent;
    ENGINE_CONTROL_OBJECT* control = state_.Control;
    const uint32_t pageBefore = gEngine.App->CurrentPage;
    bool handled = false;
    WatchingValues([&] { handled = OfferKey(control, key, modifiers); });
    if (!handled) return false;
    // The action may have run dialogs, and this row may not have outlived them.
    if (WndIsAlive(&window_) && WndIsClass(&window_, GUI_CLASS_QUESTION_ROW)) Render();
    WndPostMessage(list, GUI_MSG_PAGE_HISTORY_PUSH, gEngine.App->CurrentPage, pageBefore);
    return true;
  }

  bool Toggle() const {
    GUI_WINDOW& list = *window_.Parent;
    const bool toggled = !IsError(ToggleFavorite(state_.Control));
    RebuildSearchResults(list);
    return toggled;
  }
};

GUI_RESULT QuestionRowProc(GUI_MESSAGE& message) {
  GUI_WINDOW& window = *message.Target;
  QuestionRow row(window);
  switch (message.Id) {
    case GUI_MSG_CREATE: row.CreateQuestionRow(); break;
    case GUI_MSG_DESTROY: row.Destroy(); break;
    case GUI_MSG_CONTROL_RELEASED: row.OnControlReleased(message.P1.As<ENGINE_CONTROL_OBJECT*>()); break;
    case GUI_MSG_PAINT: PaintQuestionRow(message); break;
    case GUI_MSG_REFRESH: row.Render(); return message.Answer();
    case GUI_MSG_TIMER: row.Tick(); break;
    case GUI_MSG_FOCUS_CHANGED: row.FocusChanged(message.P1.Bool()); break;
    case GUI_MSG_KEY: return row.Key(message);
    case GUI_MSG_POINTER_ENTER:
      if (!window.Has(GUI_FLAG_DISABLED)) WndSetPointerShape(GUI_POINTER_HAND);
      break;
    case GUI_MSG_BUTTON1_UP: WndSetFocus(&window); break;
    case GUI_MSG_BUTTON1_DBLCLK:
      if (!WndIsInteractive(&window)) break;
      return message.Answer(WndSendMessage(&window, GUI_MSG_KEY, GUI_KEY_ENTER));
    case GUI_MSG_POINTER_WHEEL:
    case GUI_MSG_BUTTON0_UP: return message.Answer(WndForwardMessage(window.Parent, &message));
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kQuestionRowClass = DefineClass<QUESTION_ROW_STATE, GUI_CLASS_DEFAULT>(QuestionRowProc);
