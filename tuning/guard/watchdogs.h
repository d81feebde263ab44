// The board's watchdogs. Times are milliseconds, and one that is too long for a chip becomes its longest.
//
// A start answers EFI_UNSUPPORTED when no chip took it. A check answers EFI_TIMEOUT when the watchdog has fired.
#pragma once

#include <cstdint>
#include <optional>

#include "uefi/base.h"

// What the search of the SMBus found.
struct GuardDevices {
  std::optional<uint8_t> SmbusWatchdog;  // its address
  bool FchWatchdogWired;                 // a device is fitted that turns the FCH watchdog's output into a reset
};

struct Watchdog {
  EFI_STATUS (*Start)(const GuardDevices& devices, uint32_t time);
  void (*Stop)(const GuardDevices& devices);
  EFI_STATUS (*Check)(const GuardDevices& devices);  // null when the chip does not remember
};

extern const Watchdog kSuperIoWatchdog;
extern const Watchdog kSmbusWatchdog;
extern const Watchdog kFchWatchdog;
extern const Watchdog kRailWatchdogs;
extern const Watchdog kClockGeneratorWatchdog;

// Searches the SMBus and prepares the watchdogs that depend on what it finds.
GuardDevices FindWatchdogs();
