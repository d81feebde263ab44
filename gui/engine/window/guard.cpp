#include "gui/engine/window/guard.h"

#include "gui/engine/window/internal.h"

namespace {

constexpr uint32_t kFree = 0;

struct GUI_KEY_GUARD_TABLE {
  uint32_t Keys[8];  // kFree marks an entry that holds none
};
constinit GUI_KEY_GUARD_TABLE gGuards = {};

uint32_t* FindEntry(uint32_t key) {
  for (uint32_t& entry : gGuards.Keys) {
    if (entry == key) return &entry;
  }
  return nullptr;
}

}  // namespace

void ResetGuards() { gGuards = {}; }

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
