// The RGB lighting page: the colour and the effect of the board's LEDs, previewed on them at once and stored in the
// lighting form's questions when the page closes.
#pragma once

#include "uefi/base.h"

// EFI_ALREADY_STARTED while it is the current page; the status of finding the LEDs when they cannot be found.
EFI_STATUS OpenRgbLightingPage();
