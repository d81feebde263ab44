// The memory voltages: built-in defaults, then the chosen profile's, then the user's voltage options, and on family
// 19h the switch of the modules' PMICs into their high-voltage range.
#include <algorithm>

#include "cpu_config/cbs/mapper.h"
#include "cpu_config/cbs/pmic_mailbox.h"
#include "lib/hardware.h"
#include "lib/protocols.h"
#include "protocol/tune.h"
#include "record/cbs_records.h"

namespace {

constexpr uint32_t kDefaultMillivolts = 1100;
constexpr uint32_t kDefaultVppMillivolts = 1800;
constexpr uint32_t kSocCeiling = 1300;
// The top counts as low range: 1430 needs no high-range mode, 1431 does.
constexpr uint32_t kPmicLowRangeTop = 1430;
constexpr uint32_t kPmicRangeBase = 800;
constexpr uint32_t kHighMemoryIoVoltage = 111000;  // 1.11 V in the tuning back end's unit
// An answer of 111000 is 1110 mV.
constexpr uint32_t kQueryUnitsPerMillivolt = 100;
// The AOD modes that bring their own memory voltages and keep the defaults out.
constexpr uint8_t kAodOwnVoltageModes[] = {1, 2};

// Extended CMOS bytes that the board's firmware reads.
constexpr uint8_t kCmosMemoryIoA = 0xA0;
constexpr uint8_t kCmosMemoryIoB = 0xA1;

// Both MapProfileVoltages and MapSetupVoltages ask this, so a record that rules the defaults out
// gets them from neither. Family 1Ah also needs the voltage owner left on automatic.
bool IsDefaultsAllowed(const Mapper& m) {
  const auto ownVoltages = [&](uint8_t mode) { return m.Aod.Is(AodField::Mode, mode); };
  return m.Aod.Present() && std::ranges::none_of(kAodOwnVoltageModes, ownVoltages) &&
         (m.Family != MapperFamily::Family1A || m.Aod.IsAuto(AodField::VoltageOwner));
}

uint32_t SocVoltageOption(const Mapper& m) { return m.Setup.SocVoltage; }

// A voltage option's value in millivolts; an option that the tuning back end gives no value for counts as automatic.
uint32_t Queried(uint32_t key, uint16_t option) { return option != 0 ? CbsQueryTuningValue(key, option) : 0; }

// In millivolts; zero means that the option is automatic or has no known value.
struct MemoryVoltageOptions {
  uint32_t Vdd;
  uint32_t Vddq;
  uint32_t MemoryIo;

