#include "gui/controls/drop_down/drop_down.h"

#include <algorithm>

#include "gui/controls/edit/edit_box.h"
#include "gui/controls/list/list_box.h"
#include "gui/controls/looks.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/pool.h"

namespace {

constexpr int32_t kTextSize = 256;
constexpr int32_t kPopupRows = 7;

// In design pixels.
constexpr int32_t kDefaultHeight = 32;
constexpr int32_t kArrowWidth = 24;
constexpr int32_t kNarrowestArrow = 16;  // what the arrow keeps when the text needs the rest
constexpr int32_t kFieldTextMargin = 6;  // the field's, before its text

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_ALL, .Fill = THEME_COLOR_DROP_DOWN_BACKGROUND},
    {.State = GUI_STATE_HOVER, .Fill = THEME_COLOR_HOT_BACKGROUND},
    {.State = GUI_STATE_FOCUSED, .Fill = THEME_COLOR_FIELD_BACKGROUND_FOCUSED},
};

struct DROP_DOWN_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_DROP_DOWN;

  char16_t* Text;     // the field's buffer, owned
  GUI_WINDOW* Popup;  // read it through DropDown::Popup, as the list destroys itself before it tells
  bool Editable;
  bool ForwardKeys;
};

void Tag(GUI_WINDOW* part) {
  if (part != nullptr) part->SubId = GUI_SUB_ID_DROP_DOWN;
}

class DropDown : public WindowWith<DROP_DOWN_DATA> {
 public:
  explicit DropDown(GUI_WINDOW& window) : WindowWith(window), list_(StateOf<LIST_BOX_DATA>(window)) {}

  void DropDownBuildChildren(GUI_MESSAGE& message) const {
    Tag(&window_);
    state_.Text = static_cast<char16_t*>(AllocateZeroPool(kTextSize * sizeof(char16_t)));
    if (list_.Count > 0 && list_.Selection >= 0) Post(GUI_MSG_LIST_SET_SELECTION, list_.Selection);

    Tag(CtlCreateEditBox(GUI_WND_DROP_DOWN_FIELD, &window_, 0, 0, FieldWidth(), Height(), state_.Text, kTextSize));
    TellField(GUI_MSG_EDIT_SET_NO_FRAME, true);
    TellField(GUI_MSG_EDIT_SET_READ_ONLY, !state_.Editable);
    Tag(WndCreate(GUI_WND_DROP_DOWN_ARROW, &window_, FieldWidth(), 0, Width() - FieldWidth(), Height(), nullptr,
                  GUI_FLAG_VISIBLE, GUI_CLASS_DROP_DOWN_ARROW));

    message.P1 = GUI_WND_DROP_DOWN_FIELD;  // anything but 0 spares it the scroll bar
    CallBase(message);
    ApplyLooks(&window_, kLooks);
  }

  // The popup is no child, so it would stay behind and keep the pointer.
  void Destroy() const {
    WndDestroy(Popup());
    FreePool(std::exchange(state_.Text, nullptr));
  }

  void Resize() const {
    WndSetBounds(Field(), 0, 0, FieldWidth(), Height());
    WndSetBounds(Arrow(), FieldWidth(), 0, Width() - FieldWidth(), Height());
  }

