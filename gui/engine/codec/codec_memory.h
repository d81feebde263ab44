// The allocator of lodepng and miniz. They resize without naming the old size, so each block remembers its own.
#pragma once

#include <cstddef>

void* GfxCodecAlloc(size_t size);
// Null on failure, which leaves the old block valid.
void* GfxCodecRealloc(void* block, size_t size);
void GfxCodecFree(void* block);
