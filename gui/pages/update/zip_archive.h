// Taking a firmware image out of a ZIP archive.
#pragma once

#include "lib/pool.h"

// The first entry, in the directory's order, whose size is acceptable and that unpacks. EFI_NOT_FOUND when none has
// such a size.
Result<PoolBytes> ExtractFirstZipEntry(ByteView archive, bool (*isAcceptable)(uint64_t size));
