// Finding the records of a store again after some of its bytes changed by themselves. Flash cells can lose a bit,
// and a walk from record to record that reads one wrong size would take everything after it for free space.
#pragma once

#include "nvram/store/store.h"

// Mends the RAM image of a framed store, before it is scanned, so that every walk reaches every record that is still
// whole: a record whose size lost one bit gets it back; what cannot be read becomes a stretch that walks step over.
// The flash is left alone, so true when anything was mended: records appended behind a mended one could read
// differently at the next start, and only a compaction brings the flash in line. A store without damage costs one walk.
bool NvramMendDamagedRecords(NVRAM_STORE_DESCRIPTOR& store);
