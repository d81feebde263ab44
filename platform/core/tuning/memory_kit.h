// The memory that the virtual board is fitted with, as memory initialisation would report it: four single-rank
// 16 GB DDR5-4800 modules with profiles for 6000 and 6400 MT/s.
#pragma once

#include "record/tune_hob.h"

// The records must be zero-filled.
void DescribeMemoryKit(TUNE_STATE_HOB& state, TUNE_OC_TIMING_BLOCK& timings, TUNE_OC_TIMING_SET& timingsInUse);
