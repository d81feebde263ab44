// GUI_CLASS_BOOT_DEVICE_TILE: one row of the boot list. The picture button beneath moves it with the pointer.
#include "gui/controls/display/picture_button.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/window/window.h"
#include "gui/pages/boot/boot_devices.h"
#include "gui/pages/boot/boot_page.h"
#include "gui/pages/shared/painter.h"

namespace {

// By BOOT_DEVICE_TYPE. Each is followed by its active form.
constexpr uint32_t kIcons[] = {0,
                               THEME_IMAGE_DEVICE_FLOPPY,
                               THEME_IMAGE_DEVICE_DISK,
                               THEME_IMAGE_DEVICE_OPTICAL,
                               THEME_IMAGE_DEVICE_CARD,
                               THEME_IMAGE_DEVICE_USB,
                               THEME_IMAGE_DEVICE_NETWORK};

// Types above BOOT_DEVICE_LAST count as a floppy, while those between the table's end and
// BOOT_DEVICE_LAST have no icon. So 2 gives the disk, 9 gives 0 and 200 gives the floppy.
uint32_t IconOf(uint8_t type) {
  if (type > BOOT_DEVICE_LAST) type = BOOT_DEVICE_FLOPPY;
  return type < std::size(kIcons) ? kIcons[type] : 0;
}

struct BootDeviceTileState {
  static constexpr uint16_t kClass = GUI_CLASS_BOOT_DEVICE_TILE;
  GUI_WINDOW* List;  // not the parent while the tile is dragged
  bool IsUefi;
};

// Paints the row and turns pointer messages into drag notices for the list. The tile knows nothing
// of the order: the list decides where it lands.
class BootDeviceTile : public WindowWith<BootDeviceTileState> {
 public:
  using WindowWith::WindowWith;

  void Paint(const GUI_MESSAGE& message) const {
    if (Painter painter(message); painter)
      gTheme.CompactHeader ? PaintBootTileThemed(painter, CurrentLook(window_))
                           : PaintBootTileClassic(painter, CurrentLook(window_));
  }

  // Tiles of the boot-now list are locked and so never begin a drag.
  void Press(const GUI_MESSAGE& message) const {
    if (Picture().Locked || Picture().Dragging) return;
    WndBringToTop(&window_);
    QueueBootDragNotice(GUI_MSG_NOTIFY_DRAG_BEGIN, message);
  }

  // This runs before the picture button handles the same message, so on a release the flag is
  // still as the button left it before.
  void ReportDrag(uint32_t notice, const GUI_MESSAGE& message) const {
    if (Picture().Dragging) QueueBootDragNotice(notice, message);
  }

 private:
  // The state of the base class, kept for the same window beside the tile's own.
  const PICTURE_BUTTON_DATA& Picture() const { return StateOf<PICTURE_BUTTON_DATA>(window_); }

  // The notice carries the tile's id, the pointer's position and the tile's lower left corner,
  // both in the list's coordinates.
  void QueueBootDragNotice(uint32_t id, const GUI_MESSAGE& pointer) const {
    // The way through screen coordinates holds whatever the tile's parent is, which matters
    // because the list hands the tile to the desktop during a drag.
    const auto inList = [&](GUI_POINT point) {
      return WndScreenToClientPoint(state_.List, WndClientToScreenPoint(&window_, point));
    };
    const GUI_POINT at = inList(MessagePoint(pointer));
    // The list divides this corner's height by the row height to find the row. A tile at rest in
    // the first row ends one pixel above the row's end, so it still counts as row 0.
    const GUI_POINT corner = inList({0, Height()});
    GUI_MESSAGE notice = MakeMessage(state_.List, id, window_.Id, at.X, at.Y, corner.X);
    // Here the pointer field carries a plain number, the corner's Y. FollowDrag turns it back with
    // GUI_WORD, and nothing may follow it as a pointer.
    notice.Out = GUI_WORD(corner.Y).As<GUI_WINDOW*>();
    // Queued rather than sent: the list changes the tile's parent on this notice, and that should
    // wait until the tile has finished with the pointer message.
    WndQueueMessage(&notice);
  }

  void DrawCentred(Painter& painter, const GUI_BITMAP* image, int32_t x) const {
    if (image != nullptr) WndDrawBitmap(&painter, image, x, (Height() - image->Height) / 2, GUI_BLIT_BLEND);
  }

  // In these themes the border image of the look is the grip, drawn 16 pixels from the right edge.
  void PaintBootTileThemed(Painter& painter, const Look& look) const {
    GfxDrawSkin(&painter, &look.Background, nullptr);
    DrawCentred(painter, look.Icon.Image, 72);
    painter.Text(144, (Height() - painter.LineHeight()) / 2, window_.Text, look.Text);
    if (const GUI_BITMAP* grip = look.Border.Image) DrawCentred(painter, grip, Width() - 16 - grip->Width);
  }

