#include "gui/pages/fans/tests/fan_setup.h"

namespace {}  // namespace
