// A signed variable's class decides whose signature a write needs.
#pragma once

#include "nvram/services/request.h"

enum AUTH_CLASS : uint8_t {
  AUTH_CLASS_PK,           // the platform key's
  AUTH_CLASS_KEK,          // the platform key's
  AUTH_CLASS_IMAGE_DB,     // one in "KEK", or the platform key's
  AUTH_CLASS_OS_RECOVERY,  // one in "dbr" or "KEK", or the platform key's
  AUTH_CLASS_DEVDB,        // the platform key's
  AUTH_CLASS_PRIVATE,      // that of whoever created the variable
};

AUTH_CLASS AuthVarClassify(const SetVariableRequest& request);
