// The board's fans and temperature sensors by name, and the fields of their settings variable.
#pragma once

#include "platform/engine/forms/board_forms.h"
#include "record/fan_channels.h"

namespace forms {

#define SENSOR_FIELD(member) STORE_FIELD(kSensorStore, SENSOR_SETTINGS_DATA, member)

inline constexpr const char16_t* kFanNames[FAN_COUNT] = {u"CPU_FAN",  u"CPU_OPT",  u"SYS_FAN1", u"SYS_FAN2",
                                                         u"SYS_FAN3", u"SYS_FAN4", u"SYS_FAN5", u"SYS_FAN6"};

struct TemperatureSensor {
  const char16_t* Name;
  MONITOR_ITEM_ID Item;
};

// Indexed by FAN_SOURCE.
inline constexpr TemperatureSensor kTemperatureSensors[FAN_SOURCE_COUNT] = {
    {u"System 1", MONITOR_SYSTEM1_TEMPERATURE},  {u"System 2", MONITOR_SYSTEM2_TEMPERATURE},
    {u"Chipset", MONITOR_CHIPSET_TEMPERATURE},   {u"CPU", MONITOR_CPU_TEMPERATURE},
    {u"PCIe x16", MONITOR_PCIE_X16_TEMPERATURE}, {u"VRM", MONITOR_VRM_TEMPERATURE},
    {u"PCIe x4", MONITOR_PCIE_X4_TEMPERATURE},   {u"Probe 1", MONITOR_PROBE1_TEMPERATURE},
    {u"Probe 2", MONITOR_PROBE2_TEMPERATURE},
};

// In the order in which they are listed.
inline constexpr FAN_SOURCE kListedSensors[] = {FAN_SOURCE_CPU,     FAN_SOURCE_VRM,     FAN_SOURCE_CHIPSET,
                                                FAN_SOURCE_SYSTEM1, FAN_SOURCE_SYSTEM2, FAN_SOURCE_PCIE_X16,
                                                FAN_SOURCE_PCIE_X4, FAN_SOURCE_PROBE1,  FAN_SOURCE_PROBE2};

}  // namespace forms
