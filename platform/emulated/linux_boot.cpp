#include "platform/emulated/linux_boot.h"

#include "lib/device_path.h"
#include "lib/protocols.h"
#include "platform/boot/sequence.h"
#include "platform/emulated/stick.h"
#include "uefi/loaded_image.h"

namespace linux_boot {
namespace {

constexpr const char16_t* kKernelFile = u"\\LINUX\\VMLINUZ.EFI";
// The kernel's loader reads the initramfs named here from the device that the kernel came from.
constexpr char16_t kCommandLine[] = u"initrd=\\LINUX\\INITRD.IMG console=ttyS0 quiet panic=-1";

}  // namespace

bool IsOnStick() { return stick::Exists(kKernelFile); }

EFI_STATUS Boot(EFI_HANDLE device) {
  PoolPtr path = TRY(AppendFilePath(DevicePathOf(device), kKernelFile));
  EFI_HANDLE image = nullptr;
  RETURN_IF_ERROR(gBS->LoadImage(false, gImageHandle, path.Get(), nullptr, 0, &image));
  auto* loaded = TRY(HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image, gEfiLoadedImageProtocolGuid));
  loaded->LoadOptions = const_cast<char16_t*>(kCommandLine);
  loaded->LoadOptionsSize = sizeof kCommandLine;
  // The firmware's boot manager would do the same before it starts a boot option.
  boot::SignalReadyToBoot();
  // The firmware describes the sections only of the runtime images that it loaded before the end of DXE, and calls
  // the code of every later one, ours among them, not executable. Without its table the operating system maps
  // runtime code as executable and runtime data as not.
  RETURN_IF_ERROR(gBS->InstallConfigurationTable(&gEfiMemoryAttributesTableGuid, nullptr));
  stick::Say(u"Launcher: starting Linux");
  return gBS->StartImage(image, nullptr, nullptr);
}

}  // namespace linux_boot
