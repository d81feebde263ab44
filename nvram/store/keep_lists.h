// Which variables survive when a store is rebuilt with less than everything.
#pragma once

#include "nvram/store/variable_name.h"
#include "uefi/base.h"

// The high half of the monotonic counter, under the firmware vendor's GUID. No rebuild may set it back.
inline constexpr char16_t kMonotonicCounterName[] = u"MonotonicCounter";

// Keys, consoles and the like: what outlasts a reset to the defaults or a new firmware image.
bool IsPreservedVariable(VariableName name, const EFI_GUID& guid);

// The vendors under which the preserve table keeps every name. Anybody may store variables there, the operating system
// among them, so a name under them says nothing of whose a variable is.
bool IsPreservedVendorWithAnyName(const EFI_GUID& guid);

bool IsFirmwareVendorVariable(const EFI_GUID& guid);

// What the firmware cannot do without: all that is left when a full store must make room at any price.
bool IsEssentialVariable(VariableName name, const EFI_GUID& guid);
