// GUI_CLASS_BOOT_SEQUENCE_TILE: the first three boot devices. Opening it leads to the page that reorders them.
#include <utility>

#include "gui/engine/strings/string_table.h"
#include "gui/pages/boot/boot_devices.h"
#include "gui/pages/boot/boot_page.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"
#include "lib/pool.h"

namespace {

constexpr size_t kShownDevices = 3;
constexpr size_t kLineLength = 35;

struct BootTileState {
  static constexpr uint16_t kClass = GUI_CLASS_BOOT_SEQUENCE_TILE;
  BootDeviceList* Devices;  // owned
};

class BootTile : public EasyTileWith<BootTileState> {
 public:
  using EasyTileWith::EasyTileWith;

  void Create() {
    tile_.Title = STR_BOOT_SEQUENCE;
    state_.Devices = static_cast<BootDeviceList*>(AllocateZeroPool(sizeof(BootDeviceList)));
  }

  void Destroy() { FreePool(std::exchange(state_.Devices, nullptr)); }

  GUI_RESULT PaintBootTile(GUI_MESSAGE& message) const {
    CallBase(message);
    Painter painter(message);
    if (!painter) return message.Answer();
    const GUI_RECT area = {GfxScaleX(16), GfxScaleY(72), Width() - GfxScaleX(16), Height() - GfxScaleY(16)};
    const size_t count = LoadBootTileList();
    if (count == 0) painter.CentredText(area, STR_NO_BOOTABLE_DEVICE, THEME_COLOR_VALUE);

    const GUI_SIZE icon = ScaledImageSize(THEME_IMAGE_BOOT_TILE_DEVICE);
    int32_t y = area.Top;
    for (size_t i = 0; i < count && i < kShownDevices; ++i, y += icon.Height + GfxScaleY(16)) {
      char16_t* name = state_.Devices->Records[i].Name;
      WrapAtBlanks(name, kLineLength);
      painter.Image(THEME_IMAGE_BOOT_TILE_DEVICE, area.Left + GfxScaleX(16), y);
      painter.Text(area.Left + GfxScaleX(32) + icon.Width, y + (icon.Height - painter.Measure(name).Height) / 2, name,
                   THEME_COLOR_VALUE);
    }
    return message.Answer();
  }

  GUI_RESULT OpenBootSequencePageFromTile(GUI_MESSAGE& message) const {
    if (!EasyTileIsActivatable(window_) || LoadBootTileList() == 0) return GUI_RESULT_PASS_TO_BASE;
    OpenBootSequencePage();
    return message.Answer();
  }

 private:
  // Every time, since the page, the Boot menu, a profile and the defaults all change the order.
  size_t LoadBootTileList() const { return IsError(BuildBootOrderList(state_.Devices)) ? 0 : state_.Devices->Count; }
};

GUI_RESULT EasyBootSequenceTileProc(GUI_MESSAGE& message) {
  BootTile tile(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: tile.Create(); break;
    case GUI_MSG_DESTROY: tile.Destroy(); break;
    case GUI_MSG_PAINT: return tile.PaintBootTile(message);
    case GUI_MSG_BUTTON1_UP: return tile.OpenBootSequencePageFromTile(message);
    case GUI_MSG_KEY:
      if (message.P1 == GUI_KEY_ENTER || message.P1 == GUI_KEY_SPACE) return tile.OpenBootSequencePageFromTile(message);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kBootTileClass = DefineClass<BootTileState, GUI_CLASS_EASY_TILE>(EasyBootSequenceTileProc);
