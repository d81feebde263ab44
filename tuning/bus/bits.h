// Changing some bits of a register image.
#pragma once

#include <type_traits>

template <typename T>
constexpr T WithBits(T image, std::type_identity_t<T> mask, bool set) {
  return static_cast<T>(set ? image | mask : image & ~mask);
}
