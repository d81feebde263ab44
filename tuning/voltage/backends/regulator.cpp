// The processor's multi-phase regulator: two loops, each on a register page of its own.
//
// While a loop's override bit is clear it follows the processor, and its VID counts as the boot VID. The back end
// never writes a loop whose override bit is to be set: a fixed VID reaches the regulator through AMD's own records.
#include <algorithm>

#include "tuning/bus/smbus.h"
#include "tuning/voltage/backends/backend.h"

namespace {

constexpr uint8_t kOffset = 0x08;
constexpr uint8_t kControl = 0x0B;
constexpr uint8_t kVidLow = 0x0C;
constexpr uint8_t kVidHigh = 0x0D;
constexpr uint8_t kLoadLine = 0x13;
constexpr uint8_t kPage = 0xEF;

constexpr uint8_t kOverride = 0x01;
constexpr uint32_t kBootVid = 0x083;
constexpr uint8_t kOffsetBias = 0x80;
constexpr uint8_t kLoadLineLevel = 0x1F;
constexpr uint8_t kLoadLineEnable = 0x80;
constexpr uint8_t kStandardLoadLine = 0x0A;

// The lowest bit of a field's device chooses the regulator's loop; the others are its address.
constexpr uint8_t kLoopBit = 0x01;

uint8_t AddressOf(const TUNE_REG_FIELD& field) { return field.Device & ~kLoopBit; }

RegulatorImage& ImageOf(Transfer& transfer, const TUNE_REG_FIELD& field) {
  constexpr uint8_t kAddresses[] = {0x80, 0xE0, 0x82, 0x84, 0xE2};
  const auto* known = std::ranges::find(kAddresses, AddressOf(field));
  return transfer.Regulators[known != std::end(kAddresses) ? known - kAddresses : 0];
}

// Each of the regulator's two loops has its own page.
EFI_STATUS TuneVrSelectPage(const TUNE_REG_FIELD& field) {
  constexpr uint8_t kFirstLoopPage = 3;
  return TuneSmbusWriteByte(AddressOf(field), kPage, kFirstLoopPage + (field.Device & kLoopBit));
}

// Runs an access on the page of the field's loop, and turns back to the page that other firmware left selected.
template <typename Access>
EFI_STATUS OnLoopPage(const TUNE_REG_FIELD& field, Access access) {
  const uint8_t address = AddressOf(field);
  const uint8_t previousPage = TRY(TuneSmbusReadByte(address, kPage));
  RETURN_IF_ERROR(TuneVrSelectPage(field));
  const EFI_STATUS status = access(address);
  TuneSmbusWriteByte(address, kPage, previousPage);
  return status;
}

EFI_STATUS Read(Transfer& transfer, const TUNE_REG_FIELD& field) {
  RegulatorImage& image = ImageOf(transfer, field);
  return OnLoopPage(field, [&](uint8_t address) -> EFI_STATUS {
    if (transfer.Item.Options.LoadLine) {
      image.LoadLine = TRY(TuneSmbusReadByte(address, kLoadLine));
    } else if (transfer.Item.Options.AppliedAtBoot) {
      image.VidHigh = TRY(TuneSmbusReadByte(address, kVidHigh));
      image.Control = TRY(TuneSmbusReadByte(address, kControl));
      image.VidLow = TRY(TuneSmbusReadByte(address, kVidLow));
      image.Offset = TRY(TuneSmbusReadByte(address, kOffset));
    }
    return EFI_SUCCESS;
  });
}

uint32_t Get(Transfer& transfer, const TUNE_REG_FIELD& field) {
  const RegulatorImage& image = ImageOf(transfer, field);
  if (transfer.Item.Options.LoadLine) return image.LoadLine & kLoadLineLevel;

  const bool overridden = (image.Control & kOverride) != 0;
  transfer.AtBootSetting = !overridden && !field.Offset;
  if (field.Offset) return (transfer.Mode.WantsBootValue ? 0 : image.Offset) ^ kOffsetBias;
  return overridden && !transfer.Mode.WantsBootValue ? image.VidHigh << 8 | image.VidLow : kBootVid;
}

EFI_STATUS Set(Transfer& transfer, const TUNE_REG_FIELD& field, uint32_t value) {
  RegulatorImage& image = ImageOf(transfer, field);
  if (transfer.Item.Options.LoadLine) {
    image.LoadLine = (image.LoadLine & ~kLoadLineLevel) | value;
    return EFI_SUCCESS;
  }

  if (transfer.RestoresBootSetting) image.Control &= ~kOverride;
  if (field.Offset) {
    // An offset means nothing on top of a fixed VID.
    if ((image.Control & kOverride) != 0) return EFI_UNSUPPORTED;
    image.Offset = value ^ kOffsetBias;
    image.VidHigh = 0;
    return EFI_SUCCESS;
  }

  image.VidLow = value & 0xFF;
  image.VidHigh = value >> 8 & 1;
  if (!transfer.RestoresBootSetting) image.Control |= kOverride;
  if (transfer.Item.Id == TUNE_VOLTAGE_CPU && transfer.Mode.WritingDefault) image.Control = 0;
  return EFI_SUCCESS;
}

EFI_STATUS Write(Transfer& transfer, const TUNE_REG_FIELD& field) {
  const RegulatorImage& image = ImageOf(transfer, field);
  return OnLoopPage(field, [&](uint8_t address) -> EFI_STATUS {
    if (transfer.Item.Options.LoadLine) {
      const bool backToStandard = image.LoadLine == (kLoadLineEnable | kStandardLoadLine);
      return TuneSmbusWriteByte(address, kLoadLine,
                                backToStandard ? kStandardLoadLine : image.LoadLine | kLoadLineEnable);
    }
    if (!transfer.Item.Options.AppliedAtBoot || (image.Control & kOverride) != 0) return EFI_SUCCESS;
    RETURN_IF_ERROR(TuneSmbusWriteByte(address, kControl, image.Control));
    RETURN_IF_ERROR(TuneSmbusWriteByte(address, kVidLow, image.VidLow));
    RETURN_IF_ERROR(TuneSmbusWriteByte(address, kVidHigh, image.VidHigh));
    return TuneSmbusWriteByte(address, kOffset, image.Offset);
  });
}

}  // namespace

constinit const TUNE_BACKEND TuneVrBackend{Read, Get, Set, Write};
