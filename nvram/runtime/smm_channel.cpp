#include "nvram/runtime/smm_channel.h"

#include <algorithm>

#include "lib/module.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "nvram/services/read.h"
#include "nvram/smm_messages.h"

namespace {

struct Channel {
  NVRAM_SMM_COMM_HEADER* Buffer;
  void* PhysicalBuffer;  // SMM knows no other addresses
  size_t PayloadCapacity;
  const EFI_MM_COMMUNICATION2_PROTOCOL* Communication;
};

constinit Channel gChannel{};

Result<uint64_t> StorageSize(uint32_t attributes) {
  uint64_t maximum = 0;
  uint64_t ignored = 0;
  RETURN_IF_ERROR(NvramQueryVariableInfo(attributes, &maximum, &ignored, &ignored));
  if (maximum >= 4 * GiB) return Fail(EFI_OUT_OF_RESOURCES);
  return maximum;
}

}  // namespace

EFI_STATUS NvramRtSetupSmmBuffer() {
  const uint64_t nonVolatileSize = TRY(StorageSize(VARIABLE_NV_BS_RT));
  const uint64_t volatileSize = TRY(StorageSize(VARIABLE_BS_RT));
  const size_t size = 2 * std::max(nonVolatileSize, volatileSize);  // a name and a value, each as large as a store
  void* buffer = AllocateZeroPool(size, EfiRuntimeServicesData);
  if (buffer == nullptr) return EFI_OUT_OF_RESOURCES;
  gChannel = {.Buffer = static_cast<NVRAM_SMM_COMM_HEADER*>(buffer),
              .PhysicalBuffer = buffer,
              .PayloadCapacity = size - sizeof(NVRAM_SMM_COMM_HEADER)};
  return EFI_SUCCESS;
}

EFI_STATUS NvramRtOpenSmmChannel() {
  if (gChannel.Communication != nullptr) return EFI_ALREADY_STARTED;
  gChannel.Communication = TRY(LocateProtocol<EFI_MM_COMMUNICATION2_PROTOCOL>(gEfiMmCommunication2ProtocolGuid));
  return EFI_SUCCESS;
}

MutableByteView NvramRtSmmPayload() { return MutableByteView::At(gChannel.Buffer + 1, gChannel.PayloadCapacity); }

EFI_STATUS NvramRtSendSmmRequest(size_t length, const EFI_GUID& handler) {
  if (gChannel.Communication == nullptr) return EFI_UNSUPPORTED;
  if (length > gChannel.PayloadCapacity) return EFI_OUT_OF_RESOURCES;

  const auto firstWord = [] { return LoadUnaligned<uint64_t>(NvramRtSmmPayload().data()); };
  const uint64_t function = firstWord();
  *gChannel.Buffer = {.HeaderGuid = handler, .MessageLength = length};
  size_t size = sizeof(NVRAM_SMM_COMM_HEADER) + length;
  RETURN_IF_ERROR(
      gChannel.Communication->Communicate(gChannel.Communication, gChannel.PhysicalBuffer, gChannel.Buffer, &size));
  return firstWord() == function ? EFI_NO_RESPONSE : firstWord();
}

void NvramRtSmmConvertPointers() {
  ConvertAddress(gChannel.Buffer);
  ConvertAddress(gChannel.Communication);
}
