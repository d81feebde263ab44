#include "gui/controls/popups/hint_popup.h"

#include <algorithm>

#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kMaxHintLength = 768;
// Wrapping can put a line feed behind every character.
constexpr size_t kBufferSize = 2 * size_t{kMaxHintLength} + 1;
constexpr size_t kMaxTitleLength = 19;

// All in screen pixels: a hint stays readable at any resolution.
constexpr int32_t kTitleSize = 20;
constexpr int32_t kBodySize = 16;
constexpr int32_t kTitleGap = 8;
constexpr GUI_SIZE kMargin = {24, 16};
constexpr GUI_POINT kPointerDistance = {100, 40};
constexpr int32_t kGlowFrames = 8;
constexpr uint32_t kGlowAlphaStep = 0x20;
constexpr GUI_COLOUR kGlowColour = 0xFF404040;

struct HINT_POPUP_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_HINT_POPUP;

  TextRef Hint;
  GUI_RECT Content;  // on the screen, without the margin
  int32_t TitleHeight;
  char16_t* Buffer;  // owned; Title, which may be null, and Body point into it
  const char16_t* Title;
  char16_t* Body;
};

void SplitTitleFromBody(HINT_POPUP_DATA& hint) {
  hint.Body = hint.Buffer;
  const std::u16string_view text = TextView(hint.Buffer);
  const size_t lineEnd = text.find(u'\n');
  if (lineEnd == std::u16string_view::npos) return;
  const size_t rest = text.find_first_not_of(u'\n', lineEnd);
  const bool hasRest = rest != std::u16string_view::npos;
  if (hasRest && lineEnd > kMaxTitleLength) return;

  hint.Buffer[lineEnd] = 0;
  if (!hasRest) return;
  hint.Title = lineEnd != 0 ? hint.Buffer : nullptr;
  hint.Body = hint.Buffer + rest;
}

// Also wraps the body.
GUI_SIZE LayOutText(HINT_POPUP_DATA& hint) {
  GUI_TEXT_STYLE style = {};
  GUI_SIZE title = {};
  if (hint.Title != nullptr) {
    GfxSelectFont(0, kTitleSize, GUI_COLOUR_WHITE, &style);
    GfxMeasureText(hint.Title, &style, &title);
    hint.TitleHeight = title.Height + kTitleGap;
  }

  GUI_SIZE body = {};
  GfxSelectFont(0, kBodySize, GUI_COLOUR_WHITE, &style);
  const size_t room = kBufferSize - static_cast<size_t>(hint.Body - hint.Buffer);
  UtilWrapText(hint.Body, room, std::max(gWindows.Desktop->Width() / 3, title.Width), &style);
  GfxMeasureText(hint.Body, &style, &body);
  return {std::max(body.Width, title.Width), body.Height + hint.TitleHeight};
}

// Above and to the right of the pointer where there is room.
GUI_RECT PlaceBeside(GUI_POINT pointer, GUI_SIZE size) {
  int32_t x = pointer.X + kPointerDistance.X;
  if (x + size.Width + 2 * kMargin.Width > gWindows.Desktop->Width()) {
    x = pointer.X - kPointerDistance.X - size.Width;
    if (x < 0) x = pointer.X - size.Width / 2;
  }
  const int32_t above = pointer.Y - kPointerDistance.Y - size.Height;
  const int32_t y = above < 2 * kMargin.Height ? pointer.Y + kPointerDistance.Y : above;
  return GUI_RECT::At(x, y, size.Width, size.Height);
}

class HintPopup : public WindowWith<HINT_POPUP_DATA> {
 public:
  using WindowWith::WindowWith;

  GUI_RESULT Create() const {
    const GUI_STYLE_SLOT look = {.Text = GfxInternStyle(nullptr, GuiGetThemeColor(THEME_COLOR_DIALOG_TEXT)),
                                 .Background = GfxInternStyle(nullptr, GuiGetThemeColor(THEME_COLOR_HINT_BACKGROUND)),
                                 .Icon = GUI_STYLE_KEEP,
                                 .Border = GfxInternStyle(nullptr, kGlowColour)};
    WndSetStateStyle(&window_, GUI_STATE_ALL, &look);
    return GUI_RESULT_PASS_TO_BASE;
  }