  void DropDownPaint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    GUI_STATE state = GUI_STATE_NORMAL;
    if (Field() != nullptr && Field()->Has(GUI_FLAG_FOCUS))
      state = state_.Editable ? GUI_STATE_FOCUSED : GUI_STATE_HOVER;
    GfxDrawSkinStretched(&context, GuiGetStyleEntry(window_.Styles[state].Background), nullptr);
  }

  // The arrow's value leads; the popup follows when the arrow reports it.
  void SetOpen(bool open) const { WndSetValue(Arrow(), open && list_.Count > 0); }
  void Toggle() const { SetOpen(!WndGetValue(Arrow()).Bool()); }

  void ArrowChanged(bool open) const {
    if (!open) {
      WndDestroy(Popup());
    } else if (Popup() == nullptr && !DropDownOpenList()) {
      SetOpen(false);
    }
    NotifyParent(GUI_MSG_NOTIFY_DROPDOWN, open);
  }

  void PopupDestroyed() const {
    if (Popup() != nullptr) return;
    state_.Popup = nullptr;
    SetOpen(false);
  }

  void SetEditable(bool editable, TextRef text) const {
    SetOpen(editable);
    if (editable && text && Field() != nullptr && StateOf<EDIT_DATA>(*Field()).ReadOnly) WndSetText(Field(), text);
    state_.Editable = editable;
    TellField(GUI_MSG_EDIT_SET_READ_ONLY, !editable);
  }

  void SetForwardKeys(bool forward) const { state_.ForwardKeys = forward; }

  void SetSelection(GUI_MESSAGE& message) const {
    CallBase(message);
    if (message.Result == EFI_SUCCESS) DropDownShowItemText(list_.Selection);
  }

  void SetColours(const GUI_MESSAGE& message) const {
    if (message.P4 != 0) ApplyLook(Field(), {.State = GUI_STATE_NORMAL, .Fill = message.P4.U32()});
  }

  void PreviewItem(int32_t index) const {
    if (state_.Editable) DropDownShowItemText(index);
  }

  void FindTypedText() const {
    if (Popup() == nullptr || window_.Parent == nullptr) return;
    GUI_MESSAGE query = MakeMessage(window_.Parent, GUI_MSG_OWNER_FIND_TEXT, window_.Id, state_.Text);
    if (WndDispatch(&query) == 0 && Popup() != nullptr) WndSendMessage(Popup(), GUI_MSG_LIST_SET_TOP, query.Out);
  }

  // False for a key that is not the list's.
  bool DropDownKey(GUI_MESSAGE& message) const {
    switch (message.P1) {
      case GUI_KEY_ENTER:
      case GUI_KEY_SPACE: Post(GUI_MSG_NOTIFY_CLICKED, GUI_WND_DROP_DOWN_FIELD); return true;
      case GUI_KEY_PAGE_UP: DropDownStepSelection(-1); return true;
      case GUI_KEY_PAGE_DOWN: DropDownStepSelection(1); return true;
      case GUI_KEY_UP:
      case GUI_KEY_DOWN:
      case GUI_KEY_ESCAPE:
        if (Popup() != nullptr) {
          WndForwardMessage(Popup(), &message);
          return true;
        }
        if (message.P1 != GUI_KEY_DOWN || !state_.Editable) return false;
        Toggle();
        return true;
      default: return false;
    }
  }

  void EnterOrEscape(uint32_t notification) const {
    WndDestroy(Popup());
    if (state_.ForwardKeys) NotifyParent(notification);
  }

  void FieldFocusChanged(GUI_WORD gained) const {
    Invalidate();
    if (Popup() == nullptr) NotifyParent(GUI_MSG_NOTIFY_FOCUS, gained);
  }

  GUI_RESULT FocusChanged(GUI_MESSAGE& message) const {
    if (Popup() == nullptr) return WndDefaultProc(message);
    Invalidate();
    return GUI_RESULT_HANDLED;
  }

  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const {
    if (!WndIsInteractive(&window_) || Field() == nullptr) return GUI_RESULT_HANDLED;
    message.Out = Field();
    return message.Answer();
  }

  // The list and its field are one stop.
  GUI_RESULT AssignTabOrder(GUI_MESSAGE& message) const {
    if (Field() == nullptr || !Field()->Has(GUI_FLAG_KEYS_TO_PARENT)) return WndDefaultProc(message);
    window_.TabOrder = Field()->TabOrder = message.P1.Int();
    message.P1 = message.P1 + 1;
    return GUI_RESULT_HANDLED;
  }

  GUI_RESULT ForwardToField(GUI_MESSAGE& message) const {
    if (Field() != nullptr) WndForwardMessage(Field(), &message);
    return message.Answer();
  }

  GUI_RESULT AskOwnerForText(GUI_WORD index, GUI_WORD buffer, GUI_WORD size) const {
    if (window_.Parent == nullptr) return EFI_NOT_FOUND;
    return WndSendMessage4(window_.Parent, GUI_MSG_LIST_QUERY_ITEM_TEXT, window_.Id, index, buffer, size);
  }

 private:
  GUI_WINDOW* Field() const { return WndFindChild(&window_, GUI_WND_DROP_DOWN_FIELD); }
  GUI_WINDOW* Arrow() const { return WndFindChild(&window_, GUI_WND_DROP_DOWN_ARROW); }
  // A text wider than the field takes what it lacks from the arrow, down to kNarrowestArrow, so that it shows whole.
  int32_t FieldWidth() const {
    const int32_t usual = Width() - GfxScaleX(kArrowWidth);
    GUI_WINDOW* field = Field();
    if (field == nullptr || state_.Text == nullptr) return usual;
    const int32_t needed = StateOf<EDIT_DATA>(*field).TextX + TextSize(state_.Text, &field->TextStyle).Width;
    return std::max(usual, std::min(needed, Width() - GfxScaleX(kNarrowestArrow)));
  }

  // Null while closed.
  GUI_WINDOW* Popup() const {
    GUI_WINDOW* popup = state_.Popup;
    const bool open = WndIsAlive(popup) && popup->Id == GUI_WND_DROP_DOWN_POPUP &&
                      StateOf<LIST_BOX_DATA>(*popup).PopupOwner == &window_;
    return open ? popup : nullptr;
  }

  void TellField(uint32_t id, GUI_WORD p1) const {
    if (Field() != nullptr) WndSendMessage(Field(), id, p1);
  }

  // An editable field keeps the focus, so that typing goes on.
  bool DropDownOpenList() const {
    if (list_.Count <= 0) return false;
    GUI_WINDOW* popup = CtlCreateDropDownPopup(GUI_WND_DROP_DOWN_POPUP, &window_, 0, Height(), PopupWidth(),
                                               kPopupRows * Height(), reinterpret_cast<const TextRef*>(list_.Values),
                                               list_.Count, list_.Selection, /*noFocus=*/state_.Editable);
    state_.Popup = popup;
    if (popup == nullptr) return false;
    Tag(popup);
    WndSendMessage(popup, GUI_MSG_LIST_SET_RENOTIFY, list_.Renotify);
    WndSendMessage(popup, GUI_MSG_LIST_SET_CALLBACKS, list_.Draw, list_.Text);
    if (list_.OwnerText) WndSendMessage(popup, GUI_MSG_LIST_SET_OWNER_TEXT, true, list_.Count);
    if (list_.Marquee.On) WndSendMessage(popup, GUI_MSG_LIST_SET_MARQUEE, true);
    return true;
  }

  void DropDownStepSelection(int32_t step) const {
    if (list_.Count <= 0) return;
    const int32_t next = list_.Selection + step;
    Send(GUI_MSG_LIST_SET_SELECTION, next < 0 ? list_.Count - 1 : next % list_.Count);
  }

  void ItemText(int32_t index, char16_t (&text)[kTextSize]) const {
    if (list_.OwnerText) {
      AskOwnerForText(index, text, kTextSize);
    } else {
      list_.Text(list_.Values[index], text, kTextSize, index);
    }
  }

  // As wide as the box, or wider where an item needs it to show whole.
  int32_t PopupWidth() const {
    int32_t widest = 0;
    for (int32_t index = 0; index < list_.Count; ++index) {
      char16_t text[kTextSize] = {};
      ItemText(index, text);
      widest = std::max(widest, TextSize(text, nullptr).Width);
    }
    return std::max(Width(), CtlDropDownPopupWidthFor(widest));
  }

  void DropDownShowItemText(int32_t index) const {
    if (!list_.HasItem(index)) return;
    char16_t text[kTextSize] = {};
    ItemText(index, text);
    WndSetText(Field(), text);
    TellField(GUI_MSG_EDIT_SET_CARET_INDEX, 0);
    Resize();
    Invalidate();
  }

  LIST_BOX_DATA& list_;
};

