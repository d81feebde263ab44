// GUI_CLASS_MEMORY_INFO_PANEL: what is in each memory slot and, from the bottom up, the memory's main questions.
#include <algorithm>
#include <utility>

#include "gui/controls/questions/question_control.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"
#include "lib/pool.h"
#include "lib/print.h"
#include "lib/strings.h"

namespace {

constexpr uint32_t GUI_WND_MEMORY_QUESTION = 0x20190311;  // and upwards
constexpr uint32_t kRefreshInterval = 503;
constexpr size_t kRowsPerColumn = 4;
constexpr uint32_t kWideScreen = 2048;

// The prompts of these questions each list one property of every slot. Labels and sizes begin with a heading.
enum MemoryQuestion : uint32_t { kLiveQuestion = 0, kLabels = 1, kSizes = 2, kDescriptions = 5, kSpeeds = 6 };

class PromptParts {
 public:
  explicit PromptParts(QUESTION_KEY key) {
    CopyQuestionPrompt(key, text_);
    count_ = UtilStrSplit(text_, kEngineColumnSeparator, parts_, std::size(parts_));
  }
  size_t Count() const { return count_; }
  const char16_t* operator[](size_t index) const { return index < count_ ? parts_[index] : u""; }

 private:
  char16_t text_[256];
  char16_t* parts_[16];
  size_t count_;
};

struct MemoryRows {
  struct Row {
    char16_t Label[32];
    char16_t Value[96];
    bool Empty;
  } Rows[2 * kRowsPerColumn];
  size_t Count;
  int32_t FontSize;
  int32_t ValueX;
};

struct MemoryTileState {
  static constexpr uint16_t kClass = GUI_CLASS_MEMORY_INFO_PANEL;
  uint32_t Timer;
  MemoryRows* Rows;  // owned
};

QUESTION_KEY OfferedQuestion(uint32_t formKey) {
  const QUESTION_KEY key = FormFindQuestionKey(formKey);
  return QuestionIsFreeOf(key, QUESTION_ACCESS_SUPPRESSED | QUESTION_ACCESS_LOCKED) ? key : 0;
}

// One entry may stand for whichever of several questions suits the modules that are fitted.
uint32_t ResolveAlternatives(uint32_t entry) {
  if ((entry & kFormKeyPromptMask) != EngineQuery(ENGINE_QUERY_MEMORY_PANEL_FORM)) return entry;
  for (const auto* key = EngineItem<const uint32_t>(ENGINE_ITEM_MEMORY_PANEL_KEYS); key != nullptr && *key != 0;
       ++key) {
    if (OfferedQuestion(*key) != 0) return *key;
  }
  return entry;
}

class MemoryTile : public EasyTileWith<MemoryTileState> {
 public:
  using EasyTileWith::EasyTileWith;

  void Create() {
    state_.Timer = WndSetTimer(&window_, kRefreshInterval);
    state_.Rows = static_cast<MemoryRows*>(AllocateZeroPool(sizeof(MemoryRows)));
    MemoryPanelBuildRows();
    LayoutMemoryInfoPanel();
  }

  void Destroy() {
    WndKillTimer(std::exchange(state_.Timer, 0));
    FreePool(std::exchange(state_.Rows, nullptr));
  }

  void Timer(uint32_t timer) const {
    if (timer != state_.Timer || !WndIsVisible(&window_)) return;
    if (!IsError(FormRunQuestionCallback(tile_.Question(kLiveQuestion)))) MarkDirty();
  }

  GUI_RESULT Resize(GUI_MESSAGE& message) {
    CallBase(message);
    MemoryPanelBuildRows();
    DestroyTileChildren(window_);
    LayoutMemoryInfoPanel();
    return GUI_RESULT_HANDLED;
  }

  void MemoryPanelBuildRows() {
    if (state_.Rows == nullptr) return;
    MemoryRows& rows = *state_.Rows;
    const PromptParts labels(tile_.Question(kLabels));
    const PromptParts sizes(tile_.Question(kSizes));
    const PromptParts descriptions(tile_.Question(kDescriptions));
    const PromptParts speeds(tile_.Question(kSpeeds));
    const bool twoColumns = labels.Count() > kRowsPerColumn + 1;
    const bool oneSlotPerChannel = static_cast<int64_t>(EngineQuery(ENGINE_QUERY_MEMORY_PANEL_FLAGS)) >= 0;

    rows.Count = 0;
    for (size_t i = 1; i < labels.Count() && i < sizes.Count() && rows.Count < std::size(rows.Rows); ++i) {
      if (oneSlotPerChannel && (i == 1 || i == 3)) continue;
      MemoryRows::Row& row = rows.Rows[rows.Count++];
      Print(row.Label, u"%s ", labels[i]);
      row.Empty = sizes[i][0] == u'-';
      if (row.Empty) {
        StrCopy(row.Value, GetOwnString(STR_NOT_AVAILABLE));
      } else if (!twoColumns || CurrentScreenSize().Width >= kWideScreen) {
        Print(row.Value, u"%s %sGB %sMT/s", descriptions[i - 1], sizes[i], speeds[i - 1]);
      } else {
        Print(row.Value, u"%sGB %sMT/s", sizes[i], speeds[i - 1]);
      }
    }
    FitRows(rows, twoColumns);
  }

