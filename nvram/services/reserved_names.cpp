#include "nvram/services/reserved_names.h"

#include <algorithm>
#include <span>

#include "nvram/services/read.h"
#include "nvram/variable_guids.h"

namespace {

constexpr uint32_t kVolatile = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr uint32_t kStored = kVolatile | EFI_VARIABLE_NON_VOLATILE;
constexpr uint32_t kSigned = kStored | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;

struct ReservedName {
  std::u16string_view Pattern;  // '*' stands for one hexadecimal digit
  uint32_t Attributes;
};

// clang-format off
constexpr ReservedName kGlobalVariables[] = {
    {u"Lang", kStored},                {u"LangCodes", kVolatile},
    {u"PlatformLang", kStored},        {u"PlatformLangCodes", kVolatile},
    {u"ConIn", kStored},               {u"ConInDev", kVolatile},
    {u"ConOut", kStored},              {u"ConOutDev", kVolatile},
    {u"ErrOut", kStored},              {u"ErrOutDev", kVolatile},
    {u"OsIndications", kStored},       {u"OsIndicationsSupported", kVolatile},
    {u"Timeout", kStored},             {u"HwErrRecSupport", kStored},
    {u"BootOrder", kStored},           {u"Boot****", kStored},
    {u"BootNext", kStored},            {u"BootCurrent", kVolatile},
    {u"BootOptionSupport", kVolatile}, {u"Key****", kStored},
    {u"DriverOrder", kStored},         {u"Driver****", kStored},
    {u"SysPrepOrder", kStored},        {u"SysPrep****", kStored},
    {u"OsRecoveryOrder", kSigned},     {u"PlatformRecovery****", kVolatile},
    {u"PK", kSigned},                  {u"PKDefault", kVolatile},
    {u"KEK", kSigned},                 {u"KEKDefault", kVolatile},
    {u"dbDefault", kVolatile},         {u"dbxDefault", kVolatile},
    {u"dbtDefault", kVolatile},        {u"dbrDefault", kVolatile},
    {u"devdbDefault", kVolatile},      {u"devAuthBoot", kVolatile},
    {u"SetupMode", kVolatile},         {u"AuditMode", kVolatile},
    {u"DeployedMode", kVolatile},      {u"SecureBoot", kVolatile},
    {u"SignatureSupport", kVolatile},  {u"VendorKeys", kVolatile},
};
// clang-format on

constexpr ReservedName kImageSecurityDatabases[] = {
    {u"db", kSigned}, {u"dbx", kSigned}, {u"dbt", kSigned}, {u"dbr", kSigned}};

bool Matches(std::u16string_view pattern, std::u16string_view name) {
  return std::ranges::equal(pattern, name,
                            [](char16_t wanted, char16_t c) { return wanted == u'*' ? IsHexDigit(c) : wanted == c; });
}

bool NvramCheckAttributeTable(std::span<const ReservedName> table, const SetVariableRequest& write) {
  const uint32_t attributes = write.Attributes & ~EFI_VARIABLE_APPEND_WRITE;
  return std::ranges::any_of(table, [&](const ReservedName& entry) {
    return entry.Attributes == attributes && Matches(entry.Pattern, write.Name);
  });
}

// True to reject. The table's patterns stand for the numbered families (Boot####, Key####, ...).
bool NvramCheckGlobalVariableName(const SetVariableRequest& write) {
  return !NvramCheckAttributeTable(kGlobalVariables, write);
}

bool IsSupportedLanguage(ByteView value) {
  const auto endsCode = [](uint8_t c) { return c == '\0' || c == ';'; };
  constexpr size_t kShortest = sizeof("en");
  if (value.size() < kShortest || value[value.size() - 1] != '\0') return false;
  const std::span<const uint8_t> language(value.data(), value.size() - 1);
  if (std::ranges::any_of(language, endsCode)) return false;

  const FoundVariable supported = NvramFindVariable(u"PlatformLangCodes", gEfiGlobalVariableGuid);
  if (!supported || supported.Data().empty()) return true;
  const ByteView codes = supported.Data();
  for (auto code = codes.begin();;) {
    const auto end = std::find_if(code, codes.end(), endsCode);
    if (std::equal(code, end, language.begin(), language.end())) return true;
    if (end == codes.end() || *end == '\0') return false;
    code = end + 1;
  }
}

bool NvramCheckTimeoutAndLang(const SetVariableRequest& write) {
  const std::u16string_view name = write.Name;
  if (name == u"Timeout") return write.DataSize == sizeof(uint16_t);
  return name != u"PlatformLang" || IsSupportedLanguage(write.Bytes());
}

bool IsAcceptable(const SetVariableRequest& write) {
  const EFI_GUID& guid = *write.Guid;
  if (guid == gEfiGlobalVariableGuid) {
    return !NvramCheckGlobalVariableName(write) && NvramCheckTimeoutAndLang(write);
  }
  if (guid == gEfiImageSecurityDatabaseGuid) return NvramCheckAttributeTable(kImageSecurityDatabases, write);
  if (guid == gEfiDeviceSignatureDatabaseGuid) return false;  // this firmware authenticates no devices
  return !write.Has(EFI_VARIABLE_HARDWARE_ERROR_RECORD) ||
         (guid == gEfiHardwareErrorVariableGuid && Matches(u"HwErrRec****", write.Name));
}

}  // namespace

EFI_STATUS NvramCheckReservedName(const SetVariableRequest& write) {
  return IsAcceptable(write) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}
