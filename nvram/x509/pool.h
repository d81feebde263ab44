// The certificate reader's memory. It is part of the driver's image, so it is in SMRAM or runtime memory as the driver
// is, and being addressed by offsets it needs no attention at the address change.
#pragma once

#include <cstddef>

// Zero-filled; null when the pool is full or `size` is more than a block can hold.
void* X509PoolAlloc(size_t size);
// Ignores what is not a block.
void X509PoolFree(const void* block);
// Frees everything.
void X509PoolReset();
