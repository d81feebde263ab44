#include "fw_update/write/flash_writer.h"

#include "fw_update/spi/blocks.h"
#include "fw_update/spi/part.h"
#include "fw_update/write/smm_flash.h"
#include "lib/hardware.h"
#include "lib/protocols.h"

namespace {

constexpr uint16_t kPmEnablePort = 0x802;
constexpr uint16_t kPowerButtonEnable = 1 << 8;
constexpr uint64_t kSmiControlRegister = 0xFED802AC;
constexpr uint8_t kPowerButtonSmiMode = 0b11 << 6;

struct WritePath {
  EFI_STATUS (*Read)(uint32_t offset, MutableByteView block);
  EFI_STATUS (*Rewrite)(uint32_t offset, ByteView block);
};

SpiAddress SpiAddressOf(uint32_t offset) { return {.Value = offset, .InWindow = offset >= SpiPartSize()}; }

constexpr WritePath kThroughSmm = {.Read = FwUpdateSmmRead, .Rewrite = FwUpdateSmmWrite};

constexpr WritePath kThroughSpi = {
    .Read = [](uint32_t offset, MutableByteView block) { return SpiReadBlock(SpiAddressOf(offset), block); },
    .Rewrite = [](uint32_t offset, ByteView block) -> EFI_STATUS {
      const SpiAddress address = SpiAddressOf(offset);
      RETURN_IF_ERROR(SpiUnprotectBlock(address));
      RETURN_IF_ERROR(SpiEraseBlock(address));
      RETURN_IF_ERROR(SpiWriteBlock(address, block));
      return SpiProtectBlock(address);
    },
};

Result<ImageBytes> VerifiedImage(const FW_UPDATE_CONTEXT& context) {
  if (context.ImageBuffer == nullptr || context.ImageBuffer != gUpdate.VerifiedImage) return Fail(EFI_NOT_READY);
  return ImageBytes(context.ImageBuffer);
}

EFI_STATUS WriteChunk(const WritePath& path, const ImageBytes& image, uint32_t index) {
  const PoolBytes present = TRY(PoolBytes::Allocate(FW_BLOCK_SIZE));
  for (uint32_t offset = index * kChunkSize; offset < (index + 1) * kChunkSize; offset += FW_BLOCK_SIZE) {
    if (gUpdate.Unwritten.Contains(offset)) continue;
    const ByteView wanted = image.InPlace({offset, FW_BLOCK_SIZE});
    RETURN_IF_ERROR(path.Read(offset, present.Bytes()));
    if (SameBytes(present.Bytes(), wanted)) continue;
    // No event may run, and perhaps use the flash, while a block is half written.
    const RaisedTpl exclusive(TPL_HIGH_LEVEL);
    RETURN_IF_ERROR(path.Rewrite(offset, wanted));
  }
  return EFI_SUCCESS;
}

uint32_t UnitsIf(bool chosen) { return chosen && gUpdate.NoWrite == 0 ? kChunksPerImage : 0; }

}  // namespace

EFI_STATUS FwUpdateLockPowerButton(const WorkUnit&) {
  IoWrite16(kPmEnablePort, IoRead16(kPmEnablePort) & ~kPowerButtonEnable);
  MmioModify8(kSmiControlRegister, kPowerButtonSmiMode, 0);
  return EFI_SUCCESS;
}

uint32_t FwUpdateCountSmmWrite(FW_UPDATE_CONTEXT&) { return UnitsIf(gUpdate.BootMode == BOOT_ON_FLASH_UPDATE); }
uint32_t FwUpdateCountSpiWrite(FW_UPDATE_CONTEXT&) { return UnitsIf(gUpdate.BootMode != BOOT_ON_FLASH_UPDATE); }

EFI_STATUS FwUpdateWriteUnitSmm(const WorkUnit& unit) {
  const ImageBytes image = TRY(VerifiedImage(unit.Context));
  EFI_STATUS status = FwUpdateSmmBegin();
  if (!IsError(status)) status = WriteChunk(kThroughSmm, image, unit.Index);
  const EFI_STATUS ended = FwUpdateSmmEnd();
  return IsError(status) ? status : ended;
}

EFI_STATUS FwUpdateWriteUnitSpi(const WorkUnit& unit) {
  const ImageBytes image = TRY(VerifiedImage(unit.Context));
  EFI_STATUS status = SpiBeginWrite();
  if (!IsError(status)) status = WriteChunk(kThroughSpi, image, unit.Index);
  SpiEndWrite();
  return status;
}
