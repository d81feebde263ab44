// The one helper table: installed as a protocol, and handed by address to the setup engine and to every plug-in.
#pragma once

#include "protocol/gui_helper.h"

extern GUI_HELPER_PROTOCOL gGuiHelper;
