#include "gui/controls/edit/edit_box.h"

#include <algorithm>
#include <utility>

#include "gui/controls/looks.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/raster/canvas.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kBlinkMs = 600;
constexpr GUI_COLOUR kCaretColour = 0xFF101040;
constexpr char16_t kMask = u'*';
constexpr uint64_t kLastTypedCharacter = 127;
constexpr uint64_t kCommandModifiers = 0x3FC;  // all but the shift keys

// Design pixels.
constexpr int32_t kTextMargin = 6;
constexpr int32_t kIconMargin = 24;
constexpr int32_t kThinCaret = 2;
constexpr int32_t kThinCaretsInBlock = 4;  // behind the text, where no character gives the width

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_ALL, .Text = THEME_COLOR_FIELD_TEXT},
    {.State = GUI_STATE_NORMAL, .Fill = THEME_COLOR_FIELD_BACKGROUND, .Border = THEME_COLOR_FIELD_BORDER},
    {.State = GUI_STATE_DISABLED, .Text = THEME_COLOR_FIELD_TEXT_DISABLED, .Fill = THEME_COLOR_FIELD_BACKGROUND},
    {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_FIELD_TEXT_ACTIVE, .Fill = THEME_COLOR_FIELD_BACKGROUND},
    {.State = GUI_STATE_FOCUSED,
     .Text = THEME_COLOR_FIELD_TEXT_ACTIVE,
     .Fill = THEME_COLOR_FIELD_BACKGROUND_FOCUSED,
     .Border = THEME_COLOR_FIELD_BORDER},
};

class EditBox : public WindowWith<EDIT_DATA> {
 public:
  using WindowWith::WindowWith;

  void Create() {
    GfxSelectFont(0, GfxScaleY(kDefaultTextSize), GUI_COLOUR_WHITE, &window_.TextStyle);
    if (state_.Text == nullptr || state_.MaxLength < 0) state_.MaxLength = 0;
    UtilAllocZeroed(&state_.Display, (state_.MaxLength + size_t{1}) * sizeof(char16_t));
    state_.BlinkTimer = WndSetTimer(&window_, kBlinkMs);
    state_.CaretSize.Height = FontSize();
    state_.TextX = GfxScaleX(kTextMargin);
    ApplyLooks(&window_, kLooks);
  }

  void Destroy() {
    WndKillTimer(std::exchange(state_.BlinkTimer, 0));
    UtilFreeAndClear(&state_.Display);
  }

  GUI_RESULT ApplyTheme(GUI_MESSAGE& message) {
    CallBase(message);
    if (const GUI_BITMAP* icon = LookOf(window_.Styles[GUI_STATE_NORMAL]).Icon.Image) {
      state_.TextX = GfxScaleX(kTextMargin) + GfxScaleX(icon->Width + kIconMargin);
    }
    return message.Answer();
  }

  void SetText(TextRef text) {
    if (!text.IsPointer()) {
      GuiCopyString(text, state_.Text, state_.MaxLength);
    } else if (text.Pointer() != state_.Text) {
      UtilStrCpyS(state_.Text, text.Pointer(), state_.MaxLength);
    }
    EditSetCaretIndex(Length());
    TextChanged();
  }

  void GetText(char16_t* buffer, int32_t size) const {
    if (size > 0 && buffer != state_.Text) UtilStrCpyS(buffer, state_.Text, std::min(size, Length() + 1));
  }

  GUI_RESULT HandleKey(uint64_t key, uint64_t modifiers) {
    if ((modifiers & kCommandModifiers) != 0) return GUI_RESULT_NOT_ANSWERED;
    const int32_t caret = CaretIndex();
    switch (key) {
      case GUI_KEY_BACKSPACE:
        if (caret > 0 && EditSetCaretIndex(caret - 1)) EditDeleteAtCaret();
        return 0;
      case GUI_KEY_DELETE: EditDeleteAtCaret(); return 0;
      case GUI_KEY_ENTER: NotifyParent(GUI_MSG_NOTIFY_ENTER); return 0;
      case GUI_KEY_RIGHT: return EditSetCaretIndex(caret + 1) ? 0 : GUI_RESULT_NOT_ANSWERED;
      case GUI_KEY_LEFT: return EditSetCaretIndex(caret - 1) ? 0 : GUI_RESULT_NOT_ANSWERED;
      case GUI_KEY_HOME: EditSetCaretIndex(0); return 0;
      case GUI_KEY_END: EditSetCaretIndex(Length()); return 0;
      case GUI_KEY_INSERT: EditToggleOverwrite(); return 0;
      default: break;
    }
    const bool accepted =
        state_.DigitsOnly ? UtilIsDigit(GuiKeyCharacter(key)) : key >= u' ' && key <= kLastTypedCharacter;
    if (!accepted) return GUI_RESULT_NOT_ANSWERED;
    Insert(GuiKeyCharacter(key));
    return 0;
  }

  void Insert(char16_t character) {
    const int32_t length = Length();
    if (length >= state_.MaxLength - 1) return;
    const int32_t caret = CaretIndex();
    char16_t* text = state_.Text;
    if (!state_.Overwrite || caret == length) std::copy_backward(text + caret, text + length + 1, text + length + 2);
    text[caret] = character;
    EditSetCaretIndex(caret + 1);
    TextChanged();
  }

