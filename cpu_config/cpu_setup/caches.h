// The processor's caches, as CPUID describes them.
#pragma once

#include <array>

#include "protocol/cpu_info.h"

// Level 1 instruction and data, level 2, level 3, and the end of the list.
using CacheList = std::array<CPU_CACHE_DESCRIPTOR, 5>;

CacheList DescribeCaches();
