// GUI_CLASS_EASY_TILE, the base of the dashboard's tiles. It knows the tile's place and form, paints its caption, and
// steers the arrow keys to its neighbours. A derived class that paints calls its base first.
#pragma once

#include "gui/engine/window/window.h"
#include "record/gui_question.h"

inline constexpr uint32_t GUI_WND_EASY_TILE = 0xA2001000;  // plus the EASY_TILE

// Also the position of the tile's form in the option helper's list.
enum EASY_TILE : uint16_t {
  EASY_TILE_SYSTEM_INFO,
  EASY_TILE_QUICK_ACCESS,
  EASY_TILE_QUESTIONS,
  EASY_TILE_CPU_MODE,
  EASY_TILE_MEMORY,
  EASY_TILE_PERIPHERALS,
  EASY_TILE_FAN,
  EASY_TILE_UNUSED,
  EASY_TILE_TOP_ROW,
  EASY_TILE_BOOT_SEQUENCE,
  EASY_TILE_COUNT,
};

struct EASY_TILE_RECORD {
  static constexpr uint16_t kClass = GUI_CLASS_EASY_TILE;
  EASY_TILE Index = {};
  uint16_t FormId = 0;
  uint32_t ControlCount = 0;
  QUESTION_KEY FirstKey = 0;
  char16_t Caption[32] = {};
  TextRef Title = nullptr;
  bool Activatable = false;  // it takes the focus and can be opened

  // 0 beyond the form's last question.
  QUESTION_KEY Question(uint32_t n) const { return n < ControlCount ? FirstKey + n : 0; }
};

// For the tile that has a state of its own.
template <WindowState State>
class EasyTileWith : public WindowWith<State> {
 public:
  explicit EasyTileWith(GUI_WINDOW& window) : WindowWith<State>(window), tile_(StateOf<EASY_TILE_RECORD>(window)) {}

 protected:
  EASY_TILE_RECORD& tile_;
};

// A form id of 0 is none.
void CreateEasyTile(GUI_WINDOW& screen, EASY_TILE index, uint16_t formId);
inline GUI_WINDOW* FindEasyTile(const GUI_WINDOW* screen, EASY_TILE index) {
  return WndFindChild(screen, GUI_WND_EASY_TILE + index);
}
bool EasyTileIsActivatable(GUI_WINDOW& tile);

// For a tile whose children are laid out from its size: after GUI_MSG_SCREEN_RESIZED they make way for new ones.
void DestroyTileChildren(GUI_WINDOW& tile);

// Answers a GUI_MSG_NAV_QUERY, or leaves it to the screen.
GUI_RESULT EasyTileNavQuery(GUI_MESSAGE& message);

// As many lines as the theme asks for. The first frame leaves the caption out; the second has no top.
void EasyDrawTileFrame(GUI_PAINT_CONTEXT* context, GUI_RECT rect, GUI_COLOUR colour);
void EasyDrawTileFrameOpen(GUI_PAINT_CONTEXT* context, const GUI_RECT& rect, GUI_COLOUR colour);
int32_t EasyTileFrameLines();

// The columns in which the system and memory tiles list their labels and values, in design pixels.
inline constexpr int32_t kTileLabelX = 24;
inline constexpr int32_t kTileValueX = 144;
