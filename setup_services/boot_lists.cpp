#include "setup_services/boot_lists.h"

#include "lib/strings.h"
#include "lib/variables.h"
#include "protocol/setup_engine/records.h"
#include "setup_services/engine_link.h"
#include "uefi/device_path.h"

namespace {

constexpr uint8_t kHardDiskType = 2;  // also stands for every UEFI option
constexpr size_t kNameLength = std::extent_v<decltype(BOOT_DEVICE_RECORD::Name)>;

struct BOOT_ORDER_ENTRY {
  uint8_t OptionNumber;
  uint8_t Reserved;
};

struct OrderedDevice {
  BOOT_DEVICE_RECORD Record;
  size_t Position;  // in the boot order, which may have entries that are not listed
};

// Each is a pool block, or the start of one.
constinit std::span<OrderedDevice> gBootDevices;
constinit std::span<BOOT_DEVICE_RECORD> gBootNowDevices;

// Leaves the list empty when memory is short.
template <typename Entry>
void Reallocate(std::span<Entry>& list, size_t count) {
  FreePool(std::exchange(list, {}).data());
  if (count == 0) return;
  if (auto block = PoolArray<Entry>::Allocate(count)) list = block->Release();
}

std::span<BOOT_ORDER_ENTRY> BootOrder() {
  const MutableByteView order = Engine().Variable(ENGINE_STORE_BOOT_ORDER);
  return order.ArrayAt<BOOT_ORDER_ENTRY>(0, order.size() / sizeof(BOOT_ORDER_ENTRY)).ValueOr({});
}

const BOOT_OPTION_RECORD* FindOption(uint8_t number) {
  if (number == kBootOrderSkippedEntry) return nullptr;
  for (const BOOT_OPTION_RECORD& option : Engine().BootOptions) {
    if (option.OptionNumber == number) return &option;
  }
  return nullptr;
}

// Nothing for an option that is not a group of legacy devices.
std::optional<uint8_t> LegacyDeviceType(const BOOT_OPTION_RECORD& option) {
  constexpr uint8_t kTypeMask = 0x7F;
  constexpr uint8_t kBbsSubType = 1;
  const EFI_DEVICE_PATH_PROTOCOL* node = option.DevicePath;
  if (node == nullptr || (node->Type & kTypeMask) != BBS_DEVICE_PATH || node->SubType != kBbsSubType) return {};
  return LoadUnaligned<uint8_t>(node + 1);
}

BOOT_DEVICE_RECORD MakeRecord(uint8_t deviceType, bool isUefi, std::u16string_view name) {
  BOOT_DEVICE_RECORD record{};
  record.DeviceType = deviceType;
  record.Flags = isUefi ? BOOT_DEVICE_RECORD::kUefiOption : 0;
  CopyBytes(MutableBytesOf(record.Name), ByteView::At(name.data(), name.size() * sizeof(char16_t)));
  return record;
}

std::u16string_view NameView(const char16_t* name) { return name != nullptr ? BoundedView(name, kNameLength) : u""; }

// Tells the caller how many records there are, and whether their buffer holds them.
bool Fits(uint32_t& capacity, size_t count) { return std::exchange(capacity, count) >= count; }

}  // namespace

void SetupSvcClearBootDeviceList() { Reallocate(gBootDevices, 0); }

void SetupSvcBuildBootDeviceList() {
  Reallocate(gBootDevices, Engine().BootOptions.size());
  const std::span<const BOOT_ORDER_ENTRY> order = BootOrder();
  size_t count = 0;
  for (size_t position = 0; position < gBootDevices.size() && position < order.size(); ++position) {
    const BOOT_OPTION_RECORD* option = FindOption(order[position].OptionNumber);
    if (option == nullptr) continue;
    const std::u16string_view name = NameView(Engine().Protocol->GetDisplayName(option));
    OrderedDevice& device = gBootDevices[count++];
    device = {MakeRecord(LegacyDeviceType(*option).value_or(kHardDiskType), name.starts_with(u"UEFI: "), name),
              position};
    device.Record.OptionNumber = order[position].OptionNumber;
  }
  gBootDevices = gBootDevices.first(count);
}

void SetupSvcBuildBootNowList() {
  const auto variable = ReadVariableBytes(u"BootNowCount", gBootNowCountVariableGuid);
  if (!variable) return;
  const auto wanted = variable->Bytes().Load<uint16_t>();
  if (!wanted) return;
  Reallocate(gBootNowDevices, *wanted);

  size_t count = 0;
  const auto append = [&](const BOOT_DEVICE_RECORD& record) {
    if (count < gBootNowDevices.size()) gBootNowDevices[count++] = record;
  };
  for (const BOOT_OPTION_RECORD& option : Engine().BootOptions) {
    if (const std::optional<uint8_t> type = LegacyDeviceType(option)) {
      for (const BOOT_LEGACY_DEVICE& device : std::span(option.LegacyDevices, option.LegacyDeviceCount))
        append(MakeRecord(*type, false, BoundedView(device.Name, std::size(device.Name))));
    } else {
      append(MakeRecord(kHardDiskType, true, NameView(option.Name)));
    }
  }
}

uint32_t SetupSvcGetBootDeviceList(uint32_t* count, BOOT_DEVICE_RECORD* records) {
  if (!Fits(*count, gBootDevices.size())) return SETUP_HOOK_BUFFER_TOO_SMALL;
  for (const OrderedDevice& device : gBootDevices) *records++ = device.Record;
  return SETUP_HOOK_SUCCESS;
}

uint32_t SetupSvcSetBootDeviceList(uint32_t count, const BOOT_DEVICE_RECORD* records) {
  if (count != gBootDevices.size()) return SETUP_HOOK_FAILED;
  const std::span<BOOT_ORDER_ENTRY> order = BootOrder();
  // The engine gives its variables up when setup closes.
  if (count != 0 && gBootDevices.back().Position >= order.size()) return SETUP_HOOK_FAILED;
  for (OrderedDevice& device : gBootDevices) {
    device.Record = *records++;
    order[device.Position].OptionNumber = device.Record.OptionNumber;
  }
  return SETUP_HOOK_SUCCESS;
}

uint32_t SetupSvcGetBootNowList(uint32_t* count, BOOT_DEVICE_RECORD* records) {
  if (!Fits(*count, gBootNowDevices.size())) return SETUP_HOOK_BUFFER_TOO_SMALL;
  CopyMem(records, gBootNowDevices.data(), gBootNowDevices.size_bytes());
  return SETUP_HOOK_SUCCESS;
}

uint32_t SetupSvcBootNow(uint32_t option, uint64_t /*ignored*/, uint64_t first, uint64_t second) {
  if (Engine().Protocol == nullptr) return SETUP_HOOK_FAILED;
  Engine().Protocol->BootNow(static_cast<uint8_t>(option), true, first, second);
  return SETUP_HOOK_SUCCESS;
}
