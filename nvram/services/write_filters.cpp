#include "nvram/auth/secure_boot_filters.h"
#include "nvram/services/memory_type_lock.h"
#include "nvram/services/own_variables.h"
#include "nvram/services/validation.h"
#include "nvram/services/write.h"

namespace {

// A filter refuses a request, carries it out itself, or passes it on with EFI_UNSUPPORTED.
constexpr EFI_STATUS (*kWriteFilters[])(const SetVariableRequest&) = {
    NvramFilterMemoryTypeInfo, NvramFilterFirmwareVariables, SecureBootFilterSetupWrite, SecureBootFilterSystemAccess,
    SecureBootFilterKeyWrite,  SecureBootFilterModeWrite,    SecureBootFilterReadOnly,
};

}  // namespace

EFI_STATUS NvramSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                            const void* data) {
  const SetVariableRequest request = {name, guid, attributes, dataSize, data};
  RETURN_IF_ERROR(NvramValidateSetVariable(request));
  for (const auto filter : kWriteFilters) {
    if (const EFI_STATUS status = filter(request); status != EFI_UNSUPPORTED) return status;
  }
  return NvramSetVariableCore(request);
}
