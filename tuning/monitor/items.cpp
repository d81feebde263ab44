// This board's monitor items.
#include "tuning/monitor/items.h"

#include <array>

#include "record/fan_channels.h"

namespace {

// Sensor words of the temperature inputs.
constexpr uint32_t kThermistor = 8;
constexpr uint32_t kProcessorInterface = 2;

// Undoes the resistor divider in front of an input, and the chip's own division by three.
template <uint32_t kTotalOhms = 1, uint32_t kLowerOhms = 1>
uint32_t PrimaryDivider(uint32_t reading) {
  return reading * kTotalOhms / kLowerOhms * 3;
}

uint32_t SecondaryDivider(uint32_t reading) { return reading * 11; }

// Each input is listed at the position of its channel.
struct VoltageInput {
  MONITOR_ITEM_ID Id;
  uint32_t (*Scale)(uint32_t);
};

struct TemperatureInput {
  MONITOR_ITEM_ID Id;
  uint32_t SensorWord;
  MONITOR_ITEM_ID LimitId = MONITOR_ITEM_NONE;
  uint16_t LimitOffset = 0;
};

struct FanOutput {
  uint8_t Fan;
  uint32_t Mode = 0;
};

#define LIMIT(field) offsetof(SENSOR_SETTINGS_DATA, TemperatureLimits.field)

constexpr uint8_t kChipsetVoltageChannel = 2;
constexpr TemperatureInput kSecondaryTemperatures[] = {
    {MONITOR_PCIE_X4_TEMPERATURE, kThermistor, MONITOR_PCIE_X4_LIMIT, LIMIT(PcieX4)},
    {MONITOR_PROBE2_TEMPERATURE, kThermistor, MONITOR_PROBE2_LIMIT, LIMIT(Probe2)},
    {MONITOR_SYSTEM2_TEMPERATURE, kThermistor, MONITOR_SYSTEM2_LIMIT, LIMIT(System2)},
};
constexpr FanOutput kSecondaryFans[] = {{.Fan = 6, .Mode = 2}, {.Fan = 7, .Mode = 2}, {.Fan = 5, .Mode = 8}};
constexpr uint8_t kSecondaryFirstPointChannel = 9;

constexpr VoltageInput kPrimaryVoltages[] = {
    {MONITOR_CPU_VOLTAGE, PrimaryDivider<>},       {MONITOR_3V3, PrimaryDivider<16490, 10000>},
    {MONITOR_12V, PrimaryDivider<9000, 1500>},     {MONITOR_5V, PrimaryDivider<2500, 1000>},
    {MONITOR_SOC_VOLTAGE, PrimaryDivider<>},       {MONITOR_CPU_MISC_VOLTAGE, PrimaryDivider<>},
    {MONITOR_MEMORY_IO_VOLTAGE, PrimaryDivider<>},
};
constexpr TemperatureInput kPrimaryTemperatures[] = {
    {MONITOR_SYSTEM1_TEMPERATURE, kThermistor, MONITOR_SYSTEM1_LIMIT, LIMIT(System1)},
    {MONITOR_CHIPSET_TEMPERATURE, kThermistor},
    {MONITOR_CPU_TEMPERATURE, kProcessorInterface, MONITOR_CPU_LIMIT, LIMIT(Cpu)},
    {MONITOR_PCIE_X16_TEMPERATURE, kThermistor, MONITOR_PCIE_X16_LIMIT, LIMIT(PcieX16)},
    {MONITOR_VRM_TEMPERATURE, kThermistor, MONITOR_VRM_LIMIT, LIMIT(Vrm)},
    {MONITOR_PROBE1_TEMPERATURE, kThermistor, MONITOR_PROBE1_LIMIT, LIMIT(Probe1)},
};
constexpr FanOutput kPrimaryFans[] = {{.Fan = 0}, {.Fan = 2}, {.Fan = 3}, {.Fan = 4}, {.Fan = 1}};
constexpr uint8_t kPrimaryFirstPointChannel = 6;

#undef LIMIT

struct ItemTable {
  std::array<MONITOR_ITEM_RECORD, 121> Rows{};
  size_t Count = 0;

