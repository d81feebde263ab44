// TUNE_OC_DATA_INTERFACE: whole blocks and single fields in and out, and the way to the processor's operations.
#include "tuning/driver.h"
#include "tuning/oc_data/oc_data.h"
#include "tuning/oc_data/p_states.h"
#include "tuning/parts.h"
#include "tuning/state_hobs.h"

namespace {

Result<MutableByteView> BytesOfBlock(OcStore& oc, TUNE_OC_BLOCK block) {
  switch (block) {
    case TUNE_OC_BLOCK_CPU: return MutableBytesOf(oc.Cpu);
    case TUNE_OC_BLOCK_MEMORY: return MutableBytesOf(oc.Memory);
    case TUNE_OC_BLOCK_TIMINGS: return MutableBytesOf(oc.Timings);
    case TUNE_OC_BLOCK_EXTRA: return MutableBytesOf(oc.Extra);
    case TUNE_OC_BLOCK_CPU_CURRENT: return MutableBytesOf(oc.CpuCurrent);
    case TUNE_OC_BLOCK_MEMORY_CURRENT: return MutableBytesOf(oc.MemoryCurrent);
    case TUNE_OC_BLOCK_TIMINGS_CURRENT: return MutableBytesOf(oc.TimingsCurrent);
    case TUNE_OC_BLOCK_EXTRA_CURRENT: return MutableBytesOf(oc.ExtraCurrent);
    case TUNE_OC_BLOCK_CARRIED: return MutableBytesOf(oc.Carried);
    case TUNE_OC_BLOCK_POPULATION: return MutableBytesOf(oc.Population);
    case TUNE_OC_BLOCK_BOARD_RECORDS: return MutableBytesOf(oc.BoardRecords);
    case TUNE_OC_BLOCK_EMPTY: return MutableByteView();
    default: return Fail(EFI_UNSUPPORTED);
  }
}

EFI_STATUS TuneOcSetBlock(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  const MutableByteView block = TRY(BytesOfBlock(DriverOf(tune).Oc, request->Block));
  CopyMem(block.data(), request->Buffer, block.size());
  TuneExportHobState(DriverOf(tune), TUNE_INTERFACE_OC_DATA);
  return EFI_SUCCESS;
}

EFI_STATUS TuneOcGetBlock(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  OcStore& oc = DriverOf(tune).Oc;
  if (request->Block == TUNE_OC_BLOCK_PRESET) {
    StoreUnaligned(request->Buffer, AddressOf(oc.PresetB() != nullptr ? oc.PresetB() : oc.PresetA()));
    return EFI_SUCCESS;
  }
  const MutableByteView block = TRY(BytesOfBlock(oc, request->Block));
  CopyMem(request->Buffer, block.data(), block.size());
  return EFI_SUCCESS;
}

void SelectProfile(TuneDriver& driver, uint32_t wanted) {
  const uint8_t profile = driver.Oc.UsableProfile(wanted);
  if (std::exchange(driver.Oc.Selections.Profile, profile) != profile) driver.Oc.SelectionChanged = true;
  TuneOcApplyProfile(driver);
}

EFI_STATUS TuneOcSetField(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  OcStore& oc = DriverOf(tune).Oc;
  const uint32_t value = oc.LastValue = request->Value;
  const OcField& field = *TRY(TuneOcSelectField(oc, request->Key));
  if (request->Key == SETUP_KEY(MemoryProfile)) {
    SelectProfile(DriverOf(tune), value);
  } else if (request->Key == SETUP_KEY(MemoryTimingMode)) {
    oc.Selections.TimingMode =
        value <= SETUP_TIMING_PER_HALF ? static_cast<SETUP_TIMING_MODE>(value) : SETUP_TIMING_FROM_PROFILE;
  } else {
    VisitRecords(oc, field,
                 [&](const auto& definition, auto& current) { current.Value = BringIntoRange(definition, value); });
  }
  return EFI_SUCCESS;
}

EFI_STATUS TuneOcGetField(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  OcStore& oc = DriverOf(tune).Oc;
  const OcField& field = *TRY(TuneOcSelectField(oc, request->Key));
  if (request->Key == SETUP_KEY(MemoryProfile)) {
    request->Value = oc.Selections.Profile;
    oc.SelectionChanged = false;
  } else if (request->Key == SETUP_KEY(MemoryTimingMode)) {
    request->Value = oc.Selections.TimingMode;
  } else {
    VisitRecords(oc, field, [&](const auto& definition, auto& current) {
      request->Value = current.Value = BringIntoRange(definition, current.Value);
    });
  }
  oc.LastValue = request->Value;
  return EFI_SUCCESS;
}

EFI_STATUS TuneOcCheckBlock(TUNE_PROTOCOL*, TUNE_OC_REQUEST* request) {
  return IsDefinitionBlock(request->Block) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS TuneOcBuildCpuDefinitions(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  RETURN_IF_ERROR(TuneOcCheckBlock(tune, request));
  if (request->Block == TUNE_OC_BLOCK_CPU) TuneOcBuildProcessorRecords(DriverOf(tune).Oc);
  TuneExportHobState(DriverOf(tune), TUNE_INTERFACE_OC_DATA);
  return EFI_SUCCESS;
}

EFI_STATUS TuneOcApplyBlock(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  if (request->Block == TUNE_OC_BLOCK_BOARD_RECORDS) {
    TuneOcSendBoardRecords(DriverOf(tune).Oc.BoardRecords);
    return EFI_SUCCESS;
  }
  if (request->Block == TUNE_OC_BLOCK_CPU) TuneOcApplyProcessorItem(DriverOf(tune), request->Key);
  return TuneOcCheckBlock(tune, request);
}

bool NamesCpuFrequency(const TUNE_OC_REQUEST& request) {
  return request.Block == TUNE_OC_BLOCK_CPU && request.Key == SETUP_KEY(CpuFrequency);
}

EFI_STATUS TuneOcReadCurrent(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  OcStore& oc = DriverOf(tune).Oc;
  if (NamesCpuFrequency(*request)) oc.LastValue = ReadP0Frequency().value_or(oc.LastValue);
  request->Value = oc.LastValue;
  return TuneOcCheckBlock(tune, request);
}

EFI_STATUS TuneOcWriteCurrent(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  DriverOf(tune).Oc.LastValue = request->Value;
  if (NamesCpuFrequency(*request)) TuneOcWriteP0Frequency(request->Value);
  return TuneOcCheckBlock(tune, request);
}

EFI_STATUS TuneOcMeasureCpu(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  if (request->Block != TUNE_OC_BLOCK_CPU) return EFI_UNSUPPORTED;
  TuneOcFillCpuInfo(DriverOf(tune), *static_cast<TUNE_OC_CPU_INFO*>(request->Buffer));
  return EFI_SUCCESS;
}

EFI_STATUS TuneOcApplyCpuOptions(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  if (request->Block != TUNE_OC_BLOCK_CPU) return EFI_UNSUPPORTED;
  TuneOcApplyModelOptions(DriverOf(tune));
  return EFI_SUCCESS;
}

EFI_STATUS TuneOcSetFlags(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  DriverOf(tune).Oc.Flags |= request->Value;
  return EFI_SUCCESS;
}

EFI_STATUS TuneOcGetFlags(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  const bool resetDeferred = (tune->Status & TUNE_STATUS_DEFER_RESET) != 0;
  request->Value = DriverOf(tune).Oc.Flags | (resetDeferred ? TUNE_OC_RESET_DEFERRED : 0);
  return EFI_SUCCESS;
}

// Slots that take a block and have nothing to do with it.
EFI_STATUS TuneOcNoOp(TUNE_PROTOCOL*, TUNE_OC_REQUEST*) { return EFI_SUCCESS; }

// Every slot first makes the block that the caller names the current one; a field slot then replaces it by the
// field's own.
template <TUNE_SLOT<TUNE_OC_REQUEST*> kSlot>
EFI_STATUS InBlock(TUNE_PROTOCOL* tune, TUNE_OC_REQUEST* request) {
  if (request == nullptr) return EFI_INVALID_PARAMETER;
  DriverOf(tune).Oc.CurrentBlock = request->Block;
  return kSlot(tune, request);
}

}  // namespace

EFI_STATUS TuneOcDataInit(TUNE_PROTOCOL* tune) {
  TUNE_OC_DATA_INTERFACE& slots = tune->OcData;
  slots.Reserved4 = slots.Reserved5 = TuneReturnSuccess;
  slots.Reserved16 = slots.Reserved17 = InBlock<TuneOcNoOp>;
  slots.SetBlock = InBlock<TuneOcSetBlock>;
  slots.GetBlock = InBlock<TuneOcGetBlock>;
  slots.SetField = InBlock<TuneOcSetField>;
  slots.GetField = InBlock<TuneOcGetField>;
  slots.ImportSetupBlock = InBlock<TuneOcImportSetupBlock>;
  slots.BuildCpuDefinitions = InBlock<TuneOcBuildCpuDefinitions>;
  slots.CheckBlock = InBlock<TuneOcCheckBlock>;
  slots.ApplyBlock = InBlock<TuneOcApplyBlock>;
  slots.ReadCurrent = InBlock<TuneOcReadCurrent>;
  slots.WriteCurrent = InBlock<TuneOcWriteCurrent>;
  slots.MeasureCpu = InBlock<TuneOcMeasureCpu>;
  slots.ApplyCpuOptions = InBlock<TuneOcApplyCpuOptions>;
  slots.SetFlags = InBlock<TuneOcSetFlags>;
  slots.GetFlags = InBlock<TuneOcGetFlags>;
  return TuneAnnouncePart(*tune, TUNE_STATUS_OC_DATA, gTuneOcDataReadyGuid);
}
