#include "fw_update/strings.h"

#include "lib/protocols.h"
#include "lib/strings.h"
#include "lib/variables.h"
#include "uefi/hii_database.h"

EFI_HII_HANDLE gOwnStrings;
EFI_HII_HANDLE gEngineStrings;

namespace {

constexpr std::string_view kEnglish = "en-US";

Result<const EFI_HII_STRING_PROTOCOL*> StringProtocol() {
  static const EFI_HII_STRING_PROTOCOL* protocol;
  if (protocol == nullptr) protocol = FindProtocol<EFI_HII_STRING_PROTOCOL>(gEfiHiiStringProtocolGuid);
  if (protocol == nullptr) return Fail(EFI_NOT_FOUND);
  return protocol;
}

// The codes of a package's languages.
class Languages {
 public:
  static Result<Languages> Of(EFI_HII_HANDLE package) {
    const EFI_HII_STRING_PROTOCOL* hii = TRY(StringProtocol());
    char none = 0;
    size_t size = 0;
    if (hii->GetLanguages(hii, package, &none, &size) != EFI_BUFFER_TOO_SMALL) return Fail(EFI_NOT_FOUND);
    Languages languages;
    languages.codes_ = TRY(PoolArray<char>::Allocate(size));
    RETURN_IF_ERROR(hii->GetLanguages(hii, package, languages.codes_.data(), &size));
    for (char& c : languages.codes_) c = c == ';' ? '\0' : c;
    return languages;
  }

  // The first code that `matches`, or null.
  template <typename Predicate>
  const char* Find(Predicate matches) const {
    for (const char* code = codes_.begin(); code < codes_.end(); code += std::string_view(code).size() + 1) {
      if (matches(code)) return code;
    }
    return nullptr;
  }

  // "de-AT" is served by itself, or else by "de" or any "de-...".
  const char* Nearest(std::string_view wanted) const {
    for (;;) {
      const char* code = Find([&](std::string_view offered) {
        return offered.starts_with(wanted) && (offered.size() == wanted.size() || offered[wanted.size()] == '-');
      });
      const size_t hyphen = wanted.rfind('-');
      if (code != nullptr || hyphen == std::string_view::npos) return code;
      wanted.remove_suffix(wanted.size() - hyphen);
    }
  }

  const char* Best() const {
    if (const Result<PoolBytes> platform = ReadVariableBytes(u"PlatformLang", gEfiGlobalVariableGuid)) {
      const auto* wanted = reinterpret_cast<const char*>(platform->data());
      if (const char* code = Nearest(BoundedView(wanted, platform->size()))) return code;
    }
    const char* english = Nearest(kEnglish);
    return english != nullptr ? english : codes_.data();
  }

 private:
  PoolArray<char> codes_;
};

}  // namespace

EFI_STATUS FwUpdateRegisterStrings() {
  const auto* list = TRY(HandleProtocol<EFI_HII_PACKAGE_LIST_PROTOCOL>(gImageHandle, gEfiHiiPackageListProtocolGuid));
  const auto* database = TRY(LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(gEfiHiiDatabaseProtocolGuid));
  return database->NewPackageList(database, list, nullptr, &gOwnStrings);
}

EFI_STATUS FwUpdateGetString(EFI_HII_HANDLE package, EFI_STRING_ID id, std::span<char16_t> buffer) {
  buffer.front() = 0;
  const EFI_HII_STRING_PROTOCOL* hii = TRY(StringProtocol());
  const Languages languages = TRY(Languages::Of(package));
  EFI_STATUS status = EFI_SUCCESS;
  const auto answers = [&](const char* language) {
    size_t size = buffer.size_bytes();
    status = hii->GetString(hii, language, package, id, buffer.data(), &size, nullptr);
    return status != EFI_INVALID_LANGUAGE;
  };
  if (!answers(languages.Best())) languages.Find(answers);
  return status;
}

EFI_STATUS FwUpdateSetString(EFI_HII_HANDLE package, EFI_STRING_ID id, const char16_t* text) {
  const EFI_HII_STRING_PROTOCOL* hii = TRY(StringProtocol());
  EFI_STATUS status = EFI_SUCCESS;
  TRY(Languages::Of(package)).Find([&](const char* language) {
    status = hii->SetString(hii, package, id, language, text, nullptr);
    return IsError(status);
  });
  return status;
}
