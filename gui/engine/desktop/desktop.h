// The desktop: the window under every root screen, and the bridge through which the engine drives the setup.
#pragma once

#include <cstdint>

#include "record/gui_message.h"
#include "record/gui_window.h"
#include "uefi/base.h"

struct DESKTOP_DATA {
  uint32_t SaveTimer;
  GUI_RECT HeaderArea;  // laid out by the theme
  int32_t LogoX;        // the logo's place and size are design pixels; a size of 0 is the image's own
  int32_t LogoY;
  int32_t LogoWidth;
  int32_t LogoHeight;
  uint16_t LogoStyle;  // these four index the style table; 0 is no logo
  uint16_t EasyBackground;
  uint16_t AdvancedBackground;
  uint16_t PageBackground;
  uint32_t SettingsCrc;    // of the settings record at the last idle pass
  uint32_t PendingNotice;  // goes to the engine at the next idle pass; 0 is none
  bool HelpOpen;
  bool NoticeOpen;
};

GUI_RESULT DesktopProc(GUI_MESSAGE& message);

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
void GuiShowNotice(const char16_t* format, ...);
