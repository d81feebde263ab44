// What the graphics fuzz targets share: boot services to allocate from, and a check that all of it is given back.
#pragma once

#include <cstdlib>

#include "lib/bytes.h"
#include "platform/host/core/pool_allocator.h"
#include "platform/host/unattended_computer.h"

template <typename Parser>
int ParseWithoutLeaks(const uint8_t* data, size_t size, Parser parse) {
  static const host::UnattendedComputer computer({.Only = {"none"}});

  const size_t blocks = computer.Pool().Outstanding().Blocks;
  parse(ByteView(data, size));
  if (computer.Pool().Outstanding().Blocks != blocks) std::abort();
  return 0;
}
