// The SPD pages are being written; until then their buttons open nothing.
#include "gui/forward_declarations.h"

EFI_STATUS OpenSpdSetupPage() { return EFI_UNSUPPORTED; }
