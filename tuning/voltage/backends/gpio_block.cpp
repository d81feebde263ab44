#include "tuning/voltage/backends/gpio_block.h"

#include "lib/hardware.h"
#include "tuning/driver.h"
#include "tuning/voltage/backends/backend.h"

namespace {

// A field's device is its bank. Only bank 0 is wired up; the pins of any other read as 0.
bool IsWired(const TUNE_REG_FIELD& field) { return field.Device == 0 && field.Pin < kGpioBlockPinCount; }

bool ReadBit(uint64_t address, uint8_t pin) { return (MmioRead32(address) >> pin & 1) != 0; }
void WriteBit(uint64_t address, uint8_t pin, bool set) { MmioModify32(address, 1U << pin, set ? 1U << pin : 0); }

// The level is set before the pin starts to drive it.
void Configure(uint8_t pin, bool isOutput, bool level) {
  if (isOutput) WriteBit(kGpioBlockOutput, pin, level);
  WriteBit(kGpioBlockDirection, pin, isOutput);
}

void Init(TuneDriver& driver) {
  for (const PinPreset& preset : driver.Voltages.Board->GpioBlockPins) {
    if (preset.Pin >= kGpioBlockPinCount || preset.Mode == PinPreset::kNative) continue;
    Configure(preset.Pin, preset.Mode == PinPreset::kOutput, preset.Level);
  }
  ForEachBoardField(*driver.Voltages.Board, [](const TUNE_REG_FIELD& field) {
    if (field.Bus != BusType::kGpioBlock || !IsWired(field)) return;
    Configure(field.Pin, field.Kind != FieldKind::kInput, ReadBit(kGpioBlockInput, field.Pin));
  });
}

EFI_STATUS Read(Transfer& transfer, const TUNE_REG_FIELD& field) {
  if (!IsWired(field)) return EFI_SUCCESS;
  transfer.BlockPins[field.Pin] = {.IsOutput = field.Kind != FieldKind::kInput,
                                   .Level = ReadBit(kGpioBlockInput, field.Pin),
                                   .Driven = ReadBit(kGpioBlockOutput, field.Pin)};
  return EFI_SUCCESS;
}

uint32_t Get(Transfer& transfer, const TUNE_REG_FIELD& field) {
  return IsWired(field) ? transfer.BlockPins[field.Pin].Value() : 0;
}

EFI_STATUS Set(Transfer& transfer, const TUNE_REG_FIELD& field, uint32_t value) {
  if (IsWired(field)) transfer.BlockPins[field.Pin].Driven = value != 0;
  return EFI_SUCCESS;
}

EFI_STATUS Write(Transfer& transfer, const TUNE_REG_FIELD& field) {
  if (!IsWired(field)) return EFI_SUCCESS;
  const PinImage& image = transfer.BlockPins[field.Pin];
  Configure(field.Pin, image.IsOutput, image.Driven);
  return EFI_SUCCESS;
}

}  // namespace

constinit const TUNE_BACKEND TuneGpioBlockBackend{Read, Get, Set, Write, Init};
