// Connects the C function tables that firmware calls to the objects that do the work.
#pragma once

#include <utility>

#include "uefi/base.h"

namespace host {

// A protocol's table with a way back to its owner behind it. Firmware may patch the table.
template <typename Protocol, typename Owner>
struct Interface : Protocol {
  explicit Interface(Owner* owner) : Protocol{}, owner_(owner) {}

  Protocol* Get() { return this; }

  // Fills a slot with a call of `Method`, which takes the slot's arguments after `self`.
  template <auto Method, typename Self, typename... Arguments>
  void Route(EFI_STATUS (*Protocol::*slot)(Self*, Arguments...)) {
    this->*slot = [](Self* self, Arguments... arguments) -> EFI_STATUS {
      return (static_cast<const Interface*>(self)->owner_->*Method)(arguments...);
    };
  }

 private:
  Owner* owner_;
};

// The first step of every "ask for the size, then ask again" call.
inline EFI_STATUS NegotiateSize(size_t* size, size_t needed, const void* buffer) {
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  if (std::exchange(*size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  return buffer != nullptr ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

}  // namespace host
