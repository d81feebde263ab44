// The services that reach the other processors. They take turns: the processor model is told which thread runs.
#include "lib/protocols.h"
#include "platform/board/processor.h"
#include "platform/board/straps.h"
#include "platform/core/hob_builder.h"
#include "protocol/cpu_info.h"
#include "record/cpu_records.h"

namespace {

constexpr uint8_t kTenthsOfAVolt = 11;

size_t gThreads;

void RunOn(size_t thread, EFI_AP_PROCEDURE procedure, void* argument) {
  MmioWrite32(Processor::kThreadRegister, thread);
  procedure(argument);
  MmioWrite32(Processor::kThreadRegister, 0);
}

EFI_STATUS GetNumberOfProcessors(EFI_MP_SERVICES_PROTOCOL*, size_t* count, size_t* enabled) {
  *count = *enabled = gThreads;
  return EFI_SUCCESS;
}

EFI_STATUS GetProcessorInfo(EFI_MP_SERVICES_PROTOCOL*, size_t number, EFI_PROCESSOR_INFORMATION* information) {
  if (number >= gThreads) return EFI_NOT_FOUND;
  *information = {.ProcessorId = number};
  return EFI_SUCCESS;
}

EFI_STATUS StartupAllAPs(EFI_MP_SERVICES_PROTOCOL*, EFI_AP_PROCEDURE procedure, bool, EFI_EVENT, size_t, void* argument,
                         size_t**) {
  for (size_t thread = 1; thread < gThreads; ++thread) RunOn(thread, procedure, argument);
  return gThreads > 1 ? EFI_SUCCESS : EFI_NOT_STARTED;
}

EFI_STATUS StartupThisAP(EFI_MP_SERVICES_PROTOCOL*, EFI_AP_PROCEDURE procedure, size_t number, EFI_EVENT, size_t,
                         void* argument, bool*) {
  if (number == 0 || number >= gThreads) return EFI_INVALID_PARAMETER;
  RunOn(number, procedure, argument);
  return EFI_SUCCESS;
}

void RunOnOtherComplexes(EFI_AP_PROCEDURE procedure, void* argument) {
  for (size_t thread = Processor::kThreadsPerComplex; thread < gThreads; thread += Processor::kThreadsPerComplex)
    RunOn(thread, procedure, argument);
}

EFI_STATUS GetExtraInfo(CPU_EXTRA_INFO_PROTOCOL*, uint32_t, CPU_EXTRA_INFO* info) {
  info->Voltage = CPU_VOLTAGE_IN_TENTHS | kTenthsOfAVolt;
  info->RatedMegahertz = Cpuid(Processor::kCpuidFrequencies).Eax;
  return EFI_SUCCESS;
}

constinit EFI_MP_SERVICES_PROTOCOL gProcessors = {GetNumberOfProcessors, GetProcessorInfo, StartupAllAPs,
                                                  StartupThisAP};
constinit CORE_COMPLEX_PROTOCOL gComplexes = {RunOnOtherComplexes};
constinit CPU_EXTRA_INFO_PROTOCOL gExtraInfo = {.GetInfo = GetExtraInfo};
// The virtual board has no page tables to change.
constinit EFI_CPU_ARCH_PROTOCOL gCpu = {
    .SetMemoryAttributes = [](auto*, uint64_t, uint64_t, uint64_t) { return EFI_SUCCESS; }};

}  // namespace

EFI_STATUS ModuleMain() {
  gThreads = ReadBoardConfig().Threads;
  const MutableByteView hob =
      TRY(AppendGuidHob(gCpuDataHobGuid, sizeof(CPU_DATA_HOB) + gThreads * sizeof(CPU_DATA_HOB_ENTRY)));
  TRY(hob.As<CPU_DATA_HOB>())->ThreadCount = gThreads;

  RETURN_IF_ERROR(InstallProtocol(gCoreComplexProtocolGuid, &gComplexes));
  RETURN_IF_ERROR(InstallProtocol(gCpuExtraInfoProtocolGuid, &gExtraInfo));
  // Firmware that already owns the real processors keeps its own services for them; the board's records come on top.
  if (!IsProtocolInstalled(gEfiMpServiceProtocolGuid))
    RETURN_IF_ERROR(InstallProtocol(gEfiMpServiceProtocolGuid, &gProcessors));
  if (!IsProtocolInstalled(gEfiCpuArchProtocolGuid)) return InstallProtocol(gEfiCpuArchProtocolGuid, &gCpu);
  return EFI_SUCCESS;
}
