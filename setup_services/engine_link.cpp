#include "setup_services/engine_link.h"

#include "lib/protocols.h"

namespace {

constinit EngineData gEngine;

}  // namespace

MutableByteView EngineData::Variable(size_t number) const {
  return number < Variables.size() ? ContentsOf(Variables[number]) : MutableByteView();
}

const EngineData& Engine() { return gEngine; }

void SetupSvcBindEngineData() {
  gEngine.BootOptions = {};
  const auto* list = FindProtocol<BOOT_OPTION_LIST_PROTOCOL>(gBootOptionListProtocolGuid);
  if (list == nullptr) return;
  const size_t variableCount = **list->VariableCount;
  gEngine = {.Variables = {*list->Variables, variableCount},
             .BrowserVariables = {*list->BrowserVariables, variableCount},
             .BootOptions = {*list->Options, *list->OptionCount},
             .Protocol = list};
}

BrowserAccess::BrowserAccess() : browser_(LocateProtocol<BROWSER_DATA_PROTOCOL>(gBrowserDataProtocolGuid)) {
  if (gEngine.Protocol != nullptr) busy_ = gEngine.Protocol->Busy;
  if (busy_ != nullptr) wasBusy_ = std::exchange(*busy_, 1);
}

BrowserAccess::~BrowserAccess() {
  if (busy_ != nullptr) *busy_ = wasBusy_;
}

EFI_STATUS BrowserAccess::Read(const char16_t* name, const EFI_GUID& vendor, size_t& size, void* data) const {
  return TRY(browser_)->GetData(&size, data, &vendor, name);
}

EFI_STATUS BrowserAccess::Write(const char16_t* name, const EFI_GUID& vendor, ByteView data) const {
  return TRY(browser_)->SetData(data.size(), data.data(), &vendor, name);
}
