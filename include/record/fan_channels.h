// The board's fan headers, and how a fan's stored settings become the values of its ten monitor channels.
//
// The tuning driver applies the settings at boot and the setup services driver while they are edited. Both compile
// this in, so that they cannot disagree.
#pragma once

#include <bit>

#include "record/monitor_items.h"
#include "record/sensor_settings.h"

// Channel 0 is the fan's main record and channel 1 + k is point k of its curve.
inline constexpr size_t FAN_MAIN_CHANNEL = 0;
inline constexpr size_t FAN_CHANNEL_COUNT = 1 + FAN_POINT_COUNT;

inline constexpr uint16_t FAN_SLOPE_SIGN = 0x8000;

// The Value of a TUNE_MONITOR_REQUEST for a fan channel. The hardware keeps only Temperature, Duty and Slope of a
// point.
struct FAN_CHANNEL_VALUE {
  uint8_t StartTemperature;
  uint8_t Temperature;
  uint8_t FullSpeedTemperature;
  uint8_t Duty;
  uint16_t Slope;
  uint8_t Source;
  uint8_t Option;

  static constexpr FAN_CHANNEL_VALUE Unpack(uint64_t value) { return std::bit_cast<FAN_CHANNEL_VALUE>(value); }
  constexpr uint64_t Pack() const { return std::bit_cast<uint64_t>(*this); }
};

// One entry for each channel.
struct FAN_PRESET_CURVES {
  uint8_t FullSpeedTemperature;
  FAN_POINT_SETTING Default[FAN_CHANNEL_COUNT];
  FAN_POINT_SETTING Fixed[FAN_CHANNEL_COUNT];
};

// clang-format off
constexpr FAN_PRESET_CURVES CpuFanCurves(uint16_t firstFixedSlope) {
  return {.FullSpeedTemperature = 70,
          .Default = {{20, 66, 54}, {30, 132, 17}, {40, 153, 8}, {50, 163, 10}, {60, 175, 44}, {65, 204, 81},
                      {70, 255, 0}, {70, 255, 0}, {70, 255, 0}, {70, 255, 0}},
          .Fixed = {{20, 66, firstFixedSlope}, {30, 87, 17}, {40, 108, 17}, {50, 129, 34}, {60, 171, 66}, {65, 213, 66},
                    {70, 255, 0}, {70, 255, 0}, {70, 255, 0}, {70, 255, 0}}};
}

inline constexpr FAN_PRESET_CURVES kSystemFanCurves{
    .FullSpeedTemperature = 60,
    .Default = {{20, 63, 40}, {30, 111, 40}, {40, 159, 36}, {45, 183, 36}, {50, 207, 36}, {55, 231, 36},
                {60, 255, 0}, {60, 255, 0}, {60, 255, 0}, {60, 255, 0}},
    .Fixed = {{20, 63, 16}, {30, 87, 17}, {40, 108, 12}, {45, 117, 16}, {50, 127, 100}, {55, 191, 100},
              {60, 255, 0}, {60, 255, 0}, {60, 255, 0}, {60, 255, 0}}};
// clang-format on

struct FAN_HEADER {
  uint32_t SpeedItem;  // monitor items
  uint32_t AlarmItem;
  uint32_t MainItem;
  uint32_t FirstPointItem;
  uint8_t PowerModeIndex;
  uint8_t PowerPin;  // in the chipset's GPIO block
  uint8_t DefaultOption;
  FAN_PRESET_CURVES Curves;

  constexpr uint32_t ChannelItem(size_t channel) const {
    return channel == FAN_MAIN_CHANNEL ? MainItem : FirstPointItem + static_cast<uint32_t>(channel - 1);
  }
};

// clang-format off
inline constexpr FAN_HEADER kFanHeaders[FAN_COUNT] = {
    // speed alarm main points  power pin  option
    {27,     90,   76,  161,    0,    0,   2, CpuFanCurves(17)},
    {28,     94,   77,  170,    1,    7,   2, CpuFanCurves(16)},
    {31,     91,   80,  179,    6,    1,   0, kSystemFanCurves},
    {32,     92,   81,  188,    7,    2,   0, kSystemFanCurves},
    {33,     93,   82,  197,    8,    3,   0, kSystemFanCurves},
    {34,     98,   83,  206,    9,    4,   8, kSystemFanCurves},
    {35,     96,   84,  215,    10,   5,   2, kSystemFanCurves},
    {36,     97,   85,  224,    11,   6,   2, kSystemFanCurves},
};
// clang-format on

// The curve editor's chart runs from 0 to 100 degrees and from no duty to full duty.
inline constexpr uint8_t FAN_CURVE_TOP_TEMPERATURE = 100;
inline constexpr uint8_t FAN_FULL_DUTY = 255;

