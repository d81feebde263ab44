// GUI_CLASS_HELP_PANEL: the help of the focused question, below the page list. The window's text word holds the help's
// string id, and its value word the HII handle that the id belongs to.
#include <utility>

#include "gui/engine/forms/engine_model.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"
#include "record/theme_ids.h"

namespace {

constexpr GUI_POINT kMargin = {12, 3};
constexpr int32_t kAlternativeFontSize = 22;

struct HelpPanelState {
  static constexpr uint16_t kClass = GUI_CLASS_HELP_PANEL;

  // Null when there is no help or it could not be wrapped; Paint then draws nothing.
  char16_t* Wrapped;  // owned
};

class HelpPanel : public WindowWith<HelpPanelState> {
 public:
  using WindowWith::WindowWith;

  void SelectFont() const {
    const int32_t size = gTheme.AlternativeFont != 0 ? kAlternativeFontSize : kDefaultTextSize;
    GfxSelectFont(0, GfxScaleY(size), GuiGetThemeColor(THEME_COLOR_HELP_TEXT), &window_.TextStyle);
  }

  // Clears the pointer in the same step as it frees the text, so neither Paint nor a second
  // DropText meets the old address.
  void DropText() { FreePool(std::exchange(state_.Wrapped, nullptr)); }

  void SetHelp(uint16_t id, GUI_WORD handle) {
    // Both parts are compared because a string id means something only together with its handle.
    // GUI_MSG_REFRESH goes to WrapHelpText directly, so the same id can still be fetched anew.
    if (window_.Text.Id() == id && window_.Value == handle) return;
    window_.Text = id;
    window_.Value = handle;
    WrapHelpText();
  }

  void WrapHelpText() {
    // Dropping and invalidating come before the early returns, so that an empty id or a failed
    // allocation leaves a blank panel and not the previous help.
    DropText();
    Invalidate();
    if (!window_.Text) return;
    const PoolPtr<char16_t> help =
        FormFetchString(window_.Value.As<EFI_HII_HANDLE>(), static_cast<uint16_t>(window_.Text.Id()));
    const std::u16string_view text = TextView(help.Get());
    // At worst every character is followed by a break.
    Result<PoolArray<char16_t>> wrapped = PoolArray<char16_t>::Allocate(2 * text.size() + 1);
    if (!wrapped) return;
    StrCopy(*wrapped, text);
    // Wraps inside the buffer, whose size is the limit: 21 characters for a text of 10. The
    // margins are not scaled, here or in Paint, so a panel 1240 wide wraps at 1216.
    UtilWrapText(wrapped->data(), wrapped->size(), Width() - 2 * kMargin.X, nullptr);
    // Ownership passes to the window state; DropText frees it on the next change or on destroy.
    state_.Wrapped = wrapped->Release().data();
  }

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (state_.Wrapped == nullptr || !WndBeginPaint(&message, &context)) return;
    WndDrawText(&context, kMargin.X, kMargin.Y, state_.Wrapped);
  }
};

GUI_RESULT HelpPanelProc(GUI_MESSAGE& message) {
  HelpPanel panel(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE:
    case GUI_MSG_SCREEN_RESIZED: panel.SelectFont(); break;
    case GUI_MSG_DESTROY: panel.DropText(); break;
    case GUI_CMD_SET_HELP_TEXT: panel.SetHelp(message.P1.U16(), message.P2); return message.Answer();
    // A screen resize only picks the font again. The text is wrapped anew on GUI_MSG_RESIZED,
    // because the line breaks depend on the panel's width.
    case GUI_MSG_RESIZED:
    case GUI_MSG_REFRESH: panel.WrapHelpText(); break;
    case GUI_MSG_PAINT: panel.Paint(message); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kHelpPanelClass = DefineClass<HelpPanelState, GUI_CLASS_DEFAULT>(HelpPanelProc);
