// SMRAM: one range of runtime memory, handed out in whole pages even for pool blocks, of which there are few.
#include "lib/poison.h"
#include "lib/protocols.h"
#include "platform/core/smm/services.h"
#include "protocol/smm_services.h"

namespace {

constexpr size_t kSize = 4 * MiB;
constexpr size_t kPages = kSize / EFI_PAGE_SIZE;

uint64_t gBase;
uint16_t gBlockPages[kPages];  // at the first page of each block

ByteView Range(size_t firstPage, size_t size) {
  return {PointerAt<const uint8_t>(gBase + firstPage * EFI_PAGE_SIZE), size};
}

EFI_STATUS AllocateBlock(EFI_MEMORY_TYPE, size_t size, void** buffer) {
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  if (size >= kSize) return EFI_OUT_OF_RESOURCES;
  const size_t pages = SizeToPages(size + 1);  // a spare byte at least, for the sanitizer to watch
  for (size_t start = 0, page = 0; page < kPages;) {
    if (gBlockPages[page] != 0) {
      page += gBlockPages[page];
      start = page;
    } else if (++page - start == pages) {
      gBlockPages[start] = static_cast<uint16_t>(pages);
      Unpoison(Range(start, size));
      *buffer = PointerAt(gBase + start * EFI_PAGE_SIZE);
      return EFI_SUCCESS;
    }
  }
  return EFI_OUT_OF_RESOURCES;
}

EFI_STATUS FreeBlock(void* buffer) {
  const uint64_t offset = AddressOf(buffer) - gBase;
  const size_t page = offset / EFI_PAGE_SIZE;
  if (offset >= kSize || offset % EFI_PAGE_SIZE != 0 || gBlockPages[page] == 0) return EFI_INVALID_PARAMETER;
  Poison(Range(page, std::exchange(gBlockPages[page], 0) * EFI_PAGE_SIZE));
  return EFI_SUCCESS;
}

EFI_STATUS AllocateWholePages(EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, size_t pages, EFI_PHYSICAL_ADDRESS* memory) {
  if (how != AllocateAnyPages || memory == nullptr) return EFI_INVALID_PARAMETER;
  if (pages > kPages) return EFI_OUT_OF_RESOURCES;
  void* block = nullptr;
  RETURN_IF_ERROR(AllocateBlock(type, pages * EFI_PAGE_SIZE, &block));
  *memory = AddressOf(block);
  return EFI_SUCCESS;
}

EFI_STATUS GetCapabilities(const EFI_SMM_ACCESS2_PROTOCOL*, size_t* mapSize, EFI_SMRAM_DESCRIPTOR* map) {
  if (std::exchange(*mapSize, sizeof(*map)) < sizeof(*map)) return EFI_BUFFER_TOO_SMALL;
  *map = {.PhysicalStart = gBase, .CpuStart = gBase, .PhysicalSize = kSize};
  return EFI_SUCCESS;
}

// No chipset stands guard over this range, so there is nothing to open or close.
EFI_STATUS NoControl(EFI_SMM_ACCESS2_PROTOCOL*) { return EFI_UNSUPPORTED; }

constexpr EFI_SMM_ACCESS2_PROTOCOL kAccess = {
    .Open = NoControl, .Close = NoControl, .Lock = NoControl, .GetCapabilities = GetCapabilities, .OpenState = true};

constexpr SMM_BUFFER_VALIDATION_PROTOCOL kValidation = {.ValidateMemoryBuffer = [](const void* buffer, size_t size) {
  return IsOutsideSmram(buffer, size) ? EFI_SUCCESS : EFI_ACCESS_DENIED;
}};

}  // namespace

bool IsOutsideSmram(const void* buffer, size_t size) {
  const uint64_t start = AddressOf(buffer);
  return start != 0 && size <= UINT64_MAX - start && (start + size <= gBase || start >= gBase + kSize);
}

EFI_STATUS StartSmram() {
  RETURN_IF_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiRuntimeServicesData, kPages, &gBase));
  Poison(Range(0, kSize));
  gSmst->SmmAllocatePool = AllocateBlock;
  gSmst->SmmFreePool = FreeBlock;
  gSmst->SmmAllocatePages = AllocateWholePages;
  gSmst->SmmFreePages = [](EFI_PHYSICAL_ADDRESS memory, size_t) { return FreeBlock(PointerAt(memory)); };
  RETURN_IF_ERROR(InstallSmmProtocol(gSmmBufferValidationProtocolGuid, &kValidation));
  return InstallProtocol(gEfiSmmAccess2ProtocolGuid, &kAccess);
}
