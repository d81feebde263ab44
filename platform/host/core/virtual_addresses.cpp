/*
 * Maps the runtime ranges at their virtual addresses and then signals the change event, during
 * which ConvertPointer translates pointers; the change can succeed only once.
 */
#include "platform/host/core/virtual_addresses.h"

#include "uefi/event_groups.h"

namespace host {

EFI_STATUS VirtualAddresses::Change(ByteView map, size_t descriptorSize) {
  if (state_ != State::Physical) return EFI_UNSUPPORTED;
  for (size_t offset = 0; offset < map.size(); offset += descriptorSize) {
    const auto range = TRY(map.Load<EFI_MEMORY_DESCRIPTOR>(offset));
    if ((range.Attribute & EFI_MEMORY_RUNTIME) != 0 && !arena_.MapVirtually(range)) return EFI_NO_MAPPING;
  }
  state_ = State::Changing;
  // ConvertPointer translates only while the state is Changing, so handlers have to run before
  // SignalGroup returns.
  events_.SignalGroup(gEfiEventVirtualAddressChangeGuid);
  state_ = State::Virtual;
  return EFI_SUCCESS;
}

EFI_STATUS VirtualAddresses::ConvertPointer(size_t disposition, void** pointer) const {
  if (pointer == nullptr) return EFI_INVALID_PARAMETER;
  const auto address = LoadUnaligned<uint64_t>(pointer);
  if (address == 0) return (disposition & EFI_OPTIONAL_PTR) != 0 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  if (state_ != State::Changing) return EFI_NOT_FOUND;
  for (const EFI_MEMORY_DESCRIPTOR& range : arena_.VirtualMappings()) {
    // An address below the range wraps to a huge offset and fails the single comparison. A
    // one-page range at 0x1000 turns 0x1800 into VirtualStart + 0x800.
    const uint64_t offset = address - range.PhysicalStart;
    if (offset < range.NumberOfPages * EFI_PAGE_SIZE) {
      StoreUnaligned(pointer, range.VirtualStart + offset);
      return EFI_SUCCESS;
    }
  }
  // An address outside boot memory stays as it is, which counts as success.
  const bool isBootMemory = Arena::Contains(address) || pool_.Owns(PointerAt(address));
  return isBootMemory ? EFI_NOT_FOUND : EFI_SUCCESS;
}

}  // namespace host
