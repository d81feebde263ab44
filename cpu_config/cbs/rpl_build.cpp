// The build for family 19h models 6xh and family 1Ah models 4xh: "AmdSetupRPL" and "AodSetupRpl".
#include "cpu_config/cbs/build.h"
#include "cpu_config/cbs/defaults.h"
#include "cpu_config/cbs/mapper.h"
#include "record/cbs_records.h"

namespace {

using enum CbsField;

// Where this layout keeps the fields that the driver uses.
constexpr FieldMap<CbsField> kCbsFields = MakeFieldMap<CbsField>({
    {PlatformValueA, {12, 2}},
    {PlatformValueB, {14, 1}},
    {PlatformValueC, {15, 1}},
    {ComboCbs, {32, 1}},
    {AcLossControl, {97, 1}},
    {ActiveMemoryTiming, {278, 1}},
    {MemoryTargetSpeed, {279, 2}},
    {GlobalCStateControl, {41, 1}},
    {SmtControl, {53, 1}},
    {Zen5GamingOptimizations, {1157, 1}},
    {IgpuConfiguration, {68, 1}},
    {UmaFrameBufferSize, {70, 4}},
    {DgpuOnlyMode, {985, 1}},
    {SataMode, {198, 1}},
    {SecondSataMode, {237, 1}},
    {SataPort0, {203, 1}},
    {SataPort1, {204, 1}},
    {SataPort2, {205, 1}},
    {SataPort3, {206, 1}},
    {SecondSataPort0, {242, 1}},
    {SecondSataPort1, {243, 1}},
    {ProcessorCkDrive, {356, 1}},
    {ProcessorCaDrive, {357, 1}},
    {ProcessorCsDrive, {358, 1}},
    {ProcessorOdtPullUp, {978, 1}},
    {ProcessorOdtPullUp1, {944, 1}},
    {ProcessorOdtPullUp2, {945, 1}},
    {ProcessorOdtPullUp3, {946, 1}},
    {ProcessorOdtPullDown, {941, 1}},
    {ProcessorDqPullUp, {977, 1}},
    {ProcessorDqPullDown, {943, 1}},
    {DramDqPullUp, {984, 1}},
    {DramDqPullUp1, {959, 1}},
    {DramDqPullUp2, {960, 1}},
    {DramDqPullUp3, {961, 1}},
    {DramDqPullDown, {942, 1}},
    {RttNomWr, {979, 1}},
    {RttNomRd, {980, 1}},
    {RttWr, {981, 1}},
    {RttPark, {982, 1}},
    {DqsRttPark, {983, 1}},
    {DfCstates, {60, 1}},
    {PowerDownEnable, {367, 1}},
    {Ecc, {369, 1}},
    {BankSwapMode, {375, 1}},
    {MemoryContextRestore, {620, 1}},
    {TxDfeTaps, {719, 1}},
    {TrainingRuntimeReduction, {859, 1}},
    {Rx2dTrainOpt, {862, 1}},
    {Rx2dVoltageStep, {865, 1}},
    {Tx2dTrainOpt, {867, 1}},
    {Tx2dVoltageStep, {868, 1}},
    {RxDfeTaps, {872, 1}},
});

// The Ctrl byte of each timing, in timing-set order; the two RCD slots have none.
constexpr TimingMap kTimings = {281, 284, 0,   0,   287, 290, 293, 296, 1158, 299, 302, 305, 308, 311,
                                314, 317, 320, 323, 326, 329, 332, 335, 338,  341, 344, 347, 350, 353};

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
    {0x2690, 0x7021, {{1, 469}}},
    {0x2691, 0x7017, {{2, 497}}},
    {0x2692, 0x701B, {{3, 592}, {4, 590}, {14, 594}}},
    {0x2693, 0x7007, {{5, 992}}},
    {0x2694, 0x7001, {{6, 110}, {7, 28}}},
    {0x2695, 0x7006, {{8, 798}}},
    {0x2696, 0x7004, {{9, 629}, {10, 631}, {11, 633}}},
};

constexpr CbsDefault kDefaults[] = {
#include "cpu_config/cbs/defaults_rpl.inc"
};

void WriteDefaults(MutableByteView record) { CbsWriteDefaultsFrom(record, kDefaults, {0x10279F3F, 1163, 0xF50A8339}); }

bool Serves() {
  return CbsIsCpuFamily(CBS_SIGNATURE_FAMILY19_MODEL6X) || CbsIsCpuFamily(CBS_SIGNATURE_FAMILY1A_MODEL4X);
}

void Map(CbsRecord& cbs, AodRecord& aod) {
  if (CbsIsCpuFamily(CBS_SIGNATURE_FAMILY19_MODEL6X)) BoardSetupToCbsFamily19(cbs, aod);
  if (CbsIsCpuFamily(CBS_SIGNATURE_FAMILY1A_MODEL4X)) BoardSetupToCbsFamily1A(cbs, aod);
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
