// The variables that hold the board's PCI policy, and the one that reports a request which found no room.
#pragma once

#include "uefi/acpi.h"

inline constexpr EFI_GUID gPciDeviceSetupGuid = Guid("ACA9F304-21E2-4852-9875-7FF4881D67A5");
inline constexpr char16_t kPciCommonVariableName[] = u"PCI_COMMON";

// Each switch is on at exactly 1.
struct PCI_COMMON {
  uint8_t HotPlugPadding = 1;
  uint8_t RoundHoleTo256Mb = 1;
  uint8_t Other[4] = {1};
};
static_assert(sizeof(PCI_COMMON) == 6);

// "PCI_DEV_%X_PCI", named after the device's index in the board's table.
struct PCI_DEVICE_SETUP {
  uint8_t Other[8] = {0x20, 0x40};
  uint8_t NoHotPlugPadding = 0;
};
static_assert(sizeof(PCI_DEVICE_SETUP) == 9);

inline constexpr EFI_GUID gPciOutOfResVariableGuid = Guid("F26DEC72-19CF-4E26-B1AD-0F6AEF4F1D47");
inline constexpr char16_t kPciOutOfResVariableName[] = u"OxuOutOfRes";

struct [[gnu::packed]] PCI_OUT_OF_RES_RECORD {
  ACPI_QWORD_DESCRIPTOR Request;
  uint64_t PassCount;  // earlier passes of this boot that failed
};
static_assert(sizeof(PCI_OUT_OF_RES_RECORD) == 54);
