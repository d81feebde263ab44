// The register back ends of the voltage engine, one for each kind of bus.
//
// Read loads a field's registers into images, Get and Set move the field's value out of and into the images, and
// Write sends the images to the hardware.
#pragma once

#include <array>
#include <cstdint>

#include "tuning/voltage/board.h"

struct TransferMode {
  bool WritingDefault = false;
  bool WantsBootValue = false;  // a regulator is to report what it starts with, whatever it runs on now
};

// Eight pins of a Super I/O chip, or the three registers of a special function.
struct PinSetImage {
  uint8_t Direction;
  uint8_t Data;
  uint8_t Special;
};

struct PinImage {
  bool IsOutput;
  bool Level;
  bool Driven;

  uint32_t Value() const { return (IsOutput ? Driven : Level) ? 1 : 0; }
};

// How a memory PMIC goes beyond 1.435 V.
enum class PmicRange : uint8_t {
  kStandard,
  kVendorBits,  // two bits, one in the vendor region, add a fixed boost to the code
  kOffset,      // an offset register adds to the highest standard code
  kDoubled,     // a bit doubles the step
};

struct PmicImage {
  uint8_t Code;
  bool ExtendedRange;
  PmicRange Extension;  // as the part was identified when its registers were read
};

struct RegulatorImage {
  uint8_t Control;
  uint8_t VidLow;
  uint8_t VidHigh;
  uint8_t Offset;
  uint8_t LoadLine;
};

// One reading or writing of an item. The images live no longer than it does.
struct Transfer {
  TuneDriver& Driver;
  const TUNE_VOLTAGE_ITEM& Item;
  TransferMode Mode;
  bool AtBootSetting = false;        // from Get: nothing overrides what the device starts with
  bool RestoresBootSetting = false;  // for Set: take any override away

  std::array<std::array<PinSetImage, 16>, 2> PinSets{};  // by chip, then by set
  std::array<PinSetImage, 2> SpecialFunctions{};
  std::array<uint8_t, 16> SharedGroups{};
  std::array<PinImage, 145> FchPins{};
  std::array<PinImage, 24> BlockPins{};
  std::array<std::array<uint8_t, 3>, 6> RailRegisters{};  // by device, then by register
  PmicImage Pmic{};
  std::array<RegulatorImage, 5> Regulators{};
};

struct TUNE_BACKEND {
  EFI_STATUS (*Read)(Transfer& transfer, const TUNE_REG_FIELD& field);
  uint32_t (*Get)(Transfer& transfer, const TUNE_REG_FIELD& field);
  EFI_STATUS (*Set)(Transfer& transfer, const TUNE_REG_FIELD& field, uint32_t value);
  EFI_STATUS (*Write)(Transfer& transfer, const TUNE_REG_FIELD& field);
  void (*Init)(TuneDriver& driver) = nullptr;
};

extern const TUNE_BACKEND TuneSioBackend;
extern const TUNE_BACKEND TuneSio2Backend;
extern const TUNE_BACKEND TuneFchGpioBackend;
extern const TUNE_BACKEND TuneGpioBlockBackend;
extern const TUNE_BACKEND TuneSmbusDeviceBackend;
extern const TUNE_BACKEND TunePmicBackend;
extern const TUNE_BACKEND TuneVrBackend;

// Null for a bus without a back end.
const TUNE_BACKEND* TuneBackendFor(BusType bus);
void TuneInitBackends(TuneDriver& driver);

template <typename Visitor>
void ForEachBoardField(const VoltageBoard& board, Visitor visit) {
  for (const TUNE_VOLTAGE_ITEM& item : board.Items) {
    for (const TUNE_REG_FIELD& field : item.Fields) visit(field);
  }
}
