#include "gui/controls/buttons/image_button.h"

#include "gui/controls/looks.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kIconGap = 2;
constexpr int32_t kGapBeforeStart = 8;
constexpr int32_t kTogetherGap = 6;  // design pixels
constexpr int32_t kWrapMargin = 12;
constexpr uint32_t kFocusBorderAlpha = 0x80;
constexpr uint32_t kFocusBorderThickness = 3;
constexpr uint32_t kNoKeyIndex = 0xFFFFFFFF;

// Both work along one axis, with the vertical alignments shifted down to the horizontal ones. This one moves the start
// point as the alignment asks.
int32_t PlaceIcon(uint8_t alignment, int32_t room, int32_t size, int32_t& start) {
  const int32_t centred = (room - size) / 2;
  switch (alignment) {
    case GUI_ALIGN_LEFT: start += size + kIconGap; return 0;
    case GUI_ALIGN_RIGHT: start += room - size - kIconGap; return room - size;
    case GUI_ALIGN_CENTER: start += centred; return centred;
    default: return centred;
  }
}

int32_t PlaceText(uint8_t alignment, int32_t room, int32_t size, int32_t start) {
  switch (alignment) {
    case GUI_ALIGN_LEFT: return start;
    case GUI_ALIGN_RIGHT: return start - size;
    default: return (room - size) / 2;
  }
}

constexpr uint8_t VerticalAsHorizontal(uint8_t alignment) { return VerticalAlignment(alignment) >> 4; }

// One paint of a button: each step leaves the start point and the underline for the next.
class ButtonPainter : public WindowWith<IMAGE_BUTTON_DATA> {
 public:
  explicit ButtonPainter(GUI_PAINT_CONTEXT& context)
      : WindowWith(*context.Window),
        context_(context),
        button_(StateOf<PUSH_BUTTON_DATA>(window_)),
        look_(CurrentLook(window_)),
        start_(state_.Start),
        underline_(ClientRect()) {}

  void Paint() {
    GfxDrawImage(&context_, look_.Background.Image, nullptr, state_.BackgroundMode);
    if (look_.Icon.Image != nullptr && !IconGoesWithText()) PaintIcon(*look_.Icon.Image);
    if (char16_t* caption = ButtonCaption(window_)) PaintCaption(caption);
    if (look_.BorderThickness() != 0) PaintBorder();
  }

 private:
  bool IconGoesWithText() const { return HorizontalAlignment(button_.IconAlignment) == GUI_ALIGN_TOGETHER; }

  void PaintIcon(const GUI_BITMAP& icon) {
    const uint8_t horizontal = HorizontalAlignment(button_.IconAlignment);
    const int32_t x = horizontal == GUI_ALIGN_BEFORE_START ? start_.X - kGapBeforeStart - icon.Width
                                                           : PlaceIcon(horizontal, Width(), icon.Width, start_.X);
    const int32_t y = PlaceIcon(VerticalAsHorizontal(button_.IconAlignment), Height(), icon.Height, start_.Y);
    if (state_.IconMode == GUI_ICON_FILL) {
      WndStretchBitmap(&context_, &icon, 0, 0, Width(), Height(), GUI_BLIT_BLEND);
    } else if (state_.IconMode != GUI_ICON_FILL_LONG_SIDE) {
      WndDrawBitmap(&context_, &icon, x, y, GUI_BLIT_BLEND);
    } else if (icon.Width <= icon.Height) {
      WndStretchBitmap(&context_, &icon, x, 0, icon.Width, Height(), GUI_BLIT_BLEND);
    } else {
      WndStretchBitmap(&context_, &icon, 0, y, Width(), icon.Height, GUI_BLIT_BLEND);
    }
    underline_.Left = x;
  }

  // Returns where the text begins.
  int32_t PaintIconBeforeText(const GUI_BITMAP& icon, int32_t textWidth) {
    // One factor for both sides keeps the icon's shape on a screen that is not wide.
    const int32_t width = GfxScaleX(icon.Width);
    const int32_t height = GfxScaleX(icon.Height);
    const int32_t gap = GfxScaleX(kTogetherGap);
    WndStretchBitmap(&context_, &icon, (Width() - gap - width - textWidth) / 2, (Height() - height) / 2, width, height,
                     GUI_BLIT_BLEND);
    return gap + (Width() - width - textWidth) / 2 + width;
  }

  bool IconBesideText() const {
    return HorizontalAlignment(button_.TextAlignment) == GUI_ALIGN_TOGETHER && IconGoesWithText() &&
           look_.Icon.Image != nullptr;
  }