  GUI_RESULT MemoryPanelPaintRows(GUI_MESSAGE& message) const {
    CallBase(message);
    Painter painter(message);
    if (!painter || state_.Rows == nullptr) return message.Answer();
    const MemoryRows& rows = *state_.Rows;
    GfxSetTextSize(&painter, rows.FontSize);
    for (size_t k = 0; k < rows.Count; ++k) {
      const MemoryRows::Row& row = rows.Rows[k];
      const int32_t x = k < kRowsPerColumn ? 0 : Width() / 2 - GfxScaleX(kTileLabelX) / 2;
      const int32_t y = GfxScaleY(40) + static_cast<int32_t>(k % kRowsPerColumn) * 3 * rows.FontSize / 2;
      painter.Text(x + GfxScaleX(kTileLabelX), y, row.Label, THEME_COLOR_LABEL);
      painter.Text(x + rows.ValueX, y, row.Value, row.Empty ? THEME_COLOR_LABEL : THEME_COLOR_VALUE);
    }
    return message.Answer();
  }

 private:
  void FitRows(MemoryRows& rows, bool twoColumns) const {
    int32_t labelWidth = 0;
    int32_t valueWidth = 0;
    for (const MemoryRows::Row& row : std::span(rows.Rows, rows.Count)) {
      labelWidth = std::max(labelWidth, TextSize(row.Label, nullptr).Width);
      valueWidth = std::max(valueWidth, TextSize(row.Value, nullptr).Width);
    }
    const int32_t room = (Width() - GfxScaleX(kTileLabelX + 16)) / (twoColumns ? 2 : 1);
    const int32_t widest = std::max({labelWidth + valueWidth, room, 1});
    rows.FontSize = GfxScaleY(kDefaultTextSize) * room / widest;
    // Where the usual column leaves too little room, the values follow the labels closely.
    const bool fitsColumn = GfxScaleX(kTileValueX - kTileLabelX) + valueWidth <= room;
    rows.ValueX = fitsColumn ? GfxScaleX(kTileValueX) : GfxScaleX(kTileLabelX) + labelWidth * room / widest;
  }

  void LayoutMemoryInfoPanel() const {
    const int32_t margin = GfxScaleX(8);
    const int32_t rowHeight = GfxScaleY(36);
    const GUI_RECT area = ClientRect().Inflated(-margin, -margin);
    int32_t y = area.Bottom - rowHeight - margin;
    uint32_t id = GUI_WND_MEMORY_QUESTION;
    const auto* entry = EngineItem<const uint32_t>(ENGINE_ITEM_MEMORY_PANEL_INFO);
    for (; entry != nullptr && *entry != 0; ++entry, ++id) {
      const uint32_t formKey = ResolveAlternatives(*entry);
      const QUESTION_KEY key = OfferedQuestion(formKey);
      if (key == 0) continue;
      CtlCreateQuestionControl(id, &window_, key, area.Left, y, area.Width(), rowHeight, 2 * area.Width() / 3,
                               FormKeyEditorStyle(formKey));
      y -= rowHeight;
    }
  }
};

GUI_RESULT MemoryInfoPanelProc(GUI_MESSAGE& message) {
  MemoryTile tile(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: tile.Create(); break;
    case GUI_MSG_DESTROY: tile.Destroy(); break;
    case GUI_MSG_TIMER: tile.Timer(message.P1.U32()); break;
    case GUI_MSG_REFRESH: tile.MemoryPanelBuildRows(); break;
    case GUI_MSG_SCREEN_RESIZED: return tile.Resize(message);
    case GUI_MSG_PAINT: return tile.MemoryPanelPaintRows(message);
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kMemoryTileClass = DefineClass<MemoryTileState, GUI_CLASS_EASY_TILE>(MemoryInfoPanelProc);
