#include "nvram/store/memory_back_end.h"

#include "nvram/store/status_codes.h"
#include "nvram/store/store_frame.h"

namespace {

bool Erase(NVRAM_STORE_OPS*, uint8_t* address, size_t size) {
  SetMem(address, size, kBlankByte);
  return true;
}

bool Program(NVRAM_STORE_OPS*, uint8_t* address, size_t size, const void* source) {
  CopyMem(address, source, size);
  return true;
}

EFI_STATUS BeginUpdate(NVRAM_STORE_OPS* self, uint8_t* image, size_t imageSize) {
  if (!NvramAtRuntime()) NvramReportProgress(kProgressStoreReplacement);
  const std::optional<StoreFrame> frame = NvramParseFrame({image, imageSize});
  const size_t kept = frame ? frame->RecordOffset() : 0;
  Erase(self, image + kept, imageSize - kept);
  return EFI_SUCCESS;
}

}  // namespace

constinit NVRAM_STORE_OPS gNvramMemoryOps = {
    .BeginAccess = [](NVRAM_STORE_OPS*, uint8_t*, size_t, size_t) { return true; },
    .EndAccess = [](NVRAM_STORE_OPS*, uint8_t*, size_t) { return true; },
    .Erase = Erase,
    .Program = Program,
    .BeginUpdate = BeginUpdate,
    .EndUpdate = [](NVRAM_STORE_OPS*, bool, uint8_t*, size_t, bool) { return EFI_SUCCESS; },
    .ConvertPointers = [](NVRAM_STORE_OPS*, uint8_t*) { return EFI_SUCCESS; },
    .CheckHeader = [](NVRAM_STORE_OPS*, uint8_t*) { return EFI_SUCCESS; },
    .ReadAndSelect = [](NVRAM_STORE_OPS*, uint8_t*, size_t, bool, uint32_t*) { return EFI_SUCCESS; },
};
