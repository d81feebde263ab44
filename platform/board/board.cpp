/*
 * Builds a simulated board from chips and routes the firmware's hardware accesses to them. The
 * constructor fits the chips in a fixed order and then resets them in that order; the destructor
 * deletes them in reverse. Each chip sits in a socket under a type number, by which it is found
 * again. Connect() makes one board current through a global pointer and returns callbacks that
 * work on that board, so it has to run before they are used, and connecting another board
 * redirects them all.
 */
#include "platform/board/board.h"

#include "platform/board/board_controller.h"
#include "platform/board/clock_generator.h"
#include "platform/board/cmos.h"
#include "platform/board/dimm_pmics.h"
#include "platform/board/environment_controllers.h"
#include "platform/board/fch_gpio.h"
#include "platform/board/fch_pm_ports.h"
#include "platform/board/fch_registers.h"
#include "platform/board/gpio_block.h"
#include "platform/board/hpet.h"
#include "platform/board/i2c_master.h"
#include "platform/board/interrupt_controllers.h"
#include "platform/board/management_network.h"
#include "platform/board/nor_flash.h"
#include "platform/board/pci_config_ports.h"
#include "platform/board/pci_function.h"
#include "platform/board/pm_timer.h"
#include "platform/board/post_display.h"
#include "platform/board/power_button.h"
#include "platform/board/power_states.h"
#include "platform/board/processor.h"
#include "platform/board/rail_controllers.h"
#include "platform/board/reset_control.h"
#include "platform/board/rgb_controller.h"
#include "platform/board/smbus_controller.h"
#include "platform/board/smi_port.h"
#include "platform/board/spi_controller.h"
#include "platform/board/straps.h"
#include "platform/board/super_io_chip.h"
#include "platform/board/voltage_regulator.h"
#include "platform/board/watchdogs.h"

namespace {

// A chip may Get() the ones before it.
void FitChips(Board& board) {
  // Moving a line up can break a chip that looks for an earlier one, because Find() traps when the
  // type is not fitted yet. The order also decides which chip is reset first.
  board.Fit<Processor>();
  board.Fit<ManagementNetwork>();
  board.Fit<PowerStates>();
  board.Fit<Straps>();
  board.Fit<NorFlash>();
  board.Fit<SpiFlashPart>();
  board.Fit<RgbController>();

  // The chipset
  board.Fit<FchRegisters>();
  board.Fit<InterruptControllers>();
  board.Fit<PmTimer>();
  board.Fit<Hpet>();
  board.Fit<Cmos>();
  board.Fit<PostDisplay>();
  board.Fit<PciConfigPorts>();
  board.Fit<ResetControl>();
  board.Fit<SmiPort>();
  board.Fit<PowerButton>();
  board.Fit<SpiController>();
  board.Fit<FchPmPorts>();
  board.Fit<FchGpio>();
  board.Fit<GpioBlock>();
  board.Fit<SmbusHost>();
  board.Fit<AsfController>();
  board.Fit<BoardI2c>();
  board.Fit<SharedI2c>();

  // Clocks and voltages
  board.Fit<PrimarySuperIo>();
  board.Fit<SecondarySuperIo>();
  board.Fit<ClockGenerator>();
  board.Fit<VoltageRegulator>();
  board.Fit<RailControllers>();
  board.Fit<DimmPmics>();

  // Sensors, fans and watchdogs
  board.Fit<Chassis>();
  board.Fit<BoardController>();
  board.Fit<PrimaryEc>();
  board.Fit<SecondaryEc>();
  board.Fit<SmbusWatchdog>();
  board.Fit<FchWatchdog>();
  // The PCI devices come last, when all the chips above can be found.
  FitPciDevices(board);
}

// The callbacks have no context argument, so this pointer tells them which board is meant. It is
// null until the first Connect(), and the board must live as long as the callbacks are in use.
Board* gConnected;

Processor& Cpu() { return gConnected->Get<Processor>(); }

}  // namespace

Board::Board(const BoardConfig& config, const BoardStorage& storage, BoardOwner& owner)
    : config_(config), storage_(storage), owner_(owner) {
  // The configuration, storage and owner are already set here, so chips can use them while being
  // fitted. The reset waits until the last chip is in place.
  FitChips(*this);
  Reset(ResetKind::PowerOn);
}

// Deleting from the end destroys a chip before the earlier ones it may refer to. The count drops
// before each delete, so Find() no longer sees the chip that is going.
Board::~Board() {
  while (count_ > 0) delete sockets_[--count_].Occupant;
}

// The board takes ownership of the chip and deletes it in the destructor. A full board traps
// instead of writing past the sockets.
void Board::Adopt(uint64_t type, Chip* chip) {
  if (count_ == kMaxChips) __builtin_trap();
  sockets_[count_++] = {type, chip};
}

Chip& Board::Find(uint64_t type, size_t instance) const {
  for (const Socket& socket : std::span(sockets_, count_)) {
    // The instance number counts down on sockets of the right type alone, since a mismatch ends
    // the condition early. For instance 1 the first match lowers it to 0 and the second match is
    // returned. When none is left the function traps, so callers need no check.
    if (socket.Type == type && instance-- == 0) return *socket.Occupant;
  }
  __builtin_trap();
}

void Board::Reset(ResetKind kind) {
  for (const Socket& socket : std::span(sockets_, count_)) socket.Occupant->Reset(kind);
}

VIRTUAL_BOARD_PROTOCOL Board::Connect() {
  gConnected = this;
  // None of the lambdas captures anything, so they can serve as plain function pointers. Cpuid
  // ignores its second argument, the setters for interrupts and cache return the previous state so
  // that a caller can restore it, and the text and drawing callbacks do nothing.
  return {
      .Read = [](AddressSpace space, uint64_t address,
                 size_t width) { return gConnected->bus_.Read(space, address, width); },
      .Write = [](AddressSpace space, uint64_t address, size_t width,
                  uint64_t value) { gConnected->bus_.Write(space, address, width, value); },
      .ReadBlock = [](uint64_t address, void* destination,
                      size_t size) { gConnected->bus_.ReadBlock(address, destination, size); },
      .Cpuid = [](uint32_t leaf, uint32_t) { return Cpu().Identify(leaf); },
      .ReadTsc = [] { return Cpu().ReadTsc(); },
      .SoftwareSmi = [](uint16_t port, SmiRegisters* registers) { gConnected->Get<SmiPort>().Raise(port, *registers); },
      .SetInterrupts = [](bool enabled) { return std::exchange(Cpu().Current().InterruptsEnabled, enabled); },
      .SetCache = [](bool enabled) { return std::exchange(Cpu().Current().CacheEnabled, enabled); },
      .Halt = [] { gConnected->owner_.OnHalt(); },
      .DebugText = [](const char16_t*) {},
      .TextDrawn = [](const char16_t*, size_t, const TextPlace&) {},
      .AreaCleared = [](const ScreenArea&) {},
      .PointerDrawn = [](const ScreenArea&) {},
  };
}
