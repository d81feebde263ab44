// The desktop: the window under every root screen, and the bridge through which the engine drives the setup.
#pragma once

#include <cstdint>

#include "gui/engine/window/class_registry.h"
#include "lib/print.h"
#include "record/gui_window.h"
#include "uefi/base.h"

extern const WindowClass kDesktopClass;

// P1 of GUI_MSG_ENGINE_RELOAD_SETTINGS.
enum GUI_RELOAD_MODE : uint64_t {
  GUI_RELOAD_KEEP_FAVORITES = 0,
  GUI_RELOAD_ALL = 1,
};

// Takes a GUI_MSG_ENGINE_ENTER and brings up the screen that the setup starts with.
void EnterSetup(GUI_MESSAGE& message);

// Shows the advanced-mode or the easy-mode screen. A switch within 100 ms of the last one is dropped.
void SwitchSetupMode(bool advanced);

// Asks "Are you sure?" and on Yes ends the run loop.
void ConfirmExit(bool save);

// Asks the engine for the previous values (0) or the defaults (1), and refreshes every window.
void BroadcastSettingChange(uint32_t value);

void ShowDisplayModeList();
EFI_STATUS ShowResolutionToggle();

// Draws up to 31 characters, spread out, as the title in the screen header.
void DrawSpacedTitle(GUI_PAINT_CONTEXT* context, const char16_t* text);

// A message box that closes by itself after a second. Does nothing outside a run.
void GuiShowNoticeList(std::u16string_view format, std::span<const PrintArgument> arguments);

// Formats a line for a debug port, as 7-bit text; without a port it goes nowhere.
void GuiDebugPrintList(std::u16string_view format, std::span<const PrintArgument> arguments);

template <typename... Arguments>
void GuiDebugPrint(std::u16string_view format, const Arguments&... arguments) {
  GuiDebugPrintList(format, std::array<PrintArgument, sizeof...(Arguments)>{PrintArgument(arguments)...});
}

template <typename... Arguments>
void GuiShowNotice(std::u16string_view format, const Arguments&... arguments) {
  GuiShowNoticeList(format, std::array<PrintArgument, sizeof...(Arguments)>{PrintArgument(arguments)...});
}
