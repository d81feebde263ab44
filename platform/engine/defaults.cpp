#include "platform/engine/defaults.h"

#include "lib/bytes.h"

namespace forms {
namespace {

void FillSetupDefaults(std::span<uint8_t> data) { CopyBytes(data, BytesOf(DefaultSetupData())); }

constexpr Store kStandardStores[] = {
    {ENGINE_STORE_SETUP, kSetupVariableName, gSetupVariableGuid, sizeof(SETUP_DATA), FillSetupDefaults},
    {kUsbStore, u"UsbSupport", gSetupVariableGuid, 49},
    {kNetworkStore, u"NetworkStackVar", gNetworkStackVariableGuid, 14},
    {ENGINE_STORE_PASSWORDS, kPasswordVariableName, gPasswordVariableGuid, kPasswordVariableSize, nullptr, false,
     VARIABLE_NV_BS},
    {kSecureBootStore, u"SecureBootSetup", gSetupFormSetGuid, 7, nullptr, false},
};

}  // namespace

std::span<const Store> StandardStores() { return kStandardStores; }

void FillDefaults(const FormSet& forms, const Store& store, std::span<uint8_t> data) {
  ZeroMem(data.data(), data.size());
  if (store.FillDefaults != nullptr) store.FillDefaults(data);
  ForEachItem(forms, [&](const Item& item) {
    if (item.Storage.Store != store.Index || item.DefaultValue == Item::kUnset) return;
    if (const auto field = MutableByteView(data).Slice(item.Storage.Offset, item.Storage.Width))
      CopyBytes(*field, BytesOf(item.DefaultValue));
  });
}

}  // namespace forms
