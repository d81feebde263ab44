// Dynamic configuration values. A token carries its value's type; include/record/pcd_tokens.h lists them.
#pragma once

#include <type_traits>

#include "lib/protocols.h"
#include "uefi/pcd.h"

template <typename T>
struct PcdToken {
  size_t Number;
};

// Zero when the platform has no database. A pointer token yields the address of its bytes.
template <typename T>
T PcdGet(PcdToken<T> token) {
  const auto* pcd = FindProtocol<PCD_PROTOCOL>(gPcdProtocolGuid);
  if (pcd == nullptr) return T{};
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<T>(pcd->GetPtr(token.Number));
  } else if constexpr (sizeof(T) == 1) {
    return static_cast<T>(pcd->Get8(token.Number));
  } else if constexpr (sizeof(T) == 2) {
    return static_cast<T>(pcd->Get16(token.Number));
  } else if constexpr (sizeof(T) == 4) {
    return static_cast<T>(pcd->Get32(token.Number));
  } else {
    return static_cast<T>(pcd->Get64(token.Number));
  }
}

template <typename T>
  requires(!std::is_pointer_v<T>)
EFI_STATUS PcdSet(PcdToken<T> token, std::type_identity_t<T> value) {
  const PCD_PROTOCOL* pcd = TRY(LocateProtocol<PCD_PROTOCOL>(gPcdProtocolGuid));
  if constexpr (sizeof(T) == 1) {
    return pcd->Set8(token.Number, static_cast<uint8_t>(value));
  } else if constexpr (sizeof(T) == 2) {
    return pcd->Set16(token.Number, static_cast<uint16_t>(value));
  } else if constexpr (sizeof(T) == 4) {
    return pcd->Set32(token.Number, static_cast<uint32_t>(value));
  } else {
    return pcd->Set64(token.Number, static_cast<uint64_t>(value));
  }
}

// The database keeps a copy of the bytes.
template <typename T>
EFI_STATUS PcdSetBytes(PcdToken<T*> token, ByteView bytes) {
  size_t size = bytes.size();
  return TRY(LocateProtocol<PCD_PROTOCOL>(gPcdProtocolGuid))->SetPtr(token.Number, &size, bytes.data());
}
