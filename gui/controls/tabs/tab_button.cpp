#include "gui/controls/tabs/tab_button.h"

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kRuleGap = 4;
constexpr int32_t kLargeTextSize = 32;
// A banner's art leaves room for the caption right of its picture: the caption is centred this far from the art's
// left edge, in the art's own pixels, and halfway down the art as it is drawn.
constexpr int32_t kCaptionCentre = 690;

uint32_t HighlightImage() {
  return static_cast<uint32_t>(GuiGetThemeMetric(THEME_METRIC_ROW_HIGHLIGHT_IMAGE, THEME_IMAGE_ROW_HIGHLIGHT));
}

class TabButtonPainter : public Window {
 public:
  explicit TabButtonPainter(GUI_PAINT_CONTEXT& context)
      : Window(*context.Window), context_(context), look_(CurrentLook(window_)) {}

  void TabButtonPaintUnderline() {
    GfxSetTextStyle(&context_, 0, GfxScaleY(kDefaultTextSize), look_.Text);
    const GUI_RECT icon = PaintIcon(IconFittedToWidth());
    const char16_t* caption = ButtonCaption(window_);
    if (caption == nullptr) return;
    PaintRule(Height() - 1);

    const bool underIconOnly = StateOf<IMAGE_BUTTON_DATA>(window_).BackgroundMode != GUI_IMAGE_MODE_DEFAULT;
    const int32_t bottom = Height() - kRuleGap;
    const GUI_RECT bar = {underIconOnly ? icon.Left : 0, bottom - ScaledSkinSize(look_.Background.Image).Height,
                          underIconOnly ? icon.Right : Width(), bottom};
    if (look_.Background.Image == GfxGetImage(HighlightImage())) GfxDrawSkin(&context_, &look_.Background, &bar);

    const GUI_SIZE text = CaptionSize(caption, context_.TextStyle);
    WndDrawText(&context_, bar.Left + (bar.Width() - text.Width) / 2, bar.Top + (bar.Height() - text.Height) / 2,
                caption);
    PaintRule(bar.Top - kRuleGap);
  }

  void TabButtonPaintCentered() {
    GfxSetTextStyle(&context_, 0, GfxScaleY(kLargeTextSize), look_.Text);
    if (look_.Background.Colour != GUI_COLOUR_TRANSPARENT) WndFillRect(&context_, nullptr, look_.Background.Colour);
    GUI_SIZE size = IconFittedToWidth();
    if (size.Height > Height() && size.Height > 0) size = {size.Width * Height() / size.Height, Height()};
    const GUI_RECT icon = PaintIcon(size);

    const char16_t* caption = ButtonCaption(window_);
    if (caption == nullptr) return;
    const GUI_SIZE text = CaptionSize(caption, context_.TextStyle);
    const GUI_BITMAP* art = look_.Icon.Image;
    const int32_t centre = art != nullptr && art->Width > 0 ? kCaptionCentre * icon.Width() / art->Width : Width() / 2;
    WndDrawText(&context_, icon.Left + centre - text.Width / 2, icon.Top + (icon.Height() - text.Height) / 2, caption);
  }

 private:
  GUI_SIZE IconFittedToWidth() const {
    const GUI_SIZE size = ScaledImageSize(look_.Icon.Image);
    return size.Width > Width() && size.Width > 0 ? GUI_SIZE{Width(), size.Height * Width() / size.Width} : size;
  }

  GUI_RECT PaintIcon(GUI_SIZE size) {
    const int32_t x = (Width() - size.Width) / 2;
    WndStretchBitmap(&context_, look_.Icon.Image, x, 0, size.Width, size.Height, GUI_BLIT_BLEND);
    return GUI_RECT::At(x, 0, size.Width, size.Height);
  }

  void PaintRule(int32_t y) {
    WndStretchBitmap(&context_, GfxGetImage(THEME_IMAGE_RULE), 0, y, Width(), 1, GUI_BLIT_COPY);
  }

  GUI_PAINT_CONTEXT& context_;
  const Look look_;
};

GUI_RESULT TabButtonProc(GUI_MESSAGE& message) {
  if (message.Id != GUI_MSG_PAINT) return GUI_RESULT_PASS_TO_BASE;
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return message.Answer();
  TabButtonPainter painter(context);
  if (message.Target->SubId == GUI_SUB_ID_UNDERLINED_TAB) {
    painter.TabButtonPaintUnderline();
  } else {
    painter.TabButtonPaintCentered();
  }
  return message.Answer();
}

}  // namespace

extern constexpr WindowClass kTabButtonClass = DefineClass<GUI_CLASS_TAB_BUTTON, GUI_CLASS_IMAGE_BUTTON>(TabButtonProc);

GUI_WINDOW* CtlCreateTabButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               TextRef caption, uint32_t pressedIcon, uint32_t selectedIcon, uint32_t icon,
                               uint16_t style) {
  GUI_WINDOW* button = WndCreate(id, parent, x, y, width, height, caption, GUI_FLAG_FOCUSABLE, GUI_CLASS_TAB_BUTTON);
  if (button == nullptr) return nullptr;
  button->SubId = style;
  const StateLook looks[] = {
      {.State = GUI_STATE_ALL, .Image = THEME_IMAGE_BAR},
      {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_SKIN_TEXT, .Icon = icon},
      {.State = GUI_STATE_DISABLED, .Text = THEME_COLOR_TEXT_DISABLED, .Icon = pressedIcon},
      {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_TEXT_ACTIVE, .Image = HighlightImage(), .Icon = icon},
      {.State = GUI_STATE_SELECTED, .Text = THEME_COLOR_TEXT_FOCUSED, .Icon = selectedIcon},
      {.State = GUI_STATE_PRESSED, .Text = THEME_COLOR_SKIN_TEXT_HOVER, .Icon = pressedIcon},
      {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_TEXT_FOCUSED, .Icon = selectedIcon},
  };
  ApplyLooks(button, looks);
  return button;
}
