// The variables behind a form set and their default contents. The engine and the build's defaults file share this.
#pragma once

#include "platform/engine/description.h"

namespace forms {

inline constexpr uint32_t kUsbStore = 2;
inline constexpr uint32_t kNetworkStore = 4;
inline constexpr uint32_t kSecureBootStore = 8;

// The stores that every form set has, besides the language and the boot order.
std::span<const Store> StandardStores();

template <typename Visit>
void ForEachStore(const FormSet& forms, const Visit& visit) {
  for (const Store& store : StandardStores()) visit(store);
  ForEachSet(forms, [&](const FormSet& set) {
    for (const Store& store : set.Stores) visit(store);
  });
}

// `data` has the store's size.
void FillDefaults(const FormSet& forms, const Store& store, std::span<uint8_t> data);

}  // namespace forms
