#include "fw_update/spi/blocks.h"

#include "fw_update/spi/part.h"
#include "record/fw_image.h"

namespace {

Result<SPI_FLASH_PART*> Part() {
  SPI_FLASH_PART* part = SpiIdentifyPart();
  if (part == nullptr) return Fail(EFI_NOT_FOUND);
  return part;
}

bool SpiIsEraseAligned(const SPI_FLASH_PART& part, SpiAddress address) {
  return address.Value % part.Model.Opcodes.SectorSize == 0;
}

}  // namespace

EFI_STATUS SpiBeginWrite() {
  TRY(Part())->WriteEnable();
  return EFI_SUCCESS;
}

void SpiEndWrite() {
  if (SPI_FLASH_PART* part = SpiIdentifyPart()) part->WriteDisable();
}

EFI_STATUS SpiReadBlock(SpiAddress address, MutableByteView block) { return TRY(Part())->Read(address, block); }

EFI_STATUS SpiUnprotectBlock(SpiAddress address) {
  const SPI_FLASH_PART* part = TRY(Part());
  return SpiIsEraseAligned(*part, address) ? part->ClearProtection() : EFI_INVALID_PARAMETER;
}

EFI_STATUS SpiProtectBlock(SpiAddress address) {
  const SPI_FLASH_PART* part = TRY(Part());
  return SpiIsEraseAligned(*part, address) ? part->Protect() : EFI_INVALID_PARAMETER;
}

EFI_STATUS SpiEraseBlock(SpiAddress address) { return TRY(Part())->Erase(address, FW_BLOCK_SIZE); }

EFI_STATUS SpiWriteBlock(SpiAddress address, ByteView block) {
  const SPI_FLASH_PART* part = TRY(Part());
  for (size_t done = 0; done < block.size();) done += TRY(part->Program(address + done, block.subspan(done)));
  return EFI_SUCCESS;
}
