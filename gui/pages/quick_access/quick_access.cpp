#include "gui/pages/quick_access/quick_access.h"

#include <algorithm>
#include <utility>

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/questions/question_control.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/fans/fan_curve.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"

namespace {

constexpr uint32_t GUI_WND_QUICK_ACCESS_QUESTION = 0xDC000000;  // plus the key's index
constexpr uint32_t GUI_WND_QUICK_ACCESS_ORDER_BUTTON = 0xDC010000;
constexpr uint32_t GUI_WND_QUICK_ACCESS_POPUP = 0xDC020000;
constexpr size_t kPanelQuestions = 9;
constexpr size_t kPopupQuestions = 32;
constexpr int32_t kGap = 16;  // design pixels

// A stored order that names a question which this firmware lacks goes back to the defaults, but only once, since those
// may name one too.
constinit bool gOrderRepaired = false;

std::span<const uint32_t> KeysUpToZero(const uint32_t* keys, size_t limit) {
  size_t count = 0;
  while (keys != nullptr && count < limit && keys[count] != 0) ++count;
  return {keys, count};
}

std::span<const uint32_t> FindGroup(uint32_t groupKey) {
  const auto* group = EngineItem<const uint32_t>(ENGINE_ITEM_QUICK_ACCESS_KEYS);
  while (group != nullptr && *group != 0) {
    const std::span<const uint32_t> keys = KeysUpToZero(group + 1, SIZE_MAX);
    if (*group == groupKey) return keys.first(std::min(keys.size(), kPopupQuestions));
    group += keys.size() + 2;
  }
  return {};
}

// Replaces the window's question controls, row by row. Returns how many there are.
int32_t FillQuickAccessPanel(GUI_WINDOW& window, GUI_SIZE cell, const GUI_RECT& area, std::span<const uint32_t> keys) {
  for (GUI_WINDOW& child : ChildrenOf(&window)) {
    if (child.Id - GUI_WND_QUICK_ACCESS_QUESTION < kPopupQuestions) WndDestroy(&child);
  }
  int32_t count = 0;
  GUI_POINT at = area.Origin();
  for (uint32_t i = 0; i < keys.size(); ++i) {
    const QUESTION_KEY key = FormFindQuestionKey(keys[i]);
    if (key == 0) continue;
    GUI_WINDOW* control =
        CtlCreateQuestionControl(GUI_WND_QUICK_ACCESS_QUESTION + i, &window, key, at.X, at.Y, cell.Width, cell.Height,
                                 (2 * cell.Width + 1) / 3, FormKeyEditorStyle(keys[i]));
    const bool steersFan =
        static_cast<int64_t>(EngineCheck(ENGINE_CHECK_QUICK_ACCESS_ITEM, keys[i] & kFormKeyPromptMask)) >= 0;
    if (control != nullptr && steersFan)
      WndSendMessage(control, GUI_MSG_QUESTION_SET_CHANGE_HOOK, &FanQuestionChangedHook, FormKeyFormId(keys[i]));
    ++count;
    at.X += cell.Width + GfxScaleX(kGap);
    if (at.X >= area.Right) at = {area.Left, at.Y + cell.Height + GfxScaleX(kGap)};
  }
  return count;
}

// --- The panel ---

std::span<const uint32_t> PanelKeys() { return KeysUpToZero(QuickAccessOrder().data(), kPanelQuestions); }

void LayoutQuickAccessPanel(GUI_WINDOW& panel) {
  const auto isStale = [](uint32_t key) { return FormFindQuestionKey(key) == 0; };
  if (std::ranges::any_of(PanelKeys(), isStale) && !std::exchange(gOrderRepaired, true)) ResetQuickAccessOrder();

  const int32_t gap = GfxScaleX(kGap);
  const int32_t caption = GfxScaleY(24);
  GUI_RECT area = panel.ClientRect().Inflated(-gap, -gap);
  area.Top += caption;
  FillQuickAccessPanel(panel, {(area.Width() - 2 * gap) / 3, (panel.Height() - 4 * gap - caption) / 4}, area,
                       PanelKeys());
  WndPostId(panel.Parent, GUI_MSG_ASSIGN_TAB_ORDER);
  WndMarkDirty(&panel);
}

void CreatePanel(GUI_WINDOW& panel) {
  constexpr StateLook kLooks[] = {{.State = GUI_STATE_ALL, .Icon = THEME_IMAGE_REORDER},
                                  {.State = GUI_STATE_HOVER, .Icon = THEME_IMAGE_REORDER_ACTIVE},
                                  {.State = GUI_STATE_FOCUSED, .Icon = THEME_IMAGE_REORDER_ACTIVE}};
  if (GUI_WINDOW* button = CtlCreateImageButton(GUI_WND_QUICK_ACCESS_ORDER_BUTTON, &panel, GfxScaleX(1320),
                                                GfxScaleY(10), GfxScaleX(18), GfxScaleY(18))) {
    ApplyLooks(button, kLooks);
    WndSetStateBorder(button, GUI_STATE_ALL, 0, 0);
    WndSendMessage(button, GUI_MSG_IMAGE_BUTTON_SET_ICON_MODE, GUI_ICON_FILL);
  }
  StateOf<EASY_TILE_RECORD>(panel).Title = STR_QUICK_ACCESS;
  WndPostId(&panel, GUI_MSG_QUICK_ACCESS_REBUILD);
}

GUI_RESULT QuickAccessPanelProc(GUI_MESSAGE& message) {
  GUI_WINDOW& panel = *message.Target;
  switch (message.Id) {
    case GUI_MSG_CREATE: CreatePanel(panel); break;
    case GUI_MSG_QUICK_ACCESS_REBUILD: LayoutQuickAccessPanel(panel); return message.Answer();
    // Each question control reads its question again, which another page may have changed.
    case GUI_MSG_REFRESH:
      for (GUI_WINDOW& control : ChildrenOf(&panel)) {
        if (control.Id - GUI_WND_QUICK_ACCESS_QUESTION < kPanelQuestions) WndSendId(&control, GUI_MSG_REFRESH);
      }
      break;
    case GUI_MSG_SCREEN_RESIZED:
      DestroyTileChildren(panel);
      CreatePanel(panel);
      break;
    case GUI_MSG_NOTIFY_CLICKED:
      if (message.P1.U32() == GUI_WND_QUICK_ACCESS_ORDER_BUTTON) OpenQuickAccessOrder(&panel);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

// --- The popup ---

struct PopupState {
  static constexpr uint16_t kClass = GUI_CLASS_QUICK_ACCESS_POPUP;
  std::span<const uint32_t> Keys;
};

class Popup : public WindowWith<PopupState> {
 public:
  using WindowWith::WindowWith;

  void Build() const {
    const GUI_SIZE cell = {GfxScaleX(600), GfxScaleY(72)};
    const GUI_RECT content = DialogContentRect(window_);
    const int32_t count =
        FillQuickAccessPanel(window_, cell, GUI_RECT::At(content.Left, content.Top, cell.Width, 0), state_.Keys);
    GUI_WINDOW* first = nullptr;
    for (uint32_t i = 0; i < state_.Keys.size(); ++i) {
      GUI_WINDOW* control = WndFindChild(&window_, GUI_WND_QUICK_ACCESS_QUESTION + i);
      if (control == nullptr) continue;
      WndSendMessage(control, GUI_MSG_SET_FONT, 0, GuiGetThemeColor(THEME_COLOR_DIALOG_TEXT));
      if (first == nullptr) first = control;
    }
    CtlFitAndCenterDialog(&window_, {cell.Width, count * cell.Height + (count - 1) * GfxScaleX(kGap)});
    DialogSetDefaultFocus(window_, first);
  }

  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    CallBase(message);
    const GUI_RECT content = DialogContentRect(window_);
    const uint16_t background = window_.Styles[GUI_STATE_NORMAL].Background;
    if (Painter painter(message); painter && background != 0)
      GfxDrawSkin(&painter, GuiGetStyleEntry(background), &content);
    return message.Answer();
  }
};

GUI_RESULT QuickAccessPopupProc(GUI_MESSAGE& message) {
  const Popup popup(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: popup.Build(); break;
    case GUI_MSG_QUICK_ACCESS_REBUILD: popup.Build(); return message.Answer();
    case GUI_MSG_PAINT: return popup.Paint(message);
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kQuickAccessPanelClass =
    DefineClass<GUI_CLASS_QUICK_ACCESS_PANEL, GUI_CLASS_EASY_TILE>(QuickAccessPanelProc);
extern constexpr WindowClass kQuickAccessPopupClass = DefineClass<PopupState, GUI_CLASS_DIALOG>(QuickAccessPopupProc);

std::span<const uint32_t> QuickAccessOrder() {
  return KeysUpToZero(UiSettings() != nullptr ? UiSettings()->QuickAccessOrder : nullptr, QUICK_ACCESS_SLOTS);
}

std::span<const uint32_t> DefaultQuickAccessOrder() {
  return KeysUpToZero(GUI_WORD(EngineQuery(ENGINE_QUERY_QUICK_ACCESS_DEFAULTS)).As<const uint32_t*>(),
                      QUICK_ACCESS_SLOTS);
}

void StoreQuickAccessOrder(std::span<const uint32_t> keys) {
  for (size_t i = 0; UiSettings() != nullptr && i < QUICK_ACCESS_SLOTS; ++i)
    UiSettings()->QuickAccessOrder[i] = i < keys.size() ? keys[i] : 0;
}

void ResetQuickAccessOrder() { StoreQuickAccessOrder(DefaultQuickAccessOrder()); }

void OpenQuickAccessPopup(uint32_t groupKey) {
  const std::span<const uint32_t> keys = FindGroup(groupKey);
  if (keys.empty()) {
    CtlMessageBox(u"Not support yet", STR_QUICK_ACCESS, MESSAGE_BOX_ICON_INFORMATION);
  } else if (const ReentryGuard guard{GUI_WND_QUICK_ACCESS_POPUP}) {
    CtlRunDialog(GUI_WND_QUICK_ACCESS_POPUP, groupKey & kFormKeyPromptMask, GUI_CLASS_QUICK_ACCESS_POPUP,
                 CreateData(PopupState{keys}));
  }
}
