// The functions of the controls and pages that the driver's tables name and that have no header of their own.
#pragma once

#include "protocol/gui_toolkit.h"

// Dialogs and files.

// Controls.

// Pages.
