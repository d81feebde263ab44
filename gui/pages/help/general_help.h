// GUI_CLASS_HELP_PAGE: the keys of the mode that is on the screen, and what they do.
#pragma once

// Modal. Does nothing while the window is open.
void OpenGeneralHelp();
