#include "platform/host/core/hii_database.h"

#include <strings.h>

#include <algorithm>

namespace host {
namespace {

EFI_STATUS Deliver(ByteView bytes, size_t* size, void* buffer) {
  RETURN_IF_ERROR(NegotiateSize(size, bytes.size(), buffer));
  CopyMem(buffer, bytes.data(), bytes.size());
  return EFI_SUCCESS;
}

// Ids are counted through all languages of a list.
size_t HighestId(std::span<const StringPackage> languages) {
  size_t highest = 0;
  for (const StringPackage& package : languages) {
    if (!package.Strings.empty()) highest = std::max<size_t>(highest, package.Strings.rbegin()->first);
  }
  return highest;
}

}  // namespace

HiiDatabase::HiiDatabase(ProtocolDatabase& protocols) {
  using Database = EFI_HII_DATABASE_PROTOCOL;
  database_.Route<&HiiDatabase::NewPackageList>(&Database::NewPackageList);
  database_.Route<&HiiDatabase::RemovePackageList>(&Database::RemovePackageList);
  database_.Route<&HiiDatabase::UpdatePackageList>(&Database::UpdatePackageList);
  database_.Route<&HiiDatabase::ListPackageLists>(&Database::ListPackageLists);
  database_.Route<&HiiDatabase::ExportPackageLists>(&Database::ExportPackageLists);
  database_.Route<&HiiDatabase::GetPackageListHandle>(&Database::GetPackageListHandle);
  using Strings = EFI_HII_STRING_PROTOCOL;
  strings_.Route<&HiiDatabase::NewString>(&Strings::NewString);
  strings_.Route<&HiiDatabase::GetString>(&Strings::GetString);
  strings_.Route<&HiiDatabase::SetString>(&Strings::SetString);
  strings_.Route<&HiiDatabase::GetLanguages>(&Strings::GetLanguages);
  protocols.Publish({{&gEfiHiiDatabaseProtocolGuid, database_.Get()}, {&gEfiHiiStringProtocolGuid, strings_.Get()}});
}

Result<HiiDatabase::PackageList> HiiDatabase::PackageList::Parse(const EFI_HII_PACKAGE_LIST_HEADER* header) {
  const ByteView bytes = ByteView::At(header, header->PackageLength);
  PackageList list;
  list.Guid = header->PackageListGuid;
  for (size_t offset = sizeof *header; offset != bytes.size();) {
    const auto package = TRY(bytes.Load<EFI_HII_PACKAGE_HEADER>(offset));
    if (package.Type == EFI_HII_PACKAGE_END) break;
    if (package.Length < sizeof package) return Fail(EFI_INVALID_PARAMETER);
    const ByteView contents = TRY(bytes.Slice(offset, package.Length));
    if (package.Type == EFI_HII_PACKAGE_STRINGS) {
      list.Languages.push_back(TRY(StringPackage::Parse(contents)));
    } else {
      list.Packages.push_back(
          {.Type = static_cast<uint8_t>(package.Type), .Bytes = {contents.begin(), contents.end()}});
    }
    offset += contents.size();
  }
  return list;
}

void HiiDatabase::PackageList::ExportTo(std::vector<uint8_t>& bytes) const {
  const auto append = [&bytes](ByteView more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
  const size_t start = bytes.size();
  bytes.resize(start + sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  for (const Package& package : Packages) append(package.Bytes);
  for (const StringPackage& package : Languages) append(package.Serialize());
  append(BytesOf(EFI_HII_PACKAGE_HEADER{.Length = sizeof(EFI_HII_PACKAGE_HEADER), .Type = EFI_HII_PACKAGE_END}));
  StoreUnaligned(&bytes[start], EFI_HII_PACKAGE_LIST_HEADER{Guid, static_cast<uint32_t>(bytes.size() - start)});
}

bool HiiDatabase::PackageList::Has(uint8_t type, const EFI_GUID* guid) const {
  if (type == EFI_HII_PACKAGE_TYPE_ALL) return true;
  if (type == EFI_HII_PACKAGE_STRINGS) return !Languages.empty();
  return std::ranges::any_of(Packages, [&](const Package& package) {
    const Result<EFI_GUID> own = ByteView(package.Bytes).Load<EFI_GUID>(sizeof(EFI_HII_PACKAGE_HEADER));
    return package.Type == type && (guid == nullptr || (own && *own == *guid));
  });
}

StringPackage* HiiDatabase::PackageList::FindLanguage(std::string_view language) {
  const auto found = std::ranges::find_if(Languages, [language](const StringPackage& package) {
    return package.Language.size() == language.size() &&
           strncasecmp(package.Language.data(), language.data(), language.size()) == 0;
  });
  return found != Languages.end() ? &*found : nullptr;
}

HiiDatabase::PackageList* HiiDatabase::Find(EFI_HII_HANDLE handle) {
  const auto found = std::ranges::find_if(lists_, [handle](const PackageList& list) { return &list == handle; });
  return found != lists_.end() ? &*found : nullptr;
}

EFI_STATUS HiiDatabase::NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver,
                                       EFI_HII_HANDLE* handle) {
  if (header == nullptr || handle == nullptr) return EFI_INVALID_PARAMETER;
  Result<PackageList> list = PackageList::Parse(header);
  const auto isSame = [&](const PackageList& other) { return other.Guid == list->Guid && other.Driver == driver; };
  if (!list || std::ranges::any_of(lists_, isSame)) return EFI_INVALID_PARAMETER;
  list->Driver = driver;
  *handle = &lists_.emplace_back(*std::move(list));
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::RemovePackageList(EFI_HII_HANDLE handle) {
  const size_t removed = lists_.remove_if([handle](const PackageList& list) { return &list == handle; });
  return removed != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS HiiDatabase::UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header) {
  if (header == nullptr) return EFI_INVALID_PARAMETER;
  PackageList* list = Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  const Result<PackageList> update = PackageList::Parse(header);
  if (!update) return EFI_INVALID_PARAMETER;
  std::erase_if(list->Packages, [&update](const Package& package) { return update->Has(package.Type, nullptr); });
  list->Packages.insert(list->Packages.end(), update->Packages.begin(), update->Packages.end());
  if (!update->Languages.empty()) list->Languages = update->Languages;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::ListPackageLists(uint8_t type, const EFI_GUID* guid, size_t* size, EFI_HII_HANDLE* handles) {
  if ((type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
  std::vector<EFI_HII_HANDLE> found;
  for (PackageList& list : lists_) {
    if (list.Has(type, guid)) found.push_back(&list);
  }
  if (found.empty()) return EFI_NOT_FOUND;
  return Deliver(ByteView::At(found.data(), found.size() * sizeof(EFI_HII_HANDLE)), size, handles);
}

EFI_STATUS HiiDatabase::ExportPackageLists(EFI_HII_HANDLE handle, size_t* size, EFI_HII_PACKAGE_LIST_HEADER* buffer) {
  std::vector<uint8_t> bytes;
  for (const PackageList& list : lists_) {
    if (handle == nullptr || handle == &list) list.ExportTo(bytes);
  }
  return bytes.empty() ? EFI_NOT_FOUND : Deliver(bytes, size, buffer);
}

EFI_STATUS HiiDatabase::GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  const PackageList* list = Find(handle);
  if (list == nullptr || driver == nullptr) return EFI_INVALID_PARAMETER;
  *driver = list->Driver;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
                                  const char16_t* languageName, const char16_t* text, const EFI_FONT_INFO* /*font*/) {
  if (id == nullptr || language == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  PackageList* list = Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  StringPackage* package = list->FindLanguage(language);
  if (package == nullptr) {
    package = &list->Languages.emplace_back(language);
    package->Strings[1] = languageName != nullptr ? languageName : u"";
  }
  const size_t next = HighestId(list->Languages) + 1;
  if (next > UINT16_MAX) return EFI_OUT_OF_RESOURCES;
  *id = next;
  package->Strings[*id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
                                  size_t* size, EFI_FONT_INFO** font) {
  if (language == nullptr || id == 0 || size == nullptr || handle == nullptr) return EFI_INVALID_PARAMETER;
  PackageList* list = Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  const auto hasString = [id](const StringPackage& package) { return package.Strings.contains(id); };
  const StringPackage* package = list->FindLanguage(language);
  if (package == nullptr || !hasString(*package)) {
    return std::ranges::any_of(list->Languages, hasString) ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
  }
  if (font != nullptr) *font = nullptr;
  const std::u16string& found = package->Strings.at(id);
  return Deliver(ByteView::At(found.c_str(), (found.size() + 1) * sizeof(char16_t)), size, text);
}

EFI_STATUS HiiDatabase::SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, const char16_t* text,
                                  const EFI_FONT_INFO* /*font*/) {
  if (language == nullptr || id == 0 || text == nullptr) return EFI_INVALID_PARAMETER;
  PackageList* list = Find(handle);
  StringPackage* package = list != nullptr ? list->FindLanguage(language) : nullptr;
  if (package == nullptr || id > HighestId(list->Languages)) return EFI_NOT_FOUND;
  package->Strings[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size) {
  const PackageList* list = Find(handle);
  if (list == nullptr || list->Languages.empty()) return EFI_NOT_FOUND;
  std::string joined;
  for (const StringPackage& package : list->Languages) joined += (joined.empty() ? "" : ";") + package.Language;
  return Deliver(ByteView::At(joined.c_str(), joined.size() + 1), size, languages);
}

}  // namespace host
