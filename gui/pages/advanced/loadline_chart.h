// GUI_CLASS_LOADLINE_CHART: the chart that the advanced screen shows while a load-line question has the focus.
#pragma once

#include "protocol/setup_engine.h"

// Takes the question that has just got the focus, and shows or hides the chart for it.
EFI_STATUS UpdateLoadlineChart(ENGINE_CONTROL_OBJECT* control);
