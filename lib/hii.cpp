#include "lib/hii.h"

Result<PoolArray<EFI_HII_HANDLE>> ListPackageLists(const EFI_HII_DATABASE_PROTOCOL* database) {
  size_t size = 0;
  const EFI_STATUS status = database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return Fail(IsError(status) ? status : EFI_NOT_FOUND);
  PoolArray handles = TRY(PoolArray<EFI_HII_HANDLE>::Allocate(size / sizeof(EFI_HII_HANDLE)));
  RETURN_IF_ERROR(database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles.data()));
  return handles;
}

Result<PoolBytes> ExportPackageList(const EFI_HII_DATABASE_PROTOCOL* database, EFI_HII_HANDLE handle) {
  size_t size = 0;
  const EFI_STATUS status = database->ExportPackageLists(database, handle, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return Fail(IsError(status) ? status : EFI_NOT_FOUND);
  PoolBytes list = TRY(PoolBytes::Allocate(size));
  RETURN_IF_ERROR(database->ExportPackageLists(database, handle, &size,
                                               reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.data())));
  return list;
}

ByteView PackageAt(ByteView list, size_t offset) {
  const Result<EFI_HII_PACKAGE_HEADER> header = list.Load<EFI_HII_PACKAGE_HEADER>(offset);
  if (!header || header->Type == EFI_HII_PACKAGE_END || header->Length < sizeof *header) return {};
  return list.Slice(offset, header->Length).ValueOr({});
}
