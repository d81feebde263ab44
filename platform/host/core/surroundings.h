// What the core needs from the computer it runs on.
#pragma once

#include <chrono>

#include "uefi/system_table.h"

namespace host {

using Duration = std::chrono::nanoseconds;

class Surroundings {
 public:
  virtual Duration Now() const = 0;
  // The firmware is busy for this long.
  virtual void Spend(Duration time) = 0;
  // The firmware has nothing to do. Returns when at most `limit` has passed.
  virtual void Idle(Duration limit) = 0;
  [[noreturn]] virtual void Reset(EFI_RESET_TYPE type) = 0;

 protected:
  ~Surroundings() = default;
};

}  // namespace host
