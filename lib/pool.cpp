#include "lib/pool.h"

#include "lib/module.h"

void* AllocateZeroPool(size_t size, EFI_MEMORY_TYPE type) {
  void* block = nullptr;
  if (IsError(gBS->AllocatePool(type, size, &block))) return nullptr;
  ZeroMem(block, size);
  return block;
}

void FreePool(const void* block) {
  if (block != nullptr) gBS->FreePool(const_cast<void*>(block));
}

Result<MutableByteView> AllocatePages(size_t size, EFI_MEMORY_TYPE type, EFI_PHYSICAL_ADDRESS highest) {
  const size_t pages = SizeToPages(size);
  EFI_PHYSICAL_ADDRESS address = highest;
  RETURN_IF_ERROR(
      gBS->AllocatePages(highest == UINT64_MAX ? AllocateAnyPages : AllocateMaxAddress, type, pages, &address));
  ZeroMem(PointerAt(address), pages * EFI_PAGE_SIZE);
  return MutableByteView::At(PointerAt(address), size);
}

void FreePages(MutableByteView pages) {
  if (!pages.empty()) gBS->FreePages(AddressOf(pages.data()), SizeToPages(pages.size()));
}
