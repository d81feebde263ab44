// Variables as an earlier firmware let anybody store them, in a form that the variable services no longer take: the
// tests store them in the form that is taken, and then change their records in the flash.
#pragma once

#include <string_view>

#include "lib/bytes.h"
#include "platform/host/computer.h"

// Gives the runtime attribute to every record of the variable `name` (an 8-bit name, as the store keeps it) whose
// value is `value`, which must be one of its own. Answers how many it changed. Seen only from the next start on.
size_t GiveRuntimeAccessInFlash(host::Computer& machine, std::u16string_view name, ByteView value);
