// Conversion of stored addresses while the operating system sets its virtual address map.
#pragma once

#include <bit>

#include "lib/module.h"

// Converts a pointer, a function pointer or an integer address in place. Null stays null.
template <typename Address>
void ConvertAddress(Address& address) {
  auto* pointer = std::bit_cast<void*>(address);
  if (pointer != nullptr) ConvertPointer(0, &pointer);
  address = std::bit_cast<Address>(pointer);
}
