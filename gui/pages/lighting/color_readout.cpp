// A colour in a frame, under its caption and over its red, green and blue parts.
#include <algorithm>

#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/lighting/color_picker.h"
#include "gui/pages/shared/page_painter.h"
#include "record/theme_ids.h"

namespace {

// The frame is drawn at its own size on every screen, and so are these.
constexpr int32_t kCaptionTop = 2;
constexpr int32_t kFrameTop = 24;
constexpr GUI_RECT kSwatchInset = {28, 52, 28, 52};  // from the left, top, right and bottom edges
constexpr int32_t kNumbersLeft = 30;
constexpr int32_t kNumbersWidth = 118;
constexpr int32_t kNumbersTop = 120;
constexpr int32_t kCaptionSize = 24;
constexpr int32_t kNumbersSize = 22;
constexpr int32_t kSmallestNumbersSize = 10;

class ColorReadout : public Window {
 public:
  using Window::Window;

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    const GUI_RECT client = ClientRect();
    const GUI_COLOUR colour = WithAlpha(window_.Value.U32(), 0xFF);  // the stored colour has no alpha

    // As large as the page's own texts on a small screen, where the frame cannot shrink.
    GfxSetTextSize(&context, std::min(kCaptionSize, GfxScaleY(kDefaultTextSize)));
    GfxSetTextColour(&context, GuiGetThemeColor(THEME_COLOR_TEXT));
    if (window_.Text) {
      const GUI_SIZE caption = TextSize(window_.Text, &context.TextStyle);
      WndDrawTextById(&context, client.Left + (client.Width() - caption.Width) / 2, client.Top + kCaptionTop,
                      window_.Text);
    }
    WndFillRect(&context,
                {client.Left + kSwatchInset.Left, client.Top + kSwatchInset.Top, client.Right - kSwatchInset.Right,
                 client.Bottom - kSwatchInset.Bottom},
                colour);
    if (const GUI_BITMAP* frame = GfxFindImage(THEME_IMAGE_COLOR_READOUT_FRAME))
      WndDrawBitmap(&context, frame, client.Left, client.Top + kFrameTop, GUI_BLIT_BLEND);

    const Formatted numbers(u"R:%d G:%d B:%d", RedOf(colour), GreenOf(colour), BlueOf(colour));
    GfxSetTextColour(&context, GuiGetThemeColor(THEME_COLOR_READOUT_TEXT));
    GUI_SIZE size = {};
    for (int32_t points = kNumbersSize; points >= kSmallestNumbersSize; --points) {
      GfxSetTextSize(&context, points);
      size = TextSize(numbers, &context.TextStyle);
      if (size.Width <= client.Width()) break;
    }
    WndDrawTextById(&context, (kNumbersWidth - size.Width) / 2 + kNumbersLeft, kNumbersTop, numbers);
  }
};

GUI_RESULT ColorReadoutProc(GUI_MESSAGE& message) {
  switch (message.Id) {
    case GUI_MSG_PAINT: ColorReadout(*message.Target).Paint(message); return message.Answer();
    case GUI_MSG_VALUE_CHANGED: WndSendId(message.Target, GUI_MSG_MARK_DIRTY); return message.Answer();
    default: return GUI_RESULT_PASS_TO_BASE;
  }
}

}  // namespace

extern constexpr WindowClass kColorReadoutClass =
    DefineClass<GUI_CLASS_COLOR_READOUT, GUI_CLASS_DEFAULT>(ColorReadoutProc);
