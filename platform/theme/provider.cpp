// Publishes the theme that PCD_THEME_NUMBER chooses, and follows the graphical setup through its life.
#include <algorithm>
#include <string_view>

#include "lib/protocols.h"
#include "platform/theme/art.h"
#include "platform/theme/theme.h"
#include "record/pcd_tokens.h"
#include "uefi/hii_package.h"

namespace {

struct Variant {
  uint32_t Number;
  std::u16string_view Name;
};

// The first is the one we ship.
constexpr Variant kVariants[] = {
    {.Number = THEME_NUMBER_DEFAULT, .Name = u"Midnight"},
    {.Number = 25, .Name = u"Midnight Tabs"},
    {.Number = 20, .Name = u"Midnight Classic"},
    {.Number = 15, .Name = u"Midnight Outline"},
    {.Number = 14, .Name = u"Midnight Plain"},
};

const Variant& ChooseVariant() {
  // A number that is not in the table selects the first variant, and ModuleMain then publishes
  // that variant's number, not the PCD's.
  const Variant* chosen = std::ranges::find(kVariants, PcdGet(PCD_THEME_NUMBER), &Variant::Number);
  return chosen == std::end(kVariants) ? kVariants[0] : *chosen;
}

EFI_STATUS OnEvent(uint32_t event) {
  switch (event) {
    // Images come first because the chrome's procedures draw with them; if loading fails, no
    // window class is subclassed.
    case GUI_PLUGIN_EVENT_STARTED: RETURN_IF_ERROR(LoadImages()); return InstallChrome();
    case GUI_PLUGIN_EVENT_IMAGES_COMPOSED: Toolkit().GfxComposeStartupSkins(); return EFI_SUCCESS;
    case GUI_PLUGIN_EVENT_STOPPING: return Toolkit().GfxUnloadImageSet(&gProvider);
    default: return EFI_SUCCESS;
  }
}

}  // namespace

constinit GUI_PLUGIN_PROTOCOL gProvider = {
    .Signature = GUI_PLUGIN_SIGNATURE_THEME,
    .OnEvent = OnEvent,
    .GetColor = [](uint32_t index, uint64_t, uint64_t, uint64_t) { return GetColor(index); },
    .GetImageIndex = GetImageIndex,
    .StyleWindow = StyleWindow,
    .GetMetric = GetMetric,
    .GetLayoutRect = GetLayoutRect,
};

EFI_STATUS ModuleMain() {
  const Variant& variant = ChooseVariant();
  // Copies no terminator: the end of the name is marked by the zeros of the static initialisation,
  // so a name must leave room for one.
  std::ranges::copy(variant.Name, gProvider.Name);
  gProvider.Number = variant.Number;
  // Index 0 is GetImageIndex's answer for an unknown id, so real images start at 1. With 100 ids
  // the indices run from 0 to 100, which makes 101.
  gProvider.ImageCount = static_cast<uint32_t>(gArtImageIds.size()) + 1;
  // The package list goes onto the handle before the plugin protocol, so whoever finds the plugin
  // there finds its images too.
  RETURN_IF_ERROR(InstallProtocol(gProvider.PackageListHandle, gEfiHiiPackageListProtocolGuid, gArtPackageList.data()));
  return InstallProtocol(gProvider.PackageListHandle, gGuiPluginProtocolGuid, &gProvider);
}
