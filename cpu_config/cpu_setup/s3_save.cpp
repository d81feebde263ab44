#include "cpu_config/cpu_setup/s3_save.h"

#include "cpu_config/cpu_setup/msr.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "uefi/processor_services.h"

namespace {

constexpr std::array kSavedMsrs = MsrList<std::extent_v<decltype(CPU_S3_RESUME_PAGE::Msrs)>>({kFixed64KMtrr,
                                                                                              kFixed16KMtrrs,
                                                                                              kFixed4KMtrrs,
                                                                                              kVariableMtrrs,
                                                                                              {MSR_SMM_ADDRESS},
                                                                                              {MSR_SMM_MASK},
                                                                                              {MSR_IORR, 4},
                                                                                              {MSR_SYSCFG},
                                                                                              {MSR_MMIO_CONFIG_BASE},
                                                                                              {MSR_SMI_TRIGGER}});

EFI_STATUS CpuReadSmmBaseOnAp(Unaligned<uint64_t>* slot) {
  if (slot == nullptr) return EFI_INVALID_PARAMETER;
  if (!IsBootProcessor()) *slot = ReadMsr(MSR_SMM_BASE);
  return EFI_SUCCESS;
}

void ReadSmmBase(void* slot) { CpuReadSmmBaseOnAp(static_cast<Unaligned<uint64_t>*>(slot)); }

}  // namespace

EFI_STATUS CpuSaveS3State(CPU_S3_RESUME_PAGE& page, size_t processorCount) {
  if (processorCount > std::size(page.SmmBases)) return EFI_UNSUPPORTED;
  auto* processors = TRY(LocateProtocol<EFI_MP_SERVICES_PROTOCOL>(gEfiMpServiceProtocolGuid));
  for (size_t number = 1; number < processorCount; ++number) {
    RETURN_IF_ERROR(
        processors->StartupThisAP(processors, ReadSmmBase, number, nullptr, 0, &page.SmmBases[number], nullptr));
  }
  page.SmmBases[0] = ReadMsr(MSR_SMM_BASE);

  const uint64_t configuration = ExposeFixedDramBits();
  for (size_t i = 0; const uint32_t msr : kSavedMsrs)
    page.Msrs[i++] = {msr, msr == MSR_SYSCFG ? configuration : ReadMsr(msr)};
  WriteMsr(MSR_SYSCFG, configuration);

  const auto address = static_cast<uint32_t>(AddressOf(&page));
  return WriteVariable(kCpuS3ResumeName, gCpuS3ResumeGuid, VARIABLE_NV_BS, BytesOf(address));
}
