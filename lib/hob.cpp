#include "lib/hob.h"

#include "lib/module.h"

EFI_HOB_HANDOFF_INFO_TABLE* HandoffHob() {
  return static_cast<EFI_HOB_HANDOFF_INFO_TABLE*>(FindConfigurationTable(gEfiHobListGuid));
}

Result<MutableByteView> FindGuidHob(const EFI_GUID& name, size_t instance) {
  auto* at = reinterpret_cast<uint8_t*>(HandoffHob());
  while (at != nullptr) {
    const auto header = LoadUnaligned<EFI_HOB_GENERIC_HEADER>(at);
    if (header.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || header.HobLength < sizeof header) break;
    const MutableByteView block(at, header.HobLength);
    if (header.HobType == EFI_HOB_TYPE_GUID_EXTENSION) {
      const auto hob = block.Load<EFI_HOB_GUID_TYPE>();
      if (hob && hob->Name == name && instance-- == 0) return block.From(sizeof(EFI_HOB_GUID_TYPE));
    }
    at += block.size();
  }
  return Fail(EFI_NOT_FOUND);
}

EFI_BOOT_MODE GetBootMode() {
  const EFI_HOB_HANDOFF_INFO_TABLE* handoff = HandoffHob();
  return handoff != nullptr ? handoff->BootMode : BOOT_WITH_FULL_CONFIGURATION;
}
