// The table that describes a board's sensors, alarms and fan controls.
#pragma once

#include <cstdint>
#include <span>

#include "tuning/revision_rule.h"

struct TuneDriver;

enum MONITOR_KIND : uint8_t {
  MONITOR_KIND_LIMIT_STATUS = 0,
  MONITOR_KIND_VOLTAGE = 1,
  MONITOR_KIND_TEMPERATURE = 2,
  MONITOR_KIND_FAN_SPEED = 3,
  MONITOR_KIND_VOLTAGE_LIMIT = 4,
  MONITOR_KIND_TEMPERATURE_LIMIT = 5,
  MONITOR_KIND_FAN_LIMIT = 6,
  MONITOR_KIND_FAN_FIELD = 7,
  MONITOR_KIND_COMPUTED = 11,  // whatever the probe's scale makes of 0
};

// Bits of a limit status.
inline constexpr uint32_t kAlarmRaised = 0x01;
inline constexpr uint32_t kAboveHighLimit = 0x02;
inline constexpr uint32_t kBelowLowLimit = 0x04;

enum class MonitorChip : uint8_t { kSecondaryEc = 3, kFixed = 4, kPrimaryEc = 6 };

// Where a chip has the item.
struct MONITOR_DESCRIPTOR {
  MonitorChip Chip;
  MONITOR_KIND Kind;
  uint8_t Channel;
  uint32_t SensorWord = 0;  // the kind of thermal sensor, or the mode of a fan output
  RevisionRule Revision = {};
};

// What the board has wired to the channel. Null detects always, and leaves the reading as it is.
struct MONITOR_PROBE {
  bool (*Detect)(const TuneDriver&) = nullptr;
  uint32_t (*Scale)(uint32_t reading) = nullptr;
};

// The part of SENSOR_SETTINGS_DATA that sets the item.
struct MONITOR_SENSOR_BINDING {
  uint16_t LimitOffset = 0;
  uint8_t Fan = 0;
  uint8_t FanChannel = 0;
};

// Rows with the same id are alternatives: the first that is detected and fits the board's revision serves.
struct MONITOR_ITEM_RECORD {
  uint32_t Id;
  MONITOR_DESCRIPTOR Descriptor;
  MONITOR_PROBE Probe = {};
  MONITOR_SENSOR_BINDING Binding = {};
};

// In the order of initialisation.
extern const std::span<const MONITOR_ITEM_RECORD> kMonitorItems;
