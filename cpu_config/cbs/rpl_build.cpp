// The build for family 19h models 6xh and family 1Ah models 4xh: "AmdSetupRPL" and "AodSetupRpl".
#include "cpu_config/cbs/build.h"
#include "cpu_config/cbs/mapper.h"
#include "cpu_config/cbs/option_record.h"
#include "record/cbs_records.h"

namespace {

using namespace cbs::rpl;

// Where this layout keeps the fields that the driver uses.
#define CBS(field, member) {CbsField::field, FIELD_SPOT(CBS_OPTION_RECORD, member)}
constexpr FieldMap<CbsField> kCbsFields = MakeFieldMap<CbsField>({
    CBS(PlatformValueA, PlatformId),
    CBS(PlatformValueB, PlatformRevision),
    CBS(PlatformValueC, PlatformVariant),
    CBS(ComboCbs, ComboCbs),
    CBS(AcLossControl, AcLossControl),
    CBS(ActiveMemoryTiming, ActiveMemoryTimingSettings),
    CBS(MemoryTargetSpeed, MemoryTargetSpeed),
    CBS(GlobalCStateControl, GlobalCStateControl),
    CBS(SmtControl, SmtControl),
    CBS(Zen5GamingOptimizations, Zen5GamingOptimizations),
    CBS(IgpuConfiguration, IgpuConfiguration),
    CBS(UmaFrameBufferSize, UmaFrameBufferSize),
    CBS(DgpuOnlyMode, DgpuOnlyMode),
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
    CBS(ProcessorCsDrive, ProcessorCsDriveStrengths),
    CBS(ProcessorOdtPullUp, ProcessorOdtImpedancePullUpP0),
    CBS(ProcessorOdtPullUp1, ProcessorOdtImpedancePullUpP1),
    CBS(ProcessorOdtPullUp2, ProcessorOdtImpedancePullUpP2),
    CBS(ProcessorOdtPullUp3, ProcessorOdtImpedancePullUpP3),
    CBS(ProcessorOdtPullDown, ProcessorOdtImpedancePullDownP0),
    CBS(ProcessorDqPullUp, ProcessorDqDriveStrengthsPullUpP0),
    CBS(ProcessorDqPullDown, ProcessorDqDriveStrengthsPullDownP0),
    CBS(DramDqPullUp, DramDqDriveStrengthsPullUpP0),
    CBS(DramDqPullUp1, DramDqDriveStrengthsPullUpP1),
    CBS(DramDqPullUp2, DramDqDriveStrengthsPullUpP2),
    CBS(DramDqPullUp3, DramDqDriveStrengthsPullUpP3),
    CBS(DramDqPullDown, DramDqDriveStrengthsPullDownP0),
    CBS(RttNomWr, DramOdtImpedanceRttNomWrP0),
    CBS(RttNomRd, DramOdtImpedanceRttNomRdP0),
    CBS(RttWr, DramOdtImpedanceRttWrP0),
    CBS(RttPark, DramOdtImpedanceRttParkP0),
    CBS(DqsRttPark, DramOdtImpedanceDqsRttParkP0),
    CBS(DfCstates, DfCstates),
    CBS(PowerDownEnable, PowerDownEnable),
    CBS(Ecc, Ecc),
    CBS(BankSwapMode, BankSwapMode),
    CBS(MemoryContextRestore, MemoryContextRestore),
    CBS(TxDfeTaps, TxDfeTaps),
    CBS(TrainingRuntimeReduction, DdrTrainingRuntimeReduction),
    CBS(Rx2dTrainOpt, Rx2dTrainOpt),
    CBS(Rx2dVoltageStep, Rx2dVoltageStepSize2N),
    CBS(Tx2dTrainOpt, Tx2dTrainOpt),
    CBS(Tx2dVoltageStep, Tx2dVoltageStepSize2N),
    CBS(RxDfeTaps, RxDfeTaps),
});
#undef CBS

constexpr TimingMap kTimings = TimingMapOf<CBS_OPTION_RECORD>();

#define AOD(field) {AodField::field, FIELD_SPOT(AOD_OPTION_RECORD, field)}
constexpr FieldMap<AodField> kAodFields = MakeFieldMap<AodField>({
    AOD(Size),
    AOD(CpuVoltage),
    AOD(CoresDisabled),
    AOD(Mode),
    AOD(RcdOverride),
    AOD(RcdOverrideSecond),
    AOD(ProcessorDataDrive),
    AOD(ProcessorOdt),
    AOD(DramDqDrive),
    AOD(RttNomWr),
    AOD(RttNomRd),
    AOD(RttWr),
    AOD(RttPark),
    AOD(DqsRttPark),
    AOD(ClockMegahertz),
    AOD(ClockOption),
    AOD(InterfaceVoltageFlag),
    AOD(InterfaceVoltage),
    AOD(TerminationFlag),
    AOD(TerminationA),
    AOD(TerminationB),
    AOD(MemoryInterfaceFlag),
    AOD(MemoryInterfaceVoltage),
    AOD(SocVoltageFlag),
    AOD(SocVoltage),
    AOD(DramVoltageMode),
    AOD(DramVdd),
    AOD(DramVddq),
    AOD(MemoryIoVoltage),
    AOD(DramVpp),
    AOD(DramVppFlag),
    AOD(CcdCount),
    AOD(CoresPerCcd),
    AOD(CcdMask),
    {AodField::CoreMasks, {offsetof(AOD_OPTION_RECORD, CoreMasks), 1}},
    AOD(CoreMode),
    AOD(TrainingA),
    AOD(TrainingB),
    AOD(TrainingC),
    AOD(TrainingD),
    AOD(HighVddPmic),
    AOD(HighVddqPmic),
    AOD(VoltageOwner),
    AOD(RcdWrite),
    AOD(RcdRead),
});
#undef AOD

constexpr uint8_t kAny = CBS_COMBO_ANY;
constexpr CBS_COMBO_ROW kCombos[] = {
    {0x19, 6, 0, kAny, 0, kAny, 1},       {0x19, 6, 1, kAny, 0, kAny, 2},
    {0x19, 6, kAny, kAny, 1, kAny, 3},    {0x1A, 4, kAny, kAny, 0, kAny, 0x0A},
    {0x1A, 4, kAny, kAny, 1, kAny, 0x0B}, {kAny, 0, kAny, kAny, kAny, kAny, CBS_COMBO_END},
};

constexpr CBS_LINK_KEY kLinkKeys[] = {
    {CBS_LINK_DDR_POWER, kCbsFormDdrPowerOptions, {{1, kCbsPromptPowerDownEnable}}},
    {CBS_LINK_DDR_SECURITY, kCbsFormDdrSecurity, {{2, kCbsPromptTsme}}},
    {CBS_LINK_DDR_FEATURES,
     kCbsFormDdrMemoryFeatures,
     {{3, kCbsPromptGearDownMode}, {4, kCbsPromptMemoryContextRestore}, {14, kCbsPromptBankRefreshMode}}},
    {CBS_LINK_SOC_MISCELLANEOUS, kCbsFormSocMiscellaneousControl, {{5, kCbsPromptTrustedPlatformModule}}},
    {CBS_LINK_CPU_COMMON, kCbsFormCpuCommonOptions, {{6, kCbsPromptSvmEnable}, {7, kCbsPromptCorePerformanceBoost}}},
    {CBS_LINK_SMU_COMMON, kCbsFormSmuCommonOptions, {{8, kCbsPromptEcoMode}}},
    {CBS_LINK_NBIO_COMMON,
     kCbsFormNbioCommonOptions,
     {{9, kCbsPromptIommu}, {10, kCbsPromptPreBootDmaProtection}, {11, kCbsPromptKernelDmaProtectionIndicator}}},
};

static_assert(sizeof(CBS_OPTION_RECORD) == CBS_RECORD_SIZE_RPL);

void WriteDefaults(MutableByteView record) { CbsWriteDefaults(*record.As<CBS_OPTION_RECORD>()); }

bool Serves() {
  return CbsIsCpuFamily(CBS_SIGNATURE_FAMILY19_MODEL6X) || CbsIsCpuFamily(CBS_SIGNATURE_FAMILY1A_MODEL4X);
}

void Map(CbsRecord& cbs, AodRecord& aod, DramVoltagesKept& kept) {
  if (CbsIsCpuFamily(CBS_SIGNATURE_FAMILY19_MODEL6X)) BoardSetupToCbsFamily19(cbs, aod, kept);
  if (CbsIsCpuFamily(CBS_SIGNATURE_FAMILY1A_MODEL4X)) BoardSetupToCbsFamily1A(cbs, aod, kept);
}

}  // namespace

const CbsBuild kCbsBuild = {
    .CbsVariable = kCbsVariableRpl,
    .RecordSize = CBS_RECORD_SIZE_RPL,
    .AodVariable = kAodVariableRpl,
    .AodFieldsEnd = sizeof(AOD_OPTION_RECORD),
    .CbsFields = kCbsFields,
    .Timings = kTimings,
    .AodFields = kAodFields,
    .Combos = kCombos,
    .LinkKeys = kLinkKeys,
    .Serves = Serves,
    .WriteDefaults = WriteDefaults,
    .AfterDefaults = nullptr,
    .ReadsMemoryType = nullptr,
    .DetectsX3d = true,
    .Map = Map,
    .AppliesCoreMode = true,
};
