// Every control in every state, against a reference picture.
#include <string>

#include "gui/controls/tests/control_bench.h"

namespace {

// Fills the desktop in its constructor, so that a finished object only has to be compared with its
// picture. Positions are given for 1920 x 1080 and scaled to the screen in use.
class Gallery : public ControlBench {
 public:
  explicit Gallery(GuiOptions options) : ControlBench(options), screen_(options.Screen) {
    AddStates();
    AddLists();
    AddDisplays();
    // Parks the pointer in the corner, outside the compared area, where it neither shows nor makes
    // a control hover. At 1024 x 768 this gives y = 753, below the limit of 690.
    Move({X(1900), Y(1060)});
  }

 private:
  // Multiplies before dividing, as the ratio alone would be cut to 0 on a small screen. At a width
  // of 1024, 260 becomes 138.
  int X(int x) const { return x * static_cast<int>(screen_.Width) / 1920; }
  int Y(int y) const { return y * static_cast<int>(screen_.Height) / 1080; }

  // One column for each state. The flags are set directly, because a single pointer and a single
  // focus could not put several controls into these states at once.
  void AddStates() {
    static constexpr struct {
      const char16_t* Name;
      uint32_t Flag;
    } kStates[] = {{u"Normal", 0},
                   {u"Disabled", GUI_FLAG_DISABLED},
                   {u"Hover", GUI_FLAG_HOVER},
                   {u"Selected", GUI_FLAG_SELECTED},
                   {u"Pressed", GUI_FLAG_PRESSED},
                   {u"Focused", GUI_FLAG_FOCUS}};
    const auto& t = Toolkit();
    int x = X(80);
    for (const auto& [name, flag] : kStates) {
      GUI_WINDOW* skinned = t.CtlCreateImageButton(1, Parent(), x, Y(240), X(260), Y(48));
      t.CtlApplyButtonSkin(skinned);
      t.WndSetText(skinned, name);
      // In each column but the first the check box is checked too, as its value is derived from
      // the flag.
      for (GUI_WINDOW* control : {t.CtlCreatePushButton(1, Parent(), x, Y(180), X(260), Y(48), name), skinned,
                                  Create(GUI_CLASS_CHECK_BUTTON, {x, Y(300), X(260), 32}, name),
                                  t.CtlCreateCheckBox(1, Parent(), x, Y(360), X(260), Y(36), name, flag != 0),
                                  t.CtlCreateRadioButton(1, Parent(), x, Y(410), X(260), Y(36), name, false),
                                  t.CtlCreateEditBox(1, Parent(), x, Y(460), X(260), Y(40), text_, 8)}) {
        control->SetFlags(flag, true);
        // The flag was changed without a message to the control, so it is asked to draw itself
        // again.
        t.WndMarkDirty(control);
      }
      // Six columns, 300 apart from 80, end at 80 + 5 * 300 + 260 = 1840, within the design width.
      x += X(300);
    }
  }

  void AddLists() {
    const auto& t = Toolkit();
    const TextRef items[] = {u"Plain", u"Selected", u"Hot",    u"Disabled", u"Fifth",
                             u"Sixth", u"Seventh",  u"Eighth", u"Ninth",    u"Tenth"};
    const uint64_t flags[] = {LIST_ITEM_CHECKED, 0, 0, LIST_ITEM_DISABLED};
    for (GUI_WINDOW* list :
         {t.CtlCreateListBox(1, Parent(), X(80), Y(560), X(260), 8 * Y(25) + 2, items, 10),
          t.CtlCreateCheckList(1, Parent(), X(380), Y(560), X(260), 8 * Y(25) + 2, items, 4, flags)}) {
      // Sets the states that come from use, so that a selected, a hot and a disabled row are all
      // in the picture.
      Send(list, GUI_MSG_LIST_SET_FLAGS, 3, LIST_ITEM_DISABLED);
      Send(list, GUI_MSG_LIST_SET_SELECTION, 1);
      Send(list, GUI_MSG_LIST_SET_HOT, 2);
    }
    t.CtlCreateRadioGroup(1, Parent(), u"Radio group", X(680), Y(560), X(300), Y(40), items, 3, 1);
    SCROLL_BAR_DATA horizontal = {.Value = 30, .Maximum = 100};
    t.CtlCreateScrollBar(1, Parent(), X(80), Y(820), X(560), &horizontal);
  }

  void AddDisplays() {
    const auto& t = Toolkit();
    GUI_WINDOW* progress = t.CtlCreateProgressBar(1, Parent(), X(80), Y(880), X(560), Y(36));
    t.WndSetText(progress, u"%d%%");
    Send(progress, GUI_MSG_PROGRESS_SET_VALUE, 50);

    GUI_WINDOW* block = t.CtlCreateTextBlock(1, Parent(), X(1000), Y(560), X(260), Y(140), nullptr);
    // Wrapping is turned on before the text arrives, so the text is broken as it is set.
    Send(block, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_LEFT | GUI_ALIGN_TOP, 0, true);
    t.WndSetText(block, u"A text block breaks its lines where they would not fit.");
    t.CtlCreateStaticPicture(1, Parent(), X(1000), Y(760), 0, 0, THEME_IMAGE_MESSAGE_INFORMATION);
    t.CtlCreatePictureButton(1, Parent(), X(1140), Y(760), 96, 96, THEME_IMAGE_DEVICE_DISK, nullptr);

    // The height of 0 grows with the rows. The controls are made as children of the panel at (0,
    // 0) and get their places when they are added.
    GUI_WINDOW* panel =
        t.CtlCreateFormPanel(1, Parent(), X(1380), Y(560), X(460), 0, X(180), u"Form panel", FORM_LAYOUT_LABELS_LEFT);
    Send(panel, GUI_MSG_FORM_ADD_ROW, u"Number", t.CtlCreateEditBox(1, panel, 0, 0, X(260), Y(40), text_, 8));
    Send(panel, GUI_MSG_FORM_ADD_ROW, u"Action", t.CtlCreatePushButton(1, panel, 0, 0, X(260), Y(48), u"Apply"));
    const TextRef choices[] = {u"Auto", u"Manual", u"Disabled"};
    t.CtlCreateDropDown(1, Parent(), X(1380), Y(880), X(300), 0, choices, 3, 1, false);
    Create(GUI_CLASS_LABEL_BUTTON_ROW, {X(1380), Y(820), X(460), Y(30)}, nullptr,
           LABEL_BUTTON_ROW_DATA{.Separator = u"/", .Gap = 10, .Count = 3, .Captions = {u"One", u"Two", u"Three"}});
  }

  host::Resolution screen_;
  // Shared by the edit boxes, which use the caller's buffer instead of a copy, so it must outlast
  // the method that creates them.
  char16_t text_[8] = u"1.250";
};

TEST(Gallery, LooksAsItShould) {
  // A current and a flat theme, and the classic ones with their own button skins.
  for (const uint32_t theme : {35, 25, 20, 15, 14}) {
    const std::string suffix = std::to_string(theme);
    {
      // The block ends this desktop before the small one is built.
      Gallery gallery({.Theme = theme});
      EXPECT_TRUE(gallery.LooksLike("controls_theme_" + suffix, {0, 160, 1920, 960}));
    }
    // The compared area shrinks with the screen: 160 and 960 of 1080 become about 114 and 683 of
    // 768, taken a little wider here.
    const Gallery small({.Theme = theme, .Screen = {1024, 768}});
    EXPECT_TRUE(small.LooksLike("controls_small_" + suffix, {0, 110, 1024, 690}));
  }
}

}  // namespace
