/*
 * Publishes a protocol whose two functions, a static call counter and a single-byte write to pool
 * memory, run inside the module.
 */
#include "platform/host/tests/probe.h"

#include "lib/protocols.h"

namespace {

int gCalls = 0;

constexpr PROBE_PROTOCOL kProbe = {
    .Count = [] { return ++gCalls; },
    .Touch = [](EFI_MEMORY_TYPE type, size_t size,
                size_t index) { static_cast<volatile char*>(AllocateZeroPool(size, type))[index] = 1; },
};

}  // namespace

EFI_STATUS ModuleMain() { return InstallProtocol(gProbeProtocolGuid, &kProbe); }