  // The caption keeps its break. An icon beside the text takes its share of the width.
  void BreakIfTooWide(char16_t* caption) const {
    const int32_t icon = IconBesideText() ? GfxScaleX(look_.Icon.Image->Width) + GfxScaleX(kTogetherGap) : 0;
    if (start_.X + icon + CaptionSize(caption, context_.TextStyle).Width < Width() - kWrapMargin) return;
    if (state_.Wrap == GUI_WRAP_EVENLY) {
      BreakCaptionEvenly(caption, context_.TextStyle);
    } else if (char16_t* blank = UtilStrChr(caption, u' ')) {
      *blank = u'\n';
    }
  }

  void PaintCaption(char16_t* caption) {
    context_.TextStyle.Colour = look_.Text;
    if (state_.Wrap != GUI_WRAP_NONE) BreakIfTooWide(caption);
    const GUI_SIZE size = CaptionSize(caption, context_.TextStyle);
    const uint8_t horizontal = HorizontalAlignment(button_.TextAlignment);
    const bool withIcon = IconBesideText();
    const int32_t x = withIcon ? PaintIconBeforeText(*look_.Icon.Image, size.Width)
                               : PlaceText(horizontal, Width(), size.Width, start_.X);
    const int32_t y = PlaceText(VerticalAsHorizontal(button_.TextAlignment), Height(), size.Height, start_.Y);
    WndDrawText(&context_, x, y, caption);
    underline_.Right = x + size.Width;
  }

  void PaintBorder() {
    if (button_.BorderStyle == GUI_BORDER_UNDERLINE) {
      DrawBorderUnderline(&context_, look_, underline_);
    } else if (button_.BorderStyle == GUI_BORDER_FRAME) {
      GUI_RECT frame = ClientRect();
      if (state_.BorderSize.Width != 0) frame.Right = frame.Left + state_.BorderSize.Width;
      if (state_.BorderSize.Height != 0) frame.Bottom = frame.Top + state_.BorderSize.Height;
      DrawBorderFrames(&context_, look_, frame);
    }
  }

  GUI_PAINT_CONTEXT& context_;
  const PUSH_BUTTON_DATA& button_;
  const Look look_;
  GUI_POINT start_;
  GUI_RECT underline_;
};

class ImageButton : public WindowWith<IMAGE_BUTTON_DATA> {
 public:
  using WindowWith::WindowWith;

  void FollowScreen() {
    state_.Start = {RescaleX(state_.Start.X), RescaleY(state_.Start.Y)};
    GUI_TEXT_STYLE& style = window_.TextStyle;
    GfxSelectFont(0, GfxScaleY(kDefaultTextSize), style.Colour, &style);
  }

  void ReportHover(const GUI_MESSAGE& message) const {
    const bool left = message.Id == GUI_MSG_POINTER_LEAVE;
    if (left && state_.HoverValue == 0) return;
    const bool lost = left || (message.Id == GUI_MSG_FOCUS_CHANGED && !message.P1.Bool());
    PostToParent(GUI_MSG_BUTTON_HOVER_NOTICE, lost ? GUI_WORD(0) : state_.HoverValue);
  }

  GUI_RESULT OfferKeyToParent(GUI_MESSAGE& message) const {
    if (!state_.ReportNavigation) return GUI_RESULT_PASS_TO_BASE;
    GUI_WORD key = message.P1;
    if (key == GUI_KEY_TAB) key = GUI_KEY_RIGHT;
    if (key == GUI_KEY_SHIFT_TAB) key = GUI_KEY_LEFT;
    const bool taken = WndSendMessage(window_.Parent, GUI_MSG_NOTIFY_NAV_KEY, window_.Id, key) == 0;
    return taken ? message.Answer() : GUI_RESULT(GUI_RESULT_PASS_TO_BASE);
  }

  GUI_RESULT ReportArrival(GUI_MESSAGE& message) const {
    if (!state_.ReportNavigation) return GUI_RESULT_PASS_TO_BASE;
    switch (message.P1.U32()) {
      case GUI_KEY_UP:
      case GUI_KEY_DOWN: PostToParent(GUI_MSG_NOTIFY_NAV_UP_DOWN); break;
      case GUI_KEY_RIGHT: PostToParent(GUI_MSG_NOTIFY_NAV_RIGHT); break;
      case GUI_KEY_LEFT: PostToParent(GUI_MSG_NOTIFY_NAV_LEFT); break;
      default: return GUI_RESULT_PASS_TO_BASE;
    }
    return message.AnswerAndPass(GUI_STATUS_REFUSED);
  }

