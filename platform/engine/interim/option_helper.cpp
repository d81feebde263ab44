// The least of the option helper protocol that the graphical setup needs in order to start, for a firmware without
// the setup services driver.
#include "lib/protocols.h"
#include "protocol/setup_services.h"

namespace {

template <typename... Arguments>
EFI_STATUS Unsupported(Arguments... /*arguments*/) {
  return EFI_UNSUPPORTED;
}

EFI_STATUS GetEasyForms(SETUP_FORM_LIST* forms) {
  *forms = {8, {10761, 10762, 10763, 10771, 10772, 10774, 10775, 10788}};
  return EFI_SUCCESS;
}

EFI_STATUS GetPanelForms(SETUP_FORM_LIST* forms) {
  *forms = {1, {10789}};
  return EFI_SUCCESS;
}

constexpr SETUP_OPTION_HELPER_PROTOCOL kOptionHelper = {GetEasyForms, Unsupported, GetPanelForms,
                                                        Unsupported,  Unsupported, Unsupported,
                                                        Unsupported,  Unsupported, Unsupported};

}  // namespace

EFI_STATUS ModuleMain() { return InstallProtocol(gSetupOptionHelperProtocolGuid, &kOptionHelper); }
