#include "gui/engine/console/box_popup.h"

#include "gui/engine/console/take_over.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"
#include "record/theme_ids.h"

namespace {

constexpr GUI_SIZE kPlainMargins = {48, 48};

struct BoxPopupState {
  static constexpr uint16_t kClass = GUI_CLASS_CONSOLE_BOX_POPUP;

  TEXT_BOX Box;
  char16_t* Text;  // the popup's own copy
};

class BoxPopup : public WindowWith<BoxPopupState> {
 public:
  using WindowWith::WindowWith;

  void Create() {
    const uint16_t skin =
        GfxInternStyle(GfxGetImage(THEME_IMAGE_PANEL), GuiGetThemeColor(THEME_COLOR_DIALOG_BACKGROUND));
    const uint16_t text = GfxInternStyle(nullptr, GuiGetThemeColor(THEME_COLOR_DIALOG_TITLE));
    WndSetStateImage(&window_, GUI_STATE_ALL, StyleIndexWord(skin));
    WndSetStateTextColor(&window_, GUI_STATE_ALL, StyleIndexWord(text));
  }

  void Destroy() { FreePool(std::exchange(state_.Text, nullptr)); }

  void ConsoleDrawBoxPopup(const GUI_MESSAGE& message) {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    GfxDrawSkin(&context, GuiGetStyleEntry(CurrentStyle().Background), nullptr);
    GfxSetTextColour(&context, GuiGetStyleEntry(CurrentStyle().Text)->Colour);
    GUI_SIZE size{};
    WndMeasureText(&context, state_.Text, &size);
    WndDrawText(&context, (Width() - size.Width) / 2, (Height() - size.Height) / 2, state_.Text);
  }

  void SetText(TextRef text) {
    if (TextView(text.Pointer()) == TextView(state_.Text)) return;
    PoolPtr<char16_t> copy = StrDuplicate(TextView(text.Pointer()));
    if (!copy) return;
    FreePool(std::exchange(state_.Text, copy.Release()));
    WndInvalidate(&window_, nullptr, /*now=*/true);
  }
};

EFI_STATUS PassKeyToReader(const GUI_MESSAGE& message) {
  return PushKeyEvent({
      .Key = {GuiKeyScanCode(message.P1), GuiKeyCharacter(message.P1)},
      .KeyState = {.KeyShiftState = message.P2.U32()},
  });
}

GUI_RESULT ConsoleBoxPopupProc(GUI_MESSAGE& message) {
  BoxPopup popup(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: popup.Create(); break;
    case GUI_MSG_DESTROY: popup.Destroy(); break;
    case GUI_MSG_PAINT: popup.ConsoleDrawBoxPopup(message); break;
    // The base class would keep the caller's pointer.
    case GUI_MSG_SET_TEXT: popup.SetText(message.P1.As<TextRef>()); return message.Answer();
    case GUI_MSG_KEY: return message.AnswerAndPass(PassKeyToReader(message));
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_WINDOW* OpenPopup() { return WndFindChild(gWindows.Desktop, GUI_WND_CONSOLE_BOX_POPUP); }

// Enough for the border of a sliced panel.
GUI_SIZE Margins() {
  const GUI_BITMAP* panel = GfxGetImage(THEME_IMAGE_PANEL);
  if (panel == nullptr || panel->DrawMode != GUI_IMAGE_MODE_NINE_SLICE) return kPlainMargins;
  return {panel->Width * 2 / 3, panel->Height * 2 / 3};
}

void CreatePopup(const TEXT_BOX& box, const char16_t* text) {
  PoolPtr<char16_t> copy = StrDuplicate(text);
  if (!copy) return;
  GUI_SIZE size{};
  GfxMeasureText(text, nullptr, &size);
  const int32_t width = size.Width + Margins().Width;
  const int32_t height = size.Height + Margins().Height;

  GUI_WINDOW* desktop = gWindows.Desktop;
  GUI_WINDOW* popup = WndCreate(GUI_WND_CONSOLE_BOX_POPUP, desktop, (desktop->Width() - width) / 2,
                                (desktop->Height() - height) / 2, width, height, nullptr, GUI_FLAG_CONTROL,
                                GUI_CLASS_CONSOLE_BOX_POPUP, CreateData(BoxPopupState{.Box = box}));
  if (popup == nullptr) return;
  StateOf<BoxPopupState>(*popup).Text = copy.Release();
  WndShowPointer(false);
  WndBringToTop(popup);
  WndSetFocus(popup);
  WndInvalidate(popup);
}

}  // namespace

extern constexpr WindowClass kConsoleBoxPopupClass = DefineClass<BoxPopupState, GUI_CLASS_DEFAULT>(ConsoleBoxPopupProc);

void ConsoleShowBoxPopup(const TEXT_BOX& box, const char16_t* text) {
  if (gWindows.Desktop == nullptr) return;
  if (GUI_WINDOW* popup = OpenPopup(); popup != nullptr && StateOf<BoxPopupState>(*popup).Box == box) {
    WndSetText(popup, text);
    return;
  }
  ConsoleCloseBoxPopup();
  WndPumpUntilIdle();
  CreatePopup(box, text);
}

void ConsoleCloseBoxPopup() {
  GUI_WINDOW* popup = OpenPopup();
  if (popup == nullptr) return;
  WndDestroy(popup);
  WndSetFocus(WndFindDescendant(gWindows.AdvancedScreen, GUI_WND_PAGE_LIST));
  WndShowPointer(true);
}
