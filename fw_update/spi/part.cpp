#include "fw_update/spi/part.h"

#include <algorithm>
#include <utility>

#include "fw_update/spi/controller.h"
#include "lib/hardware.h"

namespace {

constexpr size_t kTries = 3;
constexpr size_t kSmallErase = 4 * KiB;
constexpr size_t kLargeErase = 64 * KiB;
constexpr uint32_t kThreeByteLimit = 16 * MiB;
constexpr uint8_t kBlank = 0xFF;

// These take four address bytes in either address mode.
enum WideOpcode : uint8_t { kWideRead = 0x13, kWideProgram = 0x12, kWideErase4K = 0x21, kWideErase64K = 0xDC };
constexpr uint8_t kEnter4ByteMode = 0xB7;

constinit std::optional<SPI_FLASH_PART> gPart;

const SPI_OPCODE_BLOCK& Opcodes() { return gPart->Model.Opcodes; }
bool IsLarge() { return gPart->Model.Size > kThreeByteLimit; }
std::optional<uint64_t> Mapped(SpiAddress address) { return SpiTranslateAddress(address, gPart->Model.Size); }

// Without a ROM3 window a large part stays in 3-byte mode, where only the wide opcodes take its four address bytes.
SpiCommand CommandAt(SpiAddress address, size_t size, uint8_t opcode, WideOpcode wideOpcode) {
  const uint32_t offset = SpiFlashOffsetOf(address.Value);
  const bool wide = IsLarge() && (offset + size > kThreeByteLimit || !SpiHasRom3Window());
  return {.Opcode = wide ? uint8_t{wideOpcode} : opcode, .AddressBytes = IsLarge() ? 4u : 3u, .Address = offset};
}

EFI_STATUS SpiReadByCommand(SpiAddress address, MutableByteView buffer) {
  for (size_t done = 0; done < buffer.size(); done += kSpiPieceSize) {
    const size_t size = std::min(kSpiPieceSize, buffer.size() - done);
    SpiCommand command = CommandAt(address + done, size, Opcodes().Read, kWideRead);
    command.Receive = buffer.subspan(done, size);
    RETURN_IF_ERROR(SpiControllerCommand(command));
  }
  return EFI_SUCCESS;
}

EFI_STATUS SpiPartRead(SpiAddress address, MutableByteView buffer) {
  const std::optional<uint64_t> mapped = Mapped(address);
  if (!mapped) return SpiReadByCommand(address, buffer);
  MmioReadBlock(*mapped, buffer.data(), buffer.size());
  return EFI_SUCCESS;
}

// Whether the range holds the data or, without data, is blank. What cannot be read does not.
bool SpiCompare(SpiAddress address, size_t size, ByteView data = {}) {
  uint8_t buffer[kSpiPieceSize];
  for (size_t done = 0; done < size; done += sizeof buffer) {
    const MutableByteView piece(buffer, std::min(sizeof buffer, size - done));
    if (IsError(SpiPartRead(address + done, piece))) return false;
    if (!(data.empty() ? IsFilledWith(piece, kBlank) : SameBytes(piece, data.subspan(done, piece.size()))))
      return false;
  }
  return true;
}

// Sends an erase or a program until the range compares equal.
bool Change(SpiCommand command, SpiAddress address, size_t size) {
  command.Wait = true;
  for (size_t attempt = 0; attempt < kTries; ++attempt) {
    if (IsError(SpiControllerCommand({.Opcode = Opcodes().WriteEnable}))) continue;
    const EFI_STATUS status = SpiControllerCommand(command);
    if (const std::optional<uint64_t> mapped = Mapped(address)) FlushDataCache(*mapped, size);
    if (!IsError(status) && SpiCompare(address, size, command.Transmit)) return true;
  }
  return false;
}

bool ErasePiece(SpiAddress address, size_t size) {
  if (SpiCompare(address, size)) return true;
  const bool large = size == kLargeErase || Opcodes().SectorSize == kLargeErase;
  return Change(large ? CommandAt(address, size, Opcodes().Erase64K, kWideErase64K)
                      : CommandAt(address, size, Opcodes().Erase4K, kWideErase4K),
                address, size);
}

EFI_STATUS SpiPartErase(SpiAddress address, size_t length) {
  const size_t sector = Opcodes().SectorSize;
  if (length % sector != 0 || address.Value % sector != 0) return EFI_INVALID_PARAMETER;
  for (size_t done = 0; done < length;) {
    const SpiAddress piece = address + done;
    const bool large = gPart->CanErase64K && piece.Value % kLargeErase == 0 && length - done >= kLargeErase;
    const size_t size = large ? kLargeErase : std::min(kSmallErase, sector);
    if (ErasePiece(piece, size)) {
      done += size;
    } else if (large) {
      gPart->CanErase64K = false;
    } else {
      return EFI_DEVICE_ERROR;
    }
  }
  return EFI_SUCCESS;
}

Result<size_t> SpiPartProgram(SpiAddress address, ByteView data) {
  const size_t page = Opcodes().ProgramGranularity;
  const ByteView chunk = data.first(std::min({kSpiPieceSize, data.size(), size_t{page - address.Value % page}}));
  SpiCommand command = CommandAt(address, chunk.size(), Opcodes().Program, kWideProgram);
  command.Transmit = chunk;
  if (!(IsFilledWith(chunk, kBlank) ? SpiCompare(address, chunk.size()) : Change(command, address, chunk.size()))) {
    return Fail(EFI_DEVICE_ERROR);
  }
  return chunk.size();
}

Result<uint8_t> ReadStatus() {
  uint8_t status = 0;
  RETURN_IF_ERROR(SpiControllerCommand({.Opcode = Opcodes().ReadStatus, .Receive = MutableBytesOf(status)}));
  return status;
}

EFI_STATUS SpiClearProtection() {
  const uint8_t mask = SpiProtectionMask(gPart->Model);
  if ((TRY(ReadStatus()) & mask) == 0) return EFI_SUCCESS;
  const uint8_t open = TRY(ReadStatus()) & ~mask;
  const uint8_t enable = SpiUsesEnableWriteStatus(gPart->Model) ? Opcodes().EnableWriteStatus : Opcodes().WriteEnable;
  RETURN_IF_ERROR(SpiControllerCommand({.Opcode = enable}));
  return SpiControllerCommand({.Opcode = Opcodes().WriteStatus, .Transmit = BytesOf(open), .Wait = true});
}

// The part has to take as many address bytes as the chipset sends for reads through its windows.
EFI_STATUS SpiEnter4ByteMode(const SpiPartModel& model) {
  if (!SpiHasRom3Window()) return SpiControllerCommand({.Opcode = SpiLeave4ByteModeOpcode(model.Id)});
  return model.Size > kThreeByteLimit ? SpiControllerCommand({.Opcode = kEnter4ByteMode}) : EFI_SUCCESS;
}

Result<JedecId> ReadIdWith(uint8_t opcode) {
  JedecId id = {};
  RETURN_IF_ERROR(SpiControllerCommand({.Opcode = opcode, .Receive = MutableBytesOf(id).first(JedecId::kSize)}));
  return id;
}

EFI_STATUS SpiEraseSector(SpiAddress address) { return SpiPartErase(address, kSmallErase); }
EFI_STATUS SpiProtect() { return EFI_SUCCESS; }
bool SpiWriteEnable() { return std::exchange(gPart->WriteEnabled, true); }
void SpiWriteDisable() { gPart->WriteEnabled = false; }

// The parts erase one size only.
size_t SpiGetEraseSizes(std::span<uint32_t> sizes) {
  if (sizes.empty()) return 0;
  sizes.front() = gPart->Model.Opcodes.SectorSize;
  return 1;
}

EFI_STATUS SpiCallWithRegisters(EFI_STATUS (*routine)(uint64_t controllerBase, void* context), void* context) {
  return routine(kSpiControllerBase, context);
}

Result<JedecId> SpiReadId() { return ReadIdWith(Opcodes().ReadId); }

std::optional<SPI_FLASH_PART> Identify(const SpiPartFamily& family) {
  const Result<JedecId> id = ReadIdWith(family.ReadIdOpcode);
  if (!id) return {};
  const std::optional<SpiPartModel> model = family.Recognise(*id);
  if (!model || (family.SetsAddressMode && IsError(SpiEnter4ByteMode(*model)))) return {};
  return SPI_FLASH_PART{.Read = SpiPartRead,
                        .EraseSector = SpiEraseSector,
                        .Erase = SpiPartErase,
                        .Program = SpiPartProgram,
                        .ClearProtection = SpiClearProtection,
                        .Protect = SpiProtect,
                        .WriteEnable = SpiWriteEnable,
                        .WriteDisable = SpiWriteDisable,
                        .GetEraseSizes = SpiGetEraseSizes,
                        .CallWithRegisters = SpiCallWithRegisters,
                        .ReadId = SpiReadId,
                        .Model = *model,
                        .CanErase64K = model->Opcodes.Erase64K != kSpiNoErase64K};
}

// Behind a controller that is hidden from us the flash can only be looked at.
constexpr SPI_FLASH_PART kUnknownPart = {
    .Read = [](SpiAddress address, MutableByteView buffer) -> EFI_STATUS {
      if (!address.InWindow) return EFI_UNSUPPORTED;
      MmioReadBlock(address.Value, buffer.data(), buffer.size());
      return EFI_SUCCESS;
    },
    .EraseSector = [](SpiAddress) -> EFI_STATUS { return EFI_UNSUPPORTED; },
    .Erase = [](SpiAddress, size_t) -> EFI_STATUS { return EFI_UNSUPPORTED; },
    .Program = [](SpiAddress, ByteView) -> Result<size_t> { return Fail(EFI_UNSUPPORTED); },
    .ClearProtection = SpiProtect,
    .Protect = SpiProtect,
    .WriteEnable = SpiWriteEnable,
    .WriteDisable = SpiWriteDisable,
    .GetEraseSizes = SpiGetEraseSizes,
    .CallWithRegisters = SpiCallWithRegisters,
    .ReadId = []() -> Result<JedecId> { return Fail(EFI_UNSUPPORTED); },
    .Model = {.Name = "Unknown Flash Device", .Id = {Signature("UNK\0")}, .Size = kSpiDefaultPartSize, .Opcodes = {}},
};

std::optional<SPI_FLASH_PART> SpiIdentifyFallback() {
  if (!SpiControllerAbsent()) return {};
  return kUnknownPart;
}

}  // namespace

SPI_FLASH_PART* SpiIdentifyPart() {
  for (const SpiPartFamily& family : kSpiPartFamilies) {
    if (!gPart) gPart = Identify(family);
  }
  if (!gPart) gPart = SpiIdentifyFallback();
  return gPart ? &*gPart : nullptr;
}

void SpiStart() {
  gPart.reset();
  SpiReadChipsetState();
  SpiIdentifyPart();
}

std::string_view SpiPartName() { return gPart ? gPart->Model.Name : ""; }
uint32_t SpiPartSize() { return gPart ? gPart->Model.Size : kSpiDefaultPartSize; }
