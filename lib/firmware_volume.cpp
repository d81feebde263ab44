#include "lib/firmware_volume.h"

#include "lib/protocols.h"

Result<PoolBytes> ReadFirmwareSection(const EFI_GUID& file, uint8_t sectionType, size_t instance) {
  for (EFI_HANDLE handle : HandlesWith(gEfiFirmwareVolume2ProtocolGuid)) {
    const auto volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle, gEfiFirmwareVolume2ProtocolGuid);
    void* data = nullptr;
    size_t size = 0;
    uint32_t authentication = 0;
    if (volume &&
        !IsError((*volume)->ReadSection(*volume, &file, sectionType, instance, &data, &size, &authentication))) {
      return PoolBytes(static_cast<uint8_t*>(data), size);
    }
  }
  return Fail(EFI_NOT_FOUND);
}
