#include "pci/allocation/mmio_hole.h"

#include <algorithm>
#include <bit>

#include "lib/hardware.h"
#include "lib/hob.h"
#include "lib/pcd.h"
#include "pci/allocation/fabric_windows.h"
#include "pci/bridges/gcd.h"
#include "pci/hot_plug/setup_variables.h"

namespace {

constexpr uint32_t kFamilyMask = 0x0FFF0F00;
constexpr uint32_t kFamilyWithFineHole = 0x00660F00;
constexpr uint32_t kCpuidSimulator = 0xBACCD00B;

// Where in the driver it had to stop, as the POST display shows it.
enum class FatalCode : uint32_t { LocateHandler = 0x20390052, CheckHole = 0x20390086 };

// Returns only on the processor's simulator. Elsewhere the code scrolls through the display for ever.
void StopWithFatalCode(FatalCode code) {
  constexpr uint16_t kMarkerPort = 0xE0;
  constexpr uint16_t kMarker = 0xDEAD;
  constexpr int kFrames = 6;
  constexpr size_t kFrameMicroseconds = 2'500'000;

  IoWrite16(kMarkerPort, kMarker);
  IoWrite32(POST_CODE_PORT, std::to_underlying(code));
  const CpuidResult simulator = Cpuid(kCpuidSimulator);
  if ((simulator.Eax | simulator.Ebx | simulator.Ecx | simulator.Edx) != 0) return;

  const uint64_t pattern = uint64_t{kMarker} << 48 | uint64_t{std::to_underlying(code)} << 16;
  for (int frame = 0;; frame = (frame + 1) % kFrames) {
    IoWrite32(POST_CODE_PORT, static_cast<uint32_t>(std::rotl(pattern, 8 * (frame + 1))));
    gBS->Stall(kFrameMicroseconds);
  }
}

// A platform with a configuration database must have the handler.
void Require(const void* handler, FatalCode code) {
  if (handler == nullptr && IsProtocolInstalled(gPcdProtocolGuid)) StopWithFatalCode(code);
}

const PCI_OUT_OF_RESOURCES_HANDLER_PROTOCOL* PciLocateOutOfResHandler() {
  const auto* handler = FindProtocol<PCI_OUT_OF_RESOURCES_HANDLER_PROTOCOL>(gPciOutOfResourcesHandlerProtocolGuid);
  Require(handler, FatalCode::LocateHandler);
  return handler;
}

bool BoardDeclines() {
  const auto* handler = PciLocateOutOfResHandler();
  Require(handler, FatalCode::CheckHole);
  uint8_t decline = 0;
  if (handler != nullptr) handler->OnOutOfResources(&decline);
  return decline == 1;
}

Result<uint64_t> LowestAllocatedMmio() {
  const PoolArray map = TRY(MemorySpaceMap());
  uint64_t lowest = kBelow4GiB;
  for (const EFI_GCD_MEMORY_SPACE_DESCRIPTOR& space : map) {
    const bool isAllocatedMmio = space.GcdMemoryType == EfiGcdMemoryTypeMemoryMappedIo && space.ImageHandle != nullptr;
    if (isAllocatedMmio && space.BaseAddress >= 1 * MiB) lowest = std::min(lowest, space.BaseAddress);
  }
  return lowest;
}

// Where the hole would have to start for each unplaced 32-bit request, taken alone, to fit.
Result<uint64_t> NeededHoleBase(const PCI_ROOT_BRIDGE_RECORD& root) {
  const uint64_t lowest = TRY(LowestAllocatedMmio());
  uint64_t needed = lowest;
  for (const ACPI_QWORD_DESCRIPTOR* request : root.Descriptors) {
    const bool is32Bit =
        request->ResType == ACPI_RESOURCE_MEMORY && request->AddrSpaceGranularity == PCI_REQUEST_MEMORY_32;
    if (is32Bit && request->AddrRangeMin == 0)
      needed = std::min(needed, (lowest - request->AddrLen) & ~request->AddrRangeMax);
  }

  const bool asked = TRY(PciReadCommonSetup()).RoundHoleTo256Mb == 1;
  const bool mustRound = (Cpuid(CPUID_EXTENDED_VERSION_INFO).Eax & kFamilyMask) != kFamilyWithFineHole;
  return asked || mustRound ? AlignDown(needed, 256 * MiB) : needed;
}

// Returns only when the hole stays as it is. A base that the configuration refuses is a hole that cannot grow, like
// one without the configuration: the request stays unplaced, and one card that asks for more than the board can give
// costs the others nothing. Only the board's own decline fails the submission.
EFI_STATUS EnlargeHoleAndReset(uint64_t base) {
  if (BoardDeclines()) return EFI_OUT_OF_RESOURCES;
  auto* config = FindProtocol<AMD_MMIO_HOLE_CONFIG_PROTOCOL>(gAmdMmioHoleConfigProtocolGuid);
  if (config == nullptr) return EFI_SUCCESS;

  const uint32_t count = 1;
  const uint64_t value = base >> AMD_HOLE_BASE_SHIFT;
  if (IsError(config->SetValues(config, sizeof value, &count, &value)) || IsError(config->Flush(config)))
    return EFI_SUCCESS;
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS PciAllocateAndCheckMmioHole(Submission& submission) {
  // What the fabric pass answers decides nothing: a request without room is found below. A malformed one is no
  // shortage but the bus driver's mistake, and fails the submission as the generic allocator's would; otherwise the
  // requests after it would stay unplaced under EFI_SUCCESS, and its mask would size the hole.
  PciAllocateFromFabricWindows(submission);
  if (submission.Malformed) return EFI_INVALID_PARAMETER;

  const uint64_t needed = TRY(NeededHoleBase(submission.Root));
  const auto topOfDram = static_cast<uint32_t>(ReadMsr(MSR_TOP_MEM));
  if (needed < topOfDram && GetBootMode() != BOOT_IN_RECOVERY_MODE) RETURN_IF_ERROR(EnlargeHoleAndReset(needed));
  NotifyFabricOfAllocation();
  return EFI_SUCCESS;
}
