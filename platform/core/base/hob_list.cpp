// An empty HOB list with room for the blocks that the hand-over modules append.
#include "lib/module.h"
#include "lib/pool.h"
#include "platform/core/base/services.h"
#include "uefi/hob.h"

namespace {

constexpr size_t kCapacity = 256 * KiB;
constexpr uint32_t kHandoffVersion = 9;

struct EmptyList {
  EFI_HOB_HANDOFF_INFO_TABLE Handoff;
  EFI_HOB_GENERIC_HEADER End;
};

}  // namespace

EFI_STATUS InstallHobList() {
  const MutableByteView memory = TRY(AllocatePages(kCapacity, EfiBootServicesData));
  EmptyList& list = *TRY(memory.As<EmptyList>());
  const uint64_t base = AddressOf(&list);
  list.End = {EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof list.End, 0};
  list.Handoff = {
      .Header = {EFI_HOB_TYPE_HANDOFF, sizeof list.Handoff, 0},
      .Version = kHandoffVersion,
      .BootMode = BOOT_WITH_FULL_CONFIGURATION,
      .EfiMemoryTop = base + kCapacity,
      .EfiMemoryBottom = base,
      .EfiFreeMemoryTop = base + kCapacity,
      .EfiFreeMemoryBottom = base + sizeof list,
      .EfiEndOfHobList = AddressOf(&list.End),
  };
  return gBS->InstallConfigurationTable(&gEfiHobListGuid, &list);
}