  GUI_RESULT Destroy() {
    FreePool(state_.Buffer);
    state_ = {};
    return GUI_RESULT_PASS_TO_BASE;
  }

  GUI_RESULT HintPopupPaint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return GUI_RESULT_HANDLED;
    const GUI_STYLE_SLOT& look = CurrentStyle();

    // The innermost frame of the glow stays clear.
    const GUI_COLOUR glow = GuiGetStyleEntry(look.Border)->Colour;
    for (int32_t frame = 0; frame < kGlowFrames - 1; ++frame)
      WndDrawFrame(&context, ClientRect().Inflated(-frame, -frame), WithAlpha(glow, (frame + 1) * kGlowAlphaStep));
    WndFillRect(&context, ClientRect().Inflated(-kGlowFrames, -kGlowFrames), GuiGetStyleEntry(look.Background)->Colour);

    const GUI_RECT text = ClientRect().Inflated(-kMargin.Width, -kMargin.Height);
    if (state_.Title != nullptr) {
      GfxSetTextStyle(&context, 0, kTitleSize, GuiGetStyleEntry(window_.Styles[GUI_STATE_SELECTED].Text)->Colour);
      WndDrawText(&context, text.Left, text.Top, state_.Title);
    }
    GfxSetTextStyle(&context, 0, kBodySize, GuiGetStyleEntry(look.Text)->Colour);
    WndDrawText(&context, text.Left, text.Top + state_.TitleHeight, state_.Body);
    return GUI_RESULT_HANDLED;
  }

  GUI_RESULT HitTest(GUI_MESSAGE& message) const {
    const GUI_POINT point = MessagePoint(message);
    if (!Has(GUI_FLAG_VISIBLE) || !state_.Content.Contains(point.X, point.Y)) return message.Answer(GUI_STATUS_FAILED);
    message.Out = &window_;
    return message.Answer(GUI_RESULT_HIT);
  }
};

GUI_RESULT HintPopupProc(GUI_MESSAGE& message) {
  HintPopup popup(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: return popup.Create();
    case GUI_MSG_DESTROY: return popup.Destroy();
    case GUI_MSG_PAINT: return popup.HintPopupPaint(message);
    case GUI_MSG_HIT_TEST:
    case GUI_MSG_HIT_TEST_ALT: return popup.HitTest(message);
    case GUI_MSG_BUTTON0_DOWN:
    case GUI_MSG_BUTTON1_DOWN:
    case GUI_MSG_BUTTON2_DOWN: WndCloseHint(); return GUI_RESULT_HANDLED;
    default: return GUI_RESULT_PASS_TO_BASE;
  }
}

}  // namespace

extern constexpr WindowClass kHintPopupClass = DefineClass<HINT_POPUP_DATA, GUI_CLASS_DEFAULT>(HintPopupProc);

void CtlShowHintPopup(int32_t x, int32_t y, TextRef hint) {
  WndCloseHint();
  auto buffer = PoolArray<char16_t>::Allocate(kBufferSize);
  if (!buffer || GuiCopyString(hint, buffer->data(), kMaxHintLength) == 0) return;

  HINT_POPUP_DATA data = {};
  data.Hint = hint;
  data.Buffer = buffer->data();
  SplitTitleFromBody(data);
  data.Content = PlaceBeside({x, y}, LayOutText(data));

  const GUI_RECT frame = data.Content.Inflated(kMargin.Width, kMargin.Height);
  GUI_WINDOW* popup = WndCreate(GUI_WND_HINT_POPUP, gWindows.Desktop, frame.Left, frame.Top, frame.Width(),
                                frame.Height(), nullptr, 0, GUI_CLASS_HINT_POPUP, CreateData(data));
  if (popup == nullptr) return;
  static_cast<void>(buffer->Release());
  WndBringToTop(popup);
  WndShow(popup, true);
}
