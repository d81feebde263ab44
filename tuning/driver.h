// The tuning driver's whole state: the public protocol record, followed by what each part keeps.
//
// Calls come one at a time on the boot processor, so nothing here is locked.
#pragma once

#include "protocol/tune.h"
#include "record/setup_data.h"
#include "tuning/clock/clock.h"
#include "tuning/guard/watchdogs.h"
#include "tuning/monitor/monitor.h"
#include "tuning/oc_data/store.h"
#include "tuning/voltage/voltage.h"

struct TuneDriver : TUNE_PROTOCOL {
  VoltageState Voltages;
  ClockState Clocks;
  OcStore Oc;
  MonitorState Sensors;
  uint32_t MonitorRevision;
  GuardDevices Watchdogs;

  bool TuningActive;  // some stored setting is not automatic
  bool GuardLatch;

  SETUP_DATA SetupCopy;
  const SETUP_DATA* SetupData;               // SetupCopy, or null while none is loaded
  std::optional<SETUP_DATA> PublishedSetup;  // as it was when the first tuning block was built
};

inline TuneDriver& DriverOf(TUNE_PROTOCOL* tune) { return *static_cast<TuneDriver*>(tune); }

// Makes a zero-filled record ready for TuneStart. Every slot answers EFI_UNSUPPORTED until its part fills it.
void TuneConstructObject(TuneDriver& driver);
// Installs the protocol, takes over the state in the HOBs and initialises the parts.
EFI_STATUS TuneStart(TuneDriver& driver);

// Loads a fresh copy of "Setup"; EFI_UNSUPPORTED, and no copy, when it is missing or not of its size.
EFI_STATUS TuneReadSetupVariable(TuneDriver& driver);

// Sets a part's status bits and installs its marker protocol.
EFI_STATUS TuneAnnouncePart(TUNE_PROTOCOL& tune, uint32_t statusBits, const EFI_GUID& marker);

// These two fit a slot of any signature.
template <typename... Arguments>
EFI_STATUS TuneSlotUnsupported(TUNE_PROTOCOL*, Arguments...) {
  return EFI_UNSUPPORTED;
}

template <typename... Arguments>
EFI_STATUS TuneReturnSuccess(TUNE_PROTOCOL*, Arguments...) {
  return EFI_SUCCESS;
}

template <typename... Slots>
void TuneDisableSlots(Slots&... slots) {
  ((slots = TuneSlotUnsupported), ...);
}
