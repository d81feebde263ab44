// What the engine holds from the opening of setup to its closing.
#pragma once

#include "lib/pool.h"
#include "platform/engine/description.h"

namespace engine {

using namespace forms;

// Hands out zeroed memory that never moves and is given back all at once.
class Arena {
 public:
  template <typename T>
  Result<std::span<T>> Allocate(size_t count) {
    static_assert(alignof(T) <= kAlignment);
    return std::span(static_cast<T*>(TRY(AllocateBytes(count * sizeof(T)))), count);
  }
  template <typename T>
  Result<T*> New() {
    return TRY(Allocate<T>(1)).data();
  }
  void FreeAll();

 private:
  static constexpr size_t kAlignment = 8;

  struct Block {
    Block* Previous;
    size_t Used;
    size_t Size;
  };

  Result<void*> AllocateBytes(size_t size);

  Block* newest_ = nullptr;
};

struct Session {
  const FormSet* Forms = nullptr;  // null while setup is closed
  const ENGINE_HOOK_TABLE* Hooks = nullptr;
  Arena Memory;
  ENGINE_APP_STATE App = {};
  ENGINE_ACTION_RECORD LastAction = {};
  // The numbers that SetValue merely keeps, the page blob among them.
  uint64_t Values[kEngineNumberCount] = {};
  bool PagesComposed = false;
  std::optional<uint8_t> BootOverride;
};

extern constinit Session gSession;
extern constinit FormContext gContext;

EFI_STATUS OpenSession(const FormSet& forms);
void CloseSession();

}  // namespace engine
