// Reading package lists back from an HII database, and walking the packages of a list.
#pragma once

#include "lib/pool.h"
#include "uefi/hii_database.h"

// The handles of every package list that the database holds.
Result<PoolArray<EFI_HII_HANDLE>> ListPackageLists(const EFI_HII_DATABASE_PROTOCOL* database);

// One package list as the database gives it back, header first.
Result<PoolBytes> ExportPackageList(const EFI_HII_DATABASE_PROTOCOL* database, EFI_HII_HANDLE handle);

// The package that starts at `offset` in a list; an empty view at the end package, past the list or on a bad length.
ByteView PackageAt(ByteView list, size_t offset);

inline uint8_t PackageType(ByteView package) { return package.Load<EFI_HII_PACKAGE_HEADER>()->Type; }

// Calls `visit` with each package of the list, in order, up to its end package.
template <typename Visit>
void ForEachPackage(ByteView list, Visit visit) {
  for (ByteView package = PackageAt(list, sizeof(EFI_HII_PACKAGE_LIST_HEADER)); !package.empty();
       package = PackageAt(list, static_cast<size_t>(package.data() + package.size() - list.data()))) {
    visit(package);
  }
}
