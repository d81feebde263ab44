// Reads sections out of the flash's file volume.
#include <algorithm>

#include "lib/hardware.h"
#include "lib/protocols.h"
#include "platform/board/flash_layout.h"
#include "platform/core/base/services.h"
#include "uefi/firmware_volume.h"

namespace {

constexpr uint64_t kVolume = FLASH_WINDOW_BASE + FLASH_FILE_VOLUME_OFFSET;

struct Extent {
  uint64_t Start;
  uint64_t End;
};

template <typename T>
T ReadFlash(uint64_t address) {
  T value;
  MmioReadBlock(address, &value, sizeof value);
  return value;
}

// Files and sections are both chains of aligned, sized headers. Answers the body of the first that matches.
template <typename Header, typename Predicate>
Result<Extent> FindInChain(Extent chain, size_t alignment, Predicate matches) {
  for (uint64_t at = AlignUp(chain.Start, alignment); at + sizeof(Header) <= chain.End;) {
    const auto header = ReadFlash<Header>(at);
    const uint32_t size = header.Size.Get();
    if (size < sizeof header || size > chain.End - at) break;
    if (matches(header)) return Extent{at + sizeof header, at + size};
    at = AlignUp(at + size, alignment);
  }
  return Fail(EFI_NOT_FOUND);
}

Result<Extent> FindSection(const EFI_GUID& name, uint8_t type, size_t instance) {
  const auto volume = ReadFlash<EFI_FIRMWARE_VOLUME_HEADER>(kVolume);
  if (volume.Signature != EFI_FVH_SIGNATURE || volume.FvLength > FLASH_FILE_VOLUME_SIZE) return Fail(EFI_NOT_FOUND);
  const Extent file = TRY(FindInChain<EFI_FFS_FILE_HEADER>({kVolume + volume.HeaderLength, kVolume + volume.FvLength},
                                                           EFI_FFS_FILE_ALIGNMENT,
                                                           [&](const auto& header) { return header.Name == name; }));
  return FindInChain<EFI_COMMON_SECTION_HEADER>(
      file, EFI_SECTION_ALIGNMENT, [&](const auto& header) { return header.Type == type && instance-- == 0; });
}

EFI_STATUS ReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL*, const EFI_GUID* file, uint8_t type, size_t instance,
                       void** buffer, size_t* size, uint32_t* authenticationStatus) {
  const Extent section = TRY(FindSection(*file, type, instance));
  const size_t length = section.End - section.Start;
  const size_t room = *buffer != nullptr ? *size : length;
  if (*buffer == nullptr) RETURN_IF_ERROR(gBS->AllocatePool(EfiBootServicesData, length, buffer));
  MmioReadBlock(section.Start, *buffer, std::min(room, length));
  *size = length;
  *authenticationStatus = 0;
  return room < length ? EFI_WARN_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

constexpr EFI_FIRMWARE_VOLUME2_PROTOCOL kProtocol = {.ReadSection = ReadSection};

}  // namespace

EFI_STATUS InstallFileVolume() { return InstallProtocol(gEfiFirmwareVolume2ProtocolGuid, &kProtocol); }
