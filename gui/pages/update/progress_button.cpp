/*
 * Makes a button whose picture carries a progress track, and redraws that picture when a message
 * brings a new percentage. Creation composes an empty picture with the artwork and the bare track,
 * and each new value copies it and draws the fill on top. Both pictures are theme images found by
 * their ids and not part of a button's state, so two buttons of this class would show the same
 * progress.
 */
#include "gui/pages/update/progress_button.h"

#include <algorithm>
#include <utility>

#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/slices.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/blit.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"

namespace {

// Design pixels.
constexpr GUI_SIZE kButtonSize = {500, 320};
constexpr GUI_SIZE kPictureSize = {500, 256};
constexpr int32_t kTrackY = 216;

constexpr int32_t kMaximum = 100;

// The first entry holds for every state and names the pictures; the others change only the text
// colour. Its icon is the image that DrawUpdateProgress writes, which is how a new value gets onto
// the button.
constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_ALL, .Text = GUI_COLOUR_WHITE, .Image = THEME_IMAGE_BAR, .Icon = THEME_IMAGE_UPDATE_PROGRESS},
    {.State = GUI_STATE_FOCUSED, .Text = GUI_COLOUR{0xFFFFD800}},
    {.State = GUI_STATE_HOVER, .Text = GUI_COLOUR{0xFFFF6A00}},
    {.State = GUI_STATE_DISABLED, .Text = GUI_COLOUR{0xFF808080}},
};

struct UPDATE_PROGRESS_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_UPDATE_PROGRESS_BUTTON;

  ProgressMode Mode;
  int32_t Value;
};

void DrawTrack(GUI_BITMAP* picture, uint32_t imageId, int32_t width) {
  const GUI_BITMAP* track = GfxGetImage(imageId);
  if (track == nullptr || width <= 0) return;
  const GUI_RECT rect = GUI_RECT::At(0, kTrackY, width, track->Height);
  GfxDrawThreeSliceTiled(picture, track, &rect, &rect, GUI_BLIT_BLEND);
}

void ComposeEmptyPicture() {
  GUI_BITMAP* image = GfxGetOrCreateImage(THEME_IMAGE_UPDATE_PROGRESS_EMPTY);
  // Composed aside and moved in at the end, so a failed start leaves the shared image as it was.
  ScopedBitmap picture;
  if (image == nullptr || IsError(GfxBitmapInit(&picture, kPictureSize.Width, kPictureSize.Height))) return;
  if (const GUI_BITMAP* art = GfxGetImage(THEME_IMAGE_UPDATE_PICTURE)) {
    GfxBlit(&picture, art, (kPictureSize.Width - art->Width) / 2, 0, 0, 0, 0, 0, GUI_BLIT_COPY, nullptr);
  }
  DrawTrack(&picture, THEME_IMAGE_PROGRESS_TRACK, kPictureSize.Width);
  picture.MoveInto(*image);
}

void DrawUpdateProgress(int32_t value) {
  GUI_BITMAP* picture = GfxGetOrCreateImage(THEME_IMAGE_UPDATE_PROGRESS);
  // Starts from the empty picture each time, because a shorter fill would not wipe out a longer
  // one.
  if (picture == nullptr || IsError(GfxBitmapCopy(picture, GfxGetImage(THEME_IMAGE_UPDATE_PROGRESS_EMPTY)))) return;
  // 42 percent fills 42 * 500 / 100 = 210 pixels. At 0 percent DrawTrack draws nothing and the
  // bare track remains.
  DrawTrack(picture, THEME_IMAGE_PROGRESS_FILL, value * kPictureSize.Width / kMaximum);
}

class ProgressButton : public WindowWith<UPDATE_PROGRESS_DATA> {
 public:
  using WindowWith::WindowWith;

  ProgressMode Mode() const { return state_.Mode; }

  void SetMode(ProgressMode mode) {
    state_.Mode = mode;
    // Does nothing more if the value is 0 already, as the mode itself does not alter the picture.
    SetValue(0);
  }

  void SetValue(int32_t value) {
    value = std::clamp(value, 0, kMaximum);
    // The exchange stores the new value and yields the old one, so a repeated percentage costs no
    // redraw.
    if (std::exchange(state_.Value, value) == value) return;
    DrawUpdateProgress(value);
    Invalidate();
  }
};

GUI_RESULT UpdateProgressButtonProc(GUI_MESSAGE& message) {
  ProgressButton button(*message.Target);
  switch (message.Id) {
    case GUI_MSG_PROGBTN_SET_MODE: button.SetMode(message.P1.As<ProgressMode>()); return message.Answer();
    case GUI_MSG_PROGBTN_GET_MODE: return message.Answer(button.Mode());
    case GUI_MSG_PROGBTN_SET_VALUE: button.SetValue(message.P1.Int()); return message.Answer();
    default: return GUI_RESULT_PASS_TO_BASE;
  }
}

}  // namespace

extern constexpr WindowClass kUpdateProgressButtonClass =
    DefineClass<UPDATE_PROGRESS_DATA, GUI_CLASS_TAB_BUTTON>(UpdateProgressButtonProc);

GUI_WINDOW* CreateUpdateProgressButton(uint32_t id, GUI_WINDOW* parent, const GUI_RECT& area, TextRef caption) {
  // The empty picture must come first, as the next call copies it. That call is needed because
  // SetValue skips a value that is already set.
  ComposeEmptyPicture();
  DrawUpdateProgress(0);

  const int32_t textSize = GfxScaleY(kDefaultTextSize);
  const GUI_SIZE size = {GfxScaleX(kButtonSize.Width), GfxScaleY(kButtonSize.Height)};
  // Taking off two text heights before halving puts the button one text height above the middle.
  // With an area 600 high, text of 24 and a button of 320, the offset is 116 instead of 140.
  GUI_WINDOW* button = WndCreate(id, parent, area.Left + (area.Width() - size.Width) / 2,
                                 area.Top + (area.Height() - 2 * textSize - size.Height) / 2, size.Width, size.Height,
                                 caption, GUI_FLAG_FOCUSABLE, GUI_CLASS_UPDATE_PROGRESS_BUTTON);
  if (button == nullptr) return nullptr;
  button->SubId = GUI_SUB_ID_UNDERLINED_TAB;
  GfxSelectFont(0, textSize, GUI_COLOUR_WHITE, &button->TextStyle);
  ApplyLooks(button, kLooks);
  return button;
}
