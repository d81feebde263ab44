// The protocol for the chipset's two 8259 interrupt controllers.
#pragma once

#include "uefi/base.h"

// Moves the controllers' vectors away from the processor's exceptions, masks every line, and installs the protocol.
EFI_STATUS Legacy8259Install();
void Legacy8259Uninstall();
