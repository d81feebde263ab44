// The skins that are not shipped as pictures but built from the theme's pieces at start.

#include "gui/engine/image/compose.h"
#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/blit.h"
#include "gui/engine/raster/fill.h"
#include "record/theme_ids.h"

namespace {

enum class Transform : uint8_t { Copy, Flip, QuarterTurn, HalfTurn };

struct Derivation {
  THEME_IMAGE Target;
  Transform How;
  THEME_IMAGE Source;
};

struct Triptych {
  THEME_IMAGE Target;
  THEME_IMAGE First;
  THEME_IMAGE Middle;
  THEME_IMAGE Last;
};

constexpr Derivation kDropDownArrows[] = {
    {THEME_IMAGE_DROP_DOWN_CLOSED, Transform::Copy, THEME_IMAGE_ARROW_DOWN},
    {THEME_IMAGE_DROP_DOWN_OPEN, Transform::Flip, THEME_IMAGE_DROP_DOWN_CLOSED},
    {THEME_IMAGE_DROP_DOWN_CLOSED_ACTIVE, Transform::Copy, THEME_IMAGE_ARROW_DOWN_ACTIVE},
    {THEME_IMAGE_DROP_DOWN_OPEN_ACTIVE, Transform::Flip, THEME_IMAGE_DROP_DOWN_CLOSED_ACTIVE},
    {THEME_IMAGE_DROP_DOWN_DISABLED, Transform::Copy, THEME_IMAGE_ARROW_DOWN},
};

constexpr Derivation kBootListArrows[] = {
    {THEME_IMAGE_BOOT_SCROLL_UP, Transform::HalfTurn, THEME_IMAGE_BOOT_SCROLL_DOWN},
    {THEME_IMAGE_BOOT_SCROLL_UP_ACTIVE, Transform::HalfTurn, THEME_IMAGE_BOOT_SCROLL_DOWN_ACTIVE},
};

constexpr Derivation kModernScrollArrows[] = {
    {THEME_IMAGE_SCROLL_DOWN, Transform::Flip, THEME_IMAGE_ARROW_UP},
    {THEME_IMAGE_SCROLL_DOWN_ACTIVE, Transform::Flip, THEME_IMAGE_ARROW_UP_ACTIVE},
    {THEME_IMAGE_SCROLL_UP, Transform::Copy, THEME_IMAGE_ARROW_UP},
    {THEME_IMAGE_SCROLL_UP_ACTIVE, Transform::Copy, THEME_IMAGE_ARROW_UP_ACTIVE},
};

constexpr Derivation kClassicScrollArrows[] = {
    {THEME_IMAGE_SCROLL_DOWN, Transform::Copy, THEME_IMAGE_CLASSIC_SCROLL_DOWN},
    {THEME_IMAGE_SCROLL_DOWN_ACTIVE, Transform::Copy, THEME_IMAGE_CLASSIC_SCROLL_DOWN_ACTIVE},
    {THEME_IMAGE_SCROLL_UP, Transform::Copy, THEME_IMAGE_CLASSIC_SCROLL_UP},
    {THEME_IMAGE_SCROLL_UP_ACTIVE, Transform::Copy, THEME_IMAGE_CLASSIC_SCROLL_UP_ACTIVE},
};

constexpr Derivation kHorizontalScrollBar[] = {
    {THEME_IMAGE_SCROLL_TRACK_HORIZONTAL, Transform::QuarterTurn, THEME_IMAGE_SCROLL_TRACK_VERTICAL},
    {THEME_IMAGE_SCROLL_THUMB_HORIZONTAL, Transform::QuarterTurn, THEME_IMAGE_SCROLL_THUMB_VERTICAL},
    {THEME_IMAGE_SCROLL_LEFT, Transform::QuarterTurn, THEME_IMAGE_SCROLL_DOWN},
    {THEME_IMAGE_SCROLL_LEFT_ACTIVE, Transform::QuarterTurn, THEME_IMAGE_SCROLL_DOWN_ACTIVE},
    {THEME_IMAGE_SCROLL_RIGHT, Transform::QuarterTurn, THEME_IMAGE_SCROLL_UP},
    {THEME_IMAGE_SCROLL_RIGHT_ACTIVE, Transform::QuarterTurn, THEME_IMAGE_SCROLL_UP_ACTIVE},
};

constexpr Triptych kProgressBars[] = {
    {THEME_IMAGE_PROGRESS_FILL, THEME_IMAGE_PROGRESS_FILL_LEFT, THEME_IMAGE_PROGRESS_FILL_MIDDLE,
     THEME_IMAGE_PROGRESS_FILL_RIGHT},
    {THEME_IMAGE_PROGRESS_TRACK, THEME_IMAGE_PROGRESS_TRACK_LEFT, THEME_IMAGE_PROGRESS_TRACK_MIDDLE,
     THEME_IMAGE_PROGRESS_TRACK_RIGHT},
};

constexpr Triptych kTaskButtons[] = {
    {THEME_IMAGE_TASK_UPDATE, THEME_IMAGE_TASK_LEFT, THEME_IMAGE_TASK_UPDATE_MIDDLE, THEME_IMAGE_TASK_RIGHT},
    {THEME_IMAGE_TASK_UPDATE_ACTIVE, THEME_IMAGE_TASK_LEFT_ACTIVE, THEME_IMAGE_TASK_UPDATE_MIDDLE_ACTIVE,
     THEME_IMAGE_TASK_RIGHT_ACTIVE},
    {THEME_IMAGE_TASK_SAVE, THEME_IMAGE_TASK_LEFT, THEME_IMAGE_TASK_SAVE_MIDDLE, THEME_IMAGE_TASK_RIGHT},
    {THEME_IMAGE_TASK_SAVE_ACTIVE, THEME_IMAGE_TASK_LEFT_ACTIVE, THEME_IMAGE_TASK_SAVE_MIDDLE_ACTIVE,
     THEME_IMAGE_TASK_RIGHT_ACTIVE},
};

constexpr Triptych kDialogButtons[] = {
    {THEME_IMAGE_DIALOG_BUTTON_ACTIVE, THEME_IMAGE_DIALOG_BUTTON_ACTIVE_LEFT, THEME_IMAGE_DIALOG_BUTTON_ACTIVE_MIDDLE,
     THEME_IMAGE_DIALOG_BUTTON_ACTIVE_RIGHT},
    {THEME_IMAGE_DIALOG_BUTTON_PRESSED, THEME_IMAGE_DIALOG_BUTTON_LEFT, THEME_IMAGE_DIALOG_BUTTON_MIDDLE,
     THEME_IMAGE_DIALOG_BUTTON_RIGHT},
    {THEME_IMAGE_DIALOG_BUTTON, THEME_IMAGE_DIALOG_BUTTON_LEFT, THEME_IMAGE_DIALOG_BUTTON_MIDDLE,
     THEME_IMAGE_DIALOG_BUTTON_RIGHT},
};

constexpr Triptych kClassicScrollBar[] = {
    {THEME_IMAGE_SCROLL_TRACK_VERTICAL, THEME_IMAGE_CLASSIC_TRACK_TOP, THEME_IMAGE_CLASSIC_TRACK_MIDDLE,
     THEME_IMAGE_CLASSIC_TRACK_BOTTOM},
    {THEME_IMAGE_SCROLL_THUMB_VERTICAL, THEME_IMAGE_CLASSIC_THUMB_TOP, THEME_IMAGE_CLASSIC_THUMB_MIDDLE,
     THEME_IMAGE_CLASSIC_THUMB_BOTTOM},
};

// The colours in which themes draw the dialog buttons' pieces, and what the derived buttons make of them.
constexpr GUI_COLOUR kButtonFaceKey = 0x1A7F7F7F;
constexpr GUI_COLOUR kButtonOutlineKey = 0xFF7F7F7F;
constexpr GUI_COLOUR kActiveButtonFaceKey = 0x1AFF4E00;
constexpr GUI_COLOUR kIdleButtonOutline = 0xEF909090;

constexpr GUI_COLOUR kDisabledDropDown = 0xFF212121;
constexpr int32_t kSmallReadoutIcon = 36;
constexpr int32_t kReadoutIconSide = 40;
constexpr uint8_t kRankBarEndSize = 8;

// A missing source leaves the target without pixels.
void Derive(const Derivation& step) {
  const GUI_BITMAP* source = GfxFindImage(step.Source);
  GUI_BITMAP* target = GfxGetOrCreateImage(step.Target);
  if (target == nullptr) return;
  ScopedBitmap result;
  switch (step.How) {
    case Transform::Copy: GfxBitmapCopy(&result, source); break;
    case Transform::Flip: GfxBitmapFlip(&result, source); break;
    case Transform::QuarterTurn: GfxBitmapRotate(&result, source, 90); break;
    case Transform::HalfTurn: GfxBitmapRotate(&result, source, 180); break;
  }
  result.MoveInto(*target);
}

void DeriveAll(std::span<const Derivation> steps) {
  for (const Derivation& step : steps) Derive(step);
}

void ComposeRows(std::span<const Triptych> rows) {
  for (const Triptych& row : rows) GfxComposeRow(row.Target, row.First, row.Middle, row.Last, 0);
}

void SetDrawMode(THEME_IMAGE id, GUI_IMAGE_MODE mode, uint8_t orientation = 0) {
  if (GUI_BITMAP* image = GfxFindImage(id)) {
    image->DrawMode = mode;
    image->Orientation |= orientation;
  }
}

void ComposeOlderButtons() {
  for (const Triptych& row : kTaskButtons) GfxComposeRowPadded(row.Target, row.First, row.Middle, row.Last);
  ComposeRows(kDialogButtons);
  GfxImageReplaceColour(THEME_IMAGE_DIALOG_BUTTON, kButtonFaceKey, GUI_COLOUR_TRANSPARENT);
  GfxImageReplaceColour(THEME_IMAGE_DIALOG_BUTTON, kButtonOutlineKey, kIdleButtonOutline);
  Derive({THEME_IMAGE_DIALOG_BUTTON_OPAQUE, Transform::Copy, THEME_IMAGE_DIALOG_BUTTON_ACTIVE});
  GfxImageReplaceColour(THEME_IMAGE_DIALOG_BUTTON_OPAQUE, kActiveButtonFaceKey, GUI_COLOUR_BLACK);
}

// Gives a narrow thermometer the size of the icons beside it.
void PadTemperatureIcon() {
  GUI_BITMAP* icon = GfxFindImage(THEME_IMAGE_READOUT_TEMPERATURE);
  if (icon == nullptr || icon->Width > kSmallReadoutIcon) return;
  ScopedBitmap padded;
  if (IsError(GfxBitmapInit(&padded, kReadoutIconSide, kReadoutIconSide))) return;
  GfxBlit(&padded, icon, (kReadoutIconSide - icon->Width) / 2, 0, 0, 0, 0, 0, GUI_BLIT_COPY, nullptr);
  padded.MoveInto(*icon);
}

// A theme may ship one bar for all ranks.
void PrepareRankBars() {
  if (GfxFindImage(THEME_IMAGE_RANK_BAR_FIRST) == nullptr) return;
  for (const THEME_IMAGE id : {THEME_IMAGE_RANK_BAR_FIRST, THEME_IMAGE_RANK_BAR_SECOND, THEME_IMAGE_RANK_BAR_THIRD,
                               THEME_IMAGE_RANK_BAR_OTHER}) {
    if (GfxFindImage(id) == nullptr) Derive({id, Transform::Copy, THEME_IMAGE_RANK_BAR_FIRST});
    SetDrawMode(id, GUI_IMAGE_MODE_THREE_SLICE, GUI_BITMAP_VERTICAL);
    if (GUI_BITMAP* bar = GfxFindImage(id)) bar->EndSize = kRankBarEndSize;
  }
}

void ComposeModernSkins() {
  DeriveAll(kModernScrollArrows);
  DeriveAll(kHorizontalScrollBar);
  SetDrawMode(THEME_IMAGE_SCROLL_TRACK_VERTICAL, GUI_IMAGE_MODE_TILED_THIRDS, GUI_BITMAP_VERTICAL);
  SetDrawMode(THEME_IMAGE_SCROLL_TRACK_HORIZONTAL, GUI_IMAGE_MODE_TILED_THIRDS);
  PadTemperatureIcon();
  PrepareRankBars();
}

void ComposeClassicSkins() {
  for (const Triptych& part : kClassicScrollBar) GfxComposeColumn(part.Target, part.First, part.Middle, part.Last, 0);
  DeriveAll(kClassicScrollArrows);
  DeriveAll(kHorizontalScrollBar);
}

}  // namespace

