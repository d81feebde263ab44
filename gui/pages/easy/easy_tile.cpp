#include "gui/pages/easy/easy_tile.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/pages/shared/menu_selector.h"
#include "gui/pages/shared/painter.h"

namespace {

struct TileLayout {
  GUI_RECT Design;
  GUI_CLASS_ID Class;
  bool Titled = true;  // after its form
};

constexpr TileLayout EASY_TILE_LAYOUT[EASY_TILE_COUNT] = {
    {{40, 200, 504, 564}, GUI_CLASS_SYSTEM_INFO_TILE},
    {{536, 724, 1880, 998}, GUI_CLASS_QUICK_ACCESS_PANEL},
    {{520, 200, 1440, 440}, GUI_CLASS_QUESTION_TILES_PANEL, false},
    {{1456, 200, 1880, 432}, GUI_CLASS_CPU_MODE_TILE, false},
    {{40, 580, 504, 998}, GUI_CLASS_MEMORY_INFO_PANEL},
    {{1024, 448, 1424, 708}, GUI_CLASS_PERIPHERALS_TILE},
    {{536, 448, 1008, 708}, GUI_CLASS_FAN_TILE},
    {{1440, 440, 1880, 716}, GUI_CLASS_EASY_TILE},
    {kMenuRowRect, GUI_CLASS_OPTION_BUTTON_TILE, false},
    {{1456, 448, 1880, 708}, GUI_CLASS_BOOT_SEQUENCE_TILE},
};

constexpr int32_t kSeam = 2;  // between neighbours that touch in the table
constexpr uint64_t kFeatureFixedBootOrder = 0;
constexpr GUI_COLOUR kFrameFade = 0x080808;

class EasyTile : public WindowWith<EASY_TILE_RECORD> {
 public:
  using WindowWith::WindowWith;

  void CopyCaption() {
    state_.Caption[0] = 0;
    GuiCopyString(state_.Title, state_.Caption, std::size(state_.Caption));
  }

  void Paint(const GUI_MESSAGE& message) const {
    Painter painter(message);
    if (!painter) return;
    const GUI_RECT area = ClientRect().Inflated(-GfxScaleX(16), -GfxScaleY(8));
    THEME_COLOR ink = THEME_COLOR_TILE_CAPTION;
    if (EasyTileIsActivatable(window_) && (Has(GUI_FLAG_FOCUS) || Has(GUI_FLAG_HOVER))) {
      ink = Has(GUI_FLAG_FOCUS) ? THEME_COLOR_TILE_CAPTION_FOCUSED : THEME_COLOR_TILE_CAPTION_HOVER;
      const GUI_RECT bar = {area.Left, area.Top, area.Right - GfxScaleX(32), area.Top + painter.LineHeight()};
      if (const GUI_COLOUR fill = GuiGetThemeColor(THEME_COLOR_TILE_CAPTION_BAR)) WndFillRect(&painter, bar, fill);
    }
    if (state_.Caption[0] != 0) painter.Text(area.Left, area.Top, state_.Caption, ink);
  }

  void Place() const {
    GUI_RECT rect = EASY_TILE_LAYOUT[state_.Index].Design;
    GfxScaleRect(&rect);
    WndSetBounds(&window_, rect.Left, rect.Top, rect.Width(), rect.Height() - kSeam);
  }

  void ShowActive(GUI_POINTER_SHAPE shape) const {
    if (!EasyTileIsActivatable(window_)) return;
    WndSetPointerShape(shape);
    MarkDirty();
  }
};

GUI_RESULT EasyTileBaseProc(GUI_MESSAGE& message) {
  EasyTile tile(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE:
    case GUI_MSG_REFRESH: tile.CopyCaption(); break;
    case GUI_MSG_PAINT: tile.Paint(message); return message.Answer();
    case GUI_MSG_SCREEN_RESIZED: tile.Place(); break;
    case GUI_MSG_NAV_QUERY: return EasyTileNavQuery(message);
    case GUI_MSG_POINTER_ENTER: tile.ShowActive(GUI_POINTER_HAND); break;
    case GUI_MSG_POINTER_LEAVE: tile.ShowActive(GUI_POINTER_ARROW); break;
    case GUI_MSG_FOCUS_CHANGED: WndMarkDirty(message.Target); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kEasyTileClass = DefineClass<EASY_TILE_RECORD, GUI_CLASS_DEFAULT>(EasyTileBaseProc);

void CreateEasyTile(GUI_WINDOW& screen, EASY_TILE index, uint16_t formId) {
  const TileLayout& layout = EASY_TILE_LAYOUT[index];
  EASY_TILE_RECORD record = {.Index = index, .FormId = formId};
  if (formId != 0) {
    const uint32_t page = FormFindPageByFormId(formId);
    record.ControlCount = QuestionKeyIndex(page);
    record.FirstKey = MakeQuestionKey(QuestionKeyPage(page), 0);
    if (layout.Titled) record.Title = FormGetPageTitle(formId, /*asText=*/false);
  }
  record.Activatable = index == EASY_TILE_BOOT_SEQUENCE && !gEngine.Services->QueryFeature(kFeatureFixedBootOrder);

  GUI_RECT rect = layout.Design;
  rect.Bottom -= kSeam;
  GfxScaleRect(&rect);
  const bool isSelector = index == EASY_TILE_TOP_ROW && gTheme.CompactHeader;
  WndCreate(GUI_WND_EASY_TILE + index, &screen, rect.Left, rect.Top, rect.Width() - kSeam, rect.Height() - kSeam,
            nullptr, record.Activatable ? GUI_FLAG_CONTROL : GUI_FLAG_VISIBLE,
            isSelector ? GUI_CLASS_MODE_SELECTOR_TILE : layout.Class, CreateData(record));
}

bool EasyTileIsActivatable(GUI_WINDOW& tile) {
  return StateOf<EASY_TILE_RECORD>(tile).Activatable && !tile.Has(GUI_FLAG_DISABLED);
}

void DestroyTileChildren(GUI_WINDOW& tile) {
  for (GUI_WINDOW& child : ChildrenOf(&tile)) WndDestroy(&child);
  WndPostId(tile.Parent, GUI_MSG_ASSIGN_TAB_ORDER);
}

int32_t EasyTileFrameLines() { return static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_TILE_FRAME_LINES, 3)); }

void EasyDrawTileFrame(GUI_PAINT_CONTEXT* context, GUI_RECT rect, GUI_COLOUR colour) {
  rect.Top += GfxScaleY(32);
  for (int32_t line = 0; line < EasyTileFrameLines(); ++line, colour -= kFrameFade)
    WndDrawFrame(context, rect.Inflated(-line, -line), colour);
}

void EasyDrawTileFrameOpen(GUI_PAINT_CONTEXT* context, const GUI_RECT& rect, GUI_COLOUR colour) {
  constexpr int32_t kRisePerLine = 7;
  for (int32_t line = 0; line < EasyTileFrameLines(); ++line, colour -= kFrameFade) {
    const GUI_RECT at = {rect.Left + line, rect.Top - kRisePerLine * line, rect.Right - 1 - line,
                         rect.Bottom - 1 - line};
    WndDrawLine(context, at.Left, at.Bottom, at.Right, at.Bottom, colour);
    WndDrawLine(context, at.Left, at.Top, at.Left, at.Bottom, colour);
    WndDrawLine(context, at.Right, at.Top, at.Right, at.Bottom, colour);
  }
}
