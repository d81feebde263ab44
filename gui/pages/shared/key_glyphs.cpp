#include "gui/pages/shared/key_glyphs.h"

#include "gui/controls/alignment.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/image/images.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kFavoritesTitle = 2343;

struct TabGlyph {
  uint32_t TitleId;
  THEME_IMAGE Image;
};

constexpr TabGlyph kTabGlyphs[] = {
    {75, THEME_IMAGE_KEY_EXIT},          {2348, THEME_IMAGE_KEY_TUNING}, {2349, THEME_IMAGE_KEY_SETTINGS},
    {2350, THEME_IMAGE_KEY_SYSTEM_INFO}, {2351, THEME_IMAGE_KEY_BOOT},
};

// Returns the glyph's index, which is 0 for an image from outside their range.
uint32_t ShowGlyph(GUI_WINDOW& button, uint32_t keyImage) {
  const uint32_t offset = keyImage - THEME_KEY_GLYPH_FIRST;
  const uint32_t index = offset < THEME_KEY_GLYPH_COUNT ? offset : 0;
  StateOf<IMAGE_BUTTON_DATA>(button).KeyIndex = static_cast<int8_t>(index);
  WndSetStateIcon(&button, GUI_STATE_ALL, keyImage);
  WndSendMessage(&button, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_TOGETHER, GUI_ALIGN_TOGETHER);
  return index;
}

}  // namespace

uint32_t FavoritesKeyImage() {
  return EngineQuery(ENGINE_QUERY_LOBBYO_MODE) != 0 ? THEME_IMAGE_KEY_LOBBYO : THEME_IMAGE_KEY_FAVORITES;
}

uint32_t TabKeyImage(uint32_t titleId) {
  if (titleId == kFavoritesTitle) return FavoritesKeyImage();
  for (const TabGlyph& glyph : kTabGlyphs) {
    if (glyph.TitleId == titleId) return glyph.Image;
  }
  return 0;
}

void SetButtonKeyGlyph(GUI_WINDOW* button, uint32_t keyImage) {
  if (button == nullptr || keyImage == 0) return;
  const uint32_t lit = THEME_KEY_GLYPH_FIRST_LIT + ShowGlyph(*button, keyImage);
  WndSetStateIcon(button, GUI_STATE_HOVER, lit);
  WndSetStateIcon(button, GUI_STATE_FOCUSED, lit);
}

void SetTabKeyGlyph(GUI_WINDOW* tab, uint32_t keyImage) {
  if (tab == nullptr || keyImage == 0) return;
  const uint32_t index = ShowGlyph(*tab, keyImage);
  const uint32_t selected = THEME_KEY_GLYPH_FIRST_SELECTED + index;
  WndSetStateIcon(tab, GUI_STATE_HOVER,
                  GfxGetImage(selected) != nullptr ? selected : THEME_KEY_GLYPH_FIRST_LIT + index);
}
