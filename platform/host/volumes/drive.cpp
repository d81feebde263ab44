/*
 * Publishes a volume to the firmware as a piece of hardware. Connect builds the device paths and
 * installs them along with the file system it is given; on USB it also installs a protocol whose
 * calls are answered here from the volume's options. The paths and the language live in the object
 * and are handed out by pointer, so the Drive has to stay in place for as long as the firmware
 * uses them.
 */
#include "platform/host/volumes/drive.h"

#include "platform/host/core/core.h"
#include "uefi/device_path.h"

namespace host {
namespace {

constexpr PCI_DEVICE_PATH kUsbController = {.Function = 3, .Device = 0x08};
constexpr PCI_DEVICE_PATH kSataController = {.Function = 0, .Device = 0x11};
constexpr uint16_t kNoPortMultiplier = 0xFFFF;
constexpr uint64_t kSectorSize = 512;
constexpr uint64_t kFirstSector = 2048;

constexpr uint8_t kDeviceDescriptorType = 1;
constexpr uint8_t kVendorString = 1;
constexpr uint8_t kProductString = 2;

// Start and size count 512-byte sectors, rounded down: a capacity of 1 MiB becomes 2048. Both type
// fields follow one flag, since a GUID signature belongs with GPT and a 32-bit one with MBR.
HARDDRIVE_DEVICE_PATH PartitionNode(const VolumeOptions& options) {
  const bool gpt = options.Table == PartitionTable::Gpt;
  HARDDRIVE_DEVICE_PATH node{};
  node.PartitionNumber = options.Partition;
  node.PartitionStart = kFirstSector;
  node.PartitionSize = options.Capacity / kSectorSize;
  StoreUnaligned(node.Signature, options.Signature);
  node.MBRType = gpt ? MBR_TYPE_EFI_PARTITION_TABLE_HEADER : MBR_TYPE_PCAT;
  node.SignatureType = gpt ? SIGNATURE_TYPE_GUID : SIGNATURE_TYPE_MBR;
  return node;
}

}  // namespace

// The nodes run from the root bridge through the controller to the port, then to the partition if
// there is one. The end node has to come last, as readers of a device path walk until they meet
// it.
std::vector<uint8_t> Drive::BuildPath(PartitionTable table) const {
  std::vector<uint8_t> path;
  const auto append = [&path](const auto& node) {
    path.insert(path.end(), BytesOf(node).begin(), BytesOf(node).end());
  };
  append(ACPI_HID_DEVICE_PATH{.HID = EISA_ID_PCI_ROOT, .UID = 0});
  if (options_.Bus == DriveBus::Usb) {
    append(kUsbController);
    append(USB_DEVICE_PATH{.ParentPortNumber = port_, .InterfaceNumber = 0});
  } else {
    append(kSataController);
    append(SATA_DEVICE_PATH{.HBAPortNumber = port_, .PortMultiplierPortNumber = kNoPortMultiplier, .Lun = 0});
  }
  if (table != PartitionTable::None) append(PartitionNode(options_));
  append(END_DEVICE_PATH_NODE);
  return path;
}

void Drive::Connect(Core& core, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* fileSystem) {
  core_ = &core;
  devicePath_ = BuildPath(PartitionTable::None);
  volumePath_ = BuildPath(options_.Table);
  // The whole device comes first. With a partition table, `handle_` is later replaced by the
  // partition's handle, so the file system lands there while USB I/O stays on the device; without
  // one, a single handle carries them all.
  handle_ = core.Protocols.Publish({{&gEfiDevicePathProtocolGuid, devicePath_.data()}});
  if (options_.Bus == DriveBus::Usb) {
    usb_.Route<&Drive::GetDeviceDescriptor>(&EFI_USB_IO_PROTOCOL::UsbGetDeviceDescriptor);
    usb_.Route<&Drive::GetStringDescriptor>(&EFI_USB_IO_PROTOCOL::UsbGetStringDescriptor);
    usb_.Route<&Drive::GetSupportedLanguages>(&EFI_USB_IO_PROTOCOL::UsbGetSupportedLanguages);
    core.Protocols.Install(&handle_, &gEfiUsbIoProtocolGuid, EFI_NATIVE_INTERFACE, usb_.Get());
  }
  // A partition is a child with a handle of its own.
  if (options_.Table != PartitionTable::None) {
    handle_ = core.Protocols.Publish({{&gEfiDevicePathProtocolGuid, volumePath_.data()}});
  }
  core.Protocols.Install(&handle_, &gEfiSimpleFileSystemProtocolGuid, EFI_NATIVE_INTERFACE, fileSystem);
}

EFI_STATUS Drive::GetDeviceDescriptor(EFI_USB_DEVICE_DESCRIPTOR* descriptor) {
  if (descriptor == nullptr) return EFI_INVALID_PARAMETER;
  *descriptor = {};
  descriptor->Length = sizeof *descriptor;
  descriptor->DescriptorType = kDeviceDescriptorType;
  // In USB, string index 0 means that there is no such string, so an empty name is not advertised.
  descriptor->StrManufacturer = options_.Vendor.empty() ? 0 : kVendorString;
  descriptor->StrProduct = options_.Product.empty() ? 0 : kProductString;
  descriptor->NumConfigurations = 1;
  return EFI_SUCCESS;
}

// The text is copied with its terminator into pool memory because callers of this protocol free
// it: a name of 4 characters takes 10 bytes.
EFI_STATUS Drive::GetStringDescriptor(uint16_t language, uint8_t index, char16_t** text) {
  if (language != language_ || (index != kVendorString && index != kProductString)) return EFI_NOT_FOUND;
  const std::u16string& name = index == kVendorString ? options_.Vendor : options_.Product;
  *text = static_cast<char16_t*>(core_->Pool.Duplicate(name.c_str(), (name.size() + 1) * sizeof(char16_t)));
  return *text != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// The size is in bytes, so one language gives 2. The table stays the drive's own.
EFI_STATUS Drive::GetSupportedLanguages(uint16_t** languages, uint16_t* tableSize) {
  *languages = &language_;
  *tableSize = sizeof language_;
  return EFI_SUCCESS;
}

}  // namespace host
