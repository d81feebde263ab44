#include "gui/controls/buttons/hotkey_button.h"

#include "gui/controls/buttons/button_skins.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr StateLook kLooks[] = {
    {.State = GUI_STATE_ALL, .Image = THEME_IMAGE_BUTTON},
    {.State = GUI_STATE_SELECTED, .Image = THEME_IMAGE_BUTTON_SELECTED},
};

void SetKeyImage(GUI_WINDOW& button, uint32_t image) {
  for (const GUI_STATE state : {GUI_STATE_NORMAL, GUI_STATE_DISABLED, GUI_STATE_SELECTED, GUI_STATE_PRESSED}) {
    WndSetStateIcon(&button, state, image);
  }
  const uint32_t index = image - THEME_KEY_GLYPH_FIRST;
  if (index >= THEME_KEY_GLYPH_COUNT) return;
  StateOf<IMAGE_BUTTON_DATA>(button).KeyIndex = static_cast<int8_t>(index);
  WndSetStateIcon(&button, GUI_STATE_HOVER, THEME_KEY_GLYPH_FIRST_LIT + index);
  WndSetStateIcon(&button, GUI_STATE_FOCUSED, THEME_KEY_GLYPH_FIRST_LIT + index);
  const uint32_t selected = THEME_KEY_GLYPH_FIRST_SELECTED + index;
  if (GfxFindImage(selected) != nullptr) WndSetStateIcon(&button, GUI_STATE_SELECTED, selected);
}

}  // namespace

GUI_WINDOW* CreateHotkeyButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               TextRef caption, uint32_t keyImage) {
  GUI_WINDOW* button = CtlCreateImageButtonEx(id, parent, x, y, width, height, caption);
  if (button == nullptr) return nullptr;
  button->SubId = GUI_SUB_ID_HOTKEY_BUTTON;
  CtlApplyButtonSkin(button);
  ApplyLooks(button, kLooks);
  if (keyImage != 0) SetKeyImage(*button, keyImage);
  if (caption) {
    if (keyImage != 0) WndSendMessage(button, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_TOGETHER, GUI_ALIGN_TOGETHER);
    WndSetText(button, caption);
  }
  return button;
}
