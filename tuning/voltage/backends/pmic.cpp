// The power-management ICs on the DDR5 modules. The standard register reaches 1.435 V; each vendor has a way of its
// own to go higher.
#include <algorithm>

#include "lib/pcd.h"
#include "record/pcd_tokens.h"
#include "tuning/bus/pm_timer.h"
#include "tuning/bus/smbus.h"
#include "tuning/driver.h"
#include "tuning/guard/boot_failure.h"
#include "tuning/voltage/backends/backend.h"

namespace {

constexpr uint8_t kAddresses[] = {0x90, 0x92, 0x94, 0x96};

constexpr uint8_t kPowerThreshold = 0x1D;
constexpr uint8_t kRangeSelect = 0x2B;
constexpr uint8_t kPasswordLow = 0x37;
constexpr uint8_t kPasswordHigh = 0x38;
constexpr uint8_t kVendorCommand = 0x39;
constexpr uint8_t kRevision = 0x3B;
constexpr uint8_t kVendorLow = 0x3C;
constexpr uint8_t kVendorHigh = 0x3D;
constexpr uint8_t kRecovery = 0x3E;
constexpr uint8_t kVendorStatus = 0x49;
constexpr uint8_t kVendorRange = 0x6B;

constexpr uint8_t kOpenVendorRegion = 0x40;
constexpr uint8_t kCloseVendorRegion = 0x00;

// A voltage register holds the code above a bit that belongs to the PMIC.
constexpr uint8_t kOwnBit = 0x01;
constexpr unsigned kCodeShift = 1;
constexpr uint8_t kNominalCode = 0x3C;
constexpr uint8_t kHighestStandardCode = 0x7F;
constexpr uint8_t kVendorRangeBoost = 100;
constexpr uint8_t kZeroOffset = 0xA0;

using Range = PmicRange;

struct TUNE_PMIC_ID {
  uint16_t Vendor;
  uint8_t Revision;
  Range Extension;
  bool NeedsRecovery = false;   // must be told after a failed start
  bool MayForbidRange = false;  // a programmed power threshold rules the high range out
};

constexpr TUNE_PMIC_ID kKnownPmics[] = {
    {.Vendor = 0xB380, .Revision = 0x00, .Extension = Range::kVendorBits},
    {.Vendor = 0xB380, .Revision = 0x10, .Extension = Range::kVendorBits},
    {.Vendor = 0xB380, .Revision = 0x04, .Extension = Range::kDoubled},
    {.Vendor = 0x100B, .Revision = 0x24, .Extension = Range::kOffset, .NeedsRecovery = true},
    {.Vendor = 0x100B, .Revision = 0x30, .Extension = Range::kOffset, .NeedsRecovery = true},
    {.Vendor = 0x100B, .Revision = 0x32, .Extension = Range::kDoubled, .NeedsRecovery = true},
    {.Vendor = 0x100B, .Revision = 0x34, .Extension = Range::kDoubled},
    {.Vendor = 0x100B, .Revision = 0x36, .Extension = Range::kDoubled},
    {.Vendor = 0x8C8A, .Revision = 0x12, .Extension = Range::kDoubled, .MayForbidRange = true},
    {.Vendor = 0x2A0B, .Revision = 0x04, .Extension = Range::kStandard},
    {.Vendor = 0x850D, .Revision = 0x02, .Extension = Range::kDoubled},
};

// Where a core rail's range settings are.
struct RailBits {
  uint8_t VendorRange;
  uint8_t VendorRangeSelect;
  uint8_t DoubledSelect;
  uint8_t OffsetRegister;
};
constexpr RailBits kVddBits{0x80, 0x20, 0x20, 0xA8};
constexpr RailBits kVddqBits{0x08, 0x08, 0x10, 0xA9};

class Pmic {
 public:
  explicit Pmic(uint8_t address) : address_(address) {}

  Result<uint8_t> Read(uint8_t index) const { return TuneSmbusReadByte(address_, index); }
  EFI_STATUS Write(uint8_t index, uint8_t value) const { return TuneSmbusWriteByte(address_, index, value); }

  // Changes only the masked bits. The read-back gives the PMIC time to take the value.
  EFI_STATUS Update(uint8_t index, uint8_t mask, uint8_t value) const {
    RETURN_IF_ERROR(Write(index, (TRY(Read(index)) & ~mask) | (value & mask)));
    return Read(index).Status();
  }

  Result<uint8_t> ReadCode(uint8_t index) const { return static_cast<uint8_t>(TRY(Read(index)) >> kCodeShift); }
  EFI_STATUS WriteCode(uint8_t index, uint8_t code) const {
    return Update(index, static_cast<uint8_t>(~kOwnBit), code << kCodeShift);
  }