// Whether the curve editor could have made this manual curve: every temperature on its chart, points that never fall
// in temperature or duty from the start point on, and full duty at the end. A stored curve that it could not have
// made, from a file or from the operating system, could stop a fan for good, so it is not used.
constexpr bool IsEditableFanCurve(const FAN_SETTINGS_BLOCK& settings) {
  if (settings.StartTemperature > FAN_CURVE_TOP_TEMPERATURE ||
      settings.FullSpeedTemperature > FAN_CURVE_TOP_TEMPERATURE)
    return false;
  FAN_POINT_SETTING previous{settings.StartTemperature, 0, 0};
  const auto follows = [&](const FAN_POINT_SETTING& point) {
    const bool holds = point.Temperature <= FAN_CURVE_TOP_TEMPERATURE && point.Temperature >= previous.Temperature &&
                       point.Duty >= previous.Duty && (point.Slope & FAN_SLOPE_SIGN) == 0;
    previous = point;
    return holds;
  };
  if (!follows({settings.FirstTemperature, settings.FirstDuty, settings.FirstSlope})) return false;
  for (const FAN_POINT_SETTING& point : settings.Points) {
    if (!follows(point)) return false;
  }
  return previous.Duty == FAN_FULL_DUTY;
}

// Whether the fan page could have made every fan's settings: its curves, and a sensor among those that it offers.
constexpr bool HoldsEditableFanSettings(const SENSOR_SETTINGS_DATA& settings) {
  for (const FAN_SETTINGS_BLOCK& fan : settings.Fans) {
    if ((fan.Mode == FAN_MODE_MANUAL && !IsEditableFanCurve(fan)) || fan.Source >= FAN_SOURCE_COUNT) return false;
  }
  return true;
}

// What a channel is set to for a fan with these settings. `steps` is the fan's FanSteps switch. A manual curve that
// the editor could not have made counts as the default curve.
constexpr FAN_CHANNEL_VALUE BuildFanChannelValue(const FAN_HEADER& header, const FAN_SETTINGS_BLOCK& settings,
                                                 bool steps, size_t channel) {
  FAN_CHANNEL_VALUE value{};
  value.Option = settings.Option;
  if (settings.Mode == FAN_MODE_OFF) return value;

  // A sensor that the page does not offer would leave the fan following nothing.
  value.Source = settings.Source < FAN_SOURCE_COUNT ? settings.Source : FAN_SOURCE_CPU;
  value.FullSpeedTemperature = header.Curves.FullSpeedTemperature;
  FAN_POINT_SETTING point = (settings.Mode == FAN_MODE_FIXED ? header.Curves.Fixed : header.Curves.Default)[channel];
  const bool manual = settings.Mode == FAN_MODE_MANUAL && IsEditableFanCurve(settings);
  if (manual && channel == FAN_MAIN_CHANNEL) {
    value.StartTemperature = settings.StartTemperature;
    value.FullSpeedTemperature = settings.FullSpeedTemperature;
    point = {settings.FirstTemperature, settings.FirstDuty, settings.FirstSlope};
  } else if (manual) {
    point = settings.Points[channel - 1];
  }
  value.Temperature = point.Temperature;
  value.Duty = point.Duty;
  value.Slope = steps ? 0 : point.Slope;
  return value;
}

constexpr FAN_CHANNEL_VALUE BuildFanChannelValue(const SENSOR_SETTINGS_DATA& settings, size_t fan, size_t channel) {
  return BuildFanChannelValue(kFanHeaders[fan], settings.Fans[fan], settings.FanSteps[fan] != 0, channel);
}

// Keeps a channel's part of the curve in the settings. Mode, Source and Option are left alone.
constexpr void StoreFanChannelValue(FAN_SETTINGS_BLOCK& settings, size_t channel, const FAN_CHANNEL_VALUE& value) {
  if (channel != FAN_MAIN_CHANNEL) {
    settings.Points[channel - 1] = {value.Temperature, value.Duty, value.Slope};
    return;
  }
  settings.StartTemperature = value.StartTemperature;
  settings.FirstTemperature = value.Temperature;
  settings.FullSpeedTemperature = value.FullSpeedTemperature;
  settings.FirstDuty = value.Duty;
  settings.FirstSlope = value.Slope;
}

// What the board ships with: no alarms, and four-wire fans on their default curves, which a manual curve starts from.
constexpr SENSOR_SETTINGS_DATA DefaultSensorSettings() {
  SENSOR_SETTINGS_DATA settings{};
  for (size_t fan = 0; fan < FAN_COUNT; ++fan) {
    settings.Fans[fan].Source = FAN_SOURCE_CPU;
    settings.Fans[fan].Option = kFanHeaders[fan].DefaultOption;
    settings.PowerModes[kFanHeaders[fan].PowerModeIndex] = FAN_POWER_PWM;
    for (size_t channel = 0; channel < FAN_CHANNEL_COUNT; ++channel) {
      StoreFanChannelValue(settings.Fans[fan], channel, BuildFanChannelValue(settings, fan, channel));
    }
  }
  return settings;
}
