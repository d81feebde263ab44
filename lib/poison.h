// Shows the address sanitizer which bytes of a private allocator's memory are not handed out. Without it, does nothing.
#pragma once

#include "lib/bytes.h"

#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
inline void Poison(ByteView bytes) { __asan_poison_memory_region(bytes.data(), bytes.size()); }
inline void Unpoison(ByteView bytes) { __asan_unpoison_memory_region(bytes.data(), bytes.size()); }
#else
inline void Poison(ByteView) {}
inline void Unpoison(ByteView) {}
#endif
