// The GPIO pins of both Super I/O chips. A pin's number is its set (from 1) and its bit, as two hexadecimal digits.
#include <algorithm>

#include "tuning/bus/bits.h"
#include "tuning/bus/pm_timer.h"
#include "tuning/bus/super_io.h"
#include "tuning/driver.h"
#include "tuning/voltage/backends/backend.h"

namespace {

// Configuration registers. Those of a set are at the set's index above the one named here.
constexpr uint8_t kActivate = 0x30;
constexpr uint8_t kBaseAddress = 0x60;
constexpr uint8_t kGpioBaseAddress = 0x62;
constexpr uint8_t kPullUp = 0xB0;
constexpr uint8_t kSecondPull = 0xB8;
constexpr uint8_t kDirection = 0xC8;
constexpr uint8_t kSetsWithPulls = 6;

// Set 9 of the first chip has no data port and lives in configuration space altogether.
constexpr uint8_t kSet9Data = 0xD0;
constexpr uint8_t kSet9Direction = 0xD2;
constexpr uint8_t kSet9Pins = 0x90;  // the bits of a pin number that put it in set 9
constexpr uint8_t kSet9Function = 0xD3;
constexpr uint8_t kSet9SecondPull = 0xD4;

// The first chip's VID port, which a field names as kWholeRegister.
constexpr uint8_t kVidInput = 0xFC;
constexpr uint8_t kVidOutput = 0xFD;
constexpr uint8_t kVidControl = 0xFE;

constexpr uint8_t kSharedGroupBase = 0x30;

// The set in the high nibble, the bit in the low one.
struct Pin {
  static constexpr unsigned kSetShift = 4;
  static constexpr uint8_t kBitMask = 0x0F;

  uint8_t Number;

  constexpr uint8_t Set() const { return Number >> kSetShift; }
  constexpr uint8_t Index() const { return Set() - 1; }
  constexpr uint8_t Mask() const { return static_cast<uint8_t>(1 << (Number & kBitMask)); }
};

// Two register bits that turn the pins from First to Last into GPIOs.
struct TUNE_SIO_PIN_ROW {
  uint8_t First;
  uint8_t Last;
  uint8_t FunctionRegister;
  uint8_t SimpleIoRegister;
  uint8_t FunctionMask = 0;  // 0 for the pin's own bit
  // The set needs no switching, but the chip still takes a clear of register 0 for each of the two registers.
  bool ClearsRegister = false;
};

// The first row that holds a pin counts.
constexpr TUNE_SIO_PIN_ROW kFirstChipRows[] = {
    {0x10, 0x17, 0x25, 0xC0}, {0x20, 0x27, 0x26, 0xC1},       {0x30, 0x37, 0x27, 0xC2},
    {0x40, 0x40, 0x28, 0xC3}, {0x42, 0x47, 0x28, 0xC3},       {0x56, 0x56, 0x29, 0xC4, 0x80},
    {0x50, 0x57, 0x29, 0xC4}, {0x60, 0x62, 0x29, 0xC5, 0x40}, {0x65, 0x65, 0xC5, 0xC5},
    {0x63, 0x67, 0x2D, 0x2D}, {0x80, 0x81, 0x2B, 0x2B, 0x10}, {0x90, 0x97, kSet9Function, kSet9Function},
};

// Set 7 is GPIO from reset on.
constexpr TUNE_SIO_PIN_ROW kSecondChipRows[] = {
    {0x30, 0x30, 0x27, 0xC2}, {0x36, 0x37, 0x27, 0xC2},          {0x41, 0x45, 0x28, 0xC3},
    {0x51, 0x54, 0x29, 0xC4}, {0x70, 0x74, 0x00, 0x00, 0, true},
};

struct RegisterPatch {
  uint8_t Register;
  uint8_t Keep;
  uint8_t Value;
};

// A pin that a special function drives. Its state is the bits that Data sets.
struct TUNE_SIO_SPECIAL_ROW {
  uint8_t Pin;
  RegisterPatch Function;
  RegisterPatch Data;
  RegisterPatch Control;
};

constexpr TUNE_SIO_SPECIAL_ROW kFirstChipSpecials[] = {
    {.Pin = 0x24, .Function = {0x26, 0x00, 0xEF}, .Data = {0xF8, 0xEB, 0x14}, .Control = {0xF9, 0xFE, 0x01}}};

struct PinChip {
  size_t Number;
  SuperIo Config;
  BusType Bus;
  uint16_t DataPorts;
  std::span<const TUNE_SIO_PIN_ROW> Rows;
  std::span<const TUNE_SIO_SPECIAL_ROW> Specials;