  bool AnySet() const { return Vdd != 0 || Vddq != 0 || MemoryIo != 0; }
};

// Of the per-module options only the first element is read, and its value stands for all modules.
MemoryVoltageOptions QueryMemoryVoltages(const SETUP_DATA& setup) {
  return {Queried(SETUP_KEY(DimmVdd), setup.DimmVdd[0]), Queried(SETUP_KEY(DimmVddq), setup.DimmVddq[0]),
          Queried(SETUP_KEY(MemoryIoVoltage), setup.MemoryIoVoltage)};
}

// ---- Family 19h ----

void MapVddqRules19(Mapper& m) {
  const uint32_t s = m.Speed;
  AodRecord& aod = m.Aod;
  // This is only a first choice: the limited-die and vendor rules below may overwrite it.
  if (((s == 6400 && m.Ranks() == 1) || (s >= 6000 && s < 6400)) && m.IcBit(1)) aod.Set(AodField::DramVddq, 1250);
  bool vendorRule = true;
  if (m.HasLimitedDie()) {
    // Tested before the speeds, so that dual-rank 32 GB modules skip the limited-die steps and
    // keep the VDDQ they have so far.
    if (m.DimmSize() == Gigabytes(32) && m.Ranks() == 2) {
    } else if (s < 6000) {
      vendorRule = false;
    } else if (s < 6200) {
      // Holds for 6000 to 6199 MT/s, but at exactly 6000 the vendor rule at the end can still
      // raise it to 1300.
      aod.Set(AodField::DramVddq, 1250);
    } else if (s < 8000) {
      vendorRule = false;
      const bool keeps = m.IcBit(0) || (m.DimmSize() == Gigabytes(48) && m.Ranks() == 2 && m.IcBit(1));
      // For example, at 6200 MT/s a single-rank module with only IC bit 1 got 1250 from the first
      // rule and ends at 1300 here.
      if (!keeps) aod.Set(AodField::DramVddq, 1300);
    } else {
      vendorRule = false;
      // A cap, not a setting: 1400 becomes 1350, while 1300 stays. It reads the record, so the
      // profile's VDDQ must already be there.
      if (!m.IcBit(0) && aod.Get(AodField::DramVddq) > 1350) aod.Set(AodField::DramVddq, 1350);
    }
  }
  if (vendorRule && s == 6000 && m.Vendor() == 0x29) aod.Set(AodField::DramVddq, 1300);
}

// The second argument is the profile's VDD, zero if it has none. The rules run in order and a
// later match overwrites an earlier one, so moving a line changes results. Rules that test only
// speed and vendor apply even when VDD is zero.
void MapMemoryIoRules19(Mapper& m, uint32_t v) {
  const uint32_t s = m.Speed;
  const uint32_t vendor = m.Vendor();
  AodRecord& aod = m.Aod;
  const auto set = [&](uint32_t millivolts) { aod.Set(AodField::MemoryIoVoltage, millivolts); };
  // Rounds down to a step of 50: 1230 / 50 is 24, which gives 1200.
  if (v >= 1150 && v < 1300) set(v / 50 * 50);
  if (s == 6000 && vendor != 0x03 && vendor != 0x04) set(1250);
  // The vendor cases at 6000 and 5600 MT/s ignore VDD and replace what the rounding above chose.
  if ((v >= 1300 && v <= 1349 && s != 6000) || (s == 6000 && vendor == 0x04) || (s == 5600 && vendor == 0x05))
    set(1300);
  if (v >= 1400 && s != 6000) {
    set(s == 6600 ? 1400 : 1350);
    // The line above gave 1350 at 6400 MT/s; dual-rank modules with IC bit 1 get 1400 instead.
    if (s == 6400 && m.Ranks() == 2 && m.IcBit(1)) set(1400);
  }
  if (v >= 1350 && v < 1400 && (s != 6000 || vendor == 0x03)) set(1350);
  // Must follow the general 6000 MT/s rule, which has already set 1250 for this vendor.
  if (s == 6000 && vendor == 0x29) set(1260);
  // Four modules that total 192 GB, so 48 GB each.
  if (m.Die() == 0x01 && s == 5200 && m.DimmCount() == 4 && m.DimmSize() * m.DimmCount() == Gigabytes(192)) {
    set(1200);
  } else if (m.Die() == 0x08 && s >= 6000 && s <= 6600 && m.IcBit(0)) {
    // A SoC voltage set here also keeps MapSocFromVdd19 from deriving one, as that works only on a
    // zero.
    aod.Set(AodField::SocVoltageFlag, AOD_SET);
    aod.Set(AodField::SocVoltage, 1200);
    set(1150);
    // An interface voltage that was already chosen wins over this rule's 1100.
    if (m.ChosenInterfaceVoltage() == 0) {
      aod.Set(AodField::MemoryInterfaceFlag, AOD_SET);
      aod.Set(AodField::MemoryInterfaceVoltage, 1100);
    }
  }
}

void MapSocFromVdd19(Mapper& m) {
  AodRecord& aod = m.Aod;
  // Derives a SoC voltage only from an explicit memory voltage, and never replaces one that is
  // already in the record.
  if (!aod.Is(AodField::DramVoltageMode, AOD_DRAM_VOLTAGE_EXPLICIT) || !aod.Is(AodField::SocVoltage, 0)) return;
  const uint32_t u = aod.Get(AodField::DramVdd);
  if (u >= 1350 && aod.IsAuto(AodField::MemoryInterfaceFlag) && m.Speed >= 6400) {
    aod.Set(AodField::SocVoltageFlag, AOD_SET);
    aod.Set(AodField::SocVoltage, 1300);
  } else if (u >= 1200 && m.Speed >= 5600) {
    aod.Set(AodField::SocVoltageFlag, AOD_SET);
    // VDD of 1250 gives 1200; 1400 would give 1350 and is held at 1300. The branch needs at least
    // 1200, so the subtraction cannot wrap.
    aod.Set(AodField::SocVoltage, std::min(u - 50, kSocCeiling));
  }
}

// Run once per record: after the high-range rescaling, a second pass would usually find both
// voltages low and switch the PMICs back.
void MapPmicStep19(Mapper& m) {
  AodRecord& aod = m.Aod;
  if (!aod.Present()) return;
  const uint32_t vdd = aod.Get(AodField::DramVdd);
  const uint32_t vddq = aod.Get(AodField::DramVddq);
  // Both rails must fit the low range, since the mode is switched for the two together.
  if (vdd <= kPmicLowRangeTop && vddq <= kPmicLowRangeTop) {
    EcSetDimmPmicMode(false);
    return;
  }
  // Saved before the record is changed, because afterwards it holds capped or rescaled numbers and
  // no longer the wanted voltages.
  if (m.Kept != nullptr) *m.Kept = {.Differ = true, .Vdd = vdd, .Vddq = vddq};
  if (m.Data->Cpu.PmicRangeLocked == 1) {
    EcSetDimmPmicMode(false);
    // With the range locked, only the rail that is too high is cut to 1430; the other keeps its
    // value.
    if (vdd > kPmicLowRangeTop) aod.Set(AodField::DramVdd, kPmicLowRangeTop);
    if (vddq > kPmicLowRangeTop) aod.Set(AodField::DramVddq, kPmicLowRangeTop);
  } else {
    EcSetDimmPmicMode(true);
    // Halves the distance from 800: 1500 becomes 700 / 2 + 800 = 1150. The arithmetic is signed so
    // that a value below 800 does not wrap.
    const auto rescale = [](uint32_t millivolts) {
      return static_cast<uint32_t>((static_cast<int32_t>(millivolts) - int32_t{kPmicRangeBase}) / 2 +
                                   int32_t{kPmicRangeBase});
    };
    // Both rails are rescaled even if only one exceeded the low range: 1450 and 1400 become 1125
    // and 1100.
    aod.Set(AodField::DramVdd, rescale(vdd));
    aod.Set(AodField::DramVddq, rescale(vddq));
  }
}

struct InterfaceStep {
  uint32_t From;  // MT/s, up to the next row's
  uint32_t Millivolts;
  uint32_t WithLimitedDie;  // instead, when the die keeps voltages down
};
// Rows must run from the highest speed down, as the first one reached is taken. The last row
// starts at 5200, the lowest speed that the lookup admits, so a row is always found.
constexpr InterfaceStep kInterfaceSteps[] = {
    {6600, 1200, 1200}, {6400, 1150, 1150}, {6200, 1100, 1150}, {6000, 975, 1000}, {5600, 975, 975}, {5200, 950, 950},
};

void MapMemoryInterface19(Mapper& m) {
  AodRecord& aod = m.Aod;
  const uint32_t s = m.Speed;
  if (aod.Is(AodField::InterfaceVoltageFlag, 0) && s >= 6000) {
    aod.Set(AodField::InterfaceVoltageFlag, AOD_SET);
    aod.Set(AodField::InterfaceVoltage, 1100);
  }
  if (aod.IsAuto(AodField::MemoryInterfaceFlag) && s >= 5200) {
    uint32_t millivolts = 0;
    // 7200 MT/s goes by module size instead of the table, with no regard to a limited die.
    if (s == 7200) {
      const uint32_t size = m.DimmSize();
      millivolts = size == Gigabytes(16) || size == Gigabytes(24) ? 1150 : 1200;
    } else {
      for (const InterfaceStep& step : kInterfaceSteps) {
        if (s < step.From) continue;
        // At 6300 MT/s the 6200 row applies: 1100, or 1150 with a limited die.
        millivolts = m.HasLimitedDie() ? step.WithLimitedDie : step.Millivolts;
        break;
      }
    }
    aod.Set(AodField::MemoryInterfaceFlag, AOD_SET);
    aod.Set(AodField::MemoryInterfaceVoltage, millivolts);
  } else if (s == 0) {
    // With no speed the pair goes back to automatic, even if a voltage had been set.
    aod.Set(AodField::MemoryInterfaceFlag, AOD_AUTO);
    aod.Set(AodField::MemoryInterfaceVoltage, 0);
  }
}

}  // namespace

