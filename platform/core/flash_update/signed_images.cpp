// The two software SMIs through which the update driver hands over a signed image.
#include "lib/pool.h"
#include "lib/smm.h"
#include "platform/core/flash_update/handlers.h"
#include "protocol/smm_services.h"

namespace {

constexpr uint32_t kSharedSize = 128 * KiB;
constexpr uint8_t kMethods = FW_UPDATE_METHOD_RUNTIME | FW_UPDATE_METHOD_CAPSULE;

constinit MutableByteView gShared;
SIGNED_IMAGE_RECEIPT gReceipt;
SIGNED_IMAGE_RECEIPT* gPublishedReceipt;  // outside SMRAM, and so never read back

// No address from outside is followed unless it lies in the shared buffer.
Result<MutableByteView> Shared(uint64_t address, size_t size) {
  return gShared.Slice(address - AddressOf(gShared.data()), size);
}

template <typename T>
Result<T> LoadShared(uint64_t address) {
  return TRY(Shared(address, sizeof(T))).template Load<T>();
}

EFI_STATUS LoadChunk(const FW_UPDATE_SMI_CHUNK& chunk) {
  if (chunk.ImageOffset == 0) gReceipt = {.Reply = gReceipt.Reply};
  if (chunk.ImageOffset != gReceipt.Size || chunk.Length % sizeof(uint64_t) != 0) return EFI_INVALID_PARAMETER;
  gReceipt.Digest = ExtendImageDigest(gReceipt.Digest, TRY(Shared(chunk.Address, chunk.Length)));
  gReceipt.Size += chunk.Length;
  ++gReceipt.Chunks;
  return EFI_SUCCESS;
}

EFI_STATUS SetUpdateType(const FW_UPDATE_SMI_UPDATE_TYPE& type) {
  if (type.ImageSize != gReceipt.Size || (type.Method & kMethods) == 0) return EFI_SECURITY_VIOLATION;
  gReceipt.Method = type.Method;
  return EFI_SUCCESS;
}

EFI_STATUS Serve(const FW_UPDATE_SMI_COMMAND& command) {
  switch (command.Function) {
    case FW_UPDATE_SMI_CHECK_STATE:
      return TRY(Shared(command.Parameter, sizeof(FW_UPDATE_SMI_STATE)))
          .Store(0, FW_UPDATE_SMI_STATE{kMethods, kMethods});
    case FW_UPDATE_SMI_LOAD_CHUNK: return LoadChunk(TRY(LoadShared<FW_UPDATE_SMI_CHUNK>(command.Parameter)));
    case FW_UPDATE_SMI_SET_UPDATE_TYPE:
      return SetUpdateType(TRY(LoadShared<FW_UPDATE_SMI_UPDATE_TYPE>(command.Parameter)));
  }
  return EFI_UNSUPPORTED;
}

void OnCommand(SmiRegisters& registers) {
  const Result<MutableByteView> block =
      Shared(uint64_t{registers.Ecx} << 32 | registers.Ebx, sizeof(FW_UPDATE_SMI_COMMAND));
  if (!block || IsPlatformLocked()) return;
  const auto command = LoadUnaligned<FW_UPDATE_SMI_COMMAND>(block->data());
  if (command.Signature == FW_UPDATE_SMI_SIGNATURE)
    block->Store(offsetof(FW_UPDATE_SMI_COMMAND, Status), Serve(command));
}

// The buffer is there for good, so a signal has nothing to take back.
void OnBuffer(SmiRegisters& registers) {
  if (registers.Ecx != FW_UPDATE_BUFFER_REQUEST || IsPlatformLocked()) return;
  *gPublishedReceipt = gReceipt;
  registers.Esi = registers.Esi == FW_UPDATE_BUFFER_ASK_SIZE ? kSharedSize : AddressOf(gPublishedReceipt);
  registers.Edi = 0;
  registers.Ecx = 0;
}

}  // namespace

EFI_STATUS StartSignedImages() {
  const auto* smi = FindSmmProtocol<SOFTWARE_SMI_PROTOCOL>(gSoftwareSmiProtocolGuid);
  if (smi == nullptr) return EFI_NOT_FOUND;
  const MutableByteView pages = TRY(AllocatePages(kSharedSize + sizeof gReceipt, EfiReservedMemoryType, kBelow4GiB));
  gShared = pages.first(kSharedSize);
  gPublishedReceipt = TRY(pages.As<SIGNED_IMAGE_RECEIPT>(kSharedSize));
  gReceipt.Reply.Base = AddressOf(gShared.data());
  RETURN_IF_ERROR(smi->Register(FW_UPDATE_SWSMI_BUFFER, OnBuffer));
  return smi->Register(FW_UPDATE_SWSMI_COMMAND, OnCommand);
}
