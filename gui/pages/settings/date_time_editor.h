// GUI_CLASS_DATE_TIME_EDITOR: six drop-downs that follow the clock, and set it with every choice.
#pragma once

// Modal.
void OpenDateTimeEditor();
