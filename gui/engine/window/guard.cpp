#include "gui/engine/window/guard.h"

#include "gui/engine/window/internal.h"

namespace {

constexpr uint32_t kFree = 0;
constinit uint32_t gHeldKeys[8] = {};

uint32_t* FindEntry(uint32_t key) {
  for (uint32_t& entry : gHeldKeys) {
    if (entry == key) return &entry;
  }
  return nullptr;
}

}  // namespace

void ResetGuards() {
  for (uint32_t& entry : gHeldKeys) entry = kFree;
}

bool GuiGuardEnter(uint32_t key) {
  uint32_t* entry = FindEntry(key) == nullptr ? FindEntry(kFree) : nullptr;
  if (entry != nullptr) *entry = key;
  return entry != nullptr;
}

bool GuiGuardLeave(uint32_t key) {
  uint32_t* entry = key != kFree ? FindEntry(key) : nullptr;
  if (entry != nullptr) *entry = kFree;
  return entry != nullptr;
}
