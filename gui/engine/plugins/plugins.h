// The add-on modules that give the setup its look, and what the chosen theme answers.
#pragma once

#include <cstdint>

#include "protocol/gui_plugin.h"
#include "uefi/base.h"

// Fixed when the theme is chosen; all zero without one.
struct GUI_THEME_TRAITS {
  uint32_t Number;
  bool Classic;        // below 21: framed dialogs, classic button skins, a mode title in the header
  bool Modern;         // 21 and above: theme-shaped dialogs and page titles
  bool CompactHeader;  // 31 and above: header buttons and page mode buttons
  uint8_t Light;       // the low bytes of the metrics with these names
  uint8_t AlternativeFont;
};

extern constinit GUI_THEME_TRAITS gTheme;

// The chosen theme provider and the board module; either may be null.
GUI_PLUGIN_PROTOCOL* CurrentTheme();
GUI_PLUGIN_PROTOCOL* BoardPlugin();

// 0xFFFF0000 without a theme. The further arguments go to the theme as they are.
uint32_t GuiGetThemeColor(uint32_t index, uint64_t argument1 = 0, uint64_t argument2 = 0, uint64_t argument3 = 0);
// `argument` is usually the caller's default, which a theme with no opinion hands back. 0 without a theme.
uint64_t GuiGetThemeMetric(uint64_t metric, uint64_t argument = 0);
// Leaves `rect` alone without a theme.
void GuiGetThemeLayoutRect(uint64_t selector, GUI_RECT* rect);

// The published form of CurrentTheme: the provider's address, or EFI_NOT_READY.
uintptr_t GuiGetThemeProvider();

// The first non-zero answer that any plug-in gives for the metric.
uint64_t GuiQueryPlugins(uint64_t metric);

// Hands every plug-in the driver's tables, chooses the theme, registers the window classes and sends "started".
EFI_STATUS LoadPlugins(uint32_t wantedTheme);
// Sends "stopping" and forgets the choice.
void UnloadPlugins();

// Themes other than the chosen one are left out. Returns the last plug-in's answer.
EFI_STATUS BroadcastPluginEvent(GUI_PLUGIN_EVENT event);

// Calls `visit` for every plug-in that is not marked "NULL", in handle order.
void ForEachPlugin(void (*visit)(GUI_PLUGIN_PROTOCOL& plugin, void* context), void* context);

template <typename Visitor>
void ForEachPlugin(Visitor visit) {
  ForEachPlugin([](GUI_PLUGIN_PROTOCOL& plugin, void* context) { (*static_cast<Visitor*>(context))(plugin); }, &visit);
}
