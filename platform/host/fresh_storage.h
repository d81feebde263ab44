// The flash and CMOS of a new board, for as long as this object lives.
#pragma once

#include "platform/board/board.h"

namespace host {

class FreshStorage {
 public:
  FreshStorage();
  FreshStorage(const FreshStorage&) = delete;
  FreshStorage& operator=(const FreshStorage&) = delete;
  ~FreshStorage();

  BoardStorage View() { return {.Flash = flash_, .Cmos = cmos_}; }

 private:
  MutableByteView flash_;
  uint8_t cmos_[kCmosSize] = {};
};

}  // namespace host
