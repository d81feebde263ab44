#include "pci/allocation/placement.h"

#include <algorithm>
#include <bit>

#include "lib/module.h"
#include "lib/variables.h"
#include "pci/allocation/fabric_windows.h"
#include "pci/bridges/gcd.h"
#include "record/pci_variables.h"

namespace {

constexpr uint64_t kLastPort = 0xFFFF;

// The two allocators differ in three things: how high a request may go, how memory is cached, and what becomes of the
// root bridge's window.

class FabricPolicy {
 public:
  explicit FabricPolicy(const FabricWindows& windows) : windows_(windows) {}

  Result<uint64_t> Highest(const ACPI_QWORD_DESCRIPTOR& request) const {
    const AMD_FABRIC_RANGE& range = RangeFor(request);
    const uint64_t last = range.Base + range.Size - 1;
    switch (request.AddrSpaceGranularity) {
      case PCI_REQUEST_IO: return range.Size != 0 ? std::min(last, kLastPort) : kLastPort;
      // An empty memory window would put its top at all ones, which is no limit at all.
      case PCI_REQUEST_MEMORY_32:
        if (range.Size == 0) return Fail(EFI_NOT_FOUND);
        return std::min(last, kBelow4GiB);
      default:
        if (range.Size == 0) return Fail(EFI_NOT_FOUND);
        return last;
    }
  }

  static EFI_STATUS SetCaching(const EFI_DXE_SERVICES& gcd, const ACPI_QWORD_DESCRIPTOR& request) {
    return gcd.SetMemorySpaceAttributes(request.AddrRangeMin, request.AddrLen, EFI_MEMORY_UC);
  }

  void Record(ACPI_QWORD_DESCRIPTOR& request, PCI_ROOT_BRIDGE_WINDOW& window) const {
    window.Base = RangeFor(request).Base;
    window.Length = RangeFor(request).Size;
    request.AddrRangeMax = request.AddrRangeMin + request.AddrLen - 1;
  }

 private:
  const AMD_FABRIC_RANGE& RangeFor(const ACPI_QWORD_DESCRIPTOR& request) const {
    if (request.AddrSpaceGranularity == PCI_REQUEST_IO) return windows_.Io;
    return request.AddrSpaceGranularity == PCI_REQUEST_MEMORY_32 ? windows_.Memory32 : windows_.Memory64;
  }

  FabricWindows windows_;
};

struct GenericPolicy {
  static Result<uint64_t> Highest(const ACPI_QWORD_DESCRIPTOR& request) {
    return UINT64_MAX >> (64 - request.AddrSpaceGranularity);
  }

  static EFI_STATUS SetCaching(const EFI_DXE_SERVICES& gcd, const ACPI_QWORD_DESCRIPTOR& request) {
    if ((request.SpecificFlag & ACPI_MEMORY_PREFETCHABLE) == 0) return EFI_SUCCESS;
    if (!IsError(gcd.SetMemorySpaceAttributes(request.AddrRangeMin, request.AddrLen, EFI_MEMORY_WT)))
      return EFI_SUCCESS;
    return gcd.SetMemorySpaceAttributes(request.AddrRangeMin, request.AddrLen, EFI_MEMORY_UC);
  }