namespace {

Result<TUNE_QUERY_REQUEST> AskTuning(uint32_t key, TUNE_QUERY_CODE code, uint32_t index) {
  TUNE_PROTOCOL* tune = FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid);
  TUNE_QUERY_INTERFACE* query = tune != nullptr ? TuneInterface<TUNE_QUERY_INTERFACE>(*tune) : nullptr;
  if (query == nullptr) return Fail(EFI_NOT_FOUND);
  TUNE_QUERY_REQUEST request{};
  request.Op = TUNE_QUERY_OP_QUERY;
  request.Key = key;
  request.Code = code;
  // One helper serves lookups by index and checks of a value, so the argument goes into both
  // fields. The answer comes back in the same request.
  request.Index = request.Value = index;
  request.Scale = 1;
  RETURN_IF_ERROR(query->Item(query->Context, &request));
  // A successful status alone is not enough; the back end must also mark the request as answered.
  if ((request.Flags & TUNE_FLAG_ANSWERED) == 0) return Fail(EFI_UNSUPPORTED);
  return request;
}

}  // namespace

// The automatic and the board's default setting are no value.
uint32_t CbsQueryTuningValue(uint32_t key, uint32_t index) {
  const Result<TUNE_QUERY_REQUEST> answer = AskTuning(key, TUNE_QUERY_INDEX_TO_VALUE, index);
  // Values from TUNE_VALUE_NORMAL up are markers, not voltages. Failure gives the same zero, so
  // callers cannot tell the two apart.
  if (!answer || answer->Value >= TUNE_VALUE_NORMAL) return 0;
  return answer->Value / kQueryUnitsPerMillivolt;
}

