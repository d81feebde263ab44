// A "Setup" of another size than the record's, for tests of what a driver makes of one. The variable services refuse
// to store such a "Setup" and replace one that an earlier firmware stored, so while this lives the runtime services
// keep it in their place: GetVariable answers it, and SetVariable of "Setup" changes it.
#pragma once

#include <vector>

#include "uefi/system_table.h"

class OddSetup {
 public:
  explicit OddSetup(std::vector<uint8_t> value);
  ~OddSetup();
  OddSetup(const OddSetup&) = delete;
  OddSetup& operator=(const OddSetup&) = delete;
};
