// Filling a question row's cells from the engine's control object, by the control's type.
#pragma once

#include "gui/controls/questions/row_cells.h"
#include "gui/controls/questions/text_lines.h"
#include "record/gui_window.h"

// Invalidates the row when a cell has changed. An error means that the control is not to be shown.
EFI_STATUS RowRenderDispatch(GUI_WINDOW* row, QUESTION_ROW_STATE* cells);

// Marks the flag word of a greyed-out control; EFI_UNSUPPORTED for one that is suppressed or locked.
EFI_STATUS RowApplyControlCondition(const ENGINE_CONTROL_OBJECT* control, uint32_t* flags);