// The first index that names no setting holds the lowest value, and the highest index the highest.
std::optional<MillivoltRange> CbsQueryVoltageRange(uint32_t key) {
  const Result<TUNE_QUERY_REQUEST> top = AskTuning(key, TUNE_QUERY_MAXIMUM, 0);
  if (!top) return std::nullopt;
  MillivoltRange range{0, CbsQueryTuningValue(key, top->Index)};
  // Stops at the first index that yields a voltage; those that yield zero are passed over.
  for (uint32_t index = SETUP_VOLTAGE_NORMAL; index <= top->Index && range.Lowest == 0; ++index)
    range.Lowest = CbsQueryTuningValue(key, index);
  // Also catches a top index without a value: Highest is then zero and below Lowest.
  if (range.Lowest == 0 || range.Highest < range.Lowest) return std::nullopt;
  return range;
}

bool CbsTuningAccepts(uint32_t key, uint32_t value) {
  const Result<TUNE_QUERY_REQUEST> answer = AskTuning(key, TUNE_QUERY_VALIDATE, value);
  // The request went out with this value as its index, so a back end that puts another index there
  // has refused it.
  return answer && answer->Index == value;
}

void MapProfileVoltages(Mapper& m) {
  AodRecord& aod = m.Aod;
  if (!aod.Present()) return;
  const SETUP_DATA& setup = m.Setup;
  if (!m.HasProfile()) {
    // With any memory option set, MapSetupVoltages fills in the defaults for the others.
    if (QueryMemoryVoltages(setup).AnySet()) return;
    if (!IsDefaultsAllowed(m)) return;
    aod.Set(AodField::DramVoltageMode, AOD_DRAM_VOLTAGE_DEFAULT);
    for (const AodField field : {AodField::DramVdd, AodField::DramVddq, AodField::MemoryIoVoltage})
      aod.Set(field, kDefaultMillivolts);
    return;
  }
  const uint32_t vdd = m.ProfileVdd();
  // A profile without VDD leaves the voltage mode and VDD as they were.
  if (vdd != 0) {
    aod.Set(AodField::DramVoltageMode, AOD_DRAM_VOLTAGE_EXPLICIT);
    aod.Set(AodField::DramVdd, vdd);
  }
  if (const uint32_t vddq = m.ProfileVddq()) aod.Set(AodField::DramVddq, vddq);
  if (vdd != 0 && m.Family == MapperFamily::Family1A) aod.Set(AodField::MemoryIoVoltage, std::min(vdd, 1400U));
  if (vdd != 0 && m.Family == MapperFamily::Phx) {
    // With VDD at 1500, memory I/O gets 1450 from 8400 MT/s and 1400 below.
    aod.Set(AodField::MemoryIoVoltage, std::min(vdd, m.Speed >= 8400 ? 1450U : 1400U));
  }
  if (m.Family == MapperFamily::Family19) {
    // Runs after the profile's VDDQ is stored, since these rules adjust it.
    MapVddqRules19(m);
    MapMemoryIoRules19(m, vdd);
  }
  if (const uint32_t vpp = m.ProfileVpp()) {
    aod.Set(AodField::DramVppFlag, AOD_SET);
    aod.Set(AodField::DramVpp, vpp);
  }
  // Overrides the value derived from VDD above, so it has to come later.
  if (m.Family == MapperFamily::Family1A && m.IcBit(16) && m.Speed == 5200 && m.TwoDpc() &&
      m.DimmSize() == Gigabytes(48))
    aod.Set(AodField::MemoryIoVoltage, 1200);
  if (m.Family == MapperFamily::Phx && m.Speed == 8000 && m.IcBit(1) && m.DimmSize() == Gigabytes(24) && vdd == 1350) {
    if (!aod.Is(AodField::MemoryInterfaceFlag, AOD_SET)) {
      aod.Set(AodField::MemoryInterfaceFlag, AOD_SET);
      aod.Set(AodField::MemoryInterfaceVoltage, 850);
    }
    // Fills only an empty SoC voltage.
    if (aod.Is(AodField::SocVoltage, 0)) aod.Set(AodField::SocVoltage, 1300);
  }
}

