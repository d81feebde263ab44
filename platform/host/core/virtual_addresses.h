// The virtual address change. Runtime memory really appears at its new addresses; code and statics, which belong to
// the host's loader, and the chips' addresses stay where they are.
#pragma once

#include "lib/bytes.h"
#include "platform/host/core/events.h"
#include "platform/host/core/pool_allocator.h"

namespace host {

class VirtualAddresses {
 public:
  VirtualAddresses(Arena& arena, const PoolAllocator& pool, Events& events)
      : arena_(arena), pool_(pool), events_(events) {}

  EFI_STATUS Change(ByteView map, size_t descriptorSize);
  EFI_STATUS ConvertPointer(size_t disposition, void** pointer) const;

 private:
  enum class State { Physical, Changing, Virtual };

  Arena& arena_;
  const PoolAllocator& pool_;
  Events& events_;
  State state_ = State::Physical;
};

}  // namespace host