  static void Record(const ACPI_QWORD_DESCRIPTOR& request, PCI_ROOT_BRIDGE_WINDOW& window) {
    const uint64_t base = request.AddrRangeMin;
    window.Base = window.Base == 0 ? base : std::min(window.Base, base);
    window.Length =
        window.Length == 0 ? request.AddrLen : std::max(window.End, base + request.AddrLen - 1) - window.Base + 1;
    if ((window.Length & window.AlignmentMask) != 0) window.Length = (window.Length | window.AlignmentMask) + 1;
  }
};

bool IsWellFormed(const ACPI_QWORD_DESCRIPTOR& request) {
  const uint64_t mask = request.AddrRangeMax;
  const uint64_t granularity = request.AddrSpaceGranularity;
  return (mask & (mask + 1)) == 0 && (granularity == PCI_REQUEST_IO || granularity == PCI_REQUEST_MEMORY_32 ||
                                      granularity == PCI_REQUEST_MEMORY_64);
}

PCI_ROOT_BRIDGE_WINDOW& WindowFor(PCI_ROOT_BRIDGE_RECORD& root, const ACPI_QWORD_DESCRIPTOR& request) {
  if (request.ResType == ACPI_RESOURCE_IO) return root.IoWindow;
  return request.AddrSpaceGranularity == PCI_REQUEST_MEMORY_32 ? root.Memory32Window : root.Memory64Window;
}

Result<uint64_t> FindRoom(const EFI_DXE_SERVICES& gcd, PCI_ROOT_BRIDGE_RECORD& root,
                          const ACPI_QWORD_DESCRIPTOR& request, Result<uint64_t> highest) {
  EFI_PHYSICAL_ADDRESS address = TRY(highest);
  WindowFor(root, request).Highest = address;
  WindowFor(root, request).State = PCI_WINDOW_TOP_DOWN;

  constexpr EFI_GCD_ALLOCATE_TYPE kTopDown = EfiGcdAllocateMaxAddressSearchTopDown;
  const size_t alignment = std::countr_one(request.AddrRangeMax);
  RETURN_IF_ERROR(request.ResType == ACPI_RESOURCE_IO
                      ? gcd.AllocateIoSpace(kTopDown, EfiGcdIoTypeIo, alignment, request.AddrLen, &address,
                                            gImageHandle, root.Handle)
                      : gcd.AllocateMemorySpace(kTopDown, EfiGcdMemoryTypeMemoryMappedIo, alignment, request.AddrLen,
                                                &address, gImageHandle, root.Handle));
  return address;
}

enum class RecordAccess : uint8_t { Read, Write };

// The record is read whole, with zeros where the variable has nothing.
EFI_STATUS PciAccessOutOfResRecord(PCI_OUT_OF_RES_RECORD& record, RecordAccess access) {
  if (access == RecordAccess::Write)
    return WriteVariable(kPciOutOfResVariableName, gPciOutOfResVariableGuid, VARIABLE_BS, BytesOf(record));
  PCI_OUT_OF_RES_RECORD scratch{};
  const EFI_STATUS status =
      ReadVariableInto(kPciOutOfResVariableName, gPciOutOfResVariableGuid, MutableBytesOf(scratch)).Status();
  record = scratch;
  return status;
}

// A pass that finds no room counts the earlier ones of this boot, which the variable still holds.
void RecordOutOfResources(const ACPI_QWORD_DESCRIPTOR& request) {
  PCI_OUT_OF_RES_RECORD record{};
  if (IsError(PciAccessOutOfResRecord(record, RecordAccess::Read))) {
    record = {};
  } else {
    ++record.PassCount;
  }
  record.Request = request;
  PciAccessOutOfResRecord(record, RecordAccess::Write);
}

template <typename Policy>
EFI_STATUS PlaceRequests(Submission& submission, const Policy& policy) {
  const EFI_DXE_SERVICES& gcd = *TRY(DxeServices());
  PCI_ROOT_BRIDGE_RECORD& root = submission.Root;
  bool recorded = false;
  for (size_t i = 0; i < root.Descriptors.Count; ++i) {
    ACPI_QWORD_DESCRIPTOR& request = *root.Descriptors.Items[i];
    if (request.ResType == ACPI_RESOURCE_BUS || submission.Placed[i]) continue;
    if (!IsWellFormed(request)) {
      submission.Malformed = true;
      return EFI_INVALID_PARAMETER;
    }

    const Result<uint64_t> base = FindRoom(gcd, root, request, policy.Highest(request));
    if (!base) {
      if (!recorded) RecordOutOfResources(request);
      recorded = true;
      continue;
    }
    ACPI_QWORD_DESCRIPTOR placed = request;
    placed.AddrRangeMin = *base;
    if (placed.ResType == ACPI_RESOURCE_MEMORY) RETURN_IF_ERROR(policy.SetCaching(gcd, placed));

    PCI_ROOT_BRIDGE_WINDOW& window = WindowFor(root, placed);
    window.AlignmentMask = std::max(window.AlignmentMask, uint64_t{placed.AddrRangeMax});
    policy.Record(placed, window);
    window.End = window.Base + window.Length - 1;
    request = placed;
    submission.Placed[i] = true;
  }
  return EFI_SUCCESS;
}

}  // namespace

Result<Submission> Submission::Start(PCI_ROOT_BRIDGE_RECORD& root) {
  // One more than needed, since a pool block of nothing is no block.
  return Submission{root, TRY(PoolArray<bool>::Allocate(root.Descriptors.Count + 1))};
}

EFI_STATUS PciAllocateFromFabricWindows(Submission& submission) {
  return PlaceRequests(submission, FabricPolicy(TRY(FindFabricWindows(submission.Root.Board->Bus))));
}

EFI_STATUS PciAllocateRootBridgeResources(Submission& submission) { return PlaceRequests(submission, GenericPolicy()); }
