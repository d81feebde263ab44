// Publishes the form sets that drivers carry in their images. A driver whose forms belong to the board's setup as a
// whole leaves them to the platform, which puts every package list that holds forms into the HII database once. A list
// that the database already holds, because its driver published it itself, stays as it is.
#include <algorithm>

#include "lib/protocols.h"
#include "platform/core/base/services.h"
#include "uefi/hii_database.h"

namespace {

// The images whose lists are published; a firmware has few drivers with forms of their own.
EFI_HANDLE gPublished[16];

bool HoldsForms(const EFI_HII_PACKAGE_LIST_HEADER& list) {
  const ByteView bytes = ByteView::At(&list, list.PackageLength);
  for (size_t offset = sizeof list;;) {
    const Result<EFI_HII_PACKAGE_HEADER> package = bytes.Load<EFI_HII_PACKAGE_HEADER>(offset);
    if (!package || package->Length < sizeof *package || package->Type == EFI_HII_PACKAGE_END) return false;
    if (package->Type == EFI_HII_PACKAGE_FORMS) return true;
    offset += package->Length;
  }
}

Result<PoolBytes> Export(const EFI_HII_DATABASE_PROTOCOL* database, EFI_HII_HANDLE handle) {
  size_t size = 0;
  const EFI_STATUS status = database->ExportPackageLists(database, handle, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return Fail(IsError(status) ? status : EFI_NOT_FOUND);
  PoolBytes list = TRY(PoolBytes::Allocate(size));
  RETURN_IF_ERROR(database->ExportPackageLists(database, handle, &size,
                                               reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data())));
  return list;
}

bool IsInDatabase(const EFI_HII_DATABASE_PROTOCOL* database, const EFI_GUID& guid) {
  size_t size = 0;
  if (database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL)
    return false;
  const Result<PoolArray<EFI_HII_HANDLE>> handles = PoolArray<EFI_HII_HANDLE>::Allocate(size / sizeof(EFI_HII_HANDLE));
  if (!handles ||
      IsError(database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles->data())))
    return false;
  for (const EFI_HII_HANDLE handle : *handles) {
    const Result<PoolBytes> list = Export(database, handle);
    const Result<EFI_HII_PACKAGE_LIST_HEADER> header =
        list ? ByteView(list->data(), list->size()).Load<EFI_HII_PACKAGE_LIST_HEADER>() : Fail(list.Status());
    if (header && header->PackageListGuid == guid) return true;
  }
  return false;
}

void PublishFormSets(EFI_EVENT, void*) {
  auto* database = FindProtocol<EFI_HII_DATABASE_PROTOCOL>(gEfiHiiDatabaseProtocolGuid);
  if (database == nullptr) return;
  for (EFI_HANDLE image : HandlesWith(gEfiHiiPackageListProtocolGuid)) {
    if (std::ranges::find(gPublished, image) != std::end(gPublished)) continue;
    EFI_HANDLE* slot = std::ranges::find(gPublished, nullptr);
    const Result<const EFI_HII_PACKAGE_LIST_HEADER*> list =
        HandleProtocol<const EFI_HII_PACKAGE_LIST_HEADER>(image, gEfiHiiPackageListProtocolGuid);
    if (slot == std::end(gPublished) || !list || *list == nullptr || !HoldsForms(**list)) continue;
    if (IsInDatabase(database, (*list)->PackageListGuid)) continue;
    EFI_HII_HANDLE published = nullptr;
    if (!IsError(database->NewPackageList(database, *list, image, &published))) *slot = image;
  }
}

}  // namespace

EFI_STATUS InstallFormSetPublisher() {
  PublishFormSets(nullptr, nullptr);
  return OnProtocolInstalled(gEfiHiiPackageListProtocolGuid, PublishFormSets).Status();
}
