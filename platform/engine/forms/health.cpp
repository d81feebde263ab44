// PC Health: every sensor's reading, and the temperatures at which the board sounds its alarm.
#include <array>

#include "platform/engine/forms/readings.h"
#include "platform/engine/forms/sensors.h"
#include "protocol/fan_control.h"

namespace forms {
namespace {

// Only the part that can be written out by hand; kHealth copies it and adds the rows that come
// from tables.
constexpr Item kHealthHead[] = {
    Submenu(u"Temperature Warnings", kFanExtraFormId).Help(u"The temperatures at which the board sounds its alarm."),
    Gap(),
    Subtitle(u"Voltages"),
    Reading(u"CPU Vcore", SensorVoltage, MONITOR_CPU_VOLTAGE),
    Reading(u"SoC", SensorVoltage, MONITOR_SOC_VOLTAGE),
    Reading(u"CPU Misc", SensorVoltage, MONITOR_CPU_MISC_VOLTAGE),
    Reading(u"Memory I/O", SensorVoltage, MONITOR_MEMORY_IO_VOLTAGE),
    Reading(u"Chipset", SensorVoltage, MONITOR_CHIPSET_VOLTAGE),
    Reading(u"+3.3 V", SensorVoltage, MONITOR_3V3),
    Reading(u"+5 V", SensorVoltage, MONITOR_5V),
    Reading(u"+12 V", SensorVoltage, MONITOR_12V),
};

// Joins the fixed head with one row for each listed sensor and each fan header, all while
// compiling.
constexpr auto kHealth = [] {
  // Each 2 is a gap and a subtitle. The sum counts on kListedSensors having FAN_SOURCE_COUNT
  // entries: with more, the writes would pass the end and the constant would not compile; with
  // fewer, default items would be left at the end.
  std::array<Item, std::size(kHealthHead) + 2 + FAN_SOURCE_COUNT + 2 + FAN_COUNT> items{};
  auto next = items.begin();
  for (const Item& item : kHealthHead) *next++ = item;
  *next++ = Gap();
  *next++ = Subtitle(u"Temperatures");
  for (const FAN_SOURCE source : kListedSensors)
    *next++ = Reading(kTemperatureSensors[source].Name, SensorTemperature, kTemperatureSensors[source].Item);
  *next++ = Gap();
  *next++ = Subtitle(u"Fan Speeds");
  for (uint32_t fan = 0; fan < FAN_COUNT; ++fan) *next++ = Reading(kFanNames[fan], FanSpeed, fan);
  return items;
}();

// Values are whole degrees, and 0 stands for no alarm.
constexpr Option kWarningTemperatures[] = {
    {0, u"Disabled"}, {60, u"60 °C"}, {70, u"70 °C"}, {80, u"80 °C"}, {90, u"90 °C"}};

// Shares one option list and one help text among the warnings, which differ only in prompt and
// field.
constexpr Item Warning(Text prompt, Field field) {
  return OneOf(prompt, field, kWarningTemperatures).Help(u"Sounds the alarm above this, from the next start on.");
}

constexpr Item kWarnings[] = {
    Warning(u"CPU Warning", SENSOR_FIELD(TemperatureLimits.Cpu)),
    Warning(u"VRM Warning", SENSOR_FIELD(TemperatureLimits.Vrm)),
    Warning(u"System 1 Warning", SENSOR_FIELD(TemperatureLimits.System1)),
    Warning(u"System 2 Warning", SENSOR_FIELD(TemperatureLimits.System2)),
    Warning(u"PCIe x16 Warning", SENSOR_FIELD(TemperatureLimits.PcieX16)),
    Warning(u"PCIe x4 Warning", SENSOR_FIELD(TemperatureLimits.PcieX4)),
    Warning(u"Probe 1 Warning", SENSOR_FIELD(TemperatureLimits.Probe1)),
    Warning(u"Probe 2 Warning", SENSOR_FIELD(TemperatureLimits.Probe2)),
};

constexpr Form kForms[] = {
    {.Id = kFormHealth, .Title = u"PC Health", .Items = kHealth},
    {.Id = kFanExtraFormId, .Title = u"Temperature Warnings", .Items = kWarnings},
};

// The tuning driver stamps the record only at the start, and fan profiles need the stamp after loading defaults too.
void FillSensorDefaults(std::span<uint8_t> data) {
  // Starts from the common defaults, then adds the two fields that make up the stamp.
  SENSOR_SETTINGS_DATA settings = DefaultSensorSettings();
  // Copies as many characters as ProjectCode holds, narrowing each one, and adds no terminator.
  // kFirmwareId must be at least that long.
  for (size_t i = 0; i < std::size(settings.ProjectCode); ++i)
    settings.ProjectCode[i] = static_cast<char>(kFirmwareId[i]);
  settings.Size = sizeof settings;
  // Goes last, since it copies the finished record; changes to settings after this would be lost.
  CopyBytes(data, BytesOf(settings));
}

// The curves are drawn on the fan page, which ends each at full duty.
bool HoldsEditableCurves(std::span<const uint8_t> data) {
  // If no whole record can be loaded from the bytes, the answer is false and the curves are not
  // looked at.
  const auto settings = ByteView(data).Load<SENSOR_SETTINGS_DATA>();
  return settings && HoldsEditableFanSettings(*settings);
}

// Size, FillDefaults and Holds all rest on SENSOR_SETTINGS_DATA and have to change together if
// another record is stored.
constexpr Store kStores[] = {{.Index = kSensorStore,
                              .Name = kSensorSettingsVariableName,
                              .Vendor = gSensorSettingsVariableGuid,
                              .Size = sizeof(SENSOR_SETTINGS_DATA),
                              .FillDefaults = FillSensorDefaults,
                              .Holds = HoldsEditableCurves}};

}  // namespace

constinit const FormSet kHealthForms = {.Forms = kForms, .Stores = kStores};

}  // namespace forms
