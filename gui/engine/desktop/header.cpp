#include "gui/engine/desktop/header.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/desktop/desktop.h"
#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/debug.h"
#include "lib/strings.h"

namespace {

constexpr GUI_BOX kDefaultLogo = {44, 24, 0, 0};
constexpr GUI_BOX kTitleImage = {640, 0, 578, 64};
constexpr GUI_BOX kTitleText = {712, 0, 413, 56};
constexpr int32_t kTitleTextSize = 32;
constexpr size_t kLongestTitle = 31;
constexpr uint64_t kKeepPosition = ~uint64_t{0};

void DrawInDesignBox(GUI_PAINT_CONTEXT& context, const GUI_BITMAP* image, const GUI_BOX& box) {
  if (image == nullptr) return;
  WndStretchBitmap(&context, image, GfxScaleX(box.X), GfxScaleY(box.Y),
                   GfxScaleX(box.Width != 0 ? box.Width : image->Width),
                   GfxScaleY(box.Height != 0 ? box.Height : image->Height), GUI_BLIT_BLEND);
}

uint16_t CurrentBackground(const DesktopHeader& header) {
  const GUI_WINDOW* page = gWindows.CurrentPage;
  if (page == nullptr || page == gWindows.AdvancedScreen) return header.AdvancedBackground;
  return page == gWindows.EasyScreen ? header.EasyBackground : header.PageBackground;
}

void PaintModeTitle(GUI_PAINT_CONTEXT& context) {
  const bool easy = WndIsVisible(gWindows.EasyScreen);
  const bool advanced = gWindows.AdvancedScreen != nullptr && gWindows.AdvancedScreen->Has(GUI_FLAG_VISIBLE);
  if (!easy && !advanced) return;
  if (GuiGetThemeMetric(THEME_METRIC_TEXT_TITLES) != 0) {
    DrawSpacedTitle(&context, easy ? u"E A S Y    M O D E" : u"ADVANCED  MODE");
  } else {
    DrawInDesignBox(context, GfxGetImage(easy ? THEME_IMAGE_TITLE_EASY_MODE : THEME_IMAGE_TITLE_ADVANCED_MODE),
                    kTitleImage);
  }
}

}  // namespace

DesktopHeader DesktopHeader::Default() {
  const uint16_t background = GfxInternStyle(GfxGetImage(THEME_IMAGE_BACKGROUND), 0);
  const bool showLogo = EngineQuery(ENGINE_QUERY_HIDE_LOGO) == 0;
  return {
      .Logo = kDefaultLogo,
      .LogoImage = showLogo ? GfxInternStyle(GfxGetImage(THEME_IMAGE_LOGO), 0) : uint16_t{0},
      .EasyBackground = background,
      .AdvancedBackground = background,
      .PageBackground = background,
  };
}

void DesktopHeader::SetLogo(const GUI_MESSAGE& message) {
  const auto upperHalf = [](GUI_WORD pair) { return static_cast<int32_t>(pair.U32() >> 16); };
  LogoImage = message.P1.U16();
  if (message.P2 != kKeepPosition) {
    Logo.X = message.P2.U16();
    Logo.Y = upperHalf(message.P2);
  }
  Logo.Width = message.P3.U16();
  Logo.Height = upperHalf(message.P3);
}

void DesktopHeader::SetBackgrounds(const GUI_MESSAGE& message) {
  if (message.P1.Bool()) EasyBackground = message.P1.U16();
  if (message.P2.Bool()) PageBackground = message.P2.U16();
  if (message.P3.Bool()) AdvancedBackground = message.P3.U16();
}

void DesktopPaintHeader(const GUI_MESSAGE& message, const DesktopHeader& header) {
  WndScheduleFlush(MessageRect(message));
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;

  DebugAreaCleared({context.Clip.Left, context.Clip.Top, context.Clip.Right, context.Clip.Bottom});
  if (const GUI_BITMAP* background = GuiGetStyleEntry(CurrentBackground(header))->Image) {
    WndStretchBitmap(&context, background, 0, 0, context.Window->Width(), context.Window->Height(), GUI_BLIT_COPY);
  } else {
    WndFillRect(&context, nullptr, GUI_COLOUR_BLACK);
  }
  DrawInDesignBox(context, GuiGetStyleEntry(header.LogoImage)->Image, header.Logo);
  if (gTheme.Classic) PaintModeTitle(context);
}

void DrawSpacedTitle(GUI_PAINT_CONTEXT* context, const char16_t* text) {
  char16_t spaced[2 * kLongestTitle] = {};
  size_t length = 0;
  for (const char16_t character : TextView(text).substr(0, kLongestTitle)) {
    if (length != 0) spaced[length++] = u' ';
    spaced[length++] = character;
  }

  GfxSetTextStyle(context, 0, GfxScaleY(kTitleTextSize), GuiGetThemeColor(THEME_COLOR_ACCENT));
  GUI_SIZE size{};
  WndMeasureText(context, spaced, &size);
  WndDrawText(context, GfxScaleX(kTitleText.X) + (GfxScaleX(kTitleText.Width) - size.Width) / 2,
              (GfxScaleY(kTitleText.Height) - size.Height) / 2, spaced);
}
