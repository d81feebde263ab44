// The build for family 19h models 7xh: "AmdSetupPHX" and "AodSetupPhx".
#include "cpu_config/cbs/build.h"
#include "cpu_config/cbs/defaults.h"
#include "cpu_config/cbs/mapper.h"
#include "lib/protocols.h"
#include "record/cbs_records.h"
#include "record/pcd_tokens.h"
#include "uefi/smbios.h"

namespace {

using enum CbsField;

constexpr FieldMap<CbsField> kCbsFields = MakeFieldMap<CbsField>({
    {PlatformValueA, {12, 2}},
    {PlatformValueB, {14, 1}},
    {PlatformValueC, {15, 1}},
    {ComboCbs, {32, 1}},
    {AcLossControl, {402, 1}},
    {ActiveMemoryTiming, {94, 1}},
    {MemoryTargetSpeed, {95, 2}},
    {GlobalCStateControl, {37, 1}},
    {IgpuConfiguration, {364, 1}},
    {UmaFrameBufferSize, {366, 4}},
    {SataMode, {664, 1}},
    {SecondSataMode, {869, 1}},
    {SataPort0, {665, 1}},
    {SataPort1, {666, 1}},
    {SataPort2, {667, 1}},
    {SataPort3, {668, 1}},
    {SecondSataPort0, {870, 1}},
    {SecondSataPort1, {871, 1}},
    {ProcessorCkDrive, {173, 1}},
    {ProcessorCaDrive, {172, 1}},
    {ProcessorDqDrive, {174, 1}},
    {ProcessorDqsDrive, {175, 1}},
    {ProcessorCaOdt, {176, 1}},
    {ProcessorCkOdt, {177, 1}},
    {ProcessorCsOdt, {178, 1}},
    {ProcessorDqOdt, {179, 1}},
    {ProcessorDqsOdt, {180, 1}},
    {DramDqDrive, {181, 1}},
    {RttNomWr, {182, 1}},
    {RttNomRd, {183, 1}},
    {RttWr, {184, 1}},
    {RttPark, {185, 1}},
    {DqsRttPark, {186, 1}},
    {DfCstates, {87, 1}},
    {PowerDownEnable, {187, 1}},
    {Ecc, {189, 1}},
    {MemoryContextRestore, {1079, 1}},
    {MpmAttributeControl, {617, 1}},
});

constexpr TimingMap kTimings = {97,  100, 0,   0,   103, 106, 109, 112, 1234, 115, 118, 121, 124, 127,
                                130, 133, 136, 139, 142, 145, 148, 151, 154,  157, 160, 163, 166, 169};

#define AOD(field) {AodField::field, FIELD_SPOT(AOD_OPTION_RECORD_PHX, field)}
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
constexpr PackageRow kEarlyPackages[] = {{4, 1, 0}, {5, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 0, 4}};
constexpr PackageRow kLatePackages[] = {{4, 1, 5}, {5, 0, 6}, {0, 0, 7}};
constexpr uint8_t kEarlyModels[] = {0, 4, 5};
constexpr uint8_t kLateModels[] = {8, 0xC};
constexpr size_t kComboCount =
    std::size(kEarlyModels) * std::size(kEarlyPackages) + std::size(kLateModels) * std::size(kLatePackages) + 1;

constexpr std::array<CBS_COMBO_ROW, kComboCount> MakeCombos() {
  std::array<CBS_COMBO_ROW, kComboCount> rows{};
  size_t next = 0;
  const auto add = [&](std::span<const uint8_t> models, std::span<const PackageRow> packages) {
    for (const uint8_t model : models) {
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
    {0x2690, 0x7027, {{1, 363}}},
    {0x2691, 0x701D, {{2, 372}}},
    {0x2692, 0x7021, {{4, 416}}},
    {0x2693, 0x7007, {{5, 959}}},
    {0x2694, 0x7001, {{6, 73}, {7, 34}}},
    {0x2695, 0x7006, {{8, 944}}},
    {0x2696, 0x7004, {{9, 606}, {10, 608}, {11, 610}}},
};

constexpr CbsDefault kDefaults[] = {
#include "cpu_config/cbs/defaults_phx.inc"
};

constexpr unsigned kMpmAttributeShift = 2;

void WriteDefaults(MutableByteView record) { CbsWriteDefaultsFrom(record, kDefaults, {0x3FC09C3D, 1237, 0xF68C9E83}); }

void AfterDefaults(CbsRecord& cbs) {
  const uint32_t attribute = PcdGet(PCD_CBS_MPM_ATTRIBUTE) ? 1U : 0U;
  cbs.Set(MpmAttributeControl, cbs.Get(MpmAttributeControl) | attribute << kMpmAttributeShift);
}

// The first memory device that tells LPDDR5 or DDR5 decides.
bool ReadsLpddr5() {
  const auto* smbios = FindProtocol<EFI_SMBIOS_PROTOCOL>(gEfiSmbiosProtocolGuid);
  if (smbios == nullptr) return false;
  EFI_SMBIOS_HANDLE handle = SMBIOS_HANDLE_PI_RESERVED;
  EFI_SMBIOS_TABLE_HEADER* record = nullptr;
  while (smbios->GetNext(smbios, &handle, nullptr, &record, nullptr) == EFI_SUCCESS && record != nullptr) {
    if (record->Type != SMBIOS_TYPE_MEMORY_DEVICE || record->Length < sizeof(SMBIOS_MEMORY_DEVICE)) continue;
    const uint8_t type = reinterpret_cast<const SMBIOS_MEMORY_DEVICE*>(record)->MemoryType;
    if (type == SMBIOS_MEMORY_TYPE_LPDDR5) return true;
    if (type == SMBIOS_MEMORY_TYPE_DDR5) return false;
  }
  return false;
}

bool Serves() { return CbsIsCpuFamily(CBS_SIGNATURE_FAMILY19_MODEL7X); }

}  // namespace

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