  // The bar starts 8 pixels right of the icon, or at 8 if there is none, and holds the name with 4
  // pixels above and below the line.
  void PaintBootTileClassic(Painter& painter, const Look& look) const {
    const GUI_BITMAP* icon = look.Icon.Image;
    const int32_t iconWidth = icon != nullptr ? icon->Width : 0;
    if (icon != nullptr) WndDrawBitmap(&painter, icon, 0, 16, GUI_BLIT_BLEND);
    if (const GUI_BITMAP* badge = GfxFindImage(THEME_IMAGE_UEFI_BADGE); badge != nullptr && state_.IsUefi)
      WndDrawBitmap(&painter, badge, (iconWidth - badge->Width) / 2, 19 - badge->Height, GUI_BLIT_BLEND);

    const int32_t barHeight = painter.LineHeight() + 8;
    const int32_t top = (kBootRowHeight - barHeight) / 2;
    const GUI_RECT bar = {iconWidth + 8, top, Width() - 16, top + barHeight};
    if (look.Background.Image != nullptr) GfxDrawImage(&painter, look.Background.Image, &bar, GUI_IMAGE_MODE_STRETCH);
    painter.Text(bar.Left + 48, bar.Top + 4, window_.Text, look.Text);
  }
};

// Pointer messages go on to the picture button, which does the actual moving. Painting ends here,
// or the base class would draw its own picture too.
GUI_RESULT BootDeviceTileProc(GUI_MESSAGE& message) {
  const BootDeviceTile tile(*message.Target);
  switch (message.Id) {
    case GUI_MSG_PAINT: tile.Paint(message); return message.Answer();
    case GUI_MSG_BUTTON1_DOWN: tile.Press(message); break;
    case GUI_MSG_POINTER_MOVE: tile.ReportDrag(GUI_MSG_NOTIFY_DRAG_MOVE, message); break;
    case GUI_MSG_BUTTON1_UP: tile.ReportDrag(GUI_MSG_NOTIFY_DRAG_END, message); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kBootDeviceTileClass =
    DefineClass<BootDeviceTileState, GUI_CLASS_PICTURE_BUTTON>(BootDeviceTileProc);

// Makes a picture button and turns it into a tile. It is created at 0, 0, since the list's layout
// gives it its place, and the result is null if the button could not be made.
GUI_WINDOW* CreateBootDeviceTile(GUI_WINDOW& list, uint32_t index, const BOOT_DEVICE_RECORD& device, bool locked) {
  const uint32_t icon = IconOf(device.DeviceType);
  GUI_WINDOW* tile = CtlCreatePictureButton(GUI_WND_BOOT_DEVICE_TILE + index, &list, 0, 0,
                                            list.Width() - BootTileIndent(), kBootRowHeight - 2, icon, device.Name);
  if (tile == nullptr) return nullptr;
  // The class has to change before the tile's state is filled in below, because that state belongs
  // to the new class.
  WndChangeClass(tile, GUI_CLASS_BOOT_DEVICE_TILE);
  tile->SubId = GUI_SUB_ID_BOOT_DEVICE_TILE;
  // Keys go to the list, which moves the selection and the rows.
  tile->SetFlags(GUI_FLAG_KEYS_TO_PARENT, true);
  StateOf<BootDeviceTileState>(*tile) = {&list, (device.Flags & BOOT_DEVICE_RECORD::kUefiOption) != 0};
  WndSendMessage(tile, GUI_MSG_PICTURE_SET_LOCKED, locked);

  // The active form has the next image id. No icon must stay 0, as adding 1 would name some other
  // image.
  const uint32_t activeIcon = icon != 0 ? icon + 1 : 0;
  const auto highlight =
      static_cast<uint32_t>(GuiGetThemeMetric(THEME_METRIC_ROW_HIGHLIGHT_IMAGE, THEME_IMAGE_ROW_HIGHLIGHT));
  const StateLook looks[] = {
      {.State = GUI_STATE_ALL,
       .Text = gTheme.Light != 0 ? GUI_COLOUR{0xFF404040} : GUI_COLOUR_WHITE,
       .Image = gTheme.Classic ? uint32_t{THEME_IMAGE_BAR} : 0},
      {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_ACCENT, .Image = highlight, .Icon = activeIcon},
      {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_ROW_TEXT_FOCUSED, .Image = highlight, .Icon = activeIcon},
      {.State = GUI_STATE_PRESSED, .Text = GUI_COLOUR{0xFFFFD800}},
  };
  ApplyLooks(tile, looks);
  return tile;
}
