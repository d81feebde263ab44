// The variable that holds the user's fan curves and alarms. DefaultSensorSettings() is in record/fan_channels.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

inline constexpr char16_t kSensorSettingsVariableName[] = u"ZqSensorVarName";
inline constexpr EFI_GUID gSensorSettingsVariableGuid = Guid("5489A3E4-C745-11EA-87D0-0242AC130003");

// The processor's two headers, then six system fans.
inline constexpr size_t FAN_COUNT = 8;
inline constexpr size_t FAN_POINT_COUNT = 9;

// Any other value counts as FAN_MODE_DEFAULT.
enum FAN_MODE : uint8_t {
  FAN_MODE_DEFAULT = 0,
  FAN_MODE_FIXED = 1,   // the board's quiet curve
  FAN_MODE_MANUAL = 2,  // the user's curve
  FAN_MODE_OFF = 3,     // no control: the fan runs at full speed
};

// The temperature that a fan follows.
enum FAN_SOURCE : uint8_t {
  FAN_SOURCE_SYSTEM1,
  FAN_SOURCE_SYSTEM2,
  FAN_SOURCE_CHIPSET,
  FAN_SOURCE_CPU,
  FAN_SOURCE_PCIE_X16,
  FAN_SOURCE_VRM,
  FAN_SOURCE_PCIE_X4,
  FAN_SOURCE_PROBE1,
  FAN_SOURCE_PROBE2,
  FAN_SOURCE_COUNT,
};

// How a header drives its fan. Any other value leaves the header as it is.
enum FAN_POWER_MODE : uint8_t { FAN_POWER_AUTO = 0, FAN_POWER_VOLTAGE = 1, FAN_POWER_PWM = 2 };

// Temperatures are degrees Celsius and a duty of 255 is full speed. A slope is eighths of a duty step for each degree
// up to the next point, with the sign in bit 15.
struct [[gnu::packed]] FAN_POINT_SETTING {
  uint8_t Temperature;
  uint8_t Duty;
  uint16_t Slope;
};

struct [[gnu::packed]] FAN_SETTINGS_BLOCK {
  FAN_MODE Mode;
  uint8_t StartTemperature;  // the fan stands still below it
  uint8_t FirstTemperature;
  uint8_t FullSpeedTemperature;
  uint8_t FirstDuty;
  uint16_t FirstSlope;
  uint8_t Source;  // a FAN_SOURCE
  uint8_t Option;  // degrees by which the temperature must fall before the fan slows down
  FAN_POINT_SETTING Points[FAN_POINT_COUNT];
};
static_assert(sizeof(FAN_SETTINGS_BLOCK) == 45);

// Degrees Celsius; 0 for no alarm.
struct SENSOR_TEMPERATURE_LIMITS {
  uint8_t Cpu;
  uint8_t System1;
  uint8_t System2;
  uint8_t Vrm;
  uint8_t PcieX16;
  uint8_t Reserved5;
  uint8_t PcieX4;
  uint8_t Probe1;
  uint8_t Probe2;
  uint8_t Reserved9[2];
};

// The record has room for twelve headers, which is why most arrays are followed by a gap.
struct [[gnu::packed]] SENSOR_SETTINGS_DATA {
  char ProjectCode[8];  // these two are stamped at every boot
  uint16_t Size;
  FAN_SETTINGS_BLOCK Fans[FAN_COUNT];
  uint8_t Reserved370[180];
  SENSOR_TEMPERATURE_LIMITS TemperatureLimits;
  uint8_t FanAlarm[FAN_COUNT];  // not 0: warn when the fan stops
  uint8_t Reserved569[4];
  FAN_POWER_MODE PowerModes[12];  // indexed by FAN_HEADER::PowerModeIndex
  uint8_t Reserved585[16];
  uint8_t FanSteps[FAN_COUNT];  // not 0: the curve is a staircase, so every slope is 0
  uint8_t Reserved609[10];
};
static_assert(sizeof(SENSOR_SETTINGS_DATA) == 619);
static_assert(offsetof(SENSOR_SETTINGS_DATA, TemperatureLimits) == 550);
static_assert(offsetof(SENSOR_SETTINGS_DATA, FanAlarm) == 561 && offsetof(SENSOR_SETTINGS_DATA, PowerModes) == 573);
static_assert(offsetof(SENSOR_SETTINGS_DATA, FanSteps) == 601);
