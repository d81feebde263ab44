// The tables that the top of the driver fills from all its layers. They are also how this layer reaches the dialogs
// and pages above it.
#pragma once

#include "protocol/gui_toolkit.h"
#include "protocol/setup_engine.h"

extern constinit GUI_TOOLKIT_PROTOCOL gGuiToolkit;
extern constinit ENGINE_HOOK_TABLE gEngineHooks;

// What the desktop and the life cycle need of the pages.
struct PageServices {
  void (*CreateHeaderButtons)(GUI_WINDOW* desktop);
  void (*UpdateHeaderButtons)(GUI_WINDOW* desktop);
  void (*CreateHeaderClock)(GUI_WINDOW* desktop);
  const char16_t* (*GetLanguageLabel)();
  void (*CreateAdvTopBar)(GUI_WINDOW* screen);
  void (*CreateAdvTopBarCompact)(GUI_WINDOW* screen);
  void (*OpenGeneralHelp)();
  void (*OpenDateTimeEditor)();
  void (*ResetQuickAccessOrder)();
  void (*BuildDynamicPages)();
  // At shut-down: releases what BuildDynamicPages has kept.
  void (*FreeDynamicPages)();
};

extern const PageServices gPageServices;
