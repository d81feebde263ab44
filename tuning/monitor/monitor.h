// The hardware monitor: every sensor, alarm and fan control as a numbered item that one of three back ends serves.
// Every failure is EFI_UNSUPPORTED.
#pragma once

#include "lib/result.h"
#include "protocol/tune.h"
#include "record/sensor_settings.h"
#include "tuning/monitor/items.h"

struct MonitorState {
  std::span<const MONITOR_ITEM_RECORD> Items;
  bool ProcessorSensorReady;
  const SENSOR_SETTINGS_DATA* Settings;  // null until the variable has been read; then kept for the boot
};

struct MonitorReading {
  uint64_t Value;
  uint32_t Divisor;
};

struct MONITOR_BACKEND {
  EFI_STATUS (*Init)(MonitorState& monitor, const MONITOR_DESCRIPTOR& item);
  Result<MonitorReading> (*Read)(const MONITOR_DESCRIPTOR& item);  // before the probe's scale
  EFI_STATUS (*Write)(const MONITOR_DESCRIPTOR& item, uint64_t value);
};

extern const MONITOR_BACKEND kPrimaryEcBackend;
extern const MONITOR_BACKEND kSecondaryEcBackend;

Result<const MONITOR_ITEM_RECORD*> MonitorFindItem(const TuneDriver& driver, uint32_t id);
EFI_STATUS TuneMonitorSetItem(TUNE_PROTOCOL* tune, const TUNE_MONITOR_REQUEST* request);
