#include "nvram/x509/pool.h"

#include "lib/poison.h"

namespace {

constexpr size_t kPoolSize = 64 * KiB;
constexpr size_t kUnitSize = 128;

// Blocks are carved one behind the other and keep their size until the next reset.
struct X509_POOL_BLOCK {
  uint16_t Offset;
  uint8_t Units;
  bool InUse;

  size_t Size() const { return Units * kUnitSize; }
};

struct X509_POOL {
  alignas(uint64_t) uint8_t Bytes[kPoolSize];
  X509_POOL_BLOCK Blocks[kPoolSize / kUnitSize];
  size_t BlockCount;
  size_t HighWaterMark;
};

X509_POOL gPool;

// Newest first.
X509_POOL_BLOCK* FindFreeBlock(size_t units) {
  for (size_t i = gPool.BlockCount; i-- > 0;) {
    if (!gPool.Blocks[i].InUse && gPool.Blocks[i].Units >= units) return &gPool.Blocks[i];
  }
  return nullptr;
}

X509_POOL_BLOCK* CarveBlock(size_t units) {
  if (units * kUnitSize > kPoolSize - gPool.HighWaterMark) return nullptr;
  X509_POOL_BLOCK& block = gPool.Blocks[gPool.BlockCount++];
  block = {.Offset = static_cast<uint16_t>(gPool.HighWaterMark), .Units = static_cast<uint8_t>(units)};
  gPool.HighWaterMark += block.Size();
  return &block;
}

void Wipe(size_t offset, size_t size) {
  const MutableByteView bytes(gPool.Bytes + offset, size);
  Unpoison(bytes);
  ZeroMem(bytes.data(), size);
  Poison(bytes);
}

}  // namespace

void* X509PoolAlloc(size_t size) {
  if (size == 0 || size > UINT8_MAX * kUnitSize) return nullptr;
  const size_t units = (size + kUnitSize - 1) / kUnitSize;
  X509_POOL_BLOCK* block = FindFreeBlock(units);
  if (block == nullptr) block = CarveBlock(units);
  if (block == nullptr) return nullptr;
  block->InUse = true;
  Unpoison({gPool.Bytes + block->Offset, size});
  return gPool.Bytes + block->Offset;
}

void X509PoolFree(const void* block) {
  for (X509_POOL_BLOCK& candidate : std::span(gPool.Blocks, gPool.BlockCount)) {
    if (!candidate.InUse || gPool.Bytes + candidate.Offset != block) continue;
    candidate.InUse = false;
    Wipe(candidate.Offset, candidate.Size());
  }
}

void X509PoolReset() {
  Wipe(0, std::exchange(gPool.HighWaterMark, 0));
  Poison(gPool.Bytes);
  gPool.BlockCount = 0;
}
