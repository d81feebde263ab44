// Everything in the computer that outlives a reset.
#pragma once

#include <deque>

#include "platform/host/core/real_time_clock.h"
#include "platform/host/devices/keyboard.h"
#include "platform/host/devices/pointers.h"
#include "platform/host/devices/text_console.h"
#include "platform/host/fresh_storage.h"
#include "platform/host/options.h"
#include "platform/host/outcome.h"

namespace host {

class Runner;

class Hardware final : BoardOwner {
  FreshStorage freshStorage_;

 public:
  explicit Hardware(const Options& options);

  // Publishes the board and the devices in a new boot.
  void Connect(Runner& runner);
  Volume& AddVolume(const VolumeOptions& options);

  ::Board Board;
  RealTimeClock Clock;
  host::Screen Screen;
  TextConsole Console;
  host::Keyboard Keyboard;
  host::Tablet Tablet{Screen};
  host::Mouse Mouse;
  std::deque<Volume> Volumes;
  std::vector<std::u16string> DebugLog;

 private:
  void ConnectBoard();
  [[noreturn]] void Stop(Outcome why);
  void OnReset(ResetKind kind) override { Stop(kind == ResetKind::Warm ? Outcome::WarmReset : Outcome::ColdReset); }
  void OnPowerCut() override { Stop(Outcome::PowerCut); }
  void OnHalt() override { Stop(Outcome::Halted); }

  Runner* runner_ = nullptr;
  VIRTUAL_BOARD_PROTOCOL board_{};      // as the board gives it
  VIRTUAL_BOARD_PROTOCOL connector_{};  // as the firmware gets it
};

}  // namespace host
