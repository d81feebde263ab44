// The theme at work inside the graphical setup.
#include "gui/tests/gui_fixture.h"

namespace {

TEST(ThemeInSetup, EachGenerationHasThePiecesForItsComposites) {
  for (const uint32_t theme : {35U, 25U, 14U}) {
    const GuiDesktop gui({.Theme = theme, .Screen = {1024, 768}});
    std::vector<uint32_t> ids = {THEME_IMAGE_PANEL,
                                 THEME_IMAGE_BAR,
                                 THEME_IMAGE_DROP_DOWN_OPEN_ACTIVE,
                                 THEME_IMAGE_PROGRESS_FILL,
                                 THEME_IMAGE_TASK_UPDATE,
                                 THEME_IMAGE_SCROLL_LEFT_ACTIVE,
                                 THEME_IMAGE_SCROLL_THUMB_HORIZONTAL};
    if (theme < THEME_NUMBER_FIRST_CURRENT) {
      ids.insert(ids.end(), {THEME_IMAGE_DIALOG_BUTTON, THEME_IMAGE_TASK_SAVE, THEME_IMAGE_BOOT_SCROLL_UP_ACTIVE});
    }
    for (const uint32_t id : ids) {
      const GUI_BITMAP* image = gui->GfxGetImage(id);
      EXPECT_TRUE(image != nullptr && image->HasPixels()) << "image " << id << " of theme " << theme;
    }
  }
}

TEST(ThemeInSetup, ADialogShowsItsTitleAboveTheRoomItLeavesForContent) {
  GuiDesktop gui;
  GUI_WINDOW* dialog =
      gui->WndCreate(1, gui.Parent(), 600, 300, 600, 400, u"A Title", GUI_FLAG_VISIBLE, GUI_CLASS_DIALOG, nullptr);
  ASSERT_NE(dialog, nullptr);
  gui->WndMarkDirty(gui.Parent());
  gui.Settle();
  EXPECT_TRUE(Shows(gui, u"A Title"));

  GUI_RECT content = dialog->ClientRect();
  gui.Send(dialog, GUI_MSG_DIALOG_CLIENT_RECT, &content);
  EXPECT_EQ(content, (GUI_RECT{36, 86, 564, 364}));
}

}  // namespace
