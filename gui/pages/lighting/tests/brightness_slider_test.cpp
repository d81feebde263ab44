/*
 * Drives one brightness slider on a test bench, first by setting its value, then by a click and a
 * drag, and compares the knob, the painted track and the reported colour words. One pixel of track
 * is one step of brightness, so the expected knob positions are the brightness values themselves.
 */
#include "gui/controls/tests/control_bench.h"
#include "gui/pages/lighting/color_picker.h"

namespace {

TEST(BrightnessSlider, TheTrackAndTheKnobChooseTheBrightness) {
  ControlBench gui;
  GUI_WINDOW* slider = gui.Create(GUI_CLASS_BRIGHTNESS_SLIDER, {100, 300, 300, 60}, nullptr);
  gui->WndSetValue(slider, HSV{85, 255, 128}.Word());
  gui.Settle();
  const GUI_WINDOW* knob = gui->WndFindDescendant(slider, GUI_WND_RGB_SLIDER_KNOB);
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->Rect.Left, 128);
  // The hotspot is the track's inset from the slider's left edge, so brightness 200 is clicked at
  // 100 + hotspot + 200.
  const int hotspot = gui->GfxGetImage(THEME_IMAGE_SLIDER_KNOB)->Hotspot().X;
  // The track runs from black to the full green.
  EXPECT_EQ(gui.Frame().At(100 + hotspot, 312), 0x000000);
  EXPECT_EQ(gui.Frame().At(100 + hotspot + 255, 312) >> 8 & 0xFF, 0xFF);

  gui.Click({100 + hotspot + 200, 312});
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_SELECTION), (Values{HSV{85, 255, 200}.Word()}));
  EXPECT_EQ(knob->Rect.Left, 200);

  const Point grip = ControlBench::CentreOf(knob);
  gui.Drag(grip, {grip.X - 50, grip.Y + 30});  // the knob keeps to its row
  EXPECT_EQ(knob->Rect.Left, 150);
  EXPECT_EQ(knob->Rect.Top, 16);
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_SELECTION).back(), (HSV{85, 255, 150}.Word()));
  EXPECT_EQ(gui.Received(GUI_MSG_NOTIFY_DRAG_BEGIN).size(), 1);
  EXPECT_EQ(gui.Received(GUI_MSG_NOTIFY_DRAG_END).size(), 1);
}

}  // namespace
