#include "nvram/services/memory_type_lock.h"

#include <optional>

#include "nvram/variable_guids.h"

namespace {

constexpr size_t kEntrySize = 8;  // a memory type and its number of pages
constexpr size_t kMaxEntries = 17;

constinit std::optional<uint64_t> gKey;
constinit bool gLocked = false;

EFI_STATUS PresentKey(const SetVariableRequest& request) {
  if (request.Attributes != EFI_VARIABLE_BOOTSERVICE_ACCESS || request.DataSize != sizeof(uint64_t)) {
    return EFI_INVALID_PARAMETER;
  }
  const auto key = LoadUnaligned<uint64_t>(request.Data);
  gLocked = gKey != key;
  if (!gKey) gKey = key;
  return EFI_SUCCESS;
}

bool IsMemoryTypeInformation(const SetVariableRequest& request) {
  const std::u16string_view name = request.Name;
  return (*request.Guid == gFirmwareVendorVariableGuid || *request.Guid == gEfiMemoryTypeInformationGuid) &&
         (name == u"MemoryTypeInformation" || name == u"PreviousMemoryTypeInformation");
}

}  // namespace

EFI_STATUS NvramFilterMemoryTypeInfo(const SetVariableRequest& request) {
  if (request.Names(u"OxuMemTypeInfoOverwriteRequest", gFirmwareVendorVariableGuid)) return PresentKey(request);
  if (!IsMemoryTypeInformation(request)) return EFI_UNSUPPORTED;

  const bool deletes = request.Attributes == 0 || request.DataSize == 0;
  const bool wellFormed = request.Attributes == (EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS) &&
                          request.DataSize >= kEntrySize && request.DataSize <= kMaxEntries * kEntrySize;
  if (!deletes && !wellFormed) return EFI_INVALID_PARAMETER;
  return gLocked ? EFI_ACCESS_DENIED : EFI_UNSUPPORTED;
}