// A voltage option whose value the tuning back end cannot give counts as automatic.
void MapSetupVoltages(Mapper& m) {
  AodRecord& aod = m.Aod;
  if (!aod.Present()) return;
  const SETUP_DATA& setup = m.Setup;
  aod.Set(AodField::CpuVoltage, m.FallenBack ? 0 : CbsQueryTuningValue(SETUP_KEY(CpuVoltage), setup.CpuVoltage));

  const MemoryVoltageOptions options = QueryMemoryVoltages(setup);
  const struct {
    uint32_t Millivolts;
    AodField Field;
  } pairs[] = {{options.Vdd, AodField::DramVdd},
               {options.Vddq, AodField::DramVddq},
               {options.MemoryIo, AodField::MemoryIoVoltage}};
  // With a profile, options left on automatic keep the profile's voltages instead of the defaults.
  const bool defaults = !m.HasProfile() && IsDefaultsAllowed(m);
  if (options.AnySet()) {
    aod.Set(AodField::DramVoltageMode, AOD_DRAM_VOLTAGE_EXPLICIT);
    for (const auto& [millivolts, field] : pairs) {
      if (millivolts != 0) {
        aod.Set(field, millivolts);
      } else if (defaults) {
        // If only VDD is set, to 1250, then VDDQ and memory I/O become 1100.
        aod.Set(field, kDefaultMillivolts);
      }
    }
  }
  if (const uint32_t vpp = Queried(SETUP_KEY(DimmVpp), setup.DimmVpp[0])) {
    aod.Set(AodField::DramVppFlag, AOD_SET);
    aod.Set(AodField::DramVpp, vpp);
  } else if (defaults) {
    aod.Set(AodField::DramVppFlag, 0);
    aod.Set(AodField::DramVpp, kDefaultVppMillivolts);
  }

  if (aod.Is(AodField::DramVoltageMode, AOD_DRAM_VOLTAGE_DEFAULT) &&
      aod.Is(AodField::MemoryIoVoltage, kDefaultMillivolts)) {
    TUNE_PROTOCOL* tune = FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid);
    TUNE_VOLTAGE_INTERFACE* voltage = tune != nullptr ? TuneInterface<TUNE_VOLTAGE_INTERFACE>(*tune) : nullptr;
    TUNE_VOLTAGE_REQUEST request{TUNE_VOLTAGE_MEMORY_IO, 0};
    // If the reading fails or is 1.11 V or less, the mode stays at default. Above that it turns
    // explicit, with the 1100 values unchanged.
    if (voltage != nullptr && !IsError(voltage->GetItem(voltage->Context, &request)) &&
        request.Value > kHighMemoryIoVoltage)
      aod.Set(AodField::DramVoltageMode, AOD_DRAM_VOLTAGE_EXPLICIT);
  }
  if (!m.HasProfile() && aod.Is(AodField::MemoryIoVoltage, kDefaultMillivolts)) {
    CmosWrite(CmosPorts::Extended, kCmosMemoryIoA, 0);
    CmosWrite(CmosPorts::Extended, kCmosMemoryIoB, 0);
  }
  if (m.Family == MapperFamily::Family19) {
    // The order matters: the SoC voltage derives from the real VDD, which the PMIC step may then
    // cap or rescale.
    MapSocFromVdd19(m);
    MapPmicStep19(m);
    MapMemoryInterface19(m);
  }
}

