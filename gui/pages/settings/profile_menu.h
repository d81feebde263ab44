// Saving all settings to, and loading them from, one of the engine's profile slots or a file. A file holds the engine's
// settings blob as a grey PNG one pixel high.
#pragma once

// Modal. Does nothing while the same menu is open.
void RunSettingsProfileMenu(bool save);
