#include "nvram/tests/bare_core.h"

#include <algorithm>
#include <list>

#include "lib/firmware_volume.h"
#include "lib/poison.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/services/write.h"
#include "nvram/store/environment.h"
#include "nvram/store/startup.h"
#include "nvram/store/store.h"

namespace {

constexpr uint64_t kFlashBase = 0xFF000000;

// Of exactly the size asked for, so that the sanitizer sees every overrun. Blocks are used again, because faulting
// fresh pages in takes far longer than a fuzzer's input does.
struct Block {
  std::vector<uint8_t> Bytes;
  bool InUse = false;

  void Release() {
    InUse = false;
    Poison(Bytes);
  }
};

BareCore* gCore = nullptr;
std::list<Block> gBlocks;

MutableByteView FlashRange(uint64_t address, size_t size) {
  const Result<MutableByteView> range = MutableByteView(BareCore::Flash).Slice(address - kFlashBase, size);
  if (!range) __builtin_trap();  // the core has strayed from its areas
  return *range;
}

FLASH_ACCESS_PROTOCOL gFlashAccess = {
    .Read =
        [](uint64_t address, size_t size, void* data) {
          CopyMem(data, FlashRange(address, size).data(), size);
          return EFI_SUCCESS;
        },
    .Erase =
        [](uint64_t address, size_t size) {
          SetMem(FlashRange(address, size).data(), size, kBlankByte);
          gCore->BytesErased += size;
          return EFI_SUCCESS;
        },
    .Write =
        [](uint64_t address, size_t size, const void* data) {
          const auto* source = static_cast<const uint8_t*>(data);
          for (uint8_t& cell : FlashRange(address, size)) cell &= *source++;
          gCore->BytesProgrammed += size;
          return EFI_SUCCESS;
        },
    .Update = nullptr,
    .DeviceWriteEnable = [] { return EFI_SUCCESS; },
    .DeviceWriteDisable = [] { return EFI_SUCCESS; },
};

}  // namespace

BareCore::BareCore() {
  gCore = this;
  Flash.resize(2 * kAreaSize);
  SetMem(Flash.data(), Flash.size(), kBlankByte);
}

BareCore::~BareCore() { gCore = nullptr; }

EFI_STATUS BareCore::Start(uint32_t locationFlags) {
  for (Block& block : gBlocks) block.Release();
  NvramResetBootPhase();
  // A driver's statics start afresh at every boot; these, in one process, do not.
  gNvramNewImageDeclined = false;
  NVRAM_LOCATION_HOB location = {.MainArea = kFlashBase,
                                 .BackupArea = kFlashBase + kAreaSize,
                                 .Size = kAreaSize,
                                 .Reserved = 0,
                                 .Flags = locationFlags};
  return NvramInitStores(&location);
}

uint8_t* NvramAllocatePages(size_t size) {
  const auto spare =
      std::ranges::find_if(gBlocks, [&](const Block& block) { return !block.InUse && block.Bytes.size() == size; });
  Block& block = spare != gBlocks.end() ? *spare : gBlocks.emplace_back(std::vector<uint8_t>(size));
  block.InUse = true;
  Unpoison(block.Bytes);
  return block.Bytes.data();
}

void NvramFreePages(uint8_t* pages, size_t) {
  for (Block& block : gBlocks) {
    if (block.Bytes.data() == pages) block.Release();
  }
}

FLASH_ACCESS_PROTOCOL* NvramLocateFlash() { return &gFlashAccess; }

void NvramReportStatusCode(uint32_t, uint32_t) {}

bool NvramIsCallerTrusted() { return true; }

bool NvramIsSmmProtocolCaller() { return false; }

// There are no firmware volumes here, so the only defaults are those already in the flash.
Result<PoolBytes> ReadFirmwareSection(const EFI_GUID&, uint8_t, size_t) { return Fail(EFI_NOT_FOUND); }

EFI_STATUS SecureBootDeletePk() {
  return AuthVarDeleteAuthenticated(u"PK", gEfiGlobalVariableGuid, kFixedTimeStamp, NvramSetVariable);
}
