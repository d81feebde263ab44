#include "platform/core/processor_options/smbios.h"

#include "lib/protocols.h"
#include "record/setup_data.h"
#include "uefi/smbios.h"

namespace {

constexpr size_t kRecordLimit = 16;
constexpr size_t kRecordSize = 64;  // a record's formatted part and its empty string list

struct Slot {
  bool Used;
  uint8_t Bytes[kRecordSize];
};

constinit Slot gRecords[kRecordLimit] = {};

EFI_SMBIOS_TABLE_HEADER* HeaderOf(Slot& slot) { return reinterpret_cast<EFI_SMBIOS_TABLE_HEADER*>(slot.Bytes); }

EFI_STATUS Add(const EFI_SMBIOS_PROTOCOL*, EFI_HANDLE, EFI_SMBIOS_HANDLE* handle, EFI_SMBIOS_TABLE_HEADER* record) {
  if (handle == nullptr || record == nullptr || record->Length < sizeof *record || record->Length > kRecordSize - 2)
    return EFI_INVALID_PARAMETER;
  for (size_t index = 0; index < kRecordLimit; ++index) {
    Slot& slot = gRecords[index];
    if (slot.Used) continue;
    slot = {.Used = true, .Bytes = {}};
    CopyMem(slot.Bytes, record, record->Length);
    HeaderOf(slot)->Handle = *handle = static_cast<EFI_SMBIOS_HANDLE>(index);
    return EFI_SUCCESS;
  }
  return EFI_OUT_OF_RESOURCES;
}

EFI_STATUS Remove(const EFI_SMBIOS_PROTOCOL*, EFI_SMBIOS_HANDLE handle) {
  if (handle >= kRecordLimit || !gRecords[handle].Used) return EFI_INVALID_PARAMETER;
  gRecords[handle].Used = false;
  return EFI_SUCCESS;
}

EFI_STATUS GetNext(const EFI_SMBIOS_PROTOCOL*, EFI_SMBIOS_HANDLE* handle, const EFI_SMBIOS_TYPE* type,
                   EFI_SMBIOS_TABLE_HEADER** record, EFI_HANDLE* producer) {
  if (handle == nullptr || record == nullptr) return EFI_INVALID_PARAMETER;
  const size_t first = *handle == SMBIOS_HANDLE_PI_RESERVED ? 0 : size_t{*handle} + 1;
  for (size_t index = first; index < kRecordLimit; ++index) {
    Slot& slot = gRecords[index];
    if (!slot.Used || (type != nullptr && HeaderOf(slot)->Type != *type)) continue;
    *handle = static_cast<EFI_SMBIOS_HANDLE>(index);
    *record = HeaderOf(slot);
    if (producer != nullptr) *producer = nullptr;
    return EFI_SUCCESS;
  }
  *handle = SMBIOS_HANDLE_PI_RESERVED;
  return EFI_NOT_FOUND;
}

constexpr EFI_SMBIOS_PROTOCOL kSmbios = {
    .Add = Add,
    .UpdateString = [](const EFI_SMBIOS_PROTOCOL*, EFI_SMBIOS_HANDLE*, size_t*, char*) { return EFI_UNSUPPORTED; },
    .Remove = Remove,
    .GetNext = GetNext,
    .MajorVersion = 3,
    .MinorVersion = 6,
};

}  // namespace

EFI_STATUS InstallSmbios() {
  for (size_t slot = 0; slot < SETUP_DIMM_COUNT; ++slot) {
    SMBIOS_MEMORY_DEVICE device{};
    device.Header = {SMBIOS_TYPE_MEMORY_DEVICE, sizeof device, 0};
    device.MemoryType = SMBIOS_MEMORY_TYPE_DDR5;
    EFI_SMBIOS_HANDLE handle = SMBIOS_HANDLE_PI_RESERVED;
    RETURN_IF_ERROR(Add(&kSmbios, nullptr, &handle, &device.Header));
  }
  return InstallProtocol(gEfiSmbiosProtocolGuid, &kSmbios);
}
