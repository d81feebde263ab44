// TUNE_MONITOR_INTERFACE: finds an item's row and hands the request to its back end.
#include "tuning/monitor/monitor.h"

#include "record/monitor_items.h"
#include "tuning/driver.h"
#include "tuning/parts.h"

namespace {

// Nominal figures, for a board that shows a sensor which it does not have.
EFI_STATUS MonitorFixedInit(MonitorState&, const MONITOR_DESCRIPTOR& item) {
  // Refusing a kind here affects more than one item, since InitItems stops at the first error.
  return item.Kind == MONITOR_KIND_VOLTAGE || item.Kind == MONITOR_KIND_TEMPERATURE ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

Result<MonitorReading> MonitorFixedRead(const MONITOR_DESCRIPTOR& item) {
  if (item.Kind == MONITOR_KIND_VOLTAGE && item.Channel == 0) return MonitorReading{120000, MONITOR_VOLTAGE_DIVISOR};
  if (item.Kind == MONITOR_KIND_TEMPERATURE) return MonitorReading{550, MONITOR_TEMPERATURE_DIVISOR};
  return Fail(EFI_UNSUPPORTED);
}

EFI_STATUS MonitorFixedWrite(const MONITOR_DESCRIPTOR&, uint64_t) { return EFI_UNSUPPORTED; }

constexpr MONITOR_BACKEND kFixedBackend{MonitorFixedInit, MonitorFixedRead, MonitorFixedWrite};

Result<const MONITOR_BACKEND*> MonitorGetBackend(const MONITOR_ITEM_RECORD& item) {
  switch (item.Descriptor.Chip) {
    case MonitorChip::kPrimaryEc: return &kPrimaryEcBackend;
    case MonitorChip::kSecondaryEc: return &kSecondaryEcBackend;
    case MonitorChip::kFixed: return &kFixedBackend;
  }
  // Reached only when Chip holds a value outside the enumeration.
  return Fail(EFI_UNSUPPORTED);
}

EFI_STATUS TuneMonitorGetItem(TUNE_PROTOCOL* tune, TUNE_MONITOR_REQUEST* request) {
  const MONITOR_ITEM_RECORD& item = *TRY(MonitorFindItem(DriverOf(tune), request->Item));
  const MonitorReading reading = TRY(TRY(MonitorGetBackend(item))->Read(item.Descriptor));
  // Scale sees only the low 32 bits of the reading, while a reading without a scale goes out with
  // all 64. The divisor is passed on unchanged, so Scale has to return its result in the reading's
  // own units.
  request->Value = item.Probe.Scale != nullptr ? item.Probe.Scale(static_cast<uint32_t>(reading.Value)) : reading.Value;
  request->Divisor = reading.Divisor;
  return EFI_SUCCESS;
}

EFI_STATUS InitItems(TuneDriver& driver) {
  for (const MONITOR_ITEM_RECORD& row : driver.Sensors.Items) {
    // The lookup returns the first row that fits, so a later alternative with the same id has
    // another address and is left alone. Comparing addresses works because both loops walk the
    // same table. An id without a fitting row ends the initialisation with an error.
    const MONITOR_ITEM_RECORD& item = *TRY(MonitorFindItem(driver, row.Id));
    if (&item == &row) RETURN_IF_ERROR(TRY(MonitorGetBackend(item))->Init(driver.Sensors, item.Descriptor));
  }
  return EFI_SUCCESS;
}

}  // namespace

Result<const MONITOR_ITEM_RECORD*> MonitorFindItem(const TuneDriver& driver, uint32_t id) {
  for (const MONITOR_ITEM_RECORD& item : driver.Sensors.Items) {
    if (item.Id != id || !item.Descriptor.Revision.Accepts(driver.MonitorRevision)) continue;
    // Detect is asked again on every lookup, not just at start, so its answer has to stay the
    // same; otherwise a request would reach a row whose Init never ran.
    if (item.Probe.Detect == nullptr || item.Probe.Detect(driver)) return &item;
  }
  return Fail(EFI_UNSUPPORTED);
}

EFI_STATUS TuneMonitorSetItem(TUNE_PROTOCOL* tune, const TUNE_MONITOR_REQUEST* request) {
  const MONITOR_ITEM_RECORD& item = *TRY(MonitorFindItem(DriverOf(tune), request->Item));
  return TRY(MonitorGetBackend(item))->Write(item.Descriptor, request->Value);
}

EFI_STATUS TuneMonitorInit(TUNE_PROTOCOL* tune) {
  TUNE_MONITOR_INTERFACE& slots = tune->Monitor;
  // The request slots are filled only after the whole table has been initialised. One failure
  // withdraws the interface, but what earlier items have set in the chips stays set.
  if (IsError(InitItems(DriverOf(tune)))) {
    TuneDisableSlots(slots.Init, slots.ApplySensorVariable, slots.GetItem, slots.SetItem);
    return EFI_UNSUPPORTED;
  }
  slots.GetItem = TuneMonitorGetItem;
  slots.SetItem = TuneMonitorSetItem;
  return TuneAnnouncePart(*tune, TUNE_STATUS_MONITOR, gTuneMonitorReadyGuid);
}
