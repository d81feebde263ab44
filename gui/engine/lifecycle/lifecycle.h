// The life of the graphical setup as the engine drives it: initialise, refresh, run, shut down.
#pragma once

#include <cstdint>

#include "protocol/gui_toolkit.h"
#include "protocol/setup_engine.h"
#include "uefi/base.h"

EFI_STATUS GuiInitialize(ENGINE_HOST_CALLBACK hostCallback, GUI_START_MODE startMode);
// Undoes whatever GuiInitialize got done, so it also cleans up after a failed start.
EFI_STATUS GuiShutdown();
EFI_STATUS GuiGetStartMode(GUI_START_MODE* startMode);
uint32_t GuiGetVersion();

// Picks up the engine's current pages and tabs and shows the root screen.
void GuiRefreshFromEngine(bool reloadSettings);
// Runs until the engine's exit flag is up, and tells the engine whether to save and whether to leave.
void GuiRunEngineLoop();

// Switches to the resolution in the settings record (1920 x 1080 if it has none) and lays everything out again.
void ApplySavedResolution();

// Leaves display, pointer and keyboard to the engine, in the design resolution, and raises gRunState.EngineLeft.
void GuiLendScreen();
// Takes them back and has everything repainted. Clears gRunState.EngineLeft and gRunState.ModeSwitched.
void GuiRetakeScreen();
