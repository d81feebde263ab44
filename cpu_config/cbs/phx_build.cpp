// The build for family 19h models 7xh: "AmdSetupPHX" and "AodSetupPhx".
#include "cpu_config/cbs/build.h"
#include "cpu_config/cbs/mapper.h"
#include "cpu_config/cbs/option_record.h"
#include "lib/protocols.h"
#include "record/cbs_records.h"
#include "record/pcd_tokens.h"
#include "uefi/smbios.h"

namespace {

using namespace cbs::phx;

// Offset and width come from the struct member itself, so moving or resizing a member in the
// record needs no change in the map.
#define CBS(field, member) {CbsField::field, FIELD_SPOT(CBS_OPTION_RECORD, member)}
// Names left out here, such as SmtControl or ProcessorCsDrive, keep width 0: Has is false, Get
// gives 0, and Fill returns false without writing. Code shared between builds can therefore name
// them without asking which layout it has.
constexpr FieldMap<CbsField> kCbsFields = MakeFieldMap<CbsField>({
    CBS(PlatformValueA, PlatformId),
    CBS(PlatformValueB, PlatformRevision),
    CBS(PlatformValueC, PlatformVariant),
    CBS(ComboCbs, ComboCbs),
    CBS(AcLossControl, AcLossControl),
    CBS(ActiveMemoryTiming, ActiveMemoryTimingSettings),
    CBS(MemoryTargetSpeed, MemoryTargetSpeed),
    CBS(GlobalCStateControl, GlobalCStateControl),
    CBS(IgpuConfiguration, IgpuConfiguration),
    CBS(UmaFrameBufferSize, UmaFrameBufferSize),
    CBS(SataMode, Prom21SataMode),
    CBS(SecondSataMode, SecondaryProm21SataMode),
    CBS(SataPort0, Prom21SataPort0),
    CBS(SataPort1, Prom21SataPort1),
    CBS(SataPort2, Prom21SataPort2),
    CBS(SataPort3, Prom21SataPort3),
    CBS(SecondSataPort0, SecondaryProm21SataPort0),
    CBS(SecondSataPort1, SecondaryProm21SataPort1),
    CBS(ProcessorCkDrive, ProcessorCkDriveStrengths),
    CBS(ProcessorCaDrive, ProcessorCaDriveStrengths),
    CBS(ProcessorDqDrive, ProcessorDqDriveStrengths),
    CBS(ProcessorDqsDrive, ProcessorDqsDriveStrengths),
    CBS(ProcessorCaOdt, ProcessorCaOdtImpedance),
    CBS(ProcessorCkOdt, ProcessorCkOdtImpedance),
    CBS(ProcessorCsOdt, ProcessorCsOdtImpedance),
    CBS(ProcessorDqOdt, ProcessorDqOdtImpedance),
    CBS(ProcessorDqsOdt, ProcessorDqsOdtImpedance),
    CBS(DramDqDrive, DramDqDriveStrengths),
    CBS(RttNomWr, DramOdtImpedanceRttNomWr),
    CBS(RttNomRd, DramOdtImpedanceRttNomRd),
    CBS(RttWr, DramOdtImpedanceRttWr),
    CBS(RttPark, DramOdtImpedanceRttPark),
    CBS(DqsRttPark, DramOdtImpedanceDqsRttPark),
    CBS(DfCstates, DfCstates),
    CBS(PowerDownEnable, PowerDownEnable),
    CBS(Ecc, Ecc),
    CBS(MemoryContextRestore, MemoryContextRestore),
    CBS(MpmAttributeControl, MpmAttributeControl),
});
#undef CBS

// The third and fourth entries are 0, so HasTiming is false for those two timings and SetTiming
// leaves the record alone.
constexpr TimingMap kTimings = TimingMapOf<CBS_OPTION_RECORD>();

// Works only where the record's member carries the same name as the AodField value; CBS above
// takes the two names separately.
#define AOD(field) {AodField::field, FIELD_SPOT(AOD_OPTION_RECORD_PHX, field)}
// SocVoltage is mapped without SocVoltageFlag, and the termination fields are absent, so writes to
// those do nothing while the voltage itself is still stored.
constexpr FieldMap<AodField> kAodFields = MakeFieldMap<AodField>({
    AOD(Size),
    AOD(CpuVoltage),
    AOD(Mode),
    AOD(DramDriveOverride),
    AOD(ClockMegahertz),
    AOD(MemoryInterfaceFlag),
    AOD(MemoryInterfaceVoltage),
    AOD(FastTraining),
    AOD(SocVoltage),
    AOD(InterfaceVoltageFlag),
    AOD(InterfaceVoltage),
    AOD(DramVoltageMode),
    AOD(DramVdd),
    AOD(DramVddq),
    AOD(MemoryIoVoltage),
    AOD(DramVpp),
    AOD(DramVppFlag),
    AOD(TrainingWord),
    AOD(TrainingByte),
    AOD(HighVddPmic),
    AOD(HighVddqPmic),
});
#undef AOD

constexpr uint8_t kAny = CBS_COMBO_ANY;

// For each base model, the package rows: (package, LPDDR5, combo value).
struct PackageRow {
  uint8_t Package;
  uint8_t Lpddr5;
  uint8_t Combo;
};
// Package 1 appears twice, and only the LPDDR5 column tells its combos 2 and 3 apart. Package 0 is
// a value of its own here; the wildcard is kAny.
constexpr PackageRow kEarlyPackages[] = {{4, 1, 0}, {5, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 0, 4}};
constexpr PackageRow kLatePackages[] = {{4, 1, 5}, {5, 0, 6}, {0, 0, 7}};
constexpr uint8_t kEarlyModels[] = {0, 4, 5};
constexpr uint8_t kLateModels[] = {8, 0xC};
// Three models with five rows and two models with three rows give 15 + 6 = 21, and the end row
// makes 22.
constexpr size_t kComboCount =
    std::size(kEarlyModels) * std::size(kEarlyPackages) + std::size(kLateModels) * std::size(kLatePackages) + 1;

// Early rows take indexes 0 to 14, late rows 15 to 20, and the end row 21. The table is built at
// compile time, so a count that is too small fails the build, while one that is too large leaves
// zeroed rows behind the end row.
constexpr std::array<CBS_COMBO_ROW, kComboCount> MakeCombos() {
  std::array<CBS_COMBO_ROW, kComboCount> rows{};
  size_t next = 0;
  const auto add = [&](std::span<const uint8_t> models, std::span<const PackageRow> packages) {
    for (const uint8_t model : models) {
      // Model 4 with the package row {5, 0, 1} becomes {0x19, 7, 4, kAny, 5, 0, 1}.
      for (const PackageRow& row : packages) rows[next++] = {0x19, 7, model, kAny, row.Package, row.Lpddr5, row.Combo};
    }
  };
  add(kEarlyModels, kEarlyPackages);
  add(kLateModels, kLatePackages);
  rows[next] = {kAny, 0, kAny, kAny, kAny, kAny, CBS_COMBO_END};
  return rows;
}
constexpr auto kCombos = MakeCombos();

constexpr CBS_LINK_KEY kLinkKeys[] = {
    {CBS_LINK_DDR_POWER, kCbsFormDdrPowerOptions, {{1, kCbsPromptPowerDownEnable}}},
    {CBS_LINK_DDR_SECURITY, kCbsFormDdrSecurity, {{2, kCbsPromptTsme}}},
    {CBS_LINK_DDR_FEATURES, kCbsFormDdrMemoryFeatures, {{4, kCbsPromptMemoryContextRestore}}},
    {CBS_LINK_SOC_MISCELLANEOUS, kCbsFormSocMiscellaneousControl, {{5, kCbsPromptTrustedPlatformModule}}},
    {CBS_LINK_CPU_COMMON, kCbsFormCpuCommonOptions, {{6, kCbsPromptSvmEnable}, {7, kCbsPromptCorePerformanceBoost}}},
    {CBS_LINK_SMU_COMMON, kCbsFormSmuCommonOptions, {{8, kCbsPromptEcoMode}}},
    {CBS_LINK_NBIO_COMMON,
     kCbsFormNbioCommonOptions,
     {{9, kCbsPromptIommu}, {10, kCbsPromptDmarSupport}, {11, kCbsPromptDmaProtection}}},
};

static_assert(sizeof(CBS_OPTION_RECORD) == CBS_RECORD_SIZE_PHX);

// Copies a whole CBS_OPTION_RECORD, so the view has to hold at least CBS_RECORD_SIZE_PHX bytes.
// Values already in the record are lost.
void WriteDefaults(MutableByteView record) { CbsWriteDefaultsPhx(*record.As<CBS_OPTION_RECORD>()); }

constexpr unsigned kMpmAttributeShift = 2;

void AfterDefaults(CbsRecord& cbs) {
  const uint32_t attribute = PcdGet(PCD_CBS_MPM_ATTRIBUTE) ? 1U : 0U;
  // With the token set, a default of 1 becomes 1 | 1 << 2 = 5. With it clear the OR adds nothing,
  // so a bit that the defaults already set stays set.
  cbs.Set(CbsField::MpmAttributeControl, cbs.Get(CbsField::MpmAttributeControl) | attribute << kMpmAttributeShift);
}

// The first memory device that tells LPDDR5 or DDR5 decides.
bool ReadsLpddr5() {
  const auto* smbios = FindProtocol<EFI_SMBIOS_PROTOCOL>(gEfiSmbiosProtocolGuid);
  // Without SMBIOS the answer is the same as for DDR5, as it is when no device decides.
  if (smbios == nullptr) return false;
  // The reserved handle asks for the first record. GetNext then stores the handle of the record it
  // found, which moves the walk on.
  EFI_SMBIOS_HANDLE handle = SMBIOS_HANDLE_PI_RESERVED;
  EFI_SMBIOS_TABLE_HEADER* record = nullptr;
  while (smbios->GetNext(smbios, &handle, nullptr, &record, nullptr) == EFI_SUCCESS && record != nullptr) {
    // The null type passed to GetNext lets records of every type through, so they are sorted out
    // here. The length is checked before the cast because older SMBIOS versions define a shorter
    // memory device record.
    if (record->Type != SMBIOS_TYPE_MEMORY_DEVICE || record->Length < sizeof(SMBIOS_MEMORY_DEVICE)) continue;
    const uint8_t type = reinterpret_cast<const SMBIOS_MEMORY_DEVICE*>(record)->MemoryType;
    if (type == SMBIOS_MEMORY_TYPE_LPDDR5) return true;
    if (type == SMBIOS_MEMORY_TYPE_DDR5) return false;
  }
  return false;
}

bool Serves() { return CbsIsCpuFamily(CBS_SIGNATURE_FAMILY19_MODEL7X); }

}  // namespace

// Sizes, maps and callbacks must all describe one layout: RecordSize matches what WriteDefaults
// copies, and AodFieldsEnd is the size of the struct that the AOD offsets come from.
const CbsBuild kCbsBuild = {
    .CbsVariable = kCbsVariablePhx,
    .RecordSize = CBS_RECORD_SIZE_PHX,
    .AodVariable = kAodVariablePhx,
    .AodFieldsEnd = sizeof(AOD_OPTION_RECORD_PHX),
    .CbsFields = kCbsFields,
    .Timings = kTimings,
    .AodFields = kAodFields,
    .Combos = kCombos,
    .LinkKeys = kLinkKeys,
    .Serves = Serves,
    .WriteDefaults = WriteDefaults,
    .AfterDefaults = AfterDefaults,
    .ReadsMemoryType = ReadsLpddr5,
    .DetectsX3d = false,
    .Map = BoardSetupToCbsPhx,
    .AppliesCoreMode = false,
};
