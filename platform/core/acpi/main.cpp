// Holds the ACPI tables, starting with the board's DSDT and a FADT that points to it.
#include "lib/firmware_volume.h"
#include "lib/protocols.h"
#include "uefi/acpi.h"

namespace {

constexpr EFI_GUID kDsdtFile = Guid("7E374E25-8E01-4FEE-87F2-390C23C606CD");

// The first gCount entries are in use. A table's index is also its key, and the DSDT and FADT take
// 0 and 1.
EFI_ACPI_DESCRIPTION_HEADER* gTables[16];
size_t gCount;

// A checksummed copy where a 32-bit pointer reaches it.
Result<EFI_ACPI_DESCRIPTION_HEADER*> Keep(ByteView table) {
  if (gCount == std::size(gTables)) return Fail(EFI_OUT_OF_RESOURCES);
  // The header must agree with the size passed in, and both checks come before the allocation so
  // that a refused table costs no pages.
  if (TRY(table.As<EFI_ACPI_DESCRIPTION_HEADER>())->Length != table.size()) return Fail(EFI_INVALID_PARAMETER);
  const MutableByteView copy = TRY(AllocatePages(table.size(), EfiACPIReclaimMemory, kBelow4GiB));
  CopyBytes(copy, table);
  EFI_ACPI_DESCRIPTION_HEADER* header = TRY(copy.As<EFI_ACPI_DESCRIPTION_HEADER>());
  // Makes the bytes sum to zero whatever checksum came in: with a sum of 0x30 and a checksum of
  // 0x10, the new checksum is 0xE0.
  header->Checksum -= Sum8(copy);
  return gTables[gCount++] = header;
}

EFI_STATUS InstallAcpiTable(const EFI_ACPI_TABLE_PROTOCOL*, const void* table, size_t size, size_t* key) {
  *key = gCount;
  return Keep(ByteView::At(table, size)).Status();
}

EFI_STATUS GetAcpiTable(size_t index, EFI_ACPI_DESCRIPTION_HEADER** table, uint32_t* versions, size_t* key) {
  if (index >= gCount) return EFI_NOT_FOUND;
  *table = gTables[index];
  *versions = EFI_ACPI_TABLE_VERSIONS_FROM_2_0;
  *key = index;
  return EFI_SUCCESS;
}

constinit EFI_ACPI_TABLE_PROTOCOL gInstaller = {.InstallAcpiTable = InstallAcpiTable};
constinit EFI_ACPI_SDT_PROTOCOL gReader = {EFI_ACPI_TABLE_VERSIONS_FROM_2_0, GetAcpiTable};

}  // namespace

EFI_STATUS ModuleMain() {
  const EFI_ACPI_DESCRIPTION_HEADER* dsdt = TRY(Keep(TRY(ReadFirmwareSection(kDsdtFile)).Bytes()));
  // The FADT borrows the DSDT's header and corrects signature and length below; Keep settles the
  // checksum. The 32-bit cast loses nothing because dsdt is the copy that Keep placed below 4 GiB.
  EFI_ACPI_FADT fadt{.Header = *dsdt, .Dsdt = static_cast<uint32_t>(AddressOf(dsdt)), .XDsdt = AddressOf(dsdt)};
  fadt.Header.Signature = Signature("FACP");
  fadt.Header.Length = sizeof fadt;
  RETURN_IF_ERROR(Keep(BytesOf(fadt)).Status());
  // The protocols follow the tables, so whoever finds them also finds both tables.
  RETURN_IF_ERROR(InstallProtocol(gEfiAcpiSdtProtocolGuid, &gReader));
  return InstallProtocol(gEfiAcpiTableProtocolGuid, &gInstaller);
}
