/*
 * Turns a temperature into a fan's duty by its curve, and that duty into a speed.
 */
#include "platform/board/chassis.h"

#include <algorithm>

uint8_t FanCurve::DutyAt(uint8_t temperature) const {
  if (temperature >= FullSpeedTemperature || PointCount == 0) return kFullDuty;
  if (temperature < StartTemperature) return 0;
  int duty = Points[0].Duty;
  for (const Point& point : std::span(Points).first(PointCount)) {
    // The last listed point that is reached wins, so points go in rising order: 40 degrees, duty
    // 100 and slope 16 give 110 at 45 degrees.
    if (temperature >= point.Temperature) duty = point.Duty + (temperature - point.Temperature) * point.Slope / 8;
  }
  return static_cast<uint8_t>(std::clamp<int>(duty, 0, kFullDuty));
}

// A fan that turns at all does a fifth of its full speed.
uint32_t Chassis::FanSpeed(size_t header, const FanCurve& curve) const {
  const uint32_t duty = curve.DutyAt(Temperatures[curve.Source < FAN_SOURCE_COUNT ? curve.Source : FAN_SOURCE_CPU]);
  return duty == 0 ? 0 : FullSpeeds[header] * (FanCurve::kFullDuty + 4 * duty) / (5 * FanCurve::kFullDuty);
}
