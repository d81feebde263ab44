// What the platform's processor code brings for the processor's option records: the SMM handlers that take them in
// (here they keep what they got), the buffers for their messages, the configuration values that the records carry,
// the overclocking record's first variable and the core map, and the call that brings the records in step.
#include "lib/hardware.h"
#include "lib/module.h"
#include "lib/protocols.h"
#include "lib/smm.h"
#include "lib/variables.h"
#include "platform/board/processor.h"
#include "platform/core/processor_options/recording.h"
#include "platform/core/processor_options/smbios.h"
#include "protocol/cbs_setup.h"
#include "record/pcd_tokens.h"
#include "uefi/processor_services.h"

namespace {

constexpr uint16_t kPlatformValueA = 17400;
constexpr uint8_t kPlatformValueB = 248;
constexpr uint8_t kPlatformValueC = 1;
constexpr uint32_t kPhxSignature = 0xA70F00;
constexpr uint32_t kSignatureMask = 0x0FFF0F00;
constexpr uint16_t kDefaultMillivolts = 1100;
constexpr uint16_t kDefaultVppMillivolts = 1800;
constexpr uint8_t kCoresPerCcd = Processor::kThreadsPerComplex / 2;

constinit PROCESSOR_OPTIONS_RECORDING gRecording = {};

EFI_STATUS Keep(uint8_t* copy, size_t& kept, uint32_t& count, const void* buffer, const size_t* size, size_t limit) {
  if (buffer == nullptr || size == nullptr || *size > limit) return EFI_INVALID_PARAMETER;
  CopyMem(copy, buffer, *size);
  kept = *size;
  ++count;
  return EFI_SUCCESS;
}

EFI_STATUS OnCbsMessage(EFI_HANDLE, const void*, void* buffer, size_t* size) {
  return Keep(gRecording.Cbs, gRecording.CbsSize, gRecording.CbsMessages, buffer, size, sizeof gRecording.Cbs);
}

EFI_STATUS OnAodMessage(EFI_HANDLE, const void*, void* buffer, size_t* size) {
  RETURN_IF_ERROR(
      Keep(gRecording.Aod, gRecording.AodSize, gRecording.AodMessages, buffer, size, sizeof gRecording.Aod));
  constexpr size_t kStatus = offsetof(AOD_SMM_MESSAGE_HEADER, Status) - offsetof(AOD_SMM_MESSAGE_HEADER, Function);
  if (*size >= kStatus + sizeof(uint64_t))
    StoreUnaligned(static_cast<uint8_t*>(buffer) + kStatus, gRecording.AodAnswer);
  return EFI_SUCCESS;
}

bool IsPhx() { return (Cpuid(CPUID_EXTENDED_VERSION_INFO).Eax & kSignatureMask) == kPhxSignature; }

// The overclocking record as the platform first creates it: everything automatic.
template <typename Record>
Record DefaultAodRecord() {
  Record record;
  SetMem(&record, sizeof record, AOD_AUTO);
  record.Size = sizeof record;
  record.Mode = 0;
  record.DramVoltageMode = AOD_DRAM_VOLTAGE_DEFAULT;
  record.DramVdd = record.DramVddq = record.MemoryIoVoltage = kDefaultMillivolts;
  record.DramVpp = kDefaultVppMillivolts;
  record.DramVppFlag = 0;
  record.InterfaceVoltageFlag = 0;
  record.SocVoltage = 0;
  return record;
}

EFI_STATUS CreateAodRecord() {
  const char16_t* name = IsPhx() ? kAodVariablePhx : kAodVariableRpl;
  if (ReadVariableBytes(name, gAodVariableGuid)) return EFI_SUCCESS;
  if (IsPhx())
    return WriteVariable(name, gAodVariableGuid, VARIABLE_NV_BS_RT, BytesOf(DefaultAodRecord<AOD_OPTION_RECORD_PHX>()));
  AOD_OPTION_RECORD record = DefaultAodRecord<AOD_OPTION_RECORD>();
  record.TerminationFlag = 0;
  record.CoreMode = 0;
  return WriteVariable(name, gAodVariableGuid, VARIABLE_NV_BS_RT, BytesOf(record));
}

// Each complex of the processor is a CCD with a core for every two threads.
EFI_STATUS WriteCoreInfo() {
  size_t threads = 0;
  size_t enabled = 0;
  auto* processors = FindProtocol<EFI_MP_SERVICES_PROTOCOL>(gEfiMpServiceProtocolGuid);
  if (processors == nullptr || IsError(processors->GetNumberOfProcessors(processors, &threads, &enabled))) threads = 1;
  AOD_CORE_INFO info{};
  const size_t ccds = (threads + Processor::kThreadsPerComplex - 1) / Processor::kThreadsPerComplex;
  info.CcdCount = static_cast<uint8_t>(ccds);
  info.CoresPerCcd = kCoresPerCcd;
  info.CcdMask = (1U << ccds) - 1;
  for (size_t ccd = 0; ccd < ccds && ccd < AOD_CORE_INFO_CCDS; ++ccd) {
    for (size_t core = 0; core < kCoresPerCcd; ++core) info.Cores[ccd][core] = AOD_CORE_ON;
  }
  return WriteVariable(kAodCoreInfoVariable, gAodVariableGuid, VARIABLE_NV_BS_RT, BytesOf(info));
}

EFI_STATUS ReserveBuffers() {
  void* cbs = AllocateZeroPool(CBS_SMM_BUFFER_SIZE, EfiRuntimeServicesData);
  void* aod = AllocateZeroPool(PROCESSOR_OPTIONS_AOD_BUFFER_SIZE, EfiRuntimeServicesData);
  if (cbs == nullptr || aod == nullptr) return EFI_OUT_OF_RESOURCES;
  RETURN_IF_ERROR(PcdSet(PCD_CBS_SMM_BUFFER, reinterpret_cast<uintptr_t>(cbs)));
  return gBS->InstallConfigurationTable(&gAodVariableGuid, aod);
}

// The setup and boot flow brings the records in step as soon as the driver is there.
void OnCbsSetup(EFI_EVENT event, void*) {
  const auto* cbs = FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid);
  if (cbs == nullptr) return;
  gBS->CloseEvent(event);
  cbs->CbsSync();
}

}  // namespace

EFI_STATUS ModuleMain() {
  RETURN_IF_ERROR(BindSmm());
  RETURN_IF_ERROR(RegisterSmiHandler(gCbsSmmMessageGuid, OnCbsMessage).Status());
  RETURN_IF_ERROR(RegisterSmiHandler(gAodVariableGuid, OnAodMessage).Status());
  RETURN_IF_ERROR(ReserveBuffers());
  RETURN_IF_ERROR(PcdSet(PCD_CBS_PLATFORM_VALUE_A, kPlatformValueA));
  RETURN_IF_ERROR(PcdSet(PCD_CBS_PLATFORM_VALUE_B, kPlatformValueB));
  RETURN_IF_ERROR(PcdSet(PCD_CBS_PLATFORM_VALUE_C, kPlatformValueC));
  RETURN_IF_ERROR(CreateAodRecord());
  RETURN_IF_ERROR(WriteCoreInfo());
  RETURN_IF_ERROR(InstallSmbios());
  RETURN_IF_ERROR(OnProtocolInstalled(gCbsSetupProtocolGuid, OnCbsSetup).Status());
  return InstallProtocol(gProcessorOptionsRecordingGuid, &gRecording);
}
