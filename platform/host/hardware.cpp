/*
 * Joins the board and devices to the core of each new boot, and carries the board's resets, power
 * cuts and halts back to the running firmware. Firmware calls go through connector_, whose
 * wrappers add yields or SMM access to memory before board_ does the work, or report drawing to
 * Screen. The wrappers capture nothing, so they find the object through gHardware and its runner_,
 * which Connect sets before it publishes anything.
 */
#include "platform/host/hardware.h"

#include <cstdio>
#include <cstdlib>

#include "platform/board/smi_port.h"
#include "platform/host/fatal.h"
#include "platform/host/runner.h"
#include "platform/host/unicode.h"

namespace host {
namespace {

Hardware* gHardware = nullptr;

// SMM goes on using physical addresses after the operating system has taken them from everybody else.
template <typename Action>
void AsSmi(Arena& memory, Action action) {
  // The earlier setting is put back rather than a plain false, so access that was allowed before
  // the SMI stays allowed after it.
  const bool allowed = memory.SetPhysicalAccess(true);
  action();
  memory.SetPhysicalAccess(allowed);
}

void LogDebugText(const char16_t* text) {
  static const bool echo = std::getenv("FIRMWARE_DEBUG") != nullptr;
  if (echo) std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
  gHardware->DebugLog.emplace_back(text);
}

}  // namespace

// freshStorage_ is declared ahead of Board, so its flash is already mapped when its view is taken
// here.
Hardware::Hardware(const Options& options)
    : Board(options.Board, options.Storage.value_or(freshStorage_.View()), *this),
      Clock(Board.Clock(), options.StartTime),
      Screen(options.ScreenModes) {
  for (const VolumeOptions& volume : options.Volumes) AddVolume(volume);
}

Volume& Hardware::AddVolume(const VolumeOptions& options) { return Volumes.emplace_back(options, Volumes.size()); }

void Hardware::Connect(Runner& runner) {
  runner_ = &runner;
  Core& core = runner.GetCore();
  ConnectBoard();
  Screen.Connect(core);
  Console.Connect(core);
  Keyboard.Connect(core);
  Tablet.Connect(core);
  Mouse.Connect(core);
  for (Volume& volume : Volumes) volume.Connect(core);
}

void Hardware::ConnectBoard() {
  gHardware = this;
  // Both start out equal, so an entry not replaced below goes straight to the board.
  connector_ = board_ = Board.Connect();
  connector_.Read = [](AddressSpace space, uint64_t address, size_t width) {
    // A loop that polls a register may neither wait nor stall, so the read itself has to hand
    // control back.
    gHardware->runner_->YieldIfBusyForLong();
    return gHardware->board_.Read(space, address, width);
  };
  connector_.Write = [](AddressSpace space, uint64_t address, size_t width, uint64_t value) {
    const auto write = [&] { gHardware->board_.Write(space, address, width, value); };
    space == AddressSpace::Port&& address == SmiPort::kPort ? AsSmi(gHardware->runner_->GetCore().Pages, write)
                                                            : write();
  };
  connector_.SoftwareSmi = [](uint16_t port, SmiRegisters* registers) {
    AsSmi(gHardware->runner_->GetCore().Pages, [&] { gHardware->board_.SoftwareSmi(port, registers); });
  };
  connector_.DebugText = LogDebugText;
  connector_.TextDrawn = [](const char16_t* text, size_t length, const TextPlace& place) {
    gHardware->Screen.TextDrawn({text, length}, place);
  };
  connector_.AreaCleared = [](const ScreenArea& area) { gHardware->Screen.AreaCleared(area); };
  connector_.PointerDrawn = [](const ScreenArea& area) { gHardware->Screen.PointerDrawn(area); };
  runner_->GetCore().Protocols.Publish({{&gVirtualBoardProtocolGuid, &connector_}});
}

void Hardware::Stop(Outcome why) {
  if (runner_ == nullptr) Fatal("the board stopped the firmware before there was any");
  runner_->Stop(why);
}

}  // namespace host
