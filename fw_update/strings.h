// The driver's own HII strings, and those that it reads and writes in the setup engine's package.
#pragma once

#include <span>

#include "fw_update_strings_ids.h"
#include "uefi/hii_package.h"

extern EFI_HII_HANDLE gOwnStrings;
extern EFI_HII_HANDLE gEngineStrings;  // null until the main page has been asked for

EFI_STATUS FwUpdateRegisterStrings();

// In the platform's language, or else in one that has the string. A failure leaves the buffer empty.
EFI_STATUS FwUpdateGetString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::span<char16_t> buffer);
// In every language of the package.
EFI_STATUS FwUpdateSetString(EFI_HII_HANDLE package, EFI_STRING_ID id, const char16_t* text);