 private:
  uint8_t address_;
};

struct PmicIdentity {
  uint8_t Revision;
  uint8_t VendorLow;
  uint8_t VendorHigh;
};

Result<PmicIdentity> ReadIdentity(const Pmic& pmic) {
  return PmicIdentity{TRY(pmic.Read(kRevision)), TRY(pmic.Read(kVendorLow)), TRY(pmic.Read(kVendorHigh))};
}

// Null for a part that is not in the table.
const TUNE_PMIC_ID* Lookup(PmicIdentity identity) {
  const int vendor = identity.VendorLow | identity.VendorHigh << 8;
  for (const TUNE_PMIC_ID& id : kKnownPmics) {
    if (id.Vendor == vendor && id.Revision == identity.Revision) return &id;
  }
  return nullptr;
}

// Null for a PMIC that is absent or unknown.
const TUNE_PMIC_ID* TunePmicIdentify(const Pmic& pmic) {
  const Result<PmicIdentity> identity = ReadIdentity(pmic);
  return identity ? Lookup(*identity) : nullptr;
}

// Made once for each reading of an item and kept until its last write: a part taken for a standard one while its
// range bits are set would turn a standard code into as much as 1.8 V. A byte at the bus's idle level is no answer (no
// manufacturer's code has all bits set), so an identity that cannot be read fails the item rather than count as an
// unknown part. A part that answers and is not in the table has no extended range.
Result<Range> ExtensionOf(const Pmic& pmic) {
  constexpr uint8_t kIdleLevel = 0xFF;
  const PmicIdentity identity = TRY(ReadIdentity(pmic));
  if (identity.Revision == kIdleLevel || identity.VendorLow == kIdleLevel || identity.VendorHigh == kIdleLevel)
    return Fail(EFI_DEVICE_ERROR);
  const TUNE_PMIC_ID* id = Lookup(identity);
  return id != nullptr ? id->Extension : Range::kStandard;
}

bool TryPassword(const Pmic& pmic, PMIC_PASSWORD password) {
  constexpr uint64_t kCheckMicroseconds = 100;
  pmic.Write(kPasswordLow, password.Low);
  pmic.Write(kPasswordHigh, password.High);
  pmic.Write(kVendorCommand, kOpenVendorRegion);
  TunePmTimerDelay(kCheckMicroseconds);
  return pmic.Read(kVendorStatus).ValueOr(0) != 0;
}

// A vendor region that stays shut is not an error: its range bits then read as clear.
void TunePmicUnlock(const Pmic& pmic) {
  constexpr int kRounds = 5;
  const PMIC_PASSWORD* passwords = PcdGet(PCD_PMIC_PASSWORDS);
  for (int round = 0; passwords != nullptr && round < kRounds; ++round) {
    for (const PMIC_PASSWORD* password = passwords; *password != PMIC_PASSWORD_END; ++password) {
      if (TryPassword(pmic, *password)) return;
    }
  }
}

const RailBits& BitsOf(const Transfer& transfer) {
  return transfer.Item.Options.Rail == PmicRail::kVdd ? kVddBits : kVddqBits;
}

bool IsCoreRail(const Transfer& transfer) { return transfer.Item.Options.Rail != PmicRail::kVpp; }

// The register that holds the doubled-range bits, and on some parts one of the vendor-range pair.
EFI_STATUS TunePmicSetRangeBit(const Pmic& pmic, uint8_t mask, uint8_t value) {
  return pmic.Update(kRangeSelect, mask, value);
}

bool TunePmicReadType0Range(const Pmic& pmic, const RailBits& bits) {
  TunePmicUnlock(pmic);
  const bool vendorBit = (pmic.Read(kVendorRange).ValueOr(0) & bits.VendorRange) != 0;
  pmic.Write(kVendorCommand, kCloseVendorRegion);
  return (pmic.Read(kRangeSelect).ValueOr(0) & bits.VendorRangeSelect) != 0 && vendorBit;
}

EFI_STATUS TunePmicWriteType0Range(const Pmic& pmic, const RailBits& bits, bool extended) {
  const uint8_t wanted = extended ? 0xFF : 0;
  TunePmicUnlock(pmic);
  if (((pmic.Read(kVendorRange).ValueOr(0) ^ wanted) & bits.VendorRange) != 0) {
    pmic.Update(kVendorRange, bits.VendorRange, wanted);
  }
  pmic.Write(kVendorCommand, kCloseVendorRegion);
  return TunePmicSetRangeBit(pmic, bits.VendorRangeSelect, wanted);
}

// What the extended range adds to the code in the voltage register; nothing while the range is off.
Result<std::optional<uint8_t>> ReadExtension(const Pmic& pmic, const RailBits& bits, Range extension, uint8_t code) {
  std::optional<uint8_t> added;
  switch (extension) {
    case Range::kVendorBits:
      if (TunePmicReadType0Range(pmic, bits)) added = kVendorRangeBoost;
      break;
    case Range::kOffset:
      if (const uint8_t offset = TRY(pmic.Read(bits.OffsetRegister)); offset > kZeroOffset)
        added = offset - kZeroOffset;
      break;
    case Range::kDoubled:
      if ((TRY(pmic.Read(kRangeSelect)) & bits.DoubledSelect) != 0) added = code;
      break;
    case Range::kStandard: break;
  }
  return added;
}

// A range bit acts at once on the code that the register still holds, and would turn 1.4 V into as much as 2 V.
// The nominal code is within the modules' limits in every range.
EFI_STATUS MakeSafeForHighRange(const Pmic& pmic, uint8_t voltageRegister, uint8_t nextCode) {
  const uint8_t highestSafe = std::max(kNominalCode, nextCode);
  return TRY(pmic.ReadCode(voltageRegister)) > highestSafe ? pmic.WriteCode(voltageRegister, highestSafe) : EFI_SUCCESS;
}

// Switches the range for the image's code, and answers what is left for the voltage register.
Result<uint8_t> WriteExtension(const Pmic& pmic, Transfer& transfer, uint8_t voltageRegister) {
  const auto [code, extended, extension] = transfer.Pmic;
  const RailBits& bits = BitsOf(transfer);
  uint8_t remainder = kHighestStandardCode;
  switch (extension) {
    case Range::kVendorBits:
      remainder = code - kVendorRangeBoost;
      if (extended) RETURN_IF_ERROR(MakeSafeForHighRange(pmic, voltageRegister, remainder));
      RETURN_IF_ERROR(TunePmicWriteType0Range(pmic, bits, extended));
      transfer.Driver.Oc.Flags |= TUNE_OC_PMIC_RANGE_WRITTEN;
      if ((transfer.Driver.Status & TUNE_STATUS_DEFER_RESET) != 0) transfer.Driver.Oc.Flags |= TUNE_OC_RESET_DEFERRED;
      break;
    case Range::kOffset:
      RETURN_IF_ERROR(pmic.Update(bits.OffsetRegister, 0xFF, kZeroOffset + (extended ? code - remainder : 0)));
      break;
    case Range::kDoubled:
      remainder = code / 2;
      if (extended) RETURN_IF_ERROR(MakeSafeForHighRange(pmic, voltageRegister, remainder));
      RETURN_IF_ERROR(TunePmicSetRangeBit(pmic, bits.DoubledSelect, extended ? 0xFF : 0));
      break;
    case Range::kStandard: break;
  }
  return extended ? remainder : code;
}

void TunePmicInit(TuneDriver& driver) {
  constexpr uint8_t kThresholdBits = 0xFC;
  for (const uint8_t address : kAddresses) {
    const Pmic pmic(address);
    const TUNE_PMIC_ID* id = TunePmicIdentify(pmic);
    if (id == nullptr) continue;
    const bool hasThreshold = (pmic.Read(kPowerThreshold).ValueOr(0) & kThresholdBits) != 0;
    driver.Oc.Cpu.PmicRangeLocked = id->MayForbidRange && hasThreshold ? 1 : 0;
    if (id->NeedsRecovery && LastStartFailed()) pmic.Write(kRecovery, 1);
  }
}

EFI_STATUS Read(Transfer& transfer, const TUNE_REG_FIELD& field) {
  const Pmic pmic(field.Device);
  const uint8_t code = TRY(pmic.ReadCode(field.Register));
  std::optional<uint8_t> added;
  Range extension = Range::kStandard;
  if (IsCoreRail(transfer)) {
    extension = TRY(ExtensionOf(pmic));
    added = TRY(ReadExtension(pmic, BitsOf(transfer), extension, code));
  }
  transfer.Pmic = {.Code = static_cast<uint8_t>(code + added.value_or(0)),
                   .ExtendedRange = added.has_value(),
                   .Extension = extension};
  return EFI_SUCCESS;
}

uint32_t Get(Transfer& transfer, const TUNE_REG_FIELD&) {
  transfer.AtBootSetting = !transfer.Pmic.ExtendedRange;
  return transfer.Pmic.Code;
}

EFI_STATUS Set(Transfer& transfer, const TUNE_REG_FIELD&, uint32_t value) {
  transfer.Pmic.Code = static_cast<uint8_t>(value);
  transfer.Pmic.ExtendedRange = transfer.Pmic.Code > kHighestStandardCode && !transfer.RestoresBootSetting;
  return EFI_SUCCESS;
}

EFI_STATUS Write(Transfer& transfer, const TUNE_REG_FIELD& field) {
  const Pmic pmic(field.Device);
  const uint8_t code = IsCoreRail(transfer) ? TRY(WriteExtension(pmic, transfer, field.Register)) : transfer.Pmic.Code;
  return pmic.WriteCode(field.Register, code);
}

}  // namespace

constinit const TUNE_BACKEND TunePmicBackend{Read, Get, Set, Write, TunePmicInit};
