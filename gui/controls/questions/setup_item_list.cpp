#include "gui/controls/questions/setup_item_list.h"

#include "gui/controls/list/list_box.h"
#include "gui/controls/looks.h"
#include "gui/controls/questions/question_control.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"

namespace {

// In design pixels.
constexpr int32_t kRowHeight = 36;
constexpr int32_t kRowMargin = 4;
constexpr int32_t kScrollBarRoom = 24;

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_NORMAL, .Fill = THEME_COLOR_ITEM_BACKGROUND},
    {.State = GUI_STATE_HOVER, .Fill = THEME_COLOR_ITEM_BACKGROUND},
    {.State = GUI_STATE_SELECTED, .Fill = THEME_COLOR_ITEM_BACKGROUND},
    {.State = GUI_STATE_PRESSED, .Fill = THEME_COLOR_ITEM_BACKGROUND},
};

// The rows paint themselves.
void SetupItemListNoPaint(GUI_PAINT_CONTEXT* /*context*/, const GUI_RECT* /*row*/, GUI_WORD /*item*/,
                          int32_t /*index*/) {}

bool IsListable(QUESTION_KEY key) {
  constexpr uint64_t kUnusable = QUESTION_ACCESS_GRAYED | QUESTION_ACCESS_SUPPRESSED | QUESTION_ACCESS_LOCKED;
  QUESTION_INFO info;
  return !IsError(FormGetQuestionInfo(key, &info)) && (info.Access & kUnusable) == 0 &&
         info.Kind != QUESTION_KIND_HIDDEN;
}

bool HoldsFocus(const GUI_WINDOW* window) {
  if (!WndIsAlive(gWindows.Focus)) return false;
  const GUI_WINDOW* holder = gWindows.Focus;
  while (holder != nullptr && holder != window) holder = holder->Parent;
  return holder != nullptr;
}

class SetupItemList : public Window {
 public:
  explicit SetupItemList(GUI_WINDOW& window) : Window(window), list_(StateOf<LIST_BOX_DATA>(window)) {}

  GUI_RESULT Add(GUI_MESSAGE& message, QUESTION_KEY key) const {
    return IsListable(key) ? RunListBox(message) : message.Answer(GUI_STATUS_REFUSED);
  }

  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const {
    if (GUI_WINDOW* row = Row(list_.Selection)) WndForwardMessage(row, &message);
    return message.IsAnswered() ? GUI_RESULT(GUI_RESULT_HANDLED) : RunListBox(message);
  }

  GUI_RESULT PassSubmenuOn(GUI_MESSAGE& message) const {
    if (message.P2 != 0) WndPostMessage(window_.Parent, GUI_MSG_NOTIFY_SUBMENU, message.P1, message.P2);
    return message.Answer();
  }

  // Lets the list box handle the message, and brings the rows in line with what it did.
  GUI_RESULT RunListBox(GUI_MESSAGE& message) const {
    const View before = CurrentView();
    WndCallBaseClass(GUI_CLASS_SETUP_ITEM_LIST, &message);
    if (!WndIsAlive(&window_) || message.Id == GUI_MSG_DESTROY) return GUI_RESULT_HANDLED;
    window_.SetFlags(GUI_FLAG_FOCUSABLE, list_.Count > 0);
    FollowUp(message);
    if (CurrentView() != before) LayOutRows();
    return GUI_RESULT_HANDLED;
  }

 private:
  struct View {
    int32_t Top;
    int32_t Count;
    int32_t Selection;

    bool operator==(const View&) const = default;
  };

  View CurrentView() const { return {list_.Top, list_.Count, list_.Selection}; }
  static int32_t IndexOfRow(uint32_t id) { return static_cast<int32_t>(id - GUI_WND_SETUP_ITEM_ROW_BASE); }
  GUI_WINDOW* Row(int32_t index) const {
    return list_.HasItem(index) ? WndFindChild(&window_, GUI_WND_SETUP_ITEM_ROW_BASE + index) : nullptr;
  }
  bool IsInView(int32_t index) const {
    return list_.HasItem(index) && index >= list_.Top && index < list_.Top + ListVisibleRows(window_);
  }

