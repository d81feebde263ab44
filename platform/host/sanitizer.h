// What the host tells AddressSanitizer about the memory and stacks it manages itself. Without it these do nothing.
#pragma once

#include <cstddef>

#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace host::sanitizer {

#if __has_feature(address_sanitizer)

inline void Poison(const void* start, size_t size) { __asan_poison_memory_region(start, size); }
inline void Unpoison(const void* start, size_t size) { __asan_unpoison_memory_region(start, size); }
// Must come right before the switch, with the bounds of the stack to be entered. `frames` keeps
// the handle that this stack needs when it is resumed; null says that it never will be.
inline void LeaveStack(void** frames, const void* next, size_t size) {
  __sanitizer_start_switch_fiber(frames, next, size);
}
// Must come first after the switch, with the handle saved by this stack's own LeaveStack, or null
// on its first entry.
inline void EnterStack(void* frames, const void** previous, size_t* size) {
  __sanitizer_finish_switch_fiber(frames, previous, size);
}
// The calls nest, so each true needs its false.
inline void IgnoreLeaks(bool ignore) { ignore ? __lsan_disable() : __lsan_enable(); }
inline void PrintStack() { __sanitizer_print_stack_trace(); }

#else

inline void Poison(const void*, size_t) {}
inline void Unpoison(const void*, size_t) {}
inline void LeaveStack(void**, const void*, size_t) {}
inline void EnterStack(void*, const void**, size_t*) {}
inline void IgnoreLeaks(bool) {}
inline void PrintStack() {}

#endif

}  // namespace host::sanitizer
