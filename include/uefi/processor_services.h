// Running code on the other processors, and the boot processor's architectural protocol.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiMpServiceProtocolGuid = Guid("3FDDA605-A76E-4F46-AD29-12F4531B3D08");
inline constexpr EFI_GUID gEfiCpuArchProtocolGuid = Guid("26BACCB1-6F42-11D4-BCE7-0080C73C8881");

using EFI_AP_PROCEDURE = void (*)(void* argument);

struct EFI_PROCESSOR_INFORMATION {
  uint64_t ProcessorId;
  uint32_t StatusFlag;
  uint32_t Location[3];
  uint32_t ExtendedLocation[6];
};
static_assert(sizeof(EFI_PROCESSOR_INFORMATION) == 48);

// The leading slots. Processor 0 is the boot processor; without a wait event a start-up call returns when all is done.
struct EFI_MP_SERVICES_PROTOCOL {
  using Self = EFI_MP_SERVICES_PROTOCOL;

  EFI_STATUS (*GetNumberOfProcessors)(Self* self, size_t* count, size_t* enabled);
  EFI_STATUS (*GetProcessorInfo)(Self* self, size_t number, EFI_PROCESSOR_INFORMATION* information);
  EFI_STATUS (*StartupAllAPs)(Self* self, EFI_AP_PROCEDURE procedure, bool singleThread, EFI_EVENT waitEvent,
                              size_t timeout, void* argument, size_t** failed);
  EFI_STATUS (*StartupThisAP)(Self* self, EFI_AP_PROCEDURE procedure, size_t number, EFI_EVENT waitEvent,
                              size_t timeout, void* argument, bool* finished);
};

struct EFI_CPU_ARCH_PROTOCOL {
  void* InterruptAndTimerServices[7];
  EFI_STATUS (*SetMemoryAttributes)(EFI_CPU_ARCH_PROTOCOL* self, EFI_PHYSICAL_ADDRESS base, uint64_t length,
                                    uint64_t attributes);
  uint32_t NumberOfTimers;
  uint32_t DmaBufferAlignment;
};
static_assert(sizeof(EFI_CPU_ARCH_PROTOCOL) == 72);
