// The numbered discs by which the fan chart's points are moved. A handle knows only its id: the chart holds the point.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

GUI_WINDOW* CreateFanPointHandle(uint32_t id, GUI_WINDOW* chart);

// On a screen beyond the design size a drag needs all the time there is, so whatever can wait should.
bool FanDragNeedsTheProcessor();