  // Takes the messages that change how the button looks.
  void Restyle(const GUI_MESSAGE& message) {
    switch (message.Id) {
      case GUI_MSG_BUTTON_SET_LAYOUT: Align(message.P1.As<uint8_t>(), message.P2.As<uint8_t>()); break;
      case GUI_MSG_BUTTON_SET_OFFSET: state_.Start = MessagePoint(message); break;
      case GUI_MSG_IMAGE_BUTTON_SET_WRAP: state_.Wrap = message.P1.As<GUI_CAPTION_WRAP>(); break;
      case GUI_MSG_IMAGE_BUTTON_SET_MODE:
        state_.BackgroundMode = message.P1.As<GUI_IMAGE_MODE>();
        state_.ModeWord = message.P2.Int();
        break;
      case GUI_MSG_IMAGE_BUTTON_SET_BORDER_SIZE: state_.BorderSize = {message.P1.Int(), message.P2.Int()}; break;
      case GUI_MSG_IMAGE_BUTTON_SET_ICON_MODE: state_.IconMode = message.P1.As<GUI_ICON_MODE>(); break;
      case GUI_MSG_SET_STATE_IMAGE:
      case GUI_MSG_SET_STATE_ICON:
      case GUI_MSG_SET_STATE_TEXT_COLOR: break;
      default: return;
    }
    Invalidate();
  }

 private:
  void PostToParent(uint32_t id, GUI_WORD p1 = 0) const {
    if (window_.Parent != nullptr) WndPostMessage(window_.Parent, id, p1);
  }

  void Align(uint8_t text, uint8_t icon) const {
    auto& button = StateOf<PUSH_BUTTON_DATA>(window_);
    if (text != GUI_ALIGN_KEEP) button.TextAlignment = text;
    if (icon != GUI_ALIGN_KEEP) button.IconAlignment = icon;
  }
};

GUI_RESULT ImageButtonProc(GUI_MESSAGE& message) {
  ImageButton button(*message.Target);
  auto& state = StateOf<IMAGE_BUTTON_DATA>(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: state.KeyIndex = -1; break;
    case GUI_MSG_PAINT: PaintButton(message); return message.Answer();
    case GUI_MSG_SCREEN_RESIZED: button.FollowScreen(); break;
    case GUI_MSG_FOCUS_CHANGED:
    case GUI_MSG_POINTER_ENTER:
    case GUI_MSG_POINTER_LEAVE: button.ReportHover(message); break;
    case GUI_MSG_KEY: return button.OfferKeyToParent(message);
    case GUI_MSG_NAV_ACCEPT: return button.ReportArrival(message);
    case GUI_MSG_IMAGE_BUTTON_SET_NAV_REPORT: state.ReportNavigation = message.P1.Bool(); break;
    case GUI_MSG_BUTTON_SET_NOTIFY_VALUE: state.HoverValue = message.P1; break;
    case GUI_MSG_IMAGE_BUTTON_GET_KEY_INDEX:
      return message.Answer(state.KeyIndex < 0 ? kNoKeyIndex : static_cast<uint32_t>(state.KeyIndex));
    default: button.Restyle(message); break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kImageButtonClass = DefineClass<IMAGE_BUTTON_DATA, GUI_CLASS_PUSH_BUTTON>(ImageButtonProc);

bool BreakCaptionEvenly(char16_t* caption, const GUI_TEXT_STYLE& style) {
  if (UtilStrChr(caption, u'\n') != nullptr) return false;
  char16_t* best = nullptr;
  int32_t narrowest = 0;
  for (char16_t* blank = UtilStrChr(caption, u' '); blank != nullptr; blank = UtilStrChr(blank + 1, u' ')) {
    *blank = u'\n';
    const int32_t width = CaptionSize(caption, style).Width;
    *blank = u' ';
    if (best == nullptr || width < narrowest) {
      best = blank;
      narrowest = width;
    }
  }
  if (best == nullptr) return false;
  *best = u'\n';
  return true;
}

void PaintButton(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (WndBeginPaint(&message, &context)) ButtonPainter(context).Paint();
}

GUI_WINDOW* CtlCreateImageButtonEx(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   TextRef caption) {
  GUI_WINDOW* button = WndCreate(id, parent, x, y, width, height, caption, GUI_FLAG_CONTROL, GUI_CLASS_IMAGE_BUTTON,
                                 CreateData(PUSH_BUTTON_DATA{.TextAlignment = GUI_ALIGN_CENTER},
                                            IMAGE_BUTTON_DATA{.BackgroundMode = GUI_IMAGE_MODE_STRETCH}));
  const StateLook looks[] = {
      {.State = GUI_STATE_ALL, .Text = THEME_COLOR_BUTTON_TEXT},
      {.State = GUI_STATE_FOCUSED,
       .Border = WithAlpha(GuiGetThemeColor(THEME_COLOR_BUTTON_TEXT), kFocusBorderAlpha),
       .Thickness = kFocusBorderThickness},
  };
  ApplyLooks(button, looks);
  return button;
}

GUI_WINDOW* CtlCreateImageButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  return CtlCreateImageButtonEx(id, parent, x, y, width, height, nullptr);
}
