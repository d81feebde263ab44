#include "gui/engine/codec/codec_memory.h"

#include <cstdint>

#include "gui/engine/util/memory.h"
#include "lib/pool.h"

namespace {

// As large as the strictest alignment, so that the libraries' blocks are aligned as well as the pool's.
struct BlockHeader {
  size_t Size;  // with this header
  size_t Padding;
};

// Sizes come from the files being read. No picture or firmware image comes near this one.
constexpr size_t kMaxBlockSize = size_t{256} << 20;

BlockHeader* HeaderOf(void* block) { return block != nullptr ? static_cast<BlockHeader*>(block) - 1 : nullptr; }

}  // namespace

void* GfxCodecAlloc(size_t size) { return GfxCodecRealloc(nullptr, size); }

void* GfxCodecRealloc(void* block, size_t size) {
  if (size > kMaxBlockSize) return nullptr;
  BlockHeader* header = HeaderOf(block);
  const size_t oldSize = header != nullptr ? header->Size : 0;
  const size_t newSize = sizeof(BlockHeader) + size;
  if (newSize == oldSize) return block;
  if (IsError(UtilRealloc(&header, oldSize, newSize))) return nullptr;
  header->Size = newSize;
  return header + 1;
}

void GfxCodecFree(void* block) { FreePool(HeaderOf(block)); }
