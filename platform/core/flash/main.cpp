// Publishes the flash routines. Their table is part of this runtime image, so it is relocated with it.
#include "lib/protocols.h"
#include "platform/core/flash/flash_service.h"

EFI_STATUS ModuleMain() { return InstallProtocol(gFlashAccessProtocolGuid, &gFlashService); }
