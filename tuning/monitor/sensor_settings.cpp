// Puts the stored fan curves and alarms into effect.
#include "lib/hardware.h"
#include "lib/variables.h"
#include "record/fan_channels.h"
#include "tuning/driver.h"
#include "tuning/parts.h"
#include "tuning/voltage/backends/gpio_block.h"

namespace {

constexpr char kProjectCode[] = "7TRVX040";
constexpr uint64_t kFanAlarmArmed = 0xFFFE;

// The stamp tells which board a saved copy of the settings came from.
Result<const SENSOR_SETTINGS_DATA*> LoadAndStampSettings() {
  PoolBytes variable = TRY(ReadVariableBytes(kSensorSettingsVariableName, gSensorSettingsVariableGuid));
  SENSOR_SETTINGS_DATA* settings = TRY(variable.Bytes().As<SENSOR_SETTINGS_DATA>());
  CopyMem(settings->ProjectCode, kProjectCode, sizeof settings->ProjectCode);
  settings->Size = static_cast<uint16_t>(variable.size());
  WriteVariable(kSensorSettingsVariableName, gSensorSettingsVariableGuid, VARIABLE_NV_BS_RT, variable.Bytes());
  (void)variable.Release();
  return settings;
}

void SetItem(TuneDriver& driver, uint32_t id, uint64_t value) {
  const TUNE_MONITOR_REQUEST request{.Item = id, .Value = value, .Divisor = 1};
  TuneMonitorSetItem(&driver, &request);
}

void DrivePowerPin(TuneDriver& driver, size_t fan, bool high) {
  TUNE_VOLTAGE_REQUEST request{TuneVoltageId(TUNE_VOLTAGE_FAN_POWER, fan), high ? 1U : 0U};
  driver.Voltage.SetItem(&driver, &request);
}

// A header's driver chip runs its fan by PWM while the pin is high and by voltage while it is low. When the pin floats
// after having been high, the chip finds out by itself what kind of fan it has.
void SetPowerMode(TuneDriver& driver, size_t fan, FAN_POWER_MODE mode) {
  constexpr TUNE_GUARD_REQUEST kSettle{TUNE_GUARD_WAIT, 100};
  if (mode > FAN_POWER_PWM) return;
  DrivePowerPin(driver, fan, true);
  if (mode == FAN_POWER_VOLTAGE) DrivePowerPin(driver, fan, false);
  if (mode == FAN_POWER_AUTO) {
    driver.Guard.Start(&driver, &kSettle);
    MmioModify32(kGpioBlockDirection, 1U << kFanHeaders[fan].PowerPin, 0);
  }
}

void ApplyItem(TuneDriver& driver, const MONITOR_ITEM_RECORD& item, const SENSOR_SETTINGS_DATA& settings) {
  const MONITOR_SENSOR_BINDING& binding = item.Binding;
  const uint8_t limit = BytesOf(settings)[binding.LimitOffset];
  switch (item.Descriptor.Kind) {
    case MONITOR_KIND_TEMPERATURE_LIMIT: SetItem(driver, item.Id, limit); break;
    case MONITOR_KIND_FAN_LIMIT: SetItem(driver, item.Id, limit != 0 ? kFanAlarmArmed : 0); break;
    case MONITOR_KIND_FAN_FIELD:
      SetItem(driver, item.Id, BuildFanChannelValue(settings, binding.Fan, binding.FanChannel).Pack());
      if (binding.FanChannel == FAN_MAIN_CHANNEL) {
        SetPowerMode(driver, binding.Fan, settings.PowerModes[kFanHeaders[binding.Fan].PowerModeIndex]);
      }
      break;
    default: break;
  }
}

constexpr bool IsSetting(MONITOR_KIND kind) {
  return kind >= MONITOR_KIND_VOLTAGE_LIMIT && kind <= MONITOR_KIND_FAN_FIELD;
}

EFI_STATUS ApplySettings(TuneDriver& driver) {
  MonitorState& monitor = driver.Sensors;
  if (monitor.Settings == nullptr) monitor.Settings = TRY(LoadAndStampSettings());
  for (const MONITOR_ITEM_RECORD& row : monitor.Items) {
    if (IsSetting(row.Descriptor.Kind) && TRY(MonitorFindItem(driver, row.Id)) == &row) {
      ApplyItem(driver, row, *monitor.Settings);
    }
  }
  return EFI_SUCCESS;
}

}  // namespace

// Fans that were not set up run at full speed, so a failure is no reason to hold up the boot.
EFI_STATUS TuneApplySensorVariable(TUNE_PROTOCOL* tune) {
  ApplySettings(DriverOf(tune));
  return EFI_SUCCESS;
}
