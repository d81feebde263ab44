// The graphical setup driver publishes its two tables and then waits for the setup engine.
#include "gui/controls/popups/option_popup.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/util/helper_table.h"
#include "lib/module.h"

namespace {

EFI_STATUS GuiEntryPoint() {
  gShowOptionPopup = ShowOptionPopup;
  EFI_HANDLE handle = nullptr;
  return gBS->InstallMultipleProtocolInterfaces(&handle, &gGuiToolkitProtocolGuid, &gGuiToolkit,
                                                &gGuiHelperProtocolGuid, &gGuiHelper, nullptr);
}

}  // namespace

EFI_STATUS ModuleMain() { return GuiEntryPoint(); }
