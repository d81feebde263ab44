#include "gui/controls/display/text_block.h"

#include "gui/controls/looks.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kMargin = 2;
constexpr int32_t kIconGap = 4;
constexpr int32_t kHeightPadding = 4;  // design pixels

// The whole of a text of kMaxText characters, be it given by id or by pointer.
void CopyText(TextRef text, char16_t* buffer) { GuiGetString(text.Word(), buffer, TEXT_BLOCK_DATA::kMaxText + 1); }

class TextBlock : public WindowWith<TEXT_BLOCK_DATA> {
 public:
  using WindowWith::WindowWith;

  void Destroy() { UtilFreeAndClear(&state_.Text); }

  void SetText(TextRef text) const {
    CopyText(text, state_.Text);
    if (state_.Wrap) UtilWrapText(state_.Text, TEXT_BLOCK_DATA::kCapacity, Width(), nullptr);
    Invalidate();
  }

  void Align(const GUI_MESSAGE& message) {
    state_.Alignment = message.P1.U32();
    state_.Wrap = message.P3.As<uint8_t>() != 0;
  }

  void SetBorderStyle(uint32_t style) { state_.BorderStyle = style; }

  void TextBlockPaint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    const Look look = CurrentLook(window_);
    GfxDrawSkinStretched(&context, &look.Background, nullptr);
    int32_t left = 0;
    if (look.HasBorder) {
      PaintBorder(context, look);
      left = look.BorderThickness() + kMargin;
    }
    if (const GUI_BITMAP* icon = look.Icon.Image) {
      const GUI_SIZE room = IconSizeWithin(*icon, {Width() - kMargin, Height()});
      left += DrawIconWithin(&context, *icon, GUI_RECT::At(kMargin, 0, room.Width, Height())).Width + kIconGap;
    }
    if (state_.Text == nullptr) return;
    GUI_SIZE size = {};
    WndMeasureText(&context, state_.Text, &size);
    context.TextStyle.Colour = look.Text;
    WndDrawText(&context, TextX(left, size.Width), TextY(size.Height), state_.Text);
  }

 private:
  void PaintBorder(GUI_PAINT_CONTEXT& context, const Look& look) const {
    if (state_.BorderStyle == GUI_BORDER_UNDERLINE) {
      DrawBorderUnderline(&context, look, ClientRect());
    } else {
      GfxDrawSkinBorder(&context, &look.Border, nullptr);
    }
  }

  int32_t TextX(int32_t left, int32_t width) const {
    switch (HorizontalAlignment(state_.Alignment)) {
      case GUI_ALIGN_LEFT: return left;
      case GUI_ALIGN_RIGHT: return Width() - width;
      default: return (Width() - width) / 2;
    }
  }

  int32_t TextY(int32_t height) const {
    switch (VerticalAlignment(state_.Alignment)) {
      case GUI_ALIGN_TOP: return 0;
      case GUI_ALIGN_BOTTOM: return Height() - height;
      default: return (Height() - height) / 2;
    }
  }
};

GUI_RESULT TextBlockProc(GUI_MESSAGE& message) {
  TextBlock block(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: ApplyLook(message.Target, {.State = GUI_STATE_ALL, .Text = THEME_COLOR_TEXT}); break;
    case GUI_MSG_DESTROY: block.Destroy(); break;
    case GUI_MSG_PAINT: block.TextBlockPaint(message); break;
    case GUI_MSG_SET_TEXT: block.SetText(message.P1.As<TextRef>()); break;
    case GUI_MSG_BUTTON_SET_LAYOUT: block.Align(message); break;
    case GUI_MSG_SET_STATE_BORDER: block.SetBorderStyle(message.P4.U32()); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kTextBlockClass = DefineClass<TEXT_BLOCK_DATA, GUI_CLASS_DEFAULT>(TextBlockProc);

GUI_WINDOW* CtlCreateTextBlock(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               TextRef text) {
  TEXT_BLOCK_DATA data = {.Alignment = GUI_ALIGN_LEFT | GUI_ALIGN_MIDDLE};
  if (UtilAllocZeroed(&data.Text, TEXT_BLOCK_DATA::kCapacity * sizeof(char16_t)) != EFI_SUCCESS) return nullptr;
  CopyText(text, data.Text);
  if (height == 0) {
    GUI_SIZE size = {};
    GfxMeasureText(data.Text, nullptr, &size);
    height = size.Height + GfxScaleY(kHeightPadding);
  }
  GUI_WINDOW* block =
      WndCreate(id, parent, x, y, width, height, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_TEXT_BLOCK, CreateData(data));
  if (block == nullptr) UtilFreeAndClear(&data.Text);
  return block;
}
