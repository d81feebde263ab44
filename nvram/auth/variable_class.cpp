#include "nvram/auth/variable_class.h"

#include "nvram/variable_guids.h"

namespace {

bool IsOsRecoveryVariable(const SetVariableRequest& request) {
  constexpr std::u16string_view kStem = u"OsRecovery";
  constexpr size_t kDigits = 4;
  const std::u16string_view name = request.Name;
  return request.Names(u"OsRecoveryOrder", gEfiGlobalVariableGuid) ||
         (name.size() == kStem.size() + kDigits && name.starts_with(kStem) &&
          name.find_first_not_of(u"0123456789ABCDEF", kStem.size()) == std::u16string_view::npos);
}

}  // namespace

AUTH_CLASS AuthVarClassify(const SetVariableRequest& request) {
  if (request.Names(u"PK", gEfiGlobalVariableGuid)) return AUTH_CLASS_PK;
  if (request.Names(u"KEK", gEfiGlobalVariableGuid)) return AUTH_CLASS_KEK;
  if (*request.Guid == gEfiImageSecurityDatabaseGuid) return AUTH_CLASS_IMAGE_DB;
  if (IsOsRecoveryVariable(request)) return AUTH_CLASS_OS_RECOVERY;
  if (request.Names(u"devdb", gEfiDeviceSignatureDatabaseGuid)) return AUTH_CLASS_DEVDB;
  return AUTH_CLASS_PRIVATE;
}
