#include "fw_update/verify/signed_update.h"

#include "lib/hardware.h"
#include "lib/pool.h"
#include "record/fw_update_smm.h"

namespace {

// The shared buffer has the command at its base, and this a page further on.
struct [[gnu::packed]] WorkArea {
  FW_UPDATE_SMI_STATE State;
  uint8_t Gap0[0x110 - sizeof State];
  FW_UPDATE_SMI_CHUNK Descriptor;
  uint8_t Gap1[0x20 - sizeof Descriptor];
  FW_UPDATE_SMI_UPDATE_TYPE UpdateType;
  uint8_t Gap2[0x30 - sizeof UpdateType];
  uint8_t Chunk[kChunkSize];
};
static_assert(offsetof(WorkArea, Chunk) == 0x160);

constexpr uint64_t kWorkAreaDistance = 0x1010;
constexpr uint64_t kWorkAreaAlignment = 16;
constexpr uint32_t kAllSections = 7;

FW_UPDATE_SMI_COMMAND* gCommand;
WorkArea* gWorkArea;

bool IsSigned(const ImagePair& images) {
  const FW_PROTECTION kind = images.New.Info.Protection;
  return kind == FW_PROTECTION::SignedCapsule || kind == FW_PROTECTION::Signed ||
         kind == FW_PROTECTION::SignedOnRestart;
}

void FwUpdateSmiBufferSignal() {
  SmiRegisters registers = {.Eax = FW_UPDATE_SWSMI_BUFFER, .Ecx = FW_UPDATE_BUFFER_SIGNAL};
  SoftwareSmi(FW_UPDATE_SWSMI_PORT, registers);
}

// A handler that leaves any code but 0 answers in 32 bits.
Result<uint64_t> FwUpdateSmiBufferRequest(uint32_t question) {
  SmiRegisters registers = {.Eax = FW_UPDATE_SWSMI_BUFFER, .Ecx = FW_UPDATE_BUFFER_REQUEST, .Esi = question};
  SoftwareSmi(FW_UPDATE_SWSMI_PORT, registers);
  if (registers.Ecx == FW_UPDATE_BUFFER_REQUEST) return Fail(EFI_UNSUPPORTED);
  if (registers.Ecx == 0) return uint64_t{registers.Edi} << 32 | registers.Esi;
  return static_cast<uint64_t>(static_cast<int32_t>(registers.Esi));
}

Result<uint64_t> RequestBetweenSignals(uint32_t question) {
  FwUpdateSmiBufferSignal();
  const Result<uint64_t> answer = FwUpdateSmiBufferRequest(question);
  FwUpdateSmiBufferSignal();
  return answer;
}

Result<WorkArea*> PreparedWorkArea() {
  if (gWorkArea == nullptr) return Fail(EFI_UNSUPPORTED);
  return gWorkArea;
}

EFI_STATUS FwUpdateSignedCall(FW_UPDATE_SMI_FUNCTION function, const void* parameter) {
  *gCommand = {.Signature = FW_UPDATE_SMI_SIGNATURE,
               .Function = function,
               .Status = EFI_UNSUPPORTED,
               .Parameter = static_cast<uint32_t>(AddressOf(parameter))};
  SmiRegisters registers = {.Eax = FW_UPDATE_SWSMI_COMMAND,
                            .Ebx = static_cast<uint32_t>(AddressOf(gCommand)),
                            .Ecx = static_cast<uint32_t>(AddressOf(gCommand) >> 32)};
  SoftwareSmi(FW_UPDATE_SWSMI_PORT, registers);
  return gCommand->Status;
}

}  // namespace

EFI_STATUS FwUpdateSignedPrepare(const ImagePair& images) {
  if (!IsSigned(images)) return EFI_SUCCESS;
  gWorkArea = nullptr;
  const uint64_t size = TRY(RequestBetweenSignals(FW_UPDATE_BUFFER_ASK_SIZE));
  // Each signal takes the buffer back, so it is the last request that counts.
  const uint64_t earlierReply = TRY(RequestBetweenSignals(size));
  const uint64_t reply = FwUpdateSmiBufferRequest(size).ValueOr(earlierReply);
  if (reply == 0) return EFI_UNSUPPORTED;

  const uint64_t base = LoadUnaligned<FW_UPDATE_BUFFER_REPLY>(PointerAt(reply)).Base;
  const uint64_t workArea = AlignDown(base + kWorkAreaDistance, kWorkAreaAlignment);
  const bool reachable = base != 0 && base <= kBelow4GiB && size - 1 <= kBelow4GiB - base;
  if (!reachable || workArea + sizeof(WorkArea) > base + size) return EFI_UNSUPPORTED;
  ZeroMem(PointerAt(base), size);
  gCommand = PointerAt<FW_UPDATE_SMI_COMMAND>(base);
  gWorkArea = PointerAt<WorkArea>(workArea);
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateSignedCheckState(const ImagePair& images) {
  if (!IsSigned(images)) return EFI_SUCCESS;
  const FW_UPDATE_SMI_STATE& state = TRY(PreparedWorkArea())->State;
  RETURN_IF_ERROR(FwUpdateSignedCall(FW_UPDATE_SMI_CHECK_STATE, &state));
  return (state.FlashMethods & state.BootBlockMethods & FW_UPDATE_METHOD_RUNTIME) != 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS FwUpdateSignedLoadChunk(const ImagePair& images, uint32_t index) {
  if (!IsSigned(images)) return EFI_SUCCESS;
  WorkArea& area = *TRY(PreparedWorkArea());
  const Extent chunk = TRY(kWholeImage.Slice(uint64_t{index} * kChunkSize, kChunkSize));
  area.Descriptor = {.Address = AddressOf(area.Chunk), .ImageOffset = chunk.Offset, .Length = chunk.Size};
  images.New.Bytes.Read(chunk, area.Chunk);
  return FwUpdateSignedCall(FW_UPDATE_SMI_LOAD_CHUNK, &area.Descriptor);
}

EFI_STATUS FwUpdateSignedSetUpdateType(const ImagePair& images) {
  if (!IsSigned(images)) return EFI_SUCCESS;
  FW_UPDATE_SMI_UPDATE_TYPE& record = TRY(PreparedWorkArea())->UpdateType;
  record = {.Method = gUpdate.BootMode == BOOT_ON_FLASH_UPDATE ? FW_UPDATE_METHOD_CAPSULE : FW_UPDATE_METHOD_RUNTIME,
            .Sections = kAllSections,
            .ImageSize = FW_IMAGE_SIZE};
  return FwUpdateSignedCall(FW_UPDATE_SMI_SET_UPDATE_TYPE, &record);
}

EFI_STATUS FwUpdateSignedFinish(const ImagePair& images) {
  if (IsSigned(images)) FwUpdateSmiBufferSignal();
  return EFI_SUCCESS;
}
