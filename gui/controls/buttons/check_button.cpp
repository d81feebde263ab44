#include "gui/controls/buttons/check_button.h"

#include "gui/controls/buttons/push_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr GUI_BOX kGlyph = {10, 10, 12, 12};
constexpr int32_t kTextBehindGlyph = 32;

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_ALL, .Text = THEME_COLOR_BUTTON_TEXT, .Fill = THEME_COLOR_ITEM_BACKGROUND},
    {.State = GUI_STATE_HOVER, .Fill = THEME_COLOR_FIELD_BACKGROUND},
    {.State = GUI_STATE_FOCUSED,
     .Fill = THEME_COLOR_FIELD_BACKGROUND,
     .Border = THEME_COLOR_FIELD_BORDER,
     .Thickness = 1},
};

class CheckButton : public Window {
 public:
  using Window::Window;

  void Create() const {
    WndCreate(GUI_WND_CHECK_GLYPH, &window_, kGlyph.X, kGlyph.Y, kGlyph.Width, kGlyph.Height, nullptr, GUI_FLAG_VISIBLE,
              GUI_CLASS_CHECK_GLYPH_BUTTON);
    ApplyLooks(&window_, kLooks);
  }

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    const Look look = CurrentLook(window_);
    GfxDrawSkinStretched(&context, &look.Background, nullptr);
    if (look.HasBorder) GfxDrawSkinBorder(&context, &look.Border, nullptr);

    const TextRef caption = ButtonCaption(window_);
    const GUI_SIZE size = TextSize(caption, &context.TextStyle);
    const GUI_WINDOW* glyph = Find(GUI_WND_CHECK_GLYPH);
    const int32_t x = glyph != nullptr && glyph->Has(GUI_FLAG_VISIBLE) ? kTextBehindGlyph : (Width() - size.Width) / 2;
    context.TextStyle.Colour = look.Text;
    WndDrawTextById(&context, x, (Height() - size.Height) / 2, caption);
  }

  void ChildClicked(uint32_t id) const {
    if (id == GUI_WND_CHECK_GLYPH) NotifyParent(GUI_MSG_NOTIFY_CLICKED, GUI_CLICKED_CHECK_GLYPH);
  }

  void ShowGlyph(bool show) const {
    WndShow(Find(GUI_WND_CHECK_GLYPH), show);
    MarkDirty();
  }
};

GUI_RESULT CheckButtonProc(GUI_MESSAGE& message) {
  const CheckButton button(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: button.Create(); break;
    case GUI_MSG_PAINT: button.Paint(message); return message.Answer();
    case GUI_MSG_NOTIFY_CLICKED: button.ChildClicked(message.P1.U32()); break;
    case GUI_MSG_BUTTON_SET_ALT_CLICK: button.ShowGlyph(message.P1.Bool()); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kCheckButtonClass =
    DefineClass<GUI_CLASS_CHECK_BUTTON, GUI_CLASS_PUSH_BUTTON>(CheckButtonProc);
