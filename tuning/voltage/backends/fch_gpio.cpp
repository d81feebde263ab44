// The FCH's own GPIO pins, each with a control register and a multiplexer byte.
#include <algorithm>

#include "lib/hardware.h"
#include "tuning/driver.h"
#include "tuning/voltage/backends/backend.h"

namespace {

constexpr uint64_t kPinMux = 0xFED80D00;
constexpr uint64_t kPinControl = 0xFED81500;
constexpr uint8_t kLastPin = 144;

constexpr uint32_t kLevel = 1 << 16;
constexpr uint32_t kPullUp = 1 << 20;
constexpr uint32_t kPullDown = 1 << 21;
constexpr uint32_t kOutputValue = 1 << 22;
constexpr uint32_t kOutputEnable = 1 << 23;
constexpr uint32_t kConfiguration = kPullUp | kPullDown | kOutputValue | kOutputEnable;

// The multiplexer setting that makes a pin a GPIO.
struct TUNE_FCH_IOMUX_ROW {
  uint8_t Pin;
  uint8_t Function;
};
constexpr TUNE_FCH_IOMUX_ROW kGpioFunctions[] = {{0x03, 0}, {0x04, 0}, {0x05, 0}, {0x06, 0}, {0x07, 0}, {0x09, 0},
                                                 {0x10, 1}, {0x11, 1}, {0x12, 1}, {0x18, 1}, {0x28, 0}, {0x82, 0}};

constexpr uint64_t ControlOf(uint8_t pin) { return kPinControl + pin * sizeof(uint32_t); }

// The multiplexer is part of the processor, and other models lay it out differently: the signature of a processor
// whose layout is known, or 0.
uint32_t TuneFchGpioCpuId() {
  constexpr uint32_t kFamilyAndModelRange = 0x0FFF0F00;
  constexpr uint32_t kKnown[] = {0x00A60F00, 0x00A70F00, 0x00B40F00};
  const uint32_t signature = Cpuid(CPUID_EXTENDED_VERSION_INFO).Eax & kFamilyAndModelRange;
  return std::ranges::find(kKnown, signature) != std::end(kKnown) ? signature : 0;
}

void TuneFchIomuxSet(uint8_t pin) {
  const auto* row = std::ranges::find(kGpioFunctions, pin, &TUNE_FCH_IOMUX_ROW::Pin);
  if (row != std::end(kGpioFunctions) && TuneFchGpioCpuId() != 0) MmioWrite8(kPinMux + pin, row->Function);
}

void ApplyPreset(const PinPreset& preset) {
  if (preset.Pin > kLastPin || preset.Mode == PinPreset::kNative) return;
  MmioModify32(ControlOf(preset.Pin), kConfiguration,
               (preset.Mode == PinPreset::kOutput ? kOutputEnable : 0) | (preset.Level ? kOutputValue : 0) |
                   (preset.PullDown ? kPullDown : 0) | (preset.PullUp ? kPullUp : 0));
  TuneFchIomuxSet(preset.Pin);
}

void InitField(const TUNE_REG_FIELD& field) {
  if (field.Bus != BusType::kFchGpio || field.Pin > kLastPin) return;
  const uint64_t control = ControlOf(field.Pin);
  if (field.Kind == FieldKind::kInput) {
    MmioModify32(control, kPullDown | kOutputEnable, kPullUp);
  } else {
    // The pin goes on at the level that it has.
    MmioModify32(control, kOutputValue, kOutputEnable | ((MmioRead32(control) & kLevel) != 0 ? kOutputValue : 0));
  }
  if (field.Kind <= FieldKind::kOpenDrain) TuneFchIomuxSet(field.Pin);
}

void Init(TuneDriver& driver) {
  std::ranges::for_each(driver.Voltages.Board->FchPins, ApplyPreset);
  ForEachBoardField(*driver.Voltages.Board, InitField);
}

EFI_STATUS Read(Transfer& transfer, const TUNE_REG_FIELD& field) {
  if (field.Pin > kLastPin) return EFI_SUCCESS;
  const uint32_t control = MmioRead32(ControlOf(field.Pin));
  transfer.FchPins[field.Pin] = {.IsOutput = field.Kind != FieldKind::kInput,
                                 .Level = (control & kLevel) != 0,
                                 .Driven = (control & kOutputValue) != 0};
  return EFI_SUCCESS;
}

uint32_t Get(Transfer& transfer, const TUNE_REG_FIELD& field) {
  return field.Pin <= kLastPin ? transfer.FchPins[field.Pin].Value() : 0;
}

EFI_STATUS Set(Transfer& transfer, const TUNE_REG_FIELD& field, uint32_t value) {
  if (field.Pin <= kLastPin) transfer.FchPins[field.Pin].Driven = value != 0;
  return EFI_SUCCESS;
}

EFI_STATUS Write(Transfer& transfer, const TUNE_REG_FIELD& field) {
  if (field.Pin > kLastPin) return EFI_SUCCESS;
  const PinImage& image = transfer.FchPins[field.Pin];
  if (image.IsOutput) {
    MmioModify32(ControlOf(field.Pin), kConfiguration,
                 kOutputEnable | (image.Driven ? kOutputValue | kPullUp : kPullDown));
  } else {
    MmioModify32(ControlOf(field.Pin), kOutputEnable, kPullUp);
  }
  return EFI_SUCCESS;
}

}  // namespace

constinit const TUNE_BACKEND TuneFchGpioBackend{Read, Get, Set, Write, Init};