// The list box keeps the items. It never shows them here, so it gets no input, no paint and no notifications.
bool IsForListBox(uint64_t id) {
  switch (id) {
    case GUI_MSG_DESTROY:
    case GUI_MSG_SET_FONT:
    case GUI_MSG_LIST_SET_COLORS:
    case GUI_MSG_LIST_SET_MARQUEE:
    case GUI_MSG_LIST_CLEAR:
    case GUI_MSG_LIST_GET_COUNT:
    case GUI_MSG_LIST_SET_OWNER_TEXT:
    case GUI_MSG_LIST_SET_RENOTIFY:
    case GUI_MSG_LIST_SET_ROW_IMAGES: return true;
    default: return id >= GUI_MSG_LIST_ADD_ITEM && id <= GUI_MSG_LIST_SET_CALLBACKS;
  }
}

// What the field, the arrow and the popup report.
void HandleNotification(const DropDown& dropDown, const GUI_MESSAGE& message) {
  switch (message.Id) {
    case GUI_MSG_NOTIFY_CLICKED:
      if (message.P1 == GUI_WND_DROP_DOWN_FIELD) dropDown.Toggle();
      break;
    case GUI_MSG_NOTIFY_SELECTION:
      if (message.P1 == GUI_WND_DROP_DOWN_ARROW) dropDown.ArrowChanged(message.P2.Bool());
      break;
    case GUI_MSG_NOTIFY_CHILD_DESTROYED:
      if (message.P1 == GUI_WND_DROP_DOWN_POPUP) dropDown.PopupDestroyed();
      break;
    case GUI_MSG_NOTIFY_FOCUS:
      if (message.P1 == GUI_WND_DROP_DOWN_FIELD) dropDown.FieldFocusChanged(message.P2);
      break;
    case GUI_MSG_NOTIFY_TEXT_CHANGED: dropDown.FindTypedText(); break;
    case GUI_MSG_NOTIFY_ENTER:
    case GUI_MSG_NOTIFY_ESCAPE: dropDown.EnterOrEscape(static_cast<uint32_t>(message.Id)); break;
    case GUI_MSG_LIST_SELECTION_NOTICE: WndPostMessage(message.Target, GUI_MSG_LIST_SET_SELECTION, message.P2); break;
    case GUI_MSG_LIST_NOTIFY_HOT: dropDown.PreviewItem(message.P2.Int()); break;
    default: break;
  }
}

