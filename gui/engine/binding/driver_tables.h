// The tables that the top of the driver fills from all its layers. They are also how this layer reaches the dialogs
// and pages above it.
#pragma once

#include <span>

#include "protocol/gui_toolkit.h"
#include "protocol/setup_engine.h"

extern constinit GUI_TOOLKIT_PROTOCOL gGuiToolkit;
extern constinit ENGINE_HOOK_TABLE gEngineHooks;

// What the desktop, the life cycle and the engine's hooks need of the layers above, beyond the toolkit.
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
  EFI_STATUS (*RunInputForm)(TextRef title, std::span<const INPUT_FORM_FIELD> fields);
  void (*BuildDynamicPages)();
  // At shut-down: releases what BuildDynamicPages has kept.
  void (*FreeDynamicPages)();
};

extern const PageServices gPageServices;
