// Re-entry guards for work that must not nest, named by any non-zero key. Eight can be held at a time.
#pragma once

#include <cstdint>

bool GuiGuardEnter(uint32_t key);
bool GuiGuardLeave(uint32_t key);

// `if (const ReentryGuard guard{key}) { ... }`
class ReentryGuard {
 public:
  explicit ReentryGuard(uint32_t key) : key_(key), entered_(GuiGuardEnter(key)) {}
  ~ReentryGuard() {
    if (entered_) GuiGuardLeave(key_);
  }
  ReentryGuard(const ReentryGuard&) = delete;
  ReentryGuard& operator=(const ReentryGuard&) = delete;

  explicit operator bool() const { return entered_; }

 private:
  uint32_t key_;
  bool entered_;
};