  constexpr void Add(const MONITOR_ITEM_RECORD& row) { Rows[Count++] = row; }

  constexpr void AddTemperatures(MonitorChip chip, std::span<const TemperatureInput> inputs) {
    for (uint8_t channel = 0; const TemperatureInput& input : inputs) {
      Add({input.Id, {chip, MONITOR_KIND_TEMPERATURE, channel++, input.SensorWord}});
    }
  }

  constexpr void AddTemperatureLimits(MonitorChip chip, std::span<const TemperatureInput> inputs) {
    for (uint8_t channel = 0; const TemperatureInput& input : inputs) {
      const MONITOR_DESCRIPTOR where{chip, MONITOR_KIND_TEMPERATURE_LIMIT, channel++};
      if (input.LimitId != MONITOR_ITEM_NONE) Add({input.LimitId, where, {}, {.LimitOffset = input.LimitOffset}});
    }
  }

  // The speeds, then the curves, then the alarms.
  constexpr void AddFans(MonitorChip chip, std::span<const FanOutput> outputs, uint8_t pointChannel) {
    for (uint8_t channel = 0; const FanOutput& output : outputs) {
      Add({kFanHeaders[output.Fan].SpeedItem, {chip, MONITOR_KIND_FAN_SPEED, channel++}});
    }
    for (uint8_t mainChannel = 0; const FanOutput& output : outputs) {
      for (uint8_t part = 0; part < FAN_CHANNEL_COUNT; ++part) {
        const uint8_t channel = part == FAN_MAIN_CHANNEL ? mainChannel++ : pointChannel++;
        Add({.Id = kFanHeaders[output.Fan].ChannelItem(part),
             .Descriptor = {chip, MONITOR_KIND_FAN_FIELD, channel, output.Mode},
             .Binding = {.Fan = output.Fan, .FanChannel = part}});
      }
    }
    for (uint8_t channel = 0; const FanOutput& output : outputs) {
      const auto offset = static_cast<uint16_t>(offsetof(SENSOR_SETTINGS_DATA, FanAlarm) + output.Fan);
      Add({kFanHeaders[output.Fan].AlarmItem, {chip, MONITOR_KIND_FAN_LIMIT, channel++}, {}, {.LimitOffset = offset}});
    }
  }
};

constexpr ItemTable BuildItemTable() {
  using enum MonitorChip;
  ItemTable table;
  table.Add({.Id = MONITOR_CHIPSET_VOLTAGE,
             .Descriptor = {kSecondaryEc, MONITOR_KIND_VOLTAGE, kChipsetVoltageChannel},
             .Probe = {.Scale = SecondaryDivider}});
  table.AddTemperatures(kSecondaryEc, kSecondaryTemperatures);
  table.AddFans(kSecondaryEc, kSecondaryFans, kSecondaryFirstPointChannel);
  table.AddTemperatureLimits(kSecondaryEc, kSecondaryTemperatures);

  for (uint8_t channel = 0; const VoltageInput& input : kPrimaryVoltages) {
    table.Add({input.Id, {kPrimaryEc, MONITOR_KIND_VOLTAGE, channel++}, {.Scale = input.Scale}});
  }
  table.AddTemperatures(kPrimaryEc, kPrimaryTemperatures);
  table.AddFans(kPrimaryEc, kPrimaryFans, kPrimaryFirstPointChannel);
  table.AddTemperatureLimits(kPrimaryEc, kPrimaryTemperatures);
  return table;
}

constexpr ItemTable MONITOR_ITEM_TABLE = BuildItemTable();
static_assert(MONITOR_ITEM_TABLE.Count == MONITOR_ITEM_TABLE.Rows.size());

}  // namespace

constinit const std::span<const MONITOR_ITEM_RECORD> kMonitorItems = MONITOR_ITEM_TABLE.Rows;
