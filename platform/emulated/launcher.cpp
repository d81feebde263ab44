// Boots our modules on firmware that is not ours: it starts the virtual board from the stick, then the stand-ins and
// the drivers in the boot's own order, and opens the setup, or boots the Linux kernel when the stick carries one.
// SMM's images it loads itself, as an SMM core would (smm_images.h); the firmware loads all others.
//
// The firmware's variable services are set aside: our variable drivers take over the runtime table as they would on a
// board, so that every module and the operating system use our store on the board's flash. The firmware's own store
// stays in its memory, unused. Leaving the setup without a save switches the machine off, since the firmware's boot
// manager would find none of its boot options in our store.
#include "lib/debug.h"
#include "lib/device_path.h"
#include "lib/hardware.h"
#include "lib/module.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/boot/sequence.h"
#include "platform/emulated/forms_check.h"
#include "platform/emulated/linux_boot.h"
#include "platform/emulated/smm_images.h"
#include "platform/emulated/stick.h"
#include "platform/emulated/variable_bench.h"
#include "record/setup_data.h"
#include "uefi/loaded_image.h"
#include "uefi/pcd.h"

namespace {

constexpr std::u16string_view kBoardModule = u"VirtualBoard";
constexpr std::u16string_view kModuleFolder = u"\\MODULES\\";
constexpr size_t kPathLength = 64;
// Files on the stick that ask for a check in place of the setup.
constexpr const char16_t* kFormsMark = u"\\FORMS";
constexpr const char16_t* kBenchMark = u"\\VARBENCH";

// Modules whose job the firmware already does with the real machine's hardware.
constexpr std::string_view kLeftOut[] = {
    "PciHostBridgeDriver",  // the firmware owns the host bridge and enumerates the bus itself
    "PciBus",
    "AcpiTables",  // the firmware builds the machine's ACPI tables and publishes its own table protocol
};

using stick::Say;

constexpr uint64_t kInterruptFlag = 1 << 9;

uint64_t ProcessorFlags() {
  uint64_t flags = 0;
  asm volatile("pushfq; popq %0" : "=r"(flags));
  return flags;
}

// Once the SMM base protocol appears, the firmware leaves the processor's interrupts masked after a module starts, and
// its timer stops with them. The console says after which module that happened.
void ReportMaskedInterrupts(bool wereEnabled, std::u16string_view name) {
  if (wereEnabled && (ProcessorFlags() & kInterruptFlag) == 0) Say(u"Launcher: interrupts are masked after %s", name);
}

bool IsLeftOut(std::string_view name) {
  for (const std::string_view left : kLeftOut) {
    if (left == name) return true;
  }
  return false;
}

// The firmware's configuration database speaks the same protocol as ours over other token numbers, and a module takes
// the first it finds. The firmware's own modules keep theirs, which they found when they started.
EFI_STATUS HideFirmwarePcds() {
  for (const EFI_HANDLE handle : HandlesWith(gPcdProtocolGuid)) {
    void* database = TRY(HandleProtocol<void>(handle, gPcdProtocolGuid));
    RETURN_IF_ERROR(gBS->UninstallProtocolInterface(handle, &gPcdProtocolGuid, database));
  }
  return EFI_SUCCESS;
}

// Where a module lies on the stick.
struct ModuleFile {
  explicit ModuleFile(std::u16string_view name) { Print(Path, u"%s%s.efi", kModuleFolder, name); }
  char16_t Path[kPathLength];
};

// Loads the module from the stick by its path, so that it knows where it came from.
EFI_STATUS StartModule(EFI_HANDLE device, std::u16string_view name) {
  const ModuleFile file(name);
  PoolPtr path = TRY(AppendFilePath(DevicePathOf(device), file.Path));
  EFI_HANDLE image = nullptr;
  RETURN_IF_ERROR(gBS->LoadImage(false, gImageHandle, path.Get(), nullptr, 0, &image));
  const auto* loaded = TRY(HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image, gEfiLoadedImageProtocolGuid));
  Say(u"Launcher: %s at %p", name, loaded->ImageBase);
  return gBS->StartImage(image, nullptr, nullptr);
}

void StartModules(EFI_HANDLE device) {
  for (const std::string_view module : boot::Modules()) {
    char16_t name[kPathLength] = {};
    for (size_t i = 0; i < module.size() && i + 1 < kPathLength; ++i) name[i] = static_cast<char16_t>(module[i]);
    if (IsLeftOut(module)) {
      Say(u"Launcher: %s left to the firmware", name);
      continue;
    }
    if (!stick::Exists(ModuleFile(name).Path)) {
      Say(u"Launcher: %s is not on the stick", name);
    } else {
      const bool interrupts = (ProcessorFlags() & kInterruptFlag) != 0;
      const EFI_STATUS status = smm_images::IsSmmImage(module) ? smm_images::Start(device, name, ModuleFile(name).Path)
                                                               : StartModule(device, name);
      Say(u"Launcher: %s %r", name, status);
      ReportMaskedInterrupts(interrupts, name);
    }
  }
}

// One line that a test can compare between boots.
void ShowSetup() {
  SETUP_DATA setup{};
  const Result<size_t> size = ReadVariableInto(kSetupVariableName, gSetupVariableGuid, MutableBytesOf(setup));
  if (!size) {
    Say(u"Launcher: Setup %r", size.Status());
    return;
  }
  char16_t line[2 * sizeof setup + 32];
  size_t at = Print(line, u"Launcher: Setup ");
  for (const uint8_t byte : BytesOf(setup).first(*size)) at += Print(std::span(line).subspan(at), u"%02x", byte);
  stick::Say(line);
}

}  // namespace

EFI_STATUS ModuleMain() {
  Say(u"Launcher: starting");
  const FirmwareVariables firmwareVariables = KeepFirmwareVariables();
  const EFI_HANDLE device = TRY(stick::Device());
  const EFI_STATUS board = StartModule(device, kBoardModule);
  Say(u"Launcher: %s %r", kBoardModule, board);
  RETURN_IF_ERROR(board);
  ConnectHardware();
  RETURN_IF_ERROR(HideFirmwarePcds());
  StartModules(device);
  if (stick::Exists(kFormsMark)) {
    Say(u"Launcher: the forms check ended, %r", CheckFormsOnFirmware(device));
    gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  }
  if (stick::Exists(kBenchMark)) {
    Say(u"Launcher: the variable benchmark ended, %r", CompareGetVariable(firmwareVariables));
    gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  }
  ShowSetup();
  if (linux_boot::IsOnStick()) {
    Say(u"Launcher: Linux gave control back, %r", linux_boot::Boot(device));
    gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  }
  Say(u"Launcher: entering the setup");
  const EFI_STATUS status = boot::EnterSetup();
  Say(u"Launcher: the setup was left, %r", status);
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return status;
}
