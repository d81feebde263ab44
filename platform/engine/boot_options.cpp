#include "platform/engine/boot_options.h"

#include "lib/variables.h"
#include "platform/engine/gui_link.h"
#include "platform/engine/stores.h"
#include "uefi/device_path.h"

namespace engine {
namespace {

constexpr char16_t kBootOrderName[] = u"BootOrder";

// For a group of legacy devices, a BBS node; for a UEFI option only the end node, since nothing is loaded from it.
struct [[gnu::packed]] OptionPath {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t DeviceType;
  uint16_t StatusFlag;
  char Description[1];
  EFI_DEVICE_PATH_PROTOCOL End;
};
constexpr EFI_DEVICE_PATH_PROTOCOL kBbsHeader = {BBS_DEVICE_PATH, 1, offsetof(OptionPath, End)};

// The protocol publishes the addresses of these.
constinit uint32_t gVariableCount = 0;
constinit uint32_t* gVariableCountPointer = &gVariableCount;
constinit ENGINE_VARIABLE* gVariables = gWorkingCopies;
constinit uint16_t* gBootOrder = nullptr;
constinit uint64_t gOptionCount = 0;
constinit BOOT_OPTION_RECORD* gOptions = nullptr;
constinit uint8_t gBusy = 0;

std::span<BOOT_OPTION_RECORD> Options() { return {gOptions, gOptionCount}; }

bool IsOption(uint16_t number) {
  for (const BOOT_OPTION_RECORD& option : Options()) {
    if (option.OptionNumber == number) return true;
  }
  return false;
}

EFI_STATUS BuildRecords() {
  size_t count = 0;
  ForEachSet(*gSession.Forms, [&](const FormSet& set) { count += set.BootOptions.size(); });
  gOptions = TRY(gSession.Memory.Allocate<BOOT_OPTION_RECORD>(count)).data();
  const std::span<OptionPath> paths = TRY(gSession.Memory.Allocate<OptionPath>(count));

  ForEachSet(*gSession.Forms, [&](const FormSet& set) {
    for (const BootOption& option : set.BootOptions) {
      OptionPath& path = paths[gOptionCount];
      path = {kBbsHeader, option.BbsDeviceType, 0, {}, END_DEVICE_PATH_NODE};
      BOOT_OPTION_RECORD& record = gOptions[gOptionCount++];
      record.OptionNumber = option.Number;
      record.Flags = BOOT_OPTION_RECORD::kActive | (option.Hidden ? BOOT_OPTION_RECORD::kHidden : 0);
      record.Name = option.Name;
      record.DevicePath = option.BbsDeviceType != 0 ? &path.Header : &path.End;
      record.LegacyDeviceCount = option.Devices.size();
      record.LegacyDevices = option.Devices.data();
    }
  });
  return EFI_SUCCESS;
}

// The stored order, less what no longer exists, and then the options that it does not name.
EFI_STATUS LoadBootOrder() {
  const auto order = TRY(PoolArray<uint16_t>::Allocate(gOptionCount + 1));
  size_t count = 0;
  const auto append = [&](uint16_t number) {
    order[count] = number;
    size_t first = 0;
    while (order[first] != number) ++first;
    if (first == count && IsOption(number)) ++count;
  };
  if (const auto stored = ReadVariableBytes(kBootOrderName, gEfiGlobalVariableGuid)) {
    for (size_t at = 0; at + sizeof(uint16_t) <= stored->size(); at += sizeof(uint16_t))
      append(LoadUnaligned<uint16_t>(stored->data() + at));
  }
  for (const BOOT_OPTION_RECORD& option : Options()) append(option.OptionNumber);

  RETURN_IF_ERROR(AddStore(ENGINE_STORE_BOOT_ORDER, kBootOrderName, gEfiGlobalVariableGuid,
                           ByteView::At(order.data(), gOptionCount * sizeof(uint16_t))));
  gBootOrder = static_cast<uint16_t*>(gWorkingCopies[ENGINE_STORE_BOOT_ORDER].Buffer);
  return EFI_SUCCESS;
}

// A group of legacy devices counts once for each of them.
void PublishBootNowCount() {
  uint16_t count = 0;
  for (const BOOT_OPTION_RECORD& option : Options())
    count += option.DevicePath->Type == BBS_DEVICE_PATH ? option.LegacyDeviceCount : 1;
  WriteVariable(u"BootNowCount", gBootNowCountVariableGuid, VARIABLE_BS, BytesOf(count));
}

EFI_STATUS BootNow(uint8_t option, bool /*immediately*/, uint64_t /*first*/, uint64_t /*second*/) {
  if (!IsOption(option)) return EFI_NOT_FOUND;
  RequestBoot(option);
  return EFI_SUCCESS;
}

}  // namespace

// Both variable tables are the same, so that copying one over the other loses no edit.
constinit const BOOT_OPTION_LIST_PROTOCOL kBootOptionList = {
    .VariableCount = &gVariableCountPointer,
    .Variables = &gVariables,
    .BrowserVariables = &gVariables,
    .BootOrder = &gBootOrder,
    .OptionCount = &gOptionCount,
    .Options = &gOptions,
    .GetDisplayName = [](const BOOT_OPTION_RECORD* option) { return option->Name; },
    .BootNow = BootNow,
    .Busy = &gBusy,
};

EFI_STATUS OpenBootOptions() {
  RETURN_IF_ERROR(BuildRecords());
  RETURN_IF_ERROR(LoadBootOrder());
  PublishBootNowCount();
  gVariableCount = kStoreCount;
  return EFI_SUCCESS;
}

void CloseBootOptions() {
  gVariableCount = 0;
  gBootOrder = nullptr;
  gOptionCount = 0;
  gOptions = nullptr;
}

void RequestBoot(uint8_t option) {
  gSession.BootOverride = option;
  LeaveSetup();
}

}  // namespace engine
