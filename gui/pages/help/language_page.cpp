// GUI_CLASS_LANGUAGE_PAGE: a button for each language, which says "Welcome" in it. The string that the window's hint
// word names stands below them, in the language that is pointed at. Whoever opens the page gives it its size.
#include "gui/controls/alignment.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/painter.h"

namespace {

constexpr uint32_t GUI_WND_LANGUAGE_BUTTON = 0x3C2064;  // plus the language's index
constexpr int32_t kColumns = 3;

// In screen pixels.
constexpr GUI_SIZE kButtonPitch = {195, 40};
// Space above the first row of buttons. Paint and CreateLanguageButton both add it, so that the
// greeting stays below the grid.
constexpr int32_t kGridTop = 25;

// The first entry covers all states; the later ones name just what differs in theirs, such as the
// thicker border on focus.
constexpr StateLook kButtonLooks[] = {
    {.State = GUI_STATE_ALL, .Text = THEME_COLOR_LANGUAGE_TEXT, .Border = THEME_COLOR_LANGUAGE_BORDER, .Thickness = 1},
    {.State = GUI_STATE_PRESSED, .Text = THEME_COLOR_LANGUAGE_TEXT_PRESSED},
    {.State = GUI_STATE_DISABLED, .Text = THEME_COLOR_CONTROL_TEXT_DISABLED},
    {.State = GUI_STATE_FOCUSED, .Border = THEME_COLOR_LANGUAGE_BORDER_FOCUSED, .Thickness = 3},
};

// Count is the number of languages when the window was created, and the grid and the click test
// rely on it. Shown is the index of the language that the greeting is painted in.
struct LANGUAGE_PAGE_STATE {
  static constexpr uint16_t kClass = GUI_CLASS_LANGUAGE_PAGE;
  int32_t Count;
  uint32_t Shown;
};

class LanguagePage : public WindowWith<LANGUAGE_PAGE_STATE> {
 public:
  using WindowWith::WindowWith;

  void Create() {
    state_ = {static_cast<int32_t>(gEngine.Languages.size()), CurrentLanguageIndex()};
    window_.Text = STR_SYSTEM_LANGUAGE;
    for (int32_t language = 0; language < state_.Count; ++language) CreateLanguageButton(language);
    // Comes after the loop because the button must exist to be found. The current language's
    // button gets the focus, and the greeting starts in that language too.
    DialogSetDefaultFocus(window_, Find(GUI_WND_LANGUAGE_BUTTON + state_.Shown));
  }

  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    CallBase(message);
    char16_t greeting[128];
    GuiGetStringInLanguage(state_.Shown, window_.Hint.Id(), greeting, std::size(greeting));
    GUI_RECT below = DialogContentRect(window_);
    // Rounds the number of button rows up, so that a partly filled last row counts whole. Seven
    // languages make (7 + 2) / 3 = 3 rows, and the greeting's area starts 25 + 3 * 40 = 145 below
    // the content's top.
    below.Top += kGridTop + (state_.Count + kColumns - 1) / kColumns * kButtonPitch.Height;
    if (Painter painter(message); painter) painter.CentredText(below, greeting, THEME_COLOR_DIALOG_TEXT);
    return message.Answer();
  }

  GUI_RESULT Clicked(GUI_MESSAGE& message) const {
    const uint32_t language = message.P1.U32() - GUI_WND_LANGUAGE_BUTTON;
    // The unsigned index also rejects ids below the base, which wrap to large numbers. Clicks of
    // other controls go on to the base class.
    if (language >= static_cast<uint32_t>(state_.Count)) return GUI_RESULT_PASS_TO_BASE;
    // Count dates from creation, so the index is compared again with the list as it is now; one
    // that no longer fits becomes 0.
    EngineCheck(ENGINE_QUERY_LANGUAGE_INDEX, language < gEngine.Languages.size() ? language : 0);
    // After this call just the message is used, not the window or its state.
    WndDestroy(&window_);
    return message.Answer();
  }

  // Changes the greeting's language and no setting; the engine hears of a language on a click
  // alone.
  void Show(uint32_t language) {
    state_.Shown = language;
    MarkDirty();
  }

 private:
  void CreateLanguageButton(int32_t language) const {
    const GUI_RECT content = DialogContentRect(window_);
    char16_t welcome[128];
    GuiGetStringInLanguage(language, STR_WELCOME, welcome, std::size(welcome));
    // The grid fills from left to right, then down. Language 4 lands in column 1 of row 1, at 195
    // across and 25 + 40 = 65 down. Taking 1 off the pitch leaves a pixel between neighbours.
    GUI_WINDOW* button = CtlCreateImageButtonEx(GUI_WND_LANGUAGE_BUTTON + language, &window_,
                                                content.Left + language % kColumns * kButtonPitch.Width,
                                                content.Top + kGridTop + language / kColumns * kButtonPitch.Height,
                                                kButtonPitch.Width - 1, kButtonPitch.Height - 1, welcome);
    if (button == nullptr) return;
    ApplyLooks(button, kButtonLooks);
    WndSendMessage(button, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_LEFT | GUI_ALIGN_MIDDLE, GUI_ALIGN_KEEP);
    WndSendMessage(button, GUI_MSG_BUTTON_SET_OFFSET, 12, 16);
    WndSendMessage(button, GUI_MSG_BUTTON_SET_NOTIFY_VALUE, language);
  }
};

GUI_RESULT LanguagePageProc(GUI_MESSAGE& message) {
  LanguagePage page(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: page.Create(); return message.Answer();
    case GUI_MSG_PAINT: return page.Paint(message);
    case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_ARROW); return message.Answer();
    // The hint word names the greeting painted below the buttons. It is no hint, and must not pop up at the pointer.
    case GUI_MSG_GET_HINT: return message.Answer(0);
    // Answered here, so the press does not reach the dialog class.
    case GUI_MSG_BUTTON1_DOWN: return message.Answer();
    case GUI_MSG_NOTIFY_CLICKED: return page.Clicked(message);
    // P1 is taken as the bare language index, the value given to each button on its creation,
    // whereas Clicked gets a control id and subtracts the base.
    case GUI_MSG_BUTTON_HOVER_NOTICE: page.Show(message.P1.U32()); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kLanguagePageClass = DefineClass<LANGUAGE_PAGE_STATE, GUI_CLASS_DIALOG>(LanguagePageProc);
