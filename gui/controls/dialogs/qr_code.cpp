#include "gui/controls/dialogs/qr_code.h"

#include <qrcodegen.h>

#include <algorithm>

#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/window/window.h"
#include "lib/pool.h"

namespace {

// In screen pixels.
constexpr int32_t kModuleSize = 2;
constexpr int32_t kMargin = 10;
constexpr int32_t kCornerRadius = 3;

struct QrCodeState {
  static constexpr uint16_t kClass = GUI_CLASS_QR_CODE;

  GUI_BITMAP Symbol;
};

struct EncoderBuffers {
  uint8_t Symbol[qrcodegen_BUFFER_LEN_MAX];
  uint8_t Scratch[qrcodegen_BUFFER_LEN_MAX];
};

EFI_STATUS QrBuildSymbolBitmap(const char* text, GUI_BITMAP& bitmap) {
  const auto buffers = TRY(PoolPtr<EncoderBuffers>::Allocate());
  if (!qrcodegen_encodeText(text, buffers->Scratch, buffers->Symbol, qrcodegen_Ecc_HIGH, qrcodegen_VERSION_MIN,
                            qrcodegen_VERSION_MAX, qrcodegen_Mask_AUTO, /*boostEcl=*/true)) {
    return EFI_BAD_BUFFER_SIZE;
  }
  const int32_t side = qrcodegen_getSize(buffers->Symbol) * kModuleSize;
  ScopedBitmap symbol;
  RETURN_IF_ERROR(GfxBitmapInit(&symbol, side, side));
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const bool dark = qrcodegen_getModule(buffers->Symbol, x / kModuleSize, y / kModuleSize);
      symbol.Row(y)[x] = dark ? GUI_COLOUR_BLACK : GUI_COLOUR_WHITE;
    }
  }
  symbol.MoveInto(bitmap);
  return EFI_SUCCESS;
}

class QrCode : public WindowWith<QrCodeState> {
 public:
  using WindowWith::WindowWith;

  void Create() const { Send(GUI_MSG_SET_STYLE_WORD1, GUI_STATE_ALL, GfxInternStyle(nullptr, GUI_COLOUR_WHITE)); }
  void Destroy() const { GfxBitmapFreePixels(&state_.Symbol); }

  void Fill(GUI_COLOUR colour) const {
    std::ranges::fill(PixelsOf(&state_.Symbol), colour);
    MarkDirty();
  }

  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    CallBase(message);
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return GUI_RESULT_HANDLED;
    DrawPlate(context, window_.Styles[GUI_STATE_NORMAL].Background, /*thickness=*/0);
    DrawPlate(context, window_.Styles[GUI_STATE_NORMAL].Border, /*thickness=*/1);
    if (state_.Symbol.HasPixels()) WndDrawBitmap(&context, &state_.Symbol, kMargin, kMargin, GUI_BLIT_COPY);
    return GUI_RESULT_HANDLED;
  }

 private:
  void DrawPlate(GUI_PAINT_CONTEXT& context, uint16_t look, int32_t thickness) const {
    const GUI_RECT client = ClientRect();
    if (look != 0) WndDrawRoundRect(&context, &client, thickness, kCornerRadius, GuiGetStyleEntry(look)->Colour);
  }
};

GUI_RESULT QrCodeProc(GUI_MESSAGE& message) {
  const QrCode code(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: code.Create(); break;
    case GUI_MSG_DESTROY: code.Destroy(); break;
    case GUI_MSG_PAINT: return code.Paint(message);
    case GUI_MSG_QR_FILL: code.Fill(message.P1.U32()); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kQrCodeClass = DefineClass<QrCodeState, GUI_CLASS_DEFAULT>(QrCodeProc);

GUI_WINDOW* CreateQrCodeWindow(uint32_t id, GUI_WINDOW* parent, const char* text, GUI_SIZE* size) {
  if (text == nullptr || text[0] == 0) return nullptr;
  QrCodeState state{};
  QrBuildSymbolBitmap(text, state.Symbol);
  const int32_t side = state.Symbol.Width;
  GUI_WINDOW* window = WndCreate(id, parent, -side / 2, -side / 2, side + 2 * kMargin, side + 2 * kMargin, nullptr,
                                 GUI_FLAG_VISIBLE, GUI_CLASS_QR_CODE, CreateData(state));
  if (window == nullptr) GfxBitmapFreePixels(&state.Symbol);
  if (size != nullptr) WndGetSize(window, size);
  return window;
}
