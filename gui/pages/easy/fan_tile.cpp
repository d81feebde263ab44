// GUI_CLASS_FAN_TILE: the speeds of two fans, and the button that opens the fan page.
#include <utility>

#include "gui/controls/buttons/hotkey_button.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "gui/pages/easy/easy_screen.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"
#include "lib/strings.h"

namespace {

constexpr uint32_t kRefreshInterval = 331;
constexpr uint32_t kShownReadings = 2;
constexpr uint16_t kFanModePrompt = 2394;  // these two are strings of the engine
constexpr uint16_t kFanPageTitle = 2395;

struct FanTileState {
  static constexpr uint16_t kClass = GUI_CLASS_FAN_TILE;
  uint32_t Timer;
  uint32_t Cursor;  // the reading that was refreshed last
};

bool CanControlFans() {
  const ENGINE_CONTROL_RECORD* mode = FormFindControlRecord(
      [](const ENGINE_CONTROL_RECORD& record) { return ControlValueId(&record) == kFanModePrompt; });
  return mode != nullptr && gEngine.Utilities->GetCondition(mode) == ENGINE_CONDITION_NORMAL;
}

// "CPU Fan Speed" becomes "CPU".
void ShortenFanName(char16_t* name) {
  constexpr size_t kLongest = 15;
  if (char16_t* suffix = UtilStrStr(name, u" Fan Speed")) *suffix = 0;
  const std::u16string_view text = name;
  if (const size_t blank = text.rfind(u' ', kLongest); text.size() > kLongest && blank != 0 && blank != text.npos)
    name[blank] = 0;
}

void PaintReading(Painter& painter, QUESTION_KEY key, int32_t x, int32_t y) {
  char16_t name[64];
  char16_t speed[32];
  CopyQuestionPrompt(key, name);
  CopyQuestionValue(key, speed);
  ShortenFanName(name);
  const bool turning = UtilParseDecimal(speed) > 0;
  const THEME_COLOR ink = turning ? THEME_COLOR_VALUE : THEME_COLOR_LABEL;
  painter.Image(THEME_IMAGE_FAN_TILE_READING, x, y);
  x += GfxScaleX(ImageSize(THEME_IMAGE_FAN_TILE_READING).Width + 8);
  painter.Text(x, y, name, ink);
  painter.Text(x, y + GfxScaleY(28), turning ? TextRef(speed) : TextRef(STR_NOT_AVAILABLE), ink);
}

class FanTile : public EasyTileWith<FanTileState> {
 public:
  using EasyTileWith::EasyTileWith;

  void Create() {
    CreateHotkeyButton(GUI_WND_FAN_TILE_BUTTON, &window_, GfxScaleX(64) / 2, GfxScaleY(148), GfxScaleX(400),
                       GfxScaleY(72), kFanPageTitle, THEME_IMAGE_KEY_FAN);
    state_.Timer = WndSetTimer(&window_, kRefreshInterval);
    WndEnable(&window_, CanControlFans());
  }

  void Destroy() { WndKillTimer(std::exchange(state_.Timer, 0)); }

  void Timer(uint32_t timer) {
    if (timer != state_.Timer || !WndIsVisible(&window_)) return;
    if (++state_.Cursor >= tile_.ControlCount) {
      state_.Cursor = 0;
      if (gWindows.Modal != nullptr) WndMarkDirty(FindEasyTile(window_.Parent, EASY_TILE_PERIPHERALS));
    }
    if (IsError(FormRunQuestionCallback(tile_.Question(state_.Cursor)))) return;
    GUI_RECT half = Readings();
    (state_.Cursor == 0 ? half.Right : half.Left) = half.Centre().X;
    WndInvalidate(&window_, &half);
  }

  GUI_RESULT PaintFanTile(GUI_MESSAGE& message) const {
    CallBase(message);
    Painter painter(message);
    const GUI_RECT area = Readings();
    const int32_t third = area.Width() / 3;
    for (uint32_t n = 0; painter && n < kShownReadings && n < tile_.ControlCount; ++n)
      PaintReading(painter, tile_.Question(n), area.Left + third / 2 + static_cast<int32_t>(n) * third, area.Top);
    return message.Answer();
  }

  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const {
    GUI_WINDOW* button = Find(GUI_WND_FAN_TILE_BUTTON);
    if (button == nullptr || !WndIsEnabled(button)) return GUI_RESULT_PASS_TO_BASE;
    message.Out = button;
    return message.Answer();
  }

 private:
  GUI_RECT Readings() const { return {GfxScaleX(16), GfxScaleY(56), Width() - GfxScaleX(16), GfxScaleY(140)}; }
};

GUI_RESULT EasyFanTileProc(GUI_MESSAGE& message) {
  FanTile tile(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: tile.Create(); break;
    case GUI_MSG_DESTROY: tile.Destroy(); break;
    case GUI_MSG_TIMER: tile.Timer(message.P1.U32()); break;
    case GUI_MSG_PAINT: return tile.PaintFanTile(message);
    case GUI_MSG_QUERY_FOCUS: return tile.QueryFocus(message);
    case GUI_MSG_NOTIFY_CLICKED: WndPostMessageTo(message.Target->Parent, &message); break;
    case GUI_MSG_SCREEN_RESIZED:
      for (GUI_WINDOW& button : ChildrenOf(message.Target)) WndRescale(&button);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kFanTileClass = DefineClass<FanTileState, GUI_CLASS_EASY_TILE>(EasyFanTileProc);
