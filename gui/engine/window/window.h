// The whole window system in one include, for the files that implement window classes.
#pragma once

#include "gui/engine/window/class_registry.h"
#include "gui/engine/window/focus.h"
#include "gui/engine/window/geometry.h"
#include "gui/engine/window/guard.h"
#include "gui/engine/window/keyboard.h"
#include "gui/engine/window/message_loop.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/paint.h"
#include "gui/engine/window/pointer.h"
#include "gui/engine/window/styles.h"
#include "gui/engine/window/timers.h"
#include "gui/engine/window/tree.h"
#include "gui/engine/window/window_class.h"
#include "record/gui_keys.h"
#include "record/gui_message_ids.h"
#include "record/gui_window.h"
