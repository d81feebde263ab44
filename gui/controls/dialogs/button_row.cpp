#include "gui/controls/dialogs/button_row.h"

#include <algorithm>

#include "gui/controls/buttons/dialog_button.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"

namespace {

// In design pixels.
constexpr GUI_SIZE kStandardSize = {100, 34};
constexpr int32_t kGap = 4;
constexpr int32_t kCaptionPadding = 32;
constexpr int32_t kLeastPadding = 20;

constexpr DialogButton kOkCancel[] = {{0, STR_OK}, {1, STR_CANCEL}};

// Scaled down, the gap would close up until two focus frames touch.
int32_t Gap() { return std::max(GfxScaleX(kGap), kGap); }

}  // namespace

ButtonRow ButtonRow::OkCancel() { return {kOkCancel, Widths::Standard}; }

int32_t ButtonRow::WidthOf(const DialogButton& button) const {
  const int32_t caption = TextSize(button.Caption, nullptr).Width;
  if (widths_ == Widths::ByCaption) return caption + GfxScaleX(kCaptionPadding);
  return std::max(GfxScaleX(kStandardSize.Width), caption + GfxScaleX(kLeastPadding));
}

int32_t ButtonRow::Width() const {
  int32_t width = 0;
  for (const DialogButton& button : buttons_) width += WidthOf(button) + Gap();
  return buttons_.empty() ? 0 : width - Gap();
}

int32_t ButtonRow::Height() const { return buttons_.empty() ? 0 : GfxScaleY(kStandardSize.Height); }

void ButtonRow::Create(GUI_WINDOW& dialog, int32_t x, int32_t y, int32_t width) const {
  x += (width - Width()) / 2;
  for (const DialogButton& button : buttons_) {
    CtlCreatePushButton(GUI_WND_DIALOG_FIRST_BUTTON + button.Number, &dialog, x, y, WidthOf(button), Height(),
                        button.Caption);
    x += WidthOf(button) + Gap();
  }
}
