#include "gui/controls/popups/popup_styles.h"

#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

// The default of the stripes metric, which no pair of colours would be.
constexpr uint64_t kNoStripes = 1;

void SetWord(uint16_t& word, GUI_WORD index) {
  if (index.U16() != GUI_STYLE_KEEP) word = index.U16();
}

}  // namespace

GUI_RESULT PopupHandleStyleMessage(GUI_MESSAGE& message) {
  GUI_STATE_STYLE& styles = message.Target->Styles;
  switch (message.Id) {
    case GUI_MSG_POPUP_SET_BACKGROUNDS:
      SetWord(styles[GUI_STATE_SELECTED].Background, message.P1);
      SetWord(styles[GUI_STATE_HOVER].Background, message.P2);
      SetWord(styles[GUI_STATE_NORMAL].Background, message.P3);
      SetWord(styles[kPopupExtrasState].Background, message.P4);
      break;
    case GUI_MSG_POPUP_SET_TEXTS:
      SetWord(styles[GUI_STATE_SELECTED].Text, message.P1);
      SetWord(styles[GUI_STATE_HOVER].Text, message.P2);
      SetWord(styles[GUI_STATE_NORMAL].Text, message.P3);
      SetWord(styles[GUI_STATE_DISABLED].Text, message.P4);
      SetWord(styles[kPopupExtrasState].Text, message.Out);
      break;
    case GUI_MSG_POPUP_SET_ICONS:
      SetWord(styles[GUI_STATE_SELECTED].Icon, message.P1);
      SetWord(styles[GUI_STATE_HOVER].Icon, message.P2);
      SetWord(styles[GUI_STATE_NORMAL].Icon, message.P3);
      SetWord(styles[GUI_STATE_DISABLED].Icon, message.P3);
      break;
    case GUI_MSG_POPUP_SET_BORDERS:
      SetWord(styles[GUI_STATE_NORMAL].Border, message.P1);
      SetWord(styles[kPopupExtrasState].Border, message.P2);
      break;
    default: return GUI_RESULT_PASS_TO_BASE;
  }
  WndMarkDirty(message.Target);
  return message.Answer();
}

PopupRowBackgrounds ThemedPopupRowBackgrounds() {
  const uint64_t highlight = GuiGetThemeMetric(THEME_METRIC_ROW_HIGHLIGHT_IMAGE, THEME_IMAGE_ROW_HIGHLIGHT);
  PopupRowBackgrounds backgrounds = {.Selected = GfxInternStyle(GfxGetImage(highlight), 0), .Even = 0, .Odd = 0};
  if (const uint64_t stripes = GuiGetThemeMetric(THEME_METRIC_ROW_STRIPES, kNoStripes); stripes != kNoStripes) {
    backgrounds.Even = GfxInternStyle(nullptr, static_cast<GUI_COLOUR>(stripes >> 32));
    backgrounds.Odd = GfxInternStyle(nullptr, static_cast<GUI_COLOUR>(stripes));
  }
  return backgrounds;
}
