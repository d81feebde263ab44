#include "gui/controls/dialogs/message_box.h"

#include <algorithm>

#include "gui/controls/dialogs/column_table.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/message_box_window.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/print.h"
#include "lib/strings.h"

namespace {

constexpr uint32_t kCountdownTick = 997;  // milliseconds
constexpr uint32_t kWrapMask = 0xFF << MESSAGE_BOX_WRAP_SHIFT;
constexpr uint32_t kQrDefaultWrap = 40 << MESSAGE_BOX_WRAP_SHIFT;

// By MESSAGE_BOX_BUTTON.
constexpr std::u16string_view kButtonLetters = u"OCYN";

class MessageBox : public WindowWith<MESSAGE_BOX_DATA> {
 public:
  using WindowWith::WindowWith;

  void Create() const {
    BuildMessageBoxLayout(window_);
    if (state_.Seconds > 0) state_.Timer = WndSetTimer(&window_, kCountdownTick);
  }

  void Destroy() const {
    FreePool(std::exchange(state_.Changes, nullptr));
    FreePool(std::exchange(state_.Table, nullptr));
    WndKillTimer(std::exchange(state_.Timer, 0));
  }

  void Tick(uint32_t timer) const {
    if (timer != state_.Timer || state_.Seconds <= 0) return;
    Invalidate();
    if (--state_.Seconds == 0) Send(GUI_MSG_CLOSE_DIALOG);
  }

  GUI_RESULT PaintMessageBox(GUI_MESSAGE& message) const {
    CallBase(message);
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return GUI_RESULT_HANDLED;
    if (state_.Icon != nullptr) {
      WndDrawBitmap(&context, state_.Icon, state_.IconPosition.X, state_.IconPosition.Y, GUI_BLIT_BLEND);
    }
    Draw(context, state_.FooterPosition, state_.Footer);
    PaintMainText(context);
    GfxSetTextSize(&context, GfxScaleY(kSubCaptionFontSize));
    Draw(context, state_.SubCaptionPosition, state_.SubCaption);
    return GUI_RESULT_HANDLED;
  }

  // The base may have made a new close button by now.
  GUI_RESULT HideUnwantedCloseButton(GUI_MESSAGE& message) const {
    CallBase(message);
    if ((state_.Flags & MESSAGE_BOX_BUTTONS_MASK) >= MESSAGE_BOX_NO_BUTTONS) {
      WndShow(WndFindChild(&window_, GUI_WND_DIALOG_CLOSE_BUTTON), false);
    }
    return GUI_RESULT_HANDLED;
  }

  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const {
    if (state_.DefaultButtonId != 0) return GUI_RESULT_PASS_TO_BASE;
    message.Out = &window_;
    return message.Answer();
  }

  void Clicked(uint32_t id) const {
    if (id == GUI_WND_DIALOG_CLOSE_BUTTON) {
      state_.Result = state_.CaptionCount > 0 ? MESSAGE_BOX_RESULT_DISMISSED : MESSAGE_BOX_RESULT_CANCEL;
      return;
    }
    state_.Result = ResultOf(id - GUI_WND_DIALOG_FIRST_BUTTON);
    WndDestroy(&window_);
  }

  // False for a key that means nothing here.
  bool MessageBoxKeyToButton(uint32_t key) const {
    const size_t letter = GuiKeyScanCode(key) == 0 ? kButtonLetters.find(ToUpper(GuiKeyCharacter(key))) : SIZE_MAX;
    if (key != GUI_KEY_ENTER && letter >= kButtonLetters.size()) return false;
    const uint32_t id = key == GUI_KEY_ENTER ? state_.DefaultButtonId : GUI_WND_DIALOG_FIRST_BUTTON + letter;
    if (WndFindChild(&window_, id) != nullptr) Post(GUI_MSG_NOTIFY_CLICKED, id);
    return true;
  }

 private:
  static void Draw(GUI_PAINT_CONTEXT& context, GUI_POINT at, const char16_t* text) {
    if (text != nullptr) WndDrawText(&context, at.X, at.Y, text);
  }

  void PaintMainText(GUI_PAINT_CONTEXT& context) const {
    if (state_.Timer != 0) {
      char16_t text[kCountdownTextSize];
      FormatCountdown(text, state_.Text, state_.Seconds);
      Draw(context, state_.TextPosition, text);
    } else if (state_.Table != nullptr) {
      state_.Table->Paint(context, state_.TextPosition);
    } else {
      Draw(context, state_.TextPosition, state_.Text);
    }
  }

