// The runtime driver's share of secure boot: it establishes the mode at start and follows the phases of the boot.
#pragma once

void AuthVarInitRt();

// At the virtual address change.
void AuthVarConvertPointersRt();