  // False for an index outside the text.
  bool EditSetCaretIndex(int32_t index) {
    if (index < 0 || index > Length()) return false;
    Send(GUI_MSG_CARET_REDRAW);
    Send(GUI_MSG_SET_CARET_POS, DisplayWidth(index), 0);
    state_.CaretIndex = index;
    FitCaret();
    return true;
  }

  void EditToggleOverwrite() {
    state_.Overwrite = !state_.Overwrite;
    FitCaret();
  }

  void InvalidateCaret() const {
    const GUI_RECT caret = CaretRect();
    if (!state_.ReadOnly) WndInvalidate(&window_, &caret);
  }

  GUI_RESULT EditCaretMessage(GUI_MESSAGE& message) {
    const auto answer = [&message](GUI_WORD first, GUI_WORD second) {
      message.P1 = first;
      message.P2 = second;
    };
    switch (message.Id) {
      case GUI_MSG_SET_CARET_POS: state_.Caret = MessagePoint(message); break;
      case GUI_MSG_SET_CARET_SIZE: state_.CaretSize = {message.P1.Int(), message.P2.Int()}; break;
      case GUI_MSG_SET_CARET_COLORS:
        state_.CaretColour = message.P1.U32();
        state_.KeyColour = message.P2.U32();
        break;
      case GUI_MSG_GET_CARET_POS: answer(state_.Caret.X, state_.Caret.Y); break;
      case GUI_MSG_GET_CARET_SIZE: answer(state_.CaretSize.Width, state_.CaretSize.Height); break;
      default: answer(state_.CaretColour, state_.KeyColour); break;
    }
    return message.Answer();
  }

  void SetOption(const GUI_MESSAGE& message) {
    const bool on = message.P1.Bool();
    switch (message.Id) {
      case GUI_MSG_EDIT_SET_NO_FRAME: state_.NoFrame = on; break;
      case GUI_MSG_EDIT_SET_READ_ONLY: state_.ReadOnly = on; break;
      case GUI_MSG_EDIT_SET_PASSWORD: state_.Password = on; break;
      default:
        state_.DigitsOnly = on;
        state_.SignAllowed = message.P2.Bool();
        break;
    }
    MarkDirty();
  }

  void EditPaint(const GUI_MESSAGE& message) {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    const Look look = CurrentLook(window_);
    if (!state_.NoFrame) {
      GfxDrawSkin(&context, &look.Background, nullptr);
      if (look.HasBorder) GfxDrawSkinBorder(&context, &look.Border, nullptr);
    }
    if (const GUI_BITMAP* icon = look.Icon.Image) {
      // It shrinks with the room that the text leaves for it.
      const int32_t height = GfxScaleX(icon->Height);
      WndStretchBitmap(&context, icon, GfxScaleX(kIconMargin), (Height() - height) / 2, GfxScaleX(icon->Width), height,
                       GUI_BLIT_BLEND);
    }
    context.TextStyle.Colour = look.Text;
    WndDrawText(&context, state_.TextX, TextY(), DisplayText(Length()));
    if (!state_.ReadOnly && Has(GUI_FLAG_CARET_PHASE | GUI_FLAG_VISIBLE | GUI_FLAG_CARET | GUI_FLAG_FOCUS))
      EditDrawCaret(context);
  }

 private:
  // The buffer is the caller's, who may change it at any time, so neither its length nor the caret is taken on trust.
  int32_t Length() const {
    return state_.MaxLength > 0 ? static_cast<int32_t>(BoundedView(state_.Text, state_.MaxLength - 1).size()) : 0;
  }
  int32_t CaretIndex() const { return std::min(state_.CaretIndex, Length()); }

  int32_t FontSize() const { return static_cast<int32_t>(window_.TextStyle.Size); }
  int32_t TextY() const { return (Height() - FontSize()) / 2; }

  GUI_RECT CaretRect() const {
    return GUI_RECT::At(state_.TextX + state_.Caret.X, TextY() + state_.Caret.Y, state_.CaretSize.Width,
                        state_.CaretSize.Height);
  }

  // The first so many characters as they are drawn.
  const char16_t* DisplayText(int32_t length) const {
    if (state_.Display == nullptr) return u"";
    for (int32_t i = 0; i < length; ++i) state_.Display[i] = state_.Password ? kMask : state_.Text[i];
    state_.Display[length] = 0;
    return state_.Display;
  }

  int32_t DisplayWidth(int32_t length) const {
    GUI_SIZE size = {};
    GfxMeasureText(DisplayText(length), &window_.TextStyle, &size);
    return size.Width;
  }

  void FitCaret() const {
    const int32_t caret = CaretIndex();
    int32_t width = std::max(GfxScaleX(kThinCaret), 1);
    if (state_.Overwrite)
      width = caret < Length() ? DisplayWidth(caret + 1) - DisplayWidth(caret) : kThinCaretsInBlock * width;
    WndSetCaretSize(&window_, width, state_.CaretSize.Height);
  }

