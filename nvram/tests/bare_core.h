// The store core without a driver or a board around it, for the fuzzer and the benchmark, which cannot afford a boot.
// The core's state is global, so only one of these may exist at a time.
#pragma once

#include <vector>

#include "lib/bytes.h"

class BareCore {
 public:
  static constexpr size_t kAreaSize = 0x23000;

  BareCore();
  BareCore(const BareCore&) = delete;
  BareCore& operator=(const BareCore&) = delete;
  ~BareCore();

  // Forgets everything but the flash, and loads the stores.
  EFI_STATUS Start(uint32_t locationFlags = 0);

  // The main area, then the backup area. Blank for each new core, which takes over its predecessor's memory.
  static inline std::vector<uint8_t> Flash;
  size_t BytesProgrammed = 0;
  size_t BytesErased = 0;
};
