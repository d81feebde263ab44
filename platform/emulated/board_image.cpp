// The virtual board as an image of its own, for firmware that is not ours. It gives the other images the same
// connector as the hosted core does, over the same chip models.
//
// The flash part holds its bytes in the machine's flash device: a PCI device whose memory the emulator keeps in a file
// on the host, so that what anybody writes, the operating system too, outlives a power-off as it would in a board's
// flash. The CMOS comes from the stick and goes back to it before the machine resets.
//
// The board serves the operating system too, since the runtime variable driver reaches the flash through it. The stick
// and the console are the firmware's boot services, so from the end of those on the board says nothing. At the virtual
// address change it converts the functions that it hands out and calls; its chip models keep the runtime memory they
// were made in, and the flash device's memory, which the board marks as runtime memory for the operating system to
// map, at its physical address.
#include <bit>

#include "lib/module.h"
#include "lib/print.h"
#include "lib/protocols.h"
#include "platform/board/board.h"
#include "platform/board/flash_layout.h"
#include "platform/emulated/stick.h"
#include "uefi/dxe_services.h"
#include "uefi/event_groups.h"
#include "uefi/pci_io.h"

namespace {

constexpr const char16_t* kCmosFile = u"\\CMOS.BIN";
// With this file on the stick, every text that the firmware draws goes to the console too, for a test to wait on.
constexpr const char16_t* kShowTextsFile = u"\\SHOWTEXT";
constexpr size_t kDebugLineLength = 300;

// What the board asks of whoever runs it, answered with the firmware's own reset.
class Owner final : public BoardOwner {
 public:
  void OnReset(ResetKind kind) override {
    gRT->ResetSystem(kind == ResetKind::Warm ? EfiResetWarm : EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
  void OnPowerCut() override { gRT->ResetSystem(EfiResetCold, EFI_ABORTED, 0, nullptr); }
  void OnHalt() override;
};

constinit Owner gOwner;
constinit BoardStorage gStorage;
constinit Board* gBoard = nullptr;
constinit VIRTUAL_BOARD_PROTOCOL gBoardConnection = {};  // as the board gives it
constinit VIRTUAL_BOARD_PROTOCOL gConnector = {};        // as the modules get it
constinit decltype(EFI_RUNTIME_SERVICES::ResetSystem) gFirmwareReset = nullptr;
constinit bool gBootServicesEnded = false;

void Owner::OnHalt() {
  if (gBootServicesEnded) {
    __builtin_ia32_pause();
  } else {
    gBS->Stall(1000);
  }
}

void Say(const char16_t* line) {
  if (!gBootServicesEnded) stick::Say(line);
}

// The board's time passes only when somebody spends it; here it follows the machine's own clock, as the processor's
// counter measures it against the firmware's stall.
constexpr uint64_t kCalibrationMicroseconds = 20000;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
constinit uint64_t gCounterStart = 0;
constinit uint64_t gCounterHertz = 0;

void CalibrateClock() {
  const uint64_t start = __builtin_ia32_rdtsc();
  gBS->Stall(kCalibrationMicroseconds);
  gCounterHertz = (__builtin_ia32_rdtsc() - start) * (1'000'000 / kCalibrationMicroseconds);
  gCounterStart = __builtin_ia32_rdtsc();
}

void FollowRealTime() {
  const uint64_t ticks = __builtin_ia32_rdtsc() - gCounterStart;
  const uint64_t now =
      ticks / gCounterHertz * kNanosecondsPerSecond + ticks % gCounterHertz * kNanosecondsPerSecond / gCounterHertz;
  VirtualClock& clock = gBoard->Clock();
  if (now > clock.Now()) clock.Advance(now - clock.Now());
}

void SaveCmos() {
  if (IsError(stick::Write(kCmosFile, gStorage.Cmos))) {
    stick::Say(u"VirtualBoard: the CMOS could not be saved to the stick");
  } else {
    stick::Say(u"VirtualBoard: CMOS saved");
  }
}

void ResetAfterSaving(EFI_RESET_TYPE type, EFI_STATUS status, size_t size, const void* data) {
  if (!gBootServicesEnded) SaveCmos();
  gFirmwareReset(type, status, size, data);
}

template <typename Function>
void ConvertFunction(Function& function) {
  auto* address = std::bit_cast<void*>(function);
  ConvertPointer(EFI_OPTIONAL_PTR, &address);
  function = std::bit_cast<Function>(address);
}

void ConvertConnector(VIRTUAL_BOARD_PROTOCOL& connector) {
  [](auto&... functions) { (ConvertFunction(functions), ...); }(
      connector.Read, connector.Write, connector.ReadBlock, connector.Cpuid, connector.ReadTsc, connector.SoftwareSmi,
      connector.SetInterrupts, connector.SetCache, connector.Halt, connector.DebugText, connector.TextDrawn,
      connector.AreaCleared, connector.PointerDrawn);
}

void OnVirtualAddressChange(EFI_EVENT, void*) {
  ConvertConnector(gConnector);
  ConvertConnector(gBoardConnection);
  ConvertFunction(gFirmwareReset);
  ConvertAddress(gBoard);
}

EFI_STATUS FollowBootPhases() {
  const EFI_EVENT ended =
      TRY(OnEventGroup(gEfiEventExitBootServicesGuid, [](EFI_EVENT, void*) { gBootServicesEnded = true; }));
  if (OnEventGroup(gEfiEventVirtualAddressChangeGuid, OnVirtualAddressChange)) return EFI_SUCCESS;
  gBS->CloseEvent(ended);
  return EFI_OUT_OF_RESOURCES;
}

// The emulator's shared memory device, which the machine is given as its flash; its memory is the third BAR.
constexpr uint16_t kFlashDeviceVendor = 0x1AF4;
constexpr uint16_t kFlashDeviceId = 0x1110;

struct [[gnu::packed]] PCI_DEVICE_HEADER {
  uint16_t VendorId;
  uint16_t DeviceId;
  uint16_t Command;
  uint16_t Status;
  uint8_t Class[4];
  uint8_t Misc[4];
  uint32_t Bars[6];
};
constexpr uint32_t kMemoryBar = 2;
constexpr uint16_t kCommandMemorySpace = 1 << 1;
constexpr uint32_t kBar64BitMemory = 0b100;
constexpr uint32_t kBarTypeBits = 0b110;
constexpr uint32_t kBarFlagBits = 0xF;

template <typename T>
EFI_STATUS ReadConfiguration(EFI_PCI_IO_PROTOCOL& device, size_t offset, T& value) {
  return device.ReadConfiguration(&device, EfiPciWidthUint32, static_cast<uint32_t>(offset), sizeof(T) / 4, &value);
}

template <typename Word>
EFI_STATUS WriteConfiguration(EFI_PCI_IO_PROTOCOL& device, size_t offset, Word value) {
  constexpr EFI_PCI_IO_PROTOCOL_WIDTH kWidth = sizeof(Word) == sizeof(uint16_t) ? EfiPciWidthUint16 : EfiPciWidthUint32;
  return device.WriteConfiguration(&device, kWidth, static_cast<uint32_t>(offset), 1, &value);
}

// The size that the device decodes, found the standard way: all ones written to the BAR read back with the bits of
// the size cleared. Decoding is off while the BAR holds them.
Result<uint64_t> SizeOfMemoryBar(EFI_PCI_IO_PROTOCOL& device, const PCI_DEVICE_HEADER& header) {
  constexpr size_t kLow = offsetof(PCI_DEVICE_HEADER, Bars) + kMemoryBar * sizeof(uint32_t);
  constexpr size_t kHigh = kLow + sizeof(uint32_t);
  constexpr size_t kCommand = offsetof(PCI_DEVICE_HEADER, Command);
  RETURN_IF_ERROR(WriteConfiguration(device, kCommand, static_cast<uint16_t>(header.Command & ~kCommandMemorySpace)));
  RETURN_IF_ERROR(WriteConfiguration(device, kLow, UINT32_MAX));
  RETURN_IF_ERROR(WriteConfiguration(device, kHigh, UINT32_MAX));
  uint32_t low = 0;
  uint32_t high = 0;
  RETURN_IF_ERROR(ReadConfiguration(device, kLow, low));
  RETURN_IF_ERROR(ReadConfiguration(device, kHigh, high));
  RETURN_IF_ERROR(WriteConfiguration(device, kLow, header.Bars[kMemoryBar]));
  RETURN_IF_ERROR(WriteConfiguration(device, kHigh, header.Bars[kMemoryBar + 1]));
  RETURN_IF_ERROR(WriteConfiguration(device, kCommand, static_cast<uint16_t>(header.Command | kCommandMemorySpace)));
  return ~((uint64_t{high} << 32) | (low & ~kBarFlagBits)) + 1;
}

Result<MutableByteView> FindFlashDevice() {
  for (const EFI_HANDLE handle : HandlesWith(gEfiPciIoProtocolGuid)) {
    EFI_PCI_IO_PROTOCOL* device = TRY(HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle, gEfiPciIoProtocolGuid));
    PCI_DEVICE_HEADER header{};
    if (IsError(ReadConfiguration(*device, 0, header)) || header.VendorId != kFlashDeviceVendor ||
        header.DeviceId != kFlashDeviceId || (header.Bars[kMemoryBar] & kBarTypeBits) != kBar64BitMemory) {
      continue;
    }
    const uint64_t base = (uint64_t{header.Bars[kMemoryBar + 1]} << 32) | (header.Bars[kMemoryBar] & ~kBarFlagBits);
    if (base == 0 || TRY(SizeOfMemoryBar(*device, header)) != FLASH_SIZE) return Fail(EFI_BAD_BUFFER_SIZE);
    return MutableByteView::At(PointerAt(base), FLASH_SIZE);
  }
  return Fail(EFI_NOT_FOUND);
}

// The operating system maps only what the memory map calls runtime memory.
EFI_STATUS MarkForRuntime(MutableByteView memory) {
  auto* services = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(gEfiDxeServicesTableGuid));
  if (services == nullptr) return EFI_NOT_FOUND;
  const EFI_PHYSICAL_ADDRESS base = AddressOf(memory.data());
  EFI_GCD_MEMORY_SPACE_DESCRIPTOR descriptor{};
  RETURN_IF_ERROR(services->GetMemorySpaceDescriptor(base, &descriptor));
  if ((descriptor.Capabilities & EFI_MEMORY_RUNTIME) == 0) {
    RETURN_IF_ERROR(
        services->SetMemorySpaceCapabilities(base, memory.size(), descriptor.Capabilities | EFI_MEMORY_RUNTIME));
  }
  return services->SetMemorySpaceAttributes(base, memory.size(), descriptor.Attributes | EFI_MEMORY_RUNTIME);
}

EFI_STATUS LoadStorage() {
  const Result<MutableByteView> flash = FindFlashDevice();
  if (!flash) {
    stick::Say(u"VirtualBoard: the machine has no flash device of %u bytes", FLASH_SIZE);
    return flash.Status();
  }
  if (const EFI_STATUS status = MarkForRuntime(*flash); IsError(status)) {
    stick::Say(u"VirtualBoard: the flash device could not be kept for the operating system, %r", status);
    return status;
  }
  gStorage.Flash = *flash;
  gStorage.Cmos = TRY(AllocatePages(kCmosSize, EfiRuntimeServicesData)).first(kCmosSize);
  if (stick::Exists(kCmosFile)) RETURN_IF_ERROR(stick::ReadInto(kCmosFile, gStorage.Cmos));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ModuleMain() {
  RETURN_IF_ERROR(LoadStorage());
  gBoard = new Board(BoardConfig{}, gStorage, gOwner);
  gConnector = gBoard->Connect();
  gBoardConnection = gConnector;
  CalibrateClock();
  gConnector.Read = [](AddressSpace space, uint64_t address, size_t width) {
    FollowRealTime();
    return gBoardConnection.Read(space, address, width);
  };
  gConnector.Write = [](AddressSpace space, uint64_t address, size_t width, uint64_t value) {
    FollowRealTime();
    gBoardConnection.Write(space, address, width, value);
  };
  gConnector.ReadTsc = [] {
    FollowRealTime();
    return gBoardConnection.ReadTsc();
  };
  gConnector.DebugText = [](const char16_t* text) {
    char16_t line[kDebugLineLength];
    size_t length = 0;
    while (text[length] != 0 && length + 1 < kDebugLineLength) {
      line[length] = text[length];
      ++length;
    }
    while (length > 0 && (line[length - 1] == u'\n' || line[length - 1] == u'\r')) --length;
    line[length] = 0;
    Say(line);
  };
  if (stick::Exists(kShowTextsFile)) {
    gConnector.TextDrawn = [](const char16_t* text, size_t length, const TextPlace&) {
      char16_t line[kDebugLineLength];
      const size_t shown = Print(line, u"VirtualBoard: drawn %s", std::u16string_view(text, length));
      for (char16_t& character : std::span(line, shown)) {
        if (character < u' ') character = u' ';  // one text, one line
      }
      if (shown > 0) Say(line);
    };
  }
  RETURN_IF_ERROR(FollowBootPhases());
  gFirmwareReset = gRT->ResetSystem;
  gRT->ResetSystem = ResetAfterSaving;
  return InstallProtocol(gVirtualBoardProtocolGuid, &gConnector);
}