  void FollowUp(GUI_MESSAGE& message) const {
    switch (message.Id) {
      case GUI_MSG_KEY:
        if (list_.HasItem(list_.Hot)) list_.Selection = list_.Hot;
        break;
      case GUI_MSG_NOTIFY_FOCUS:
        // The notice was posted, so the focus may have moved on since.
        if (const int32_t index = IndexOfRow(message.P1.U32()); message.P2 != 0 && HoldsFocus(Row(index)))
          list_.Selection = list_.Hot = index;
        break;
      case GUI_MSG_LIST_SET_SELECTION: list_.Hot = list_.Selection; break;
      case GUI_MSG_LIST_CLEAR:
        list_.Selection = 0;
        message.Result = 0;
        break;
      default: break;
    }
  }

  // A row goes when its item has left the view, and when another question has taken its index.
  void DestroyStaleRows() const {
    for (GUI_WINDOW& child : ChildrenOf(&window_)) {
      if (!WndIsClass(&child, GUI_CLASS_QUESTION_CONTROL)) continue;
      const int32_t index = IndexOfRow(child.Id);
      if (!IsInView(index) || QuestionControlKey(child) != list_.Values[index].U32()) WndDestroy(&child);
    }
  }

  void PlaceRow(int32_t index) const {
    const int32_t margin = GfxScaleY(kRowMargin);
    const int32_t y = (index - list_.Top) * list_.RowHeight + margin;
    if (GUI_WINDOW* row = Row(index)) {
      if (row->Rect.Top != y) WndSetPosition(row, margin, y);
      return;
    }
    GUI_WINDOW* row = CtlCreateQuestionControl(GUI_WND_SETUP_ITEM_ROW_BASE + index, &window_, list_.Values[index].U32(),
                                               margin, y, Width() - 2 * margin - GfxScaleY(kScrollBarRoom),
                                               list_.RowHeight - 2 * margin, 2 * Width() / 3, QUESTION_EDITOR_BY_KIND);
    if (row != nullptr) row->SetFlags(GUI_FLAG_KEYS_TO_PARENT, true);
  }

  void LayOutRows() const {
    const bool hadFocus = HoldsFocus(&window_);
    DestroyStaleRows();
    const bool lostFocus = hadFocus && !HoldsFocus(&window_);
    for (int32_t index = list_.Top; IsInView(index); ++index) PlaceRow(index);

    if (GUI_WINDOW* selected = Row(list_.Selection)) {
      WndSetFocus(selected);
    } else if (lostFocus) {
      WndSetFocus(&window_);  // or the keys would go nowhere
    }
  }

  LIST_BOX_DATA& list_;
};

GUI_RESULT SetupItemListProc(GUI_MESSAGE& message) {
  const SetupItemList list(*message.Target);
  switch (message.Id) {
    case GUI_MSG_LIST_ADD_ITEM: return list.Add(message, message.P1.U32());
    case GUI_MSG_LIST_INSERT_ITEM: return list.Add(message, message.P2.U32());
    case GUI_MSG_QUERY_FOCUS: return list.QueryFocus(message);
    case GUI_MSG_NOTIFY_HOVER_CHANGED: return message.Answer();
    case GUI_MSG_NOTIFY_SUBMENU: return list.PassSubmenuOn(message);
    default: return list.RunListBox(message);
  }
}

}  // namespace

extern constexpr WindowClass kSetupItemListClass =
    DefineClass<GUI_CLASS_SETUP_ITEM_LIST, GUI_CLASS_LIST_BOX>(SetupItemListProc);

GUI_WINDOW* CtlCreateSetupItemList(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                   int32_t height) {
  const LIST_BOX_DATA data = {.Selection = -1, .RowHeight = GfxScaleY(kRowHeight), .Draw = SetupItemListNoPaint};
  GUI_WINDOW* list = WndCreate(id, parent, x, y, width, height, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_SETUP_ITEM_LIST,
                               CreateData(data));
  ApplyLooks(list, kLooks);
  return list;
}
