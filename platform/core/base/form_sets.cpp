// Publishes the form sets that drivers carry in their images. A driver whose forms belong to the board's setup as a
// whole leaves them to the platform, which puts every package list that holds forms into the HII database once.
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

void PublishFormSets(EFI_EVENT, void*) {
  auto* database = FindProtocol<EFI_HII_DATABASE_PROTOCOL>(gEfiHiiDatabaseProtocolGuid);
  if (database == nullptr) return;
  for (EFI_HANDLE image : HandlesWith(gEfiHiiPackageListProtocolGuid)) {
    if (std::ranges::find(gPublished, image) != std::end(gPublished)) continue;
    EFI_HANDLE* slot = std::ranges::find(gPublished, nullptr);
    const Result<const EFI_HII_PACKAGE_LIST_HEADER*> list =
        HandleProtocol<const EFI_HII_PACKAGE_LIST_HEADER>(image, gEfiHiiPackageListProtocolGuid);
    if (slot == std::end(gPublished) || !list || *list == nullptr || !HoldsForms(**list)) continue;
    EFI_HII_HANDLE published = nullptr;
    if (!IsError(database->NewPackageList(database, *list, image, &published))) *slot = image;
  }
}

}  // namespace

EFI_STATUS InstallFormSetPublisher() {
  PublishFormSets(nullptr, nullptr);
  return OnProtocolInstalled(gEfiHiiPackageListProtocolGuid, PublishFormSets).Status();
}
