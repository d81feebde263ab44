// The table behind CPU_INFO_PROTOCOL. Every processor's record is filled from the boot processor's CPUID.
#pragma once

#include "lib/bytes.h"
#include "protocol/cpu_info.h"

// Also fills as many processors' entries as the CPU data HOB has room for.
EFI_STATUS CpuBuildInfoTable(EFI_MP_SERVICES_PROTOCOL& processors, size_t count, CPU_EXTRA_INFO_PROTOCOL& extra,
                             MutableByteView hob);

extern const CPU_INFO_PROTOCOL kCpuInfoProtocol;