GUI_RESULT DropDownProc(GUI_MESSAGE& message) {
  const DropDown dropDown(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: dropDown.DropDownBuildChildren(message); return GUI_RESULT_HANDLED;
    case GUI_MSG_DESTROY: dropDown.Destroy(); break;
    case GUI_MSG_RESIZED: dropDown.Resize(); break;
    case GUI_MSG_PAINT: dropDown.DropDownPaint(message); break;
    case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_ARROW); break;
    case GUI_MSG_KEY:
      if (dropDown.DropDownKey(message)) return message.Answer();
      break;
    case GUI_MSG_QUERY_FOCUS: return dropDown.QueryFocus(message);
    case GUI_MSG_FOCUS_CHANGED: return dropDown.FocusChanged(message);
    case GUI_MSG_ASSIGN_TAB_ORDER: return dropDown.AssignTabOrder(message);
    case GUI_MSG_SET_TEXT:
    case GUI_MSG_GET_TEXT:
    case GUI_MSG_EDIT_SET_READ_ONLY: return dropDown.ForwardToField(message);
    case GUI_MSG_DROPDOWN_SET_OPEN: dropDown.SetOpen(message.P1.Bool()); break;
    case GUI_MSG_DROPDOWN_TOGGLE: dropDown.Toggle(); break;
    case GUI_MSG_DROPDOWN_SET_EDITABLE: dropDown.SetEditable(message.P1.Bool(), message.P2.As<TextRef>()); break;
    case GUI_MSG_DROPDOWN_FORWARD_KEYS: dropDown.SetForwardKeys(message.P1.Bool()); break;
    case GUI_MSG_LIST_SET_SELECTION: dropDown.SetSelection(message); return GUI_RESULT_HANDLED;
    case GUI_MSG_LIST_SET_COLORS: dropDown.SetColours(message); break;
    case GUI_MSG_LIST_QUERY_ITEM_TEXT:
      return message.Answer(dropDown.AskOwnerForText(message.P2, message.P3, message.P4));
    default: HandleNotification(dropDown, message); break;
  }
  return IsForListBox(message.Id) ? GUI_RESULT(GUI_RESULT_PASS_TO_BASE) : WndDefaultProc(message);
}

}  // namespace

extern constexpr WindowClass kDropDownClass = DefineClass<DROP_DOWN_DATA, GUI_CLASS_LIST_BOX>(DropDownProc);

int32_t CtlDropDownWidthFor(int32_t textWidth) {
  return GfxScaleX(kFieldTextMargin) + textWidth + GfxScaleX(kNarrowestArrow);
}

GUI_WINDOW* CtlCreateDropDown(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                              const TextRef* items, int32_t count, int32_t selected, bool editable) {
  return WndCreate(id, parent, x, y, width, height > 0 ? height : GfxScaleY(kDefaultHeight), nullptr, GUI_FLAG_CONTROL,
                   GUI_CLASS_DROP_DOWN,
                   CreateData(ListOfTexts(items, count, selected), DROP_DOWN_DATA{.Editable = editable}));
}
