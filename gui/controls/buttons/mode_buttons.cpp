#include "gui/controls/buttons/mode_buttons.h"

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

// The split button's value word.
enum HoveredHalf : uint8_t { kNoHalf, kLeftHalf, kRightHalf };

int32_t Metric(THEME_METRIC metric, int32_t fallback) {
  return static_cast<int32_t>(GuiGetThemeMetric(metric, fallback));
}

// In design pixels.
int32_t ButtonX() { return Metric(THEME_METRIC_MODE_BUTTON_X, 876); }
int32_t ButtonY() { return Metric(THEME_METRIC_MODE_BUTTON_Y, 0); }
int32_t SplitButtonWidth() { return Metric(THEME_METRIC_MODE_BUTTON_WIDTH, 773); }
int32_t SecondHalfOffset() { return Metric(THEME_METRIC_MODE_BUTTON_SECOND_HALF, 373); }

bool HasEasyMode() { return EngineQuery(ENGINE_QUERY_ADVANCED_ONLY) == 0; }

void PaintHalf(GUI_PAINT_CONTEXT& context, uint32_t image, int32_t x) {
  const GUI_SIZE size = ScaledSkinSize(image);
  WndStretchBitmap(&context, GfxGetImage(image), x, 0, size.Width, size.Height, GUI_BLIT_BLEND);
}

// The current mode's half is marked as such, and only the other one lights up.
void SplitButtonPaint(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  const GUI_WINDOW& button = *message.Target;
  const HoveredHalf half = button.Has(GUI_FLAG_HOVER) ? button.Value.As<HoveredHalf>() : kNoHalf;
  const bool advanced = gWindows.AdvancedScreen != nullptr && gWindows.AdvancedScreen->Has(GUI_FLAG_VISIBLE);
  const uint32_t toEasy = half == kLeftHalf ? THEME_IMAGE_MODE_EASY_HOVER : THEME_IMAGE_MODE_EASY;
  const uint32_t toAdvanced = half == kRightHalf ? THEME_IMAGE_MODE_ADVANCED_HOVER : THEME_IMAGE_MODE_ADVANCED;
  PaintHalf(context, advanced ? toEasy : THEME_IMAGE_MODE_EASY_CURRENT, 0);
  PaintHalf(context, advanced ? THEME_IMAGE_MODE_ADVANCED_CURRENT : toAdvanced, GfxScaleX(SecondHalfOffset()));
}

void SetHoveredHalf(GUI_WINDOW& button, HoveredHalf half) {
  if (button.Value == half) return;
  button.Value = half;
  WndMarkDirty(&button);
}

GUI_RESULT SplitButtonProc(GUI_MESSAGE& message) {
  GUI_WINDOW& button = *message.Target;
  switch (message.Id) {
    case GUI_MSG_PAINT: SplitButtonPaint(message); return WndDefaultProc(message);
    case GUI_MSG_CREATE:
    case GUI_MSG_POINTER_LEAVE: SetHoveredHalf(button, kNoHalf); break;
    case GUI_MSG_POINTER_MOVE:
      SetHoveredHalf(button, message.P1.Int() < button.Width() / 2 ? kLeftHalf : kRightHalf);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

void CreateModeButton(GUI_WINDOW* parent, uint32_t id, int32_t x, int32_t y, uint32_t image, uint32_t hoverImage) {
  const GUI_SIZE size = ScaledSkinSize(image);
  GUI_WINDOW* button = CtlCreateImageButton(id, parent, x, y, size.Width, size.Height);
  if (button == nullptr) return;
  button->SetFlags(GUI_FLAG_FOCUSABLE, false);
  WndSetStateImage(button, GUI_STATE_ALL, image);
  WndSetStateImage(button, GUI_STATE_HOVER, hoverImage);
  WndBringToTop(button);
}

}  // namespace

extern constexpr WindowClass kModeSplitButtonClass =
    DefineClass<GUI_CLASS_MODE_SPLIT_BUTTON, GUI_CLASS_IMAGE_BUTTON>(SplitButtonProc);

GUI_WINDOW* CtlCreateModeSplitButton(GUI_WINDOW* parent, uint32_t id) {
  if (!HasEasyMode()) return nullptr;
  GUI_WINDOW* button =
      CtlCreateImageButton(id, parent, GfxScaleX(ButtonX()), GfxScaleY(ButtonY()), GfxScaleX(SplitButtonWidth()),
                           ScaledSkinSize(THEME_IMAGE_MODE_EASY_HOVER).Height);
  if (button == nullptr) return nullptr;
  button->SetFlags(GUI_FLAG_FOCUSABLE, false);
  WndChangeClass(button, GUI_CLASS_MODE_SPLIT_BUTTON);
  WndBringToTop(button);
  return button;
}

void CtlCreateModeButtons(GUI_WINDOW* page) {
  const int32_t y = GfxScaleY(ButtonY());
  if (HasEasyMode()) {
    CreateModeButton(page, GUI_WND_MODE_BUTTON_EASY, GfxScaleX(ButtonX()), y, THEME_IMAGE_MODE_EASY,
                     THEME_IMAGE_MODE_EASY_HOVER);
  }
  CreateModeButton(page, GUI_WND_MODE_BUTTON_ADVANCED, GfxScaleX(ButtonX() + SecondHalfOffset()), y,
                   THEME_IMAGE_MODE_ADVANCED, THEME_IMAGE_MODE_ADVANCED_HOVER);
}