void GfxComposeStartupImages() {
  SetDrawMode(THEME_IMAGE_SEPARATOR_HORIZONTAL, GUI_IMAGE_MODE_STRETCH);
  SetDrawMode(THEME_IMAGE_SEPARATOR_VERTICAL, GUI_IMAGE_MODE_STRETCH);
  if (gTheme.CompactHeader) {
    Derive({THEME_IMAGE_PANEL, Transform::Copy, THEME_IMAGE_PANEL_WHOLE});
  } else {
    GfxComposeNineSlice(THEME_IMAGE_PANEL, THEME_IMAGE_PANEL_TOP_LEFT, false);
  }
  GfxComposeRow(THEME_IMAGE_BAR, THEME_IMAGE_BAR_LEFT, THEME_IMAGE_BAR_MIDDLE, THEME_IMAGE_BAR_RIGHT, 0);
  BroadcastPluginEvent(GUI_PLUGIN_EVENT_IMAGES_COMPOSED);

  DeriveAll(kDropDownArrows);
  GfxFillRect(GfxFindImage(THEME_IMAGE_DROP_DOWN_DISABLED), nullptr, kDisabledDropDown);
  if (!gTheme.CompactHeader) DeriveAll(kBootListArrows);
}

void GfxComposeStartupSkins() {
  ComposeRows(kProgressBars);
  if (!gTheme.CompactHeader) ComposeOlderButtons();
  if (gTheme.Modern) {
    ComposeModernSkins();
  } else {
    ComposeClassicSkins();
  }
}
