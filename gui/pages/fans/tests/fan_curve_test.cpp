// The fan's record decoded into a curve and back, and the rules by which the chart's points move.
#include <gtest/gtest.h>

#include "gui/pages/fans/chart_curve.h"
#include "gui/pages/fans/fan_curve.h"
#include "gui/tests/bare_machine.h"
#include "lib/protocols.h"

namespace {

// Makes a fan with only the traits a test cares about. Unless told otherwise it has duties, with
// no minimum above 0.
FAN_DESCRIPTOR Descriptor(uint32_t points, FAN_VALUE_MODE mode, bool isSigned, uint32_t dutyKind = 1,
                          uint32_t minimumDuty = 0) {
  FAN_DESCRIPTOR descriptor = {};
  descriptor.DutyKind = dutyKind;
  descriptor.PointCount = points;
  descriptor.SignedValues = isSigned;
  descriptor.ValueMode = mode;
  descriptor.MinimumDuty = minimumDuty;
  return descriptor;
}

// The record stores 0, 5 and 10 after a first value of 20. Counted from the base they are 20 + 0,
// 20 + 5 and 20 + 10. Counted from the previous value they add up to 20, 25 and 35. Absolute ones
// stay as stored.
TEST(FanCurve, ValuesDecodeByTheirModeAndEncodeBackTheSameWay) {
  FAN_CURVE_RECORD record = {.FirstValue = 20};
  for (size_t k = 0; k < 3; ++k) record.Points[k] = {.Temperature = uint8_t(30 + 10 * k), .Value = uint16_t(5 * k)};
  const struct {
    FAN_VALUE_MODE Mode;
    std::array<int32_t, 4> Values;
  } kCases[] = {
      {FAN_VALUE_FROM_BASE, {20, 20, 25, 30}},
      {FAN_VALUE_FROM_PREVIOUS, {20, 20, 25, 35}},
      {FAN_VALUE_ABSOLUTE, {20, 0, 5, 10}},
  };
  for (const auto& [mode, values] : kCases) {
    SCOPED_TRACE(mode);
    const FAN_DESCRIPTOR descriptor = Descriptor(3, mode, false);
    const FAN_CURVE_MODEL model = DecodeFanCurve(record, descriptor);
    // One more than the record stores, because the model's point 0 comes from the record's First
    // fields. Stored point k is therefore the model's point k + 1 throughout these tests.
    ASSERT_EQ(model.PointCount, 4);
    for (size_t k = 0; k < values.size(); ++k) EXPECT_EQ(model.Points[k].Value, values[k]) << k;
    FAN_CURVE_RECORD again = record;
    // Spoils the old values first, so that an encoder which left a value unwritten could not pass
    // by finding the right one already there.
    for (FAN_CURVE_POINT& point : again.Points) point.Value = 0xFFFF;
    EncodeFanCurve(model, descriptor, again);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(int{again.Points[k].Value}, int{record.Points[k].Value}) << k;
  }
}

// The value 15 lies 5 below its base of 20. Without signs it is stored as 0 and the difference is
// lost. With signs it is stored as 5 plus the sign bit, and decoding takes 5 from 20 to give 15
// again.
TEST(FanCurve, AValueBelowItsBaseIsSignedOrStoredAsZero) {
  FAN_CURVE_MODEL model = DecodeFanCurve({.FirstValue = 20}, Descriptor(1, FAN_VALUE_FROM_BASE, false));
  model.Points[1].Value = 15;
  FAN_CURVE_RECORD record = {.FirstValue = 20};
  EncodeFanCurve(model, Descriptor(1, FAN_VALUE_FROM_BASE, false), record);
  EXPECT_EQ(int{record.Points[0].Value}, 0);
  EncodeFanCurve(model, Descriptor(1, FAN_VALUE_FROM_BASE, true), record);
  EXPECT_EQ(int{record.Points[0].Value}, FAN_CURVE_VALUE_SIGN | 5);
  EXPECT_EQ(DecodeFanCurve(record, Descriptor(1, FAN_VALUE_FROM_BASE, true)).Points[1].Value, 15);
}

TEST(FanCurve, DutiesAreKeptWithinTheirRangeAndOnlyWhereTheFanHasThem) {
  FAN_CURVE_RECORD record = {.FirstDuty = 10};
  record.Points[0] = {.Temperature = 40, .Duty = 77};
  FAN_CURVE_MODEL model = DecodeFanCurve(record, Descriptor(1, FAN_VALUE_ABSOLUTE, false, 1, 60));
  // Decoding lifts only the model's first duty to the minimum, from 10 to 60. The record's first
  // duty stays readable in point 0, and encoding cuts 300 down to 255, the most a byte can hold.
  EXPECT_EQ(model.FirstDuty, 60);
  EXPECT_EQ(model.Points[0].Duty, 10);  // as stored
  model.FirstDuty = 300;
  model.Points[1].Duty = 99;
  EncodeFanCurve(model, Descriptor(1, FAN_VALUE_ABSOLUTE, false, 1), record);
  EXPECT_EQ(int{record.FirstDuty}, 255);
  EXPECT_EQ(int{record.Points[0].Duty}, 99);
  EncodeFanCurve(model, Descriptor(1, FAN_VALUE_ABSOLUTE, false, 0), record);
  // For a fan whose DutyKind is 0 the encoder leaves stored duties alone: the model now says 12,
  // yet the record keeps its 99.
  model.Points[1].Duty = 12;
  EncodeFanCurve(model, Descriptor(1, FAN_VALUE_ABSOLUTE, false, 0), record);
  EXPECT_EQ(int{record.Points[0].Duty}, 99);
}

// The board's fans: absolute, with duties, and nine stored points of which the chart shows six.
ChartCurve BoardCurve() {
  FAN_CURVE_RECORD record = {
      .StartTemperature = 10, .FirstTemperature = 20, .FullSpeedTemperature = 70, .FirstDuty = 66, .FirstValue = 5};
  // Pairs of temperature and duty. The full-speed point is the first at 70 degrees, and the rest
  // repeat it. The values are not zero, which keeps the curve from being drawn as steps.
  constexpr uint8_t kPoints[][2] = {{30, 132}, {40, 153}, {50, 163}, {60, 175}, {65, 204},
                                    {70, 255}, {70, 255}, {70, 255}, {70, 255}};
  for (size_t k = 0; k < FAN_CURVE_POINT_COUNT; ++k)
    record.Points[k] = {.Temperature = kPoints[k][0], .Duty = kPoints[k][1], .Value = 3};
  return ChartCurve::Of(DecodeFanCurve(record, Descriptor(9, FAN_VALUE_ABSOLUTE, false, 1, 20)));
}

// A stand-in for the fan service that counts the curves written to it.
struct CountingFanService {
  // Static because the service's functions are lambdas without captures and can reach nothing
  // else. The count is not reset, so the test below relies on being the first to write through
  // this service in the process.
  static inline int Writes = 0;
  static inline uint16_t LastFan = 0;
  static constexpr FAN_CONTROL_PROTOCOL kService = {
      .GetDescriptor =
          [](uint16_t, FAN_DESCRIPTOR* descriptor) {
            *descriptor = Descriptor(2, FAN_VALUE_ABSOLUTE, false);
            return EFI_SUCCESS;
          },
      .ReadCurve =
          [](uint16_t, FAN_CURVE_RECORD* curve) {
            *curve = {.FirstValue = 20};
            return EFI_SUCCESS;
          },
      .WriteCurve =
          [](uint16_t fanId, const FAN_CURVE_RECORD*) {
            ++Writes;
            LastFan = fanId;
            return EFI_SUCCESS;
          },
  };
};

// A question of a fan that changes has the fan's curve written again. Once the service is gone the hook says so, and
// nothing goes to the service it found before.
TEST(FanCurve, AChangedQuestionRewritesTheCurveWhileTheServiceIsThere) {
  const BareMachine machine;
  // No service is installed yet, so there is nothing to read or write for the fan.
  EXPECT_EQ(FanQuestionChangedHook({}, 3), EFI_NOT_FOUND);

  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(InstallProtocol(handle, gFanControlProtocolGuid, &CountingFanService::kService), EFI_SUCCESS);
  EXPECT_EQ(FanQuestionChangedHook({}, 3), EFI_SUCCESS);
  EXPECT_EQ(CountingFanService::Writes, 1);
  EXPECT_EQ(CountingFanService::LastFan, 3);

  // The interface must be the very pointer that was installed. The cast is there because the boot
  // service takes it without const.
  ASSERT_EQ(gBS->UninstallProtocolInterface(handle, &gFanControlProtocolGuid,
                                            const_cast<FAN_CONTROL_PROTOCOL*>(&CountingFanService::kService)),
            EFI_SUCCESS);
  // Another fan's number is used here, and the count still standing at 1 shows that the service
  // found earlier was not called again.
  EXPECT_EQ(FanQuestionChangedHook({}, 4), EFI_NOT_FOUND);
  EXPECT_EQ(CountingFanService::Writes, 1);
}

TEST(ChartCurve, PointsKeepTheirPinsAndCannotPassTheirNeighbours) {
  ChartCurve curve = BoardCurve();
  ASSERT_EQ(curve.Count, 9);
  EXPECT_FALSE(curve.Steps);

  // The start moves only in temperature: 200 is refused and its duty stays at the minimum of 20.
  curve.Move(0, {15, 200});
  EXPECT_EQ(curve.Points[0], (GUI_POINT{15, 20}));
  // The full-speed point is pinned to duty 255, so only the 80 is taken. The last point goes along
  // with it.
  curve.Move(curve.FullSpeedIndex(), {80, 100});
  EXPECT_EQ(curve.Points[curve.FullSpeedIndex()], (GUI_POINT{80, 255}));
  EXPECT_EQ(curve.Points[curve.Count - 1], (GUI_POINT{80, 255}));
  // The wanted 58 stops at the neighbour's 50. Points 3 and 4 then share a temperature, and the
  // slope of a segment without width is the fixed 0x7FF, not a division by zero.
  curve.Move(3, {58, 160});  // between 30 and 50 degrees
  EXPECT_EQ(curve.Points[3].X, 50);
  EXPECT_EQ(curve.FanSegmentSlope(3), 0x7FF);

  // Decoded from an empty record, so the temperatures and duties checked below can only have come
  // from StoreInto. The model has ten points, and those after the full-speed point must be filled
  // with full duty as well.
  FAN_CURVE_MODEL model = DecodeFanCurve({}, Descriptor(9, FAN_VALUE_ABSOLUTE, false));
  curve.StoreInto(model);
  EXPECT_EQ(model.FullSpeedTemperature, 80);
  EXPECT_EQ(model.Points[6].Temperature, 80);  // the full-speed point
  for (int32_t k = 7; k < model.PointCount; ++k) EXPECT_EQ(model.Points[k].Duty, 255) << k;
}

// The lower bounds belong to the inside and the upper ones do not: (30, 132) is held, but a
// temperature of 50 or a duty of 163 is not. At the start only the duty 20 itself is inside.
TEST(ChartCurve, OnlyWhatLiesShortOfTheNeighboursCountsAsInside) {
  const ChartCurve curve = BoardCurve();
  const PointLimits middle = curve.LimitsOf(3);  // between (30, 132) and (50, 163)
  const PointLimits start = curve.LimitsOf(0);   // at the minimum duty, up to 20 degrees
  const struct {
    const PointLimits& Limits;
    GUI_POINT Point;
    bool Inside;
  } kCases[] = {
      {middle, {30, 132}, true}, {middle, {49, 162}, true}, {middle, {50, 150}, false}, {middle, {40, 163}, false},
      {start, {19, 20}, true},   {start, {20, 20}, false},  {start, {10, 21}, false},
  };
  for (const auto& [limits, point, inside] : kCases) {
    EXPECT_EQ(limits.Holds(point), inside) << point.X << "," << point.Y;
  }
}

// Dragged straight up or across, a handle keeps the other coordinate, however the pixels fall.
TEST(ChartScale, APointsOwnPixelLeadsBackToIt) {
  // The smallest sizes give a degree or a duty step about one pixel each, the tightest case for a
  // round trip. The chart's corner lies at (17, 9) and not at the origin, so an offset forgotten
  // in one direction shows up.
  for (const int32_t width : {100, 486, 653, 912, 1700}) {
    for (const int32_t height : {255, 330, 448, 630}) {
      const ChartScale scale = {GUI_RECT::At(17, 9, width, height)};
      for (int32_t x = 0; x <= kFanMaxTemperature; ++x) {
        for (int32_t y = 0; y <= kFanFullDuty; y += 5) {
          ASSERT_EQ(scale.FromPixel(scale.ToPixel({x, y})), (GUI_POINT{x, y})) << width << "x" << height;
        }
      }
    }
  }
}

// The stored values are all zero, which is what makes Steps true. The slope is then 0 although the
// duties at the two ends of the segment differ.
TEST(ChartCurve, ACurveWithoutValuesIsDrawnAsSteps) {
  FAN_CURVE_RECORD record = {.FullSpeedTemperature = 60};
  for (size_t k = 0; k < 3; ++k) record.Points[k] = {.Temperature = uint8_t(30 + 10 * k), .Duty = uint8_t(80 + k)};
  const ChartCurve curve = ChartCurve::Of(DecodeFanCurve(record, Descriptor(3, FAN_VALUE_ABSOLUTE, false)));
  EXPECT_TRUE(curve.Steps);
  EXPECT_EQ(curve.FanSegmentSlope(1), 0);
}

// Segment 3 must end up no flatter than segment 2, which leads to the raised point. Point 4
// therefore cannot stay at its 163 and is pushed up, but no point short of full speed may be
// pushed beyond 255.
TEST(ChartCurve, RaisingAPointOfAnUnsignedCurveRaisesTheFlatterOnesAfterIt) {
  ChartCurve curve = BoardCurve();
  const int32_t before = curve.Points[4].Y;
  curve.Move(3, {40, 200});
  EXPECT_GT(curve.Points[4].Y, before);
  EXPECT_GE(static_cast<uint32_t>(curve.FanSegmentSlope(3)), static_cast<uint32_t>(curve.FanSegmentSlope(2)));
  for (int32_t k = 4; k < curve.FullSpeedIndex(); ++k) EXPECT_LE(curve.Points[k].Y, 255);
}

}  // namespace