void MapPmicFlags(Mapper& m) {
  AodRecord& aod = m.Aod;
  if (!aod.Present()) return;
  // Judges the VDD that the record holds at this moment, so on family 19h a value already capped
  // or rescaled by MapPmicStep19 counts as it now stands.
  aod.Set(AodField::HighVddPmic, aod.Get(AodField::DramVdd) > kPmicLowRangeTop ? 1 : AOD_AUTO);
  aod.Set(AodField::HighVddqPmic, aod.Get(AodField::DramVddq) > kPmicLowRangeTop ? 1 : AOD_AUTO);
}

void MapSocOption(Mapper& m) {
  AodRecord& aod = m.Aod;
  if (!aod.Present()) return;
  const uint32_t option = SocVoltageOption(m);
  if (option == SETUP_VOLTAGE_NORMAL) {
    aod.Set(AodField::SocVoltage, 0);
  } else if (option != SETUP_VOLTAGE_AUTO && option != SETUP_VOLTAGE_UNSET) {
    aod.Set(AodField::SocVoltage, CbsQueryTuningValue(SETUP_KEY(SocVoltage), option));
    // Only an automatic flag is changed; any other state stays.
    if (aod.IsAuto(AodField::SocVoltageFlag)) aod.Set(AodField::SocVoltageFlag, AOD_SET);
  }
  if (option == SETUP_VOLTAGE_NORMAL || option == SETUP_VOLTAGE_AUTO || option == SETUP_VOLTAGE_UNSET) {
    // Automatic and unset options clear the SoC voltage only without a profile, so one derived
    // from a profile survives. The normal setting has already cleared it in either case.
    if (!m.HasProfile()) aod.Set(AodField::SocVoltage, 0);
  }
  // Applies to every source, the user's option included: 1350 becomes 1300.
  if (aod.Get(AodField::SocVoltage) > kSocCeiling) aod.Set(AodField::SocVoltage, kSocCeiling);
}
