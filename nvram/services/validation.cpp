#include "nvram/services/validation.h"

#include "nvram/auth/descriptor.h"
#include "nvram/policy/var_check.h"
#include "nvram/services/read.h"
#include "nvram/services/reserved_names.h"
#include "nvram/store/defaults.h"
#include "nvram/store/environment.h"
#include "nvram/store/scratch.h"
#include "nvram/variable_guids.h"

namespace {

constexpr uint32_t kAllAttributes = (EFI_VARIABLE_APPEND_WRITE << 1) - 1;

}  // namespace

EFI_STATUS NvramCheckSetVariableArguments(const SetVariableRequest& request) {
  if (request.Name == nullptr || request.Name[0] == u'\0' || request.Guid == nullptr ||
      (request.DataSize != 0 && request.Data == nullptr) || request.Attributes > kAllAttributes) {
    return EFI_INVALID_PARAMETER;
  }
  const bool runtime = request.Has(EFI_VARIABLE_RUNTIME_ACCESS);
  const bool runtimeOnly = runtime && !request.Has(EFI_VARIABLE_BOOTSERVICE_ACCESS);
  const bool tooLate =
      NvramAtRuntime() && request.Attributes != 0 && !(runtime && request.Has(EFI_VARIABLE_NON_VOLATILE));
  if (runtimeOnly || tooLate) {
    return request.Has(EFI_VARIABLE_AUTHENTICATED_WRITE_ACCESS) ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
  }
  return request.IsWrite() ? NvramCheckReservedName(request) : EFI_SUCCESS;
}

namespace {

// The data without its authentication descriptor.
Result<ByteView> Payload(const SetVariableRequest& request) {
  if (!request.Has(EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS)) return request.Bytes();
  return TRY(SplitTimeBased(request.Bytes())).Payload;
}

EFI_STATUS AskPlatform(const SetVariableRequest& request, ByteView payload) {
  const EFI_STATUS status = VarCheckLibSetVariableCheck(
      request.Name, request.Guid, request.Attributes & ~EFI_VARIABLE_APPEND_WRITE, payload.size(), payload.data(),
      NvramIsCallerTrusted() ? VarCheckFromTrusted : VarCheckFromUntrusted);
  return IsError(status) && status != EFI_NOT_READY ? status : EFI_SUCCESS;
}

// Whether the default `head` may take the place of `previous`, size aside. `name` is room for its name.
bool MayReplaceDefault(NvarRecord head, NvarRecord previous, char16_t* name) {
  if (!previous || NvarGetAttributes(previous) != NvarGetAttributes(head)) return false;
  head.Name().CopyTo(name);
  const EFI_GUID guid = head.VendorGuid();
  const ByteView value = NvarGetData(head);
  const SetVariableRequest write = {name, &guid, NvarGetAttributes(head), value.size(), value.data()};
  if (IsError(NvramCheckSetVariableArguments(write))) return false;
  const EFI_STATUS status = AskPlatform(write, value);
  return status == EFI_WRITE_PROTECTED ? SameBytes(value, NvarGetData(previous)) : !IsError(status);
}

}  // namespace

EFI_STATUS NvramValidateSetVariable(const SetVariableRequest& request) {
  RETURN_IF_ERROR(NvramCheckSetVariableArguments(request));
  return AskPlatform(request, TRY(Payload(request)));
}

EFI_STATUS NvramCheckDefaultsImage(const SetVariableRequest& request) {
  const NvarRecord stored = NvramFindInStore(request.Name, gNvramDefaultsGuid, *gNvramState.NvStore);
  if (!stored) return EFI_NOT_FOUND;
  // What an append would store is not the image that gets checked here.
  if (request.Has(EFI_VARIABLE_APPEND_WRITE)) return EFI_ACCESS_DENIED;
  const NVRAM_STORE_DESCRIPTOR current = NvramOpenBareImage(NvarGetData(stored));
  const NVRAM_STORE_DESCRIPTOR proposed = NvramOpenBareImage(request.Bytes());
  const ScratchSlot name(NVAR_MAX_RECORD_SIZE * sizeof(char16_t));
  if (!name) return EFI_OUT_OF_RESOURCES;

  // Language codes differ in length, so that one default may account for a change of size.
  int64_t unexplainedGrowth = static_cast<int64_t>(proposed.ImageSize - current.ImageSize);
  for (NvarRecord head = NvarFirstVariable(proposed); head; head = NvarNextVariable(head)) {
    const NvarRecord previous = NvramFindInStore(head.Name(), head.VendorGuid(), current);
    if (!MayReplaceDefault(head, previous, reinterpret_cast<char16_t*>(name.Bytes()))) return EFI_ACCESS_DENIED;
    const auto growth = static_cast<int64_t>(NvarGetData(head).size() - NvarGetData(previous).size());
    if (growth == 0) continue;
    if (growth != unexplainedGrowth || !NvarMatchName(head, u"PlatformLang", gEfiGlobalVariableGuid)) {
      return EFI_ACCESS_DENIED;
    }
    unexplainedGrowth = 0;
  }
  return unexplainedGrowth == 0 ? EFI_SUCCESS : EFI_ACCESS_DENIED;
}