  int32_t ResultOf(uint32_t button) const {
    const bool standard = state_.CaptionCount == 0;
    if (standard && button == MESSAGE_BOX_BUTTON_PROCEED) return MESSAGE_BOX_RESULT_YES;
    if (standard && button == MESSAGE_BOX_BUTTON_DISCARD) return MESSAGE_BOX_RESULT_NO;
    return static_cast<int32_t>(button);
  }
};

GUI_RESULT MessageBoxProc(GUI_MESSAGE& message) {
  const MessageBox box(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: box.Create(); break;
    case GUI_MSG_DESTROY: box.Destroy(); break;
    case GUI_MSG_TIMER: box.Tick(message.P1.U32()); break;
    case GUI_MSG_PAINT: return box.PaintMessageBox(message);
    case GUI_MSG_RESIZED: WndPostId(message.Target, GUI_MSG_ACTIVATE); break;
    case GUI_MSG_ACTIVATE:
    case GUI_MSG_DIALOG_BUILD_CLOSE_BUTTON: return box.HideUnwantedCloseButton(message);
    case GUI_MSG_QUERY_FOCUS: return box.QueryFocus(message);
    case GUI_MSG_NOTIFY_CLICKED: box.Clicked(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_KEY:
      if (box.MessageBoxKeyToButton(message.P2.U32())) return message.Answer();
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

int32_t CtlRunMessageBox(TextRef title, const MESSAGE_BOX_DATA& data) {
  GUI_WINDOW* box = CtlRunDialog(GUI_WND_MESSAGE_BOX, title, GUI_CLASS_MESSAGE_BOX, CreateData(data));
  if (box != nullptr) return StateOf<MESSAGE_BOX_DATA>(*box).Result;
  return data.CaptionCount > 0 ? MESSAGE_BOX_RESULT_DISMISSED : MESSAGE_BOX_RESULT_CANCEL;
}

}  // namespace

extern constexpr WindowClass kMessageBoxClass = DefineClass<MESSAGE_BOX_DATA, GUI_CLASS_DIALOG>(MessageBoxProc);

MessageBoxText::MessageBoxText(TextRef text) {
  if (!text) return;
  copy_ = PoolPtr(static_cast<char16_t*>(AllocateZeroPool(kCapacity * sizeof(char16_t))));
  if (!copy_) return;
  if (text.IsPointer()) {
    StrCopy(std::span(Get(), kMaxLength + 1), BoundedView(text.Pointer(), kMaxLength));
  } else {
    GuiGetString(text.Id(), Get(), kMaxLength + 1);
  }
}

void FormatCountdown(std::span<char16_t> buffer, const char16_t* text, int32_t seconds) {
  size_t length = StrCopy(buffer, u"");
  for (std::u16string_view rest = TextView(text); !rest.empty() && length + 1 < buffer.size();) {
    const bool number = rest.starts_with(u"%d");
    const std::span<char16_t> room = buffer.subspan(length);
    length += number ? Print(room, u"%d", seconds) : StrCopy(room, rest.substr(0, 1));
    rest.remove_prefix(number || rest.starts_with(u"%%") ? 2 : 1);
  }
}

int32_t CtlMessageBox(TextRef text, TextRef title, uint32_t flags) {
  return CtlMessageBoxEx(text, title, flags, 0, nullptr, 0);
}

int32_t CtlMessageBoxTimeout(TextRef text, TextRef title, uint32_t flags, int32_t seconds) {
  return CtlMessageBoxEx(text, title, flags, 0, nullptr, seconds);
}

int32_t CtlMessageBoxEx(TextRef text, TextRef title, uint32_t flags, uint32_t captionCount, const TextRef* captions,
                        int32_t seconds) {
  const MessageBoxText copy(text);
  MESSAGE_BOX_DATA data = {.Text = copy.Get(), .Flags = flags, .Seconds = seconds};
  data.CaptionCount = captions != nullptr ? std::min(captionCount, MESSAGE_BOX_MAX_CAPTIONS) : 0;
  for (uint32_t i = 0; i < data.CaptionCount; ++i) data.Captions[i] = {i, captions[i]};
  return CtlRunMessageBox(title, data);
}

int32_t CtlMessageBoxWithQr(TextRef text, TextRef title, uint32_t flags, TextRef subCaption, TextRef footer,
                            const char* qrText) {
  const MessageBoxText textCopy(text);
  const MessageBoxText subCaptionCopy(subCaption);
  const MessageBoxText footerCopy(footer);
  return CtlRunMessageBox(title, {.Text = textCopy.Get(),
                                  .SubCaption = subCaptionCopy.Get(),
                                  .Footer = footerCopy.Get(),
                                  .QrText = qrText,
                                  .Flags = (flags & kWrapMask) != 0 ? flags : flags | kQrDefaultWrap});
}
