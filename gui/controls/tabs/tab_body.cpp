// The framed side window of a tab page. The page paints its content.
#include "gui/controls/looks.h"
#include "gui/controls/tabs/tab_page.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kContentInset = 16;
constexpr uint32_t kDarkeningStep = 8;
constexpr StateLook kBorder = {.State = GUI_STATE_NORMAL, .Border = THEME_COLOR_SEPARATOR, .Thickness = 3};

constexpr GUI_COLOUR Darker(GUI_COLOUR colour) {
  const auto darker = [](uint32_t channel) { return channel > kDarkeningStep ? channel - kDarkeningStep : 0; };
  return MakeColour(AlphaOf(colour), darker(RedOf(colour)), darker(GreenOf(colour)), darker(BlueOf(colour)));
}

void Paint(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  const GUI_WINDOW& body = *message.Target;
  const Look look = LookOf(body.Styles[GUI_STATE_NORMAL]);
  if (look.Background.Colour != GUI_COLOUR_TRANSPARENT) WndFillRect(&context, nullptr, look.Background.Colour);

  GUI_COLOUR colour = look.Border.Colour;
  for (int32_t i = 0; i < look.BorderThickness(); ++i) {
    WndDrawFrame(&context, body.ClientRect().Inflated(-i, -i), colour);
    colour = Darker(colour);
  }

  context.Clip = context.Clip.Intersection(WndScreenRect(&body).Inflated(-kContentInset, -kContentInset));
  if (context.Clip.HasArea()) WndSendMessage(body.Parent, GUI_MSG_TAB_PAINT_BODY, body.Id, &context);
}

GUI_RESULT TabBodyProc(GUI_MESSAGE& message) {
  if (message.Id == GUI_MSG_PAINT) Paint(message);
  if (message.Id == GUI_MSG_CREATE && !gTheme.Light) ApplyLook(message.Target, kBorder);
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kTabBodyClass = DefineClass<GUI_CLASS_TAB_BODY, GUI_CLASS_DEFAULT>(TabBodyProc);
