#include "gui/pages/fans/tests/fan_setup.h"

namespace {

constexpr uint32_t kHandleB = GUI_WND_FAN_SMOOTH_HANDLE + 1;

class SmoothingSetup : public FanSetup {
 public:
  explicit SmoothingSetup(GuiOptions options = {.Machine = {.Volumes = {{}}}}) : FanSetup(std::move(options)) {
    ChooseMode(u"Normal", u"Manual");
    Move({10, 10});  // off the chart
  }

  const FAN_CHART_STATE& Chart() const {
    return *static_cast<const FAN_CHART_STATE*>(
        Toolkit().WndGetWindowClassData(Find(GUI_WND_FAN_CHART), FAN_CHART_STATE::kClass));
  }
  void DragB(int up) {
    const Point from = CentreOf(kHandleB);
    Drag(from, {from.X, from.Y - up});
    Move({10, 10});
  }
};

TEST(FanSmoothing, CancelWritesNothingWhileApplyChangesTheCurveAndTheFan) {
  SmoothingSetup setup;
  const std::vector<uint8_t> curve = setup.Curve(0);
  // With the focus where "Cancel" leaves it.
  setup.Click(u"Quennit");
  setup.Click(u"Cancel");
  setup.Move({10, 10});
  const host::Picture painted = setup.FanChart();

  setup.Click(u"Quennit");
  setup.DragB(200);
  const GUI_POINT b = setup.Chart().Smooth.Controls[1];
  EXPECT_GT(b.Y, setup.Chart().Curve.Points[1].Y + 60);
  setup.Click(u"Cancel");
  setup.Move({10, 10});
  EXPECT_EQ(setup.Curve(0), curve);
  EXPECT_EQ(setup.FanChart().Pixels, painted.Pixels);

  // The control points wait where they were left.
  setup.Click(u"Quennit");
  EXPECT_EQ(setup.Chart().Smooth.Controls[1], b);
  setup.Click(u"Apply");
  setup.Move({10, 10});
  EXPECT_NE(setup.Curve(0), curve);
  EXPECT_NE(setup.FanChart().Pixels, painted.Pixels);
  const ChartCurve& applied = setup.Chart().Curve;
  const SmoothCurve& smooth = setup.Chart().Smooth;
  // Six samples from the first control point on, then the full-speed point at full duty.
  EXPECT_EQ(applied.Points[1].X, smooth.Controls[0].X);
  for (int32_t k = 2; k < applied.FullSpeedIndex(); ++k) EXPECT_GT(applied.Points[k].X, applied.Points[k - 1].X);
  EXPECT_EQ(applied.Points[applied.FullSpeedIndex()], (GUI_POINT{smooth.Controls[3].X, kFanFullDuty}));

  // What the fan now holds is what the chart shows.
  setup.Press(Key::Escape);
  setup.Press(Key::F6);
  EXPECT_EQ(setup.Chart().Curve.Points[3], applied.Points[3]);
}

TEST(FanSmoothing, TheOuterControlPointsKeepTheirDistance) {
  SmoothingSetup setup;
  setup.Click(u"Quennit");
  const SmoothCurve& smooth = setup.Chart().Smooth;
  const Point a = setup.CentreOf(GUI_WND_FAN_SMOOTH_HANDLE);
  setup.Drag(a, {1800, a.Y});  // far past D
  EXPECT_EQ(smooth.Controls[0].X, smooth.Controls[3].X - 3);

  // Nudged as far as it goes, D stays on the chart.
  setup.Click(setup.CentreOf(GUI_WND_FAN_SMOOTH_HANDLE + 3));
  for (int i = 0; i < 40; ++i) setup.Press(Key::Right, Modifier::Shift);
  EXPECT_EQ(smooth.Controls[3].X, kFanMaxTemperature);
  EXPECT_GE(smooth.Controls[3].Y, kFanFullDuty - 1);
}

TEST(FanSmoothing, LooksAsDesigned) {
  for (const uint32_t theme : {35U, 20U}) {
    for (const auto& [suffix, screen] : {std::pair{"", host::Resolution{1920, 1080}}, {"_small", {1024, 768}}}) {
      SmoothingSetup setup({.Theme = theme, .Screen = screen});
      setup.Click(u"Quennit");
      setup.DragB(screen.Height / 6);
      setup.Click(setup.CentreOf(GUI_WND_FAN_POINT_HANDLE + 4));  // disabled: selects nothing
      setup.Move({screen.Width - 10, screen.Height - 10});
      EXPECT_TRUE(setup.LooksLike("fan_smoothing_" + std::to_string(theme) + suffix));
    }
  }
}

}  // namespace