  bool IsFirst() const { return Number == 0; }
  bool InSet9(Pin pin) const { return IsFirst() && (pin.Number & kSet9Pins) == kSet9Pins; }
  uint8_t DirectionRegister(Pin pin) const { return InSet9(pin) ? kSet9Direction : kDirection + pin.Index(); }

  uint8_t ReadData(Pin pin) const { return InSet9(pin) ? Config.Read(kSet9Data) : IoRead8(DataPorts + pin.Index()); }
  void WriteData(Pin pin, uint8_t data) const {
    InSet9(pin) ? Config.Write(kSet9Data, data) : IoWrite8(DataPorts + pin.Index(), data);
  }

  const TUNE_SIO_SPECIAL_ROW* FindSpecial(uint8_t pin) const {
    const auto row = std::ranges::find(Specials, pin, &TUNE_SIO_SPECIAL_ROW::Pin);
    return row != Specials.end() ? &*row : nullptr;
  }
};

constexpr PinChip kFirstChip{0, kSuperIo, BusType::kSuperIo, 0x0A00, kFirstChipRows, kFirstChipSpecials};
constexpr PinChip kSecondChip{1, kSuperIo2, BusType::kSuperIo2, 0x0A50, kSecondChipRows, {}};

const PinChip& ChipOf(const TUNE_REG_FIELD& field) { return field.Bus == BusType::kSuperIo ? kFirstChip : kSecondChip; }

// ---- Start-up ----

// False for a pin that the chip's table lacks.
bool SelectGpioFunction(const PinChip& chip, Pin pin, bool gpio) {
  const auto row = std::ranges::find_if(
      chip.Rows, [&](const TUNE_SIO_PIN_ROW& r) { return pin.Number >= r.First && pin.Number <= r.Last; });
  if (row == chip.Rows.end()) return false;
  if (row->ClearsRegister) {
    chip.Config.Write(row->FunctionRegister, 0);
    chip.Config.Write(row->SimpleIoRegister, 0);
    return true;
  }
  chip.Config.SetBits(row->FunctionRegister, row->FunctionMask != 0 ? row->FunctionMask : pin.Mask(), gpio);
  if (row->SimpleIoRegister != row->FunctionRegister) chip.Config.SetBits(row->SimpleIoRegister, pin.Mask(), gpio);
  return true;
}

void TuneSioApplyPinRows(const PinChip& chip, const VoltageBoard& board) {
  ForEachBoardField(board, [&](const TUNE_REG_FIELD& field) {
    if (field.Kind != FieldKind::kSpecialPin) {
      if (field.Bus == chip.Bus && !field.SharedGroup) SelectGpioFunction(chip, {field.Pin}, true);
    } else if (const TUNE_SIO_SPECIAL_ROW* row = chip.FindSpecial(field.Pin)) {
      for (const RegisterPatch& patch : {row->Function, row->Control, row->Data}) {
        chip.Config.Update(patch.Register, ~patch.Keep, patch.Value);
      }
    }
  });
}

void ApplyPreset(const PinChip& chip, const PinPreset& preset) {
  const Pin pin{preset.Pin};
  if (!SelectGpioFunction(chip, pin, preset.Mode != PinPreset::kNative)) return;
  const bool hasPulls = pin.Set() <= kSetsWithPulls;
  if (hasPulls) chip.Config.SetBits(kPullUp + pin.Index(), pin.Mask(), preset.PullUp);
  if (preset.Mode != PinPreset::kNative) {
    chip.Config.SetBits(chip.DirectionRegister(pin), pin.Mask(), preset.Mode == PinPreset::kOutput);
  }
  if (preset.Mode == PinPreset::kInput) return;
  chip.WriteData(pin, WithBits(chip.ReadData(pin), pin.Mask(), preset.Level));
  if (preset.PullDown && (hasPulls || chip.InSet9(pin))) {
    chip.Config.SetBits(hasPulls ? kSecondPull + pin.Index() : kSet9SecondPull, pin.Mask());
  }
}

void TuneSioApplyBoardList(const PinChip& chip, std::span<const PinPreset> presets) {
  for (const PinPreset& preset : presets) ApplyPreset(chip, preset);
}

void WriteAddress(const SuperIo& config, uint8_t index, uint16_t address) {
  config.Write(index, address >> 8);
  config.Write(index + 1, address & 0xFF);
}

void InitFirstChip(TuneDriver& driver) {
  constexpr uint8_t kParallelPortDevice = 3;
  constexpr uint8_t kBusSelect = 0xE9;
  constexpr uint8_t kExtendedFunctions = 0x2C;
  constexpr uint8_t kDeviceActive = 0x01;   // of kActivate
  constexpr uint8_t kBusSelectGpio = 0x20;  // of kBusSelect
  constexpr uint8_t kExtendedGpio = 0x80;   // of kExtendedFunctions
  kSuperIo.Enter(kGpioDevice);
  WriteAddress(kSuperIo, kGpioBaseAddress, kFirstChip.DataPorts);
  // The parallel port shares its pins with sets 7 and 8.
  kSuperIo.Select(kParallelPortDevice);
  kSuperIo.SetBits(kActivate, kDeviceActive, false);
  kSuperIo.Select(kGpioDevice);
  kSuperIo.SetBits(kBusSelect, kBusSelectGpio);
  kSuperIo.SetBits(kExtendedFunctions, kExtendedGpio);
  TuneSioApplyPinRows(kFirstChip, *driver.Voltages.Board);
  TuneSioApplyBoardList(kFirstChip, driver.Voltages.Board->SuperIoPins);
  kSuperIo.Leave();
}

void InitSecondChip(TuneDriver& driver) {
  constexpr uint8_t kSharedDevice = 0x10;
  kSuperIo2.Enter(kGpioDevice);
  WriteAddress(kSuperIo2, kGpioBaseAddress, kSecondChip.DataPorts);
  TuneSioApplyPinRows(kSecondChip, *driver.Voltages.Board);
  TuneSioApplyBoardList(kSecondChip, driver.Voltages.Board->SuperIo2Pins);
  kSuperIo2.Select(kSharedDevice);
  if ((kSuperIo2.Read(kBaseAddress) << 8 | kSuperIo2.Read(kBaseAddress + 1)) != kSharedRegisters.IndexPort()) {
    WriteAddress(kSuperIo2, kBaseAddress, kSharedRegisters.IndexPort());
  }
}

// ---- Transfers ----

enum class Form : uint8_t { kPin, kVidPort, kSpecial, kSharedGroup, kUnknown };

Form FormOf(const TUNE_REG_FIELD& field) {
  const PinChip& chip = ChipOf(field);
  if (field.SharedGroup && !chip.IsFirst()) return Form::kSharedGroup;
  if (field.Pin == kWholeRegister) return chip.IsFirst() ? Form::kVidPort : Form::kUnknown;
  if (field.Kind != FieldKind::kSpecialPin) return Form::kPin;
  return chip.FindSpecial(field.Pin) != nullptr ? Form::kSpecial : Form::kUnknown;
}

PinSetImage& ImageOf(Transfer& transfer, const TUNE_REG_FIELD& field) {
  if (FormOf(field) == Form::kPin) return transfer.PinSets[ChipOf(field).Number][Pin{field.Pin}.Set()];
  return transfer.SpecialFunctions[FormOf(field) == Form::kVidPort ? 0 : 1];
}

// The port shows its inputs only while it is switched to sampling.
PinSetImage ReadVidPort() {
  constexpr uint8_t kSample = 0x40;
  constexpr uint64_t kSettleMicroseconds = 1000;
  PinSetImage image{.Direction = 0, .Data = 0, .Special = kSuperIo.Read(kVidControl)};
  kSuperIo.Write(kVidControl, kSample);
  TunePmTimerDelay(kSettleMicroseconds);
  image.Direction = kSuperIo.Read(kVidInput);
  kSuperIo.Write(kVidControl, image.Special);
  TunePmTimerDelay(kSettleMicroseconds);
  image.Data = kSuperIo.Read(kVidOutput);
  return image;
}

EFI_STATUS Read(Transfer& transfer, const TUNE_REG_FIELD& field) {
  const PinChip& chip = ChipOf(field);
  const Pin pin{field.Pin};
  if (FormOf(field) == Form::kSharedGroup) {
    transfer.SharedGroups[pin.Set()] = kSharedRegisters.Read(kSharedGroupBase + pin.Set());
    return EFI_SUCCESS;
  }

  chip.Config.Enter(kGpioDevice);
  PinSetImage& image = ImageOf(transfer, field);
  if (FormOf(field) == Form::kVidPort) {
    image = ReadVidPort();
  } else if (FormOf(field) == Form::kSpecial) {
    const TUNE_SIO_SPECIAL_ROW& row = *chip.FindSpecial(field.Pin);
    image = {chip.Config.Read(row.Function.Register), chip.Config.Read(row.Data.Register),
             chip.Config.Read(row.Control.Register)};
  } else if (FormOf(field) == Form::kPin) {
    image = {chip.Config.Read(chip.DirectionRegister(pin)), chip.ReadData(pin), 0};
  }
  return EFI_SUCCESS;
}

bool IsSet(Transfer& transfer, const TUNE_REG_FIELD& field) {
  const Pin pin{field.Pin};
  const PinSetImage& image = ImageOf(transfer, field);
  switch (FormOf(field)) {
    case Form::kSharedGroup: return (transfer.SharedGroups[pin.Set()] & pin.Mask()) != 0;
    case Form::kSpecial: return (image.Data & ChipOf(field).FindSpecial(field.Pin)->Data.Value) != 0;
    case Form::kVidPort: transfer.AtBootSetting = image.Direction == 0; return image.Direction == 0xFF;
    case Form::kUnknown: return false;
    case Form::kPin: break;
  }
  // An inverted pin reads back as the value that Set was given, so that a write can be checked against it.
  const bool high =
      field.Kind == FieldKind::kOpenDrain ? (image.Direction & pin.Mask()) == 0 : (image.Data & pin.Mask()) != 0;
  return high != field.Inverted;
}

uint32_t Get(Transfer& transfer, const TUNE_REG_FIELD& field) { return IsSet(transfer, field) ? 1 : 0; }

void SetPin(PinSetImage& image, const TUNE_REG_FIELD& field, bool on) {
  const uint8_t mask = Pin{field.Pin}.Mask();
  const bool high = on != field.Inverted;
  const bool drives = field.Kind != FieldKind::kInput && !(field.Kind == FieldKind::kOpenDrain && high);
  image.Direction = WithBits(image.Direction, mask, drives);
  if (drives) image.Data = WithBits(image.Data, mask, high);
}

EFI_STATUS Set(Transfer& transfer, const TUNE_REG_FIELD& field, uint32_t value) {
  const Pin pin{field.Pin};
  PinSetImage& image = ImageOf(transfer, field);
  if (FormOf(field) == Form::kSharedGroup) {
    transfer.SharedGroups[pin.Set()] = WithBits(transfer.SharedGroups[pin.Set()], pin.Mask(), value != 0);
  } else if (FormOf(field) == Form::kSpecial) {
    image.Data = WithBits(image.Data, ChipOf(field).FindSpecial(field.Pin)->Data.Value, value != 0);
  } else if (FormOf(field) == Form::kVidPort) {
    image.Special = 0xFF;
    if (value != 0) image.Data = 0xFF;
  } else if (FormOf(field) == Form::kPin) {
    SetPin(image, field, value != 0);
  }
  return EFI_SUCCESS;
}

void WritePin(const PinChip& chip, Pin pin, const PinSetImage& image) {
  // Set 9 latches data only for pins that are outputs already. Elsewhere the data goes first, to avoid a glitch.
  if (!chip.InSet9(pin)) chip.WriteData(pin, image.Data);
  chip.Config.Write(chip.DirectionRegister(pin), image.Direction);
  if (chip.InSet9(pin)) chip.WriteData(pin, image.Data);
}

EFI_STATUS Write(Transfer& transfer, const TUNE_REG_FIELD& field) {
  const PinChip& chip = ChipOf(field);
  const Pin pin{field.Pin};
  if (FormOf(field) == Form::kSharedGroup) {
    kSharedRegisters.Write(kSharedGroupBase + pin.Set(), transfer.SharedGroups[pin.Set()]);
    return EFI_SUCCESS;
  }

  chip.Config.Enter(kGpioDevice);
  const PinSetImage& image = ImageOf(transfer, field);
  if (FormOf(field) == Form::kVidPort) {
    chip.Config.Write(kVidOutput, image.Data);
    chip.Config.Write(kVidControl, image.Special);
  } else if (FormOf(field) == Form::kSpecial) {
    const TUNE_SIO_SPECIAL_ROW& row = *chip.FindSpecial(field.Pin);
    chip.Config.Write(row.Function.Register, image.Direction);
    chip.Config.Write(row.Control.Register, image.Special);
    chip.Config.Write(row.Data.Register, image.Data);
  } else if (FormOf(field) == Form::kPin && field.Kind != FieldKind::kInput) {
    WritePin(chip, pin, image);
  }
  chip.Config.Leave();
  return EFI_SUCCESS;
}

}  // namespace

constinit const TUNE_BACKEND TuneSioBackend{Read, Get, Set, Write, InitFirstChip};
constinit const TUNE_BACKEND TuneSio2Backend{Read, Get, Set, Write, InitSecondChip};
