// What the sensors are wired to: the temperatures in the case, the supply rails and the fans. Tests may change them.
#pragma once

#include <array>

#include "platform/board/board.h"
#include "record/sensor_settings.h"

// The duty that a fan controller asks for, by temperature.
struct FanCurve {
  struct Point {
    uint8_t Temperature;
    uint8_t Duty;
    int16_t Slope;  // eighths of a duty step for each degree
  };

  static constexpr uint8_t kFullDuty = 255;

  uint8_t DutyAt(uint8_t temperature) const;

  uint8_t Source = 0;
  uint8_t StartTemperature = 0;
  uint8_t FullSpeedTemperature = 0;  // so a controller that nobody has set up runs its fan flat out
  std::array<Point, 1 + FAN_POINT_COUNT> Points{};
  size_t PointCount = 0;
};

class Chassis final : public Chip {
 public:
  explicit Chassis(Board&) {}

  // Revolutions per minute of the fan on a header.
  uint32_t FanSpeed(size_t header, const FanCurve& curve) const;

  // Degrees Celsius, by FAN_SOURCE.
  std::array<uint8_t, FAN_SOURCE_COUNT> Temperatures = {31, 29, 46, 42, 35, 39, 33, 27, 28};

  // At full duty; 0 for a header without a fan, or with one that is jammed.
  std::array<uint16_t, FAN_COUNT> FullSpeeds = {2100, 1800, 1500, 1500, 1200, 1400, 2800, 1200};

  // Millivolts.
  uint32_t CpuRail = 1116;
  uint32_t SocRail = 1020;
  uint32_t CpuMiscRail = 1104;
  uint32_t MemoryIoRail = 1128;
  uint32_t ChipsetRail = 1056;
  uint32_t Supply3V3 = 3325;
  uint32_t Supply5V = 5040;
  uint32_t Supply12V = 12096;
};
