// A window that does nothing at all: no message reaches the default procedure, and none is answered.
#include "gui/engine/window/window.h"

namespace {

GUI_RESULT NullClassProc(GUI_MESSAGE& /*message*/) { return GUI_STATUS_DONE; }

}  // namespace

extern constexpr WindowClass kNullClass =
    DefineClass<GUI_CLASS_NULL, GUI_CLASS_DEFAULT, sizeof(uint64_t)>(NullClassProc);
