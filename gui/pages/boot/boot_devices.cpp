/*
 * Turns the setup engine's boot options into lists of devices, and writes a changed order back
 * into the engine's own array. The order list also records where each entry stood, and
 * WriteBootOrder relies on that, so it must be given a list from BuildBootOrderList. The boot-now
 * list has no such origins and serves only for choosing a device.
 */
#include "gui/pages/boot/boot_devices.h"

#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "lib/protocols.h"
#include "lib/strings.h"
#include "lib/variables.h"
#include "record/gui_status.h"
#include "uefi/device_path.h"

namespace {

Result<BOOT_OPTION_LIST_PROTOCOL*> BootOptions() {
  return LocateProtocol<BOOT_OPTION_LIST_PROTOCOL>(gBootOptionListProtocolGuid);
}

// The protocol points to the engine's own variables, so these spans view its live data and own
// nothing.
std::span<const BOOT_OPTION_RECORD> OptionsOf(const BOOT_OPTION_LIST_PROTOCOL& boot) {
  return {*boot.Options, *boot.OptionCount};
}
std::span<uint16_t> OrderOf(const BOOT_OPTION_LIST_PROTOCOL& boot) { return {*boot.BootOrder, *boot.OptionCount}; }

bool IsLegacyGroup(const BOOT_OPTION_RECORD& option) {
  constexpr uint8_t kBbsSubType = 1;
  return option.DevicePath != nullptr && option.DevicePath->Type == BBS_DEVICE_PATH &&
         option.DevicePath->SubType == kBbsSubType;
}

// For a legacy group the type is the low byte of the field right after the device path's header,
// which need not be aligned. The record is cleared first, so a caller sets OptionNumber only after
// this call.
void Describe(BOOT_DEVICE_RECORD& record, const BOOT_OPTION_RECORD& option, std::u16string_view name, bool isUefi) {
  record = {};
  record.DeviceType = IsLegacyGroup(option) ? LoadUnaligned<uint8_t>(option.DevicePath + 1) : uint8_t{BOOT_DEVICE_DISK};
  record.Flags = isUefi ? BOOT_DEVICE_RECORD::kUefiOption : 0;
  StrCopy(record.Name, name);
}

// Null for the marker of a skipped entry, for a number that no option has, and for a hidden option
// if the engine wants those left out.
const BOOT_OPTION_RECORD* FindListedOption(const BOOT_OPTION_LIST_PROTOCOL& boot, uint8_t number) {
  if (number == kBootOrderSkippedEntry) return nullptr;
  const bool skipHidden = EngineQuery(ENGINE_QUERY_SKIP_HIDDEN_BOOT) != 0;
  for (const BOOT_OPTION_RECORD& option : OptionsOf(boot)) {
    if (option.OptionNumber == number && !(skipHidden && (option.Flags & BOOT_OPTION_RECORD::kHidden) != 0))
      return &option;
  }
  return nullptr;
}

}  // namespace

EFI_STATUS BuildBootOrderList(BootDeviceList* list) {
  if (list == nullptr) return GUI_STATUS_NULL_POINTER;
  // Reset before anything can fail, so that an error leaves an empty list.
  list->Count = 0;
  const BOOT_OPTION_LIST_PROTOCOL& boot = *TRY(BootOptions());
  const std::span<const uint16_t> order = OrderOf(boot);
  for (size_t position = 0; position < order.size() && list->Count < BootDeviceList::kCapacity; ++position) {
    const auto number = static_cast<uint8_t>(order[position]);
    const BOOT_OPTION_RECORD* option = FindListedOption(boot, number);
    if (option == nullptr) continue;
    const std::u16string_view name = TextView(boot.GetDisplayName(option));
    Describe(list->Records[list->Count], *option, name, name.contains(u"UEFI: "));
    list->Records[list->Count].OptionNumber = number;
    // Keeps the place in the full order, not in the list: if the second of three entries is not
    // listed, the records have positions 0 and 2. The entry is kept whole, though only its low
    // byte served for the lookup.
    list->Origins[list->Count++] = {static_cast<uint16_t>(position), order[position]};
  }
  return EFI_SUCCESS;
}

EFI_STATUS BuildBootNowList(BootDeviceList* list) {
  if (list == nullptr) return GUI_STATUS_NULL_POINTER;
  *list = {};
  const BOOT_OPTION_LIST_PROTOCOL& boot = *TRY(BootOptions());
  const PoolBytes count = TRY(ReadVariableBytes(u"BootNowCount", gBootNowCountVariableGuid));
  if (count.size() < sizeof(uint16_t)) return EFI_BAD_BUFFER_SIZE;
  list->Count = std::min<size_t>(LoadUnaligned<uint16_t>(count.data()), BootDeviceList::kCapacity);

  size_t next = 0;
  // The stored count is the limit, so devices beyond it are dropped.
  const auto add = [&](const BOOT_OPTION_RECORD& option, std::u16string_view name) {
    if (next < list->Count) Describe(list->Records[next++], option, name, !IsLegacyGroup(option));
  };
  for (const BOOT_OPTION_RECORD& option : OptionsOf(boot)) {
    if (!IsLegacyGroup(option)) {
      add(option, TextView(option.Name));
      continue;
    }
    // These names are in arrays of fixed size, so the view is bounded by the array.
    for (const BOOT_LEGACY_DEVICE& device : std::span(option.LegacyDevices, option.LegacyDeviceCount))
      add(option, BoundedView(device.Name, std::size(device.Name)));
  }
  return EFI_SUCCESS;
}

// Only the places of listed entries are written. With entries A, B, C from positions 0, 2, 3 and
// the order {2, 0, 1}, position 0 gets C, 2 gets A and 3 gets B, while 1 keeps what it has. The
// origins do not change, so each later call again gives the order relative to the list as it was
// built.
void WriteBootOrder(const BootDeviceList& list, std::span<const uint8_t> order) {
  const auto boot = BootOptions();
  // An order that lacks a record, as during a drag, would lose one entry and double another.
  if (!boot || order.size() != list.Count) return;
  const std::span<uint16_t> entries = OrderOf(**boot);
  for (size_t i = 0; i < order.size(); ++i) {
    if (const size_t position = list.Origins[i].Position; position < entries.size())
      entries[position] = list.Origins[order[i]].Entry;
  }
}
