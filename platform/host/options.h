// How a computer is put together, and how far it starts by itself.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/board/board.h"
#include "platform/host/devices/screen_types.h"
#include "platform/host/volumes/volume.h"

namespace host {

// Runs on the firmware's stack at every boot, where the module has its turn, whether or not the module is loaded.
struct ModuleHook {
  std::string Module;
  std::function<void()> Run;
};

// Modules go by their names in platform/boot/sequence.cpp. A program whose CMake lists MODULES boots only those, with
// PlatformCore and FlashAccess.
struct Options {
  std::vector<std::string> Only{};  // when not empty, no others are loaded
  std::vector<std::string> Skip{};
  std::string StopAfter{};           // the last one to load
  std::vector<std::string> Extra{};  // modules that are not in the sequence, loaded at its end
  std::vector<ModuleHook> Before{};  // to add HOBs or stand-in protocols

  BoardConfig Board{};
  // Without this the computer gets a new board's flash and CMOS.
  std::optional<BoardStorage> Storage{};
  std::chrono::sys_seconds StartTime = std::chrono::sys_days(std::chrono::year(2026) / 3 / 14) + std::chrono::hours(10);
  // Runs once, before the first power-on: to fill the flash or set up a chip.
  std::function<void(::Board&)> Prepare{};
  // The screen starts in the first mode. Without modes there is no graphics output.
  std::vector<Resolution> ScreenModes = {{1024, 768}, {800, 600}, {1920, 1080}};
  std::vector<VolumeOptions> Volumes{};
  uint32_t UefiRevision = 2 << 16 | 70;

  bool PowerOn = true;        // false: it stays off until PowerCycle
  bool StartInSetup = false;  // every boot goes on into the setup
  // Firmware that takes longer than this over one step of a test, in virtual time, has hung.
  std::chrono::seconds HangLimit{600};
};

}  // namespace host
