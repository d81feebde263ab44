// The virtual board as an image of its own, for firmware that is not ours. It gives the other images the same
// connector as the hosted core does, over the same chip models. The flash and the CMOS come from the stick and go back
// to it before the machine resets, so that a saved setting outlives the reset.
//
// The board serves the operating system too, since the runtime variable driver reaches the flash through it. The stick
// and the console are the firmware's boot services, so from the end of those on the board says nothing and keeps what
// the operating system wrote only until the machine goes off. At the virtual address change it converts the functions
// that it hands out and calls; its chip models keep the runtime memory they were made in.
#include <bit>

#include "lib/module.h"
#include "lib/print.h"
#include "lib/protocols.h"
#include "platform/board/board.h"
#include "platform/board/flash_layout.h"
#include "platform/emulated/stick.h"
#include "uefi/event_groups.h"

namespace {

constexpr const char16_t* kFlashFile = u"\\FLASH.BIN";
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

void SaveStorage() {
  if (IsError(stick::Write(kFlashFile, gStorage.Flash)) || IsError(stick::Write(kCmosFile, gStorage.Cmos))) {
    stick::Say(u"VirtualBoard: the flash could not be saved to the stick");
  } else {
    stick::Say(u"VirtualBoard: flash saved");
  }
}

void ResetAfterSaving(EFI_RESET_TYPE type, EFI_STATUS status, size_t size, const void* data) {
  if (!gBootServicesEnded) SaveStorage();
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
      connector.AreaCleared);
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

EFI_STATUS LoadStorage() {
  gStorage.Flash = TRY(AllocatePages(FLASH_SIZE, EfiRuntimeServicesData));
  gStorage.Cmos = TRY(AllocatePages(kCmosSize, EfiRuntimeServicesData)).first(kCmosSize);
  if (EFI_STATUS status = stick::ReadInto(kFlashFile, gStorage.Flash); IsError(status)) {
    stick::Say(u"VirtualBoard: the stick has no flash image of the right size");
    return status;
  }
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
