#include "gui/engine/plugins/plugins.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/util/helper_table.h"
#include "gui/engine/window/class_registry.h"
#include "lib/protocols.h"
#include "lib/result.h"
#include "record/theme_ids.h"

constinit GUI_THEME_TRAITS gTheme{};

namespace {

// Loud on purpose.
constexpr uint32_t kMissingColor = 0xFFFF0000;

constinit GUI_PLUGIN_PROTOCOL* gProvider = nullptr;
constinit GUI_PLUGIN_PROTOCOL* gBoardPlugin = nullptr;
constinit bool gPluginsStarted = false;

bool IsTheme(const GUI_PLUGIN_PROTOCOL& plugin) { return plugin.Signature == GUI_PLUGIN_SIGNATURE_THEME; }

GUI_PLUGIN_PROTOCOL* ChooseTheme(uint32_t wanted) {
  GUI_PLUGIN_PROTOCOL* match = nullptr;
  GUI_PLUGIN_PROTOCOL* standard = nullptr;
  GUI_PLUGIN_PROTOCOL* first = nullptr;
  ForEachPlugin([&](GUI_PLUGIN_PROTOCOL& plugin) {
    if (!IsTheme(plugin)) return;
    if (plugin.Number == wanted) match = &plugin;
    if (plugin.Number == THEME_NUMBER_DEFAULT && standard == nullptr) standard = &plugin;
    if (first == nullptr) first = &plugin;
  });
  if (match != nullptr) return match;
  return standard != nullptr ? standard : first;
}

EFI_STATUS StartTheme(GUI_PLUGIN_PROTOCOL& theme) {
  gProvider = &theme;
  gTheme = {
      .Number = theme.Number,
      .Classic = theme.Number < THEME_NUMBER_FIRST_FLAT,
      .Modern = theme.Number >= THEME_NUMBER_FIRST_FLAT,
      .CompactHeader = theme.Number >= THEME_NUMBER_FIRST_CURRENT,
      .Light = static_cast<uint8_t>(theme.GetMetric(THEME_METRIC_LIGHT, 0)),
      .AlternativeFont = static_cast<uint8_t>(theme.GetMetric(THEME_METRIC_ALTERNATIVE_FONT, 0)),
  };
  RETURN_IF_ERROR(WndRegisterBuiltinClasses(gTheme.CompactHeader));
  return theme.OnEvent(GUI_PLUGIN_EVENT_STARTED);
}

}  // namespace

GUI_PLUGIN_PROTOCOL* CurrentTheme() { return gProvider; }
GUI_PLUGIN_PROTOCOL* BoardPlugin() { return gBoardPlugin; }

uint32_t GuiGetThemeColor(uint32_t index, uint64_t argument1, uint64_t argument2, uint64_t argument3) {
  return gProvider != nullptr ? gProvider->GetColor(index, argument1, argument2, argument3) : kMissingColor;
}

uint64_t GuiGetThemeMetric(uint64_t metric, uint64_t argument) {
  return gProvider != nullptr ? gProvider->GetMetric(metric, argument) : 0;
}

void GuiGetThemeLayoutRect(uint64_t selector, GUI_RECT* rect) {
  if (gProvider != nullptr) gProvider->GetLayoutRect(selector, rect);
}

uintptr_t GuiGetThemeProvider() {
  return gProvider != nullptr ? reinterpret_cast<uintptr_t>(gProvider) : EFI_NOT_READY;
}

uint64_t GuiQueryPlugins(uint64_t metric) {
  uint64_t answer = 0;
  ForEachPlugin([&](GUI_PLUGIN_PROTOCOL& plugin) {
    if (answer == 0) answer = plugin.GetMetric(metric, 0);
  });
  return answer;
}

void ForEachPlugin(void (*visit)(GUI_PLUGIN_PROTOCOL& plugin, void* context), void* context) {
  // The usual few need no pool memory, so that they are still told to stop when that has run out.
  EFI_HANDLE few[16];
  size_t size = sizeof few;
  const EFI_STATUS status = gBS->LocateHandle(ByProtocol, &gGuiPluginProtocolGuid, nullptr, &size, few);
  const auto many = status == EFI_BUFFER_TOO_SMALL ? HandlesWith(gGuiPluginProtocolGuid) : PoolArray<EFI_HANDLE>();

  for (EFI_HANDLE handle : IsError(status) ? std::span<EFI_HANDLE>(many) : std::span(few, size / sizeof(EFI_HANDLE))) {
    auto* plugin = HandleProtocol<GUI_PLUGIN_PROTOCOL>(handle, gGuiPluginProtocolGuid).ValueOr(nullptr);
    if (plugin != nullptr && plugin->Signature != GUI_PLUGIN_SIGNATURE_NULL) visit(*plugin, context);
  }
}

EFI_STATUS LoadPlugins(uint32_t wantedTheme) {
  ForEachPlugin([](GUI_PLUGIN_PROTOCOL& plugin) {
    plugin.Toolkit = &gGuiToolkit;
    plugin.Helper = &gGuiHelper;
    plugin.Services = gEngine.Services;
  });

  GUI_PLUGIN_PROTOCOL* theme = ChooseTheme(wantedTheme);
  EFI_STATUS status = theme != nullptr ? StartTheme(*theme) : EFI_NOT_FOUND;
  ForEachPlugin([&](GUI_PLUGIN_PROTOCOL& plugin) {
    if (IsTheme(plugin)) return;
    if (plugin.Signature == GUI_PLUGIN_SIGNATURE_BOARD) gBoardPlugin = &plugin;
    status = plugin.OnEvent(GUI_PLUGIN_EVENT_STARTED);
  });
  gPluginsStarted = true;
  return status;
}

void UnloadPlugins() {
  if (gPluginsStarted) BroadcastPluginEvent(GUI_PLUGIN_EVENT_STOPPING);
  gPluginsStarted = false;
  gProvider = nullptr;
  gBoardPlugin = nullptr;
  gTheme = {};
}

EFI_STATUS BroadcastPluginEvent(GUI_PLUGIN_EVENT event) {
  EFI_STATUS status = EFI_NOT_FOUND;
  ForEachPlugin([&](GUI_PLUGIN_PROTOCOL& plugin) {
    if (!IsTheme(plugin) || (gProvider != nullptr && plugin.Number == gProvider->Number))
      status = plugin.OnEvent(event);
  });
  return status;
}
