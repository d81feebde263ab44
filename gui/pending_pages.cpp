// The lighting page is being written; until then its button opens nothing.
#include "gui/forward_declarations.h"

EFI_STATUS OpenRgbLightingPage() { return EFI_UNSUPPORTED; }