  void EditDeleteAtCaret() {
    const int32_t index = CaretIndex();
    const int32_t length = Length();
    if (index < 0 || index >= length) return;
    std::copy(state_.Text + index + 1, state_.Text + length, state_.Text + index);
    state_.Text[length - 1] = 0;
    EditSetCaretIndex(index);
    TextChanged();
  }

  void TextChanged() const {
    Invalidate();
    NotifyParent(GUI_MSG_NOTIFY_TEXT_CHANGED);
  }

  void EditDrawCaret(const GUI_PAINT_CONTEXT& context) const {
    const GUI_RECT caret = CaretRect();
    const Canvas canvas = Canvas(context.Target, &context.Clip).Within(PaintRect(context, &caret));
    for (int32_t y = canvas.Area().Top; y < canvas.Area().Bottom; ++y) {
      for (GUI_COLOUR& pixel : canvas.Row(y)) {
        pixel = pixel == state_.KeyColour ? state_.CaretColour : pixel ^ GUI_COLOUR_RGB_MASK;
      }
    }
  }
};

GUI_RESULT EditBoxProc(GUI_MESSAGE& message) {
  GUI_WINDOW* window = message.Target;
  EditBox edit(*window);
  const auto& state = StateOf<EDIT_DATA>(*window);
  switch (message.Id) {
    case GUI_MSG_CREATE: edit.Create(); break;
    case GUI_MSG_DESTROY: edit.Destroy(); break;
    case GUI_MSG_APPLY_THEME: return edit.ApplyTheme(message);
    case GUI_MSG_PAINT: edit.EditPaint(message); break;
    case GUI_MSG_SET_TEXT: edit.SetText(message.P1.As<TextRef>()); return message.Answer();
    case GUI_MSG_GET_TEXT: edit.GetText(message.P1.As<char16_t*>(), message.P2.Int()); return message.Answer();
    case GUI_MSG_KEY:
      if (!state.ReadOnly) message.Result = edit.HandleKey(message.P1, message.P2);
      break;

    case GUI_MSG_TIMER:
      if (message.P1 == state.BlinkTimer) WndPostId(window, GUI_MSG_CARET_BLINK);
      break;
    case GUI_MSG_FOCUS_CHANGED: WndPostId(window, GUI_MSG_CARET_REDRAW); break;
    case GUI_MSG_CARET_REDRAW: edit.InvalidateCaret(); break;
    case GUI_MSG_SET_CARET_POS:
    case GUI_MSG_SET_CARET_SIZE:
    case GUI_MSG_SET_CARET_COLORS:
    case GUI_MSG_GET_CARET_POS:
    case GUI_MSG_GET_CARET_SIZE:
    case GUI_MSG_GET_CARET_COLORS: return edit.EditCaretMessage(message);
    case GUI_MSG_EDIT_SET_CARET_INDEX: edit.EditSetCaretIndex(message.P1.Int()); break;
    case GUI_MSG_EDIT_GET_CARET_INDEX: return message.Answer(state.CaretIndex);
    case GUI_MSG_EDIT_SET_OVERWRITE:
      if (message.P1.Bool() != state.Overwrite) edit.EditToggleOverwrite();
      break;

    case GUI_MSG_POINTER_ENTER:
      if (!state.ReadOnly && WndIsEnabled(window)) WndSetPointerShape(GUI_POINTER_TEXT);
      break;
    case GUI_MSG_BUTTON1_UP:
      if (state.ReadOnly) WndNotifyParent(window, GUI_MSG_NOTIFY_CLICKED);
      break;
    case GUI_MSG_BUTTON1_DBLCLK: WndNotifyParent(window, GUI_MSG_NOTIFY_ENTER); break;

    case GUI_MSG_EDIT_SET_NO_FRAME:
    case GUI_MSG_EDIT_SET_READ_ONLY:
    case GUI_MSG_EDIT_SET_PASSWORD:
    case GUI_MSG_EDIT_SET_DIGITS_ONLY: edit.SetOption(message); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kEditBoxClass = DefineClass<EDIT_DATA, GUI_CLASS_DEFAULT>(EditBoxProc);

GUI_RESULT EditHandleKey(GUI_WINDOW& edit, uint64_t key, uint64_t modifiers) {
  return EditBox(edit).HandleKey(key, modifiers);
}

void EditInsertChar(GUI_WINDOW& edit, char16_t character) { EditBox(edit).Insert(character); }

GUI_WINDOW* CtlCreateEditBox(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             char16_t* buffer, int32_t maxLength) {
  if (buffer == nullptr || maxLength <= 0) return nullptr;
  const EDIT_DATA data = {.Text = buffer,
                          .MaxLength = maxLength,
                          .CaretSize = {std::max(GfxScaleX(kThinCaret), 1), 0},
                          .CaretColour = kCaretColour,
                          .KeyColour = GUI_COLOUR_WHITE};
  return WndCreate(id, parent, x, y, width, height, nullptr,
                   GUI_FLAG_CONTROL | GUI_FLAG_CARET | GUI_FLAG_KEYS_TO_PARENT, GUI_CLASS_EDIT, CreateData(data));
}
