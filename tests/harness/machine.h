// The computer that tests drive. Constructing one boots it: the modules are loaded and the firmware waits. What can
// be done with it is in platform/host/computer.h, and its options are in platform/host/options.h.
//
//   Machine machine({.Skip = {"TuningDriver"}, .Volumes = {{.Label = u"DATA"}}});
//   machine.EnterSetup();
//   machine.Press(Key::F10);
//   machine.Click(u"Yes");
//
// Firmware that hangs, and a click on a text that is not there, fail the test.
#pragma once

#include <gtest/gtest.h>

#include "lib/module.h"
#include "platform/host/computer.h"
#include "record/setup_data.h"

using MachineOptions = host::Options;
using host::Button;
using host::DriveBus;
using host::FileOperation;
using host::PartitionTable;
using host::Point;
using host::VolumeOptions;
using namespace std::chrono_literals;

class Machine : public host::Computer {
 public:
  explicit Machine(MachineOptions options = {});

  // With the setup open on one of its two main screens: finds the question through the option search, picks the option
  // from its list, and comes back. Nothing is saved.
  void Choose(std::u16string_view prompt, std::u16string_view option);
  // The stored "Setup" variable, as the variable driver answers it now.
  SETUP_DATA Setup() const;

  // Compares the screen, or a part of it, pixel for pixel with its reference picture, tests/screens/NAME.png, and
  // checks that its texts fit (TextsFit). With UPDATE_SCREENS set in the environment a picture that differs is written
  // instead; after a mismatch the screen is left in the build tree, under screens/, and the failure tells where the two
  // differ.
  testing::AssertionResult LooksLike(const std::string& name) const;
  testing::AssertionResult LooksLike(const std::string& name, const ScreenArea& area) const;
  // No text in the area is cut off by the edge of its window, runs into another or lies hidden.
  testing::AssertionResult TextsFit() const;
  testing::AssertionResult TextsFit(const ScreenArea& area) const;

 private:
  void Report(const std::string& problem) override;
  void OnRunning(bool running) override;
  void OnSetupLeft(EFI_STATUS status) override;
};

// EXPECT_TRUE(Shows(machine, u"Save")) lists what is on the screen when it fails.
testing::AssertionResult Shows(const host::Computer& machine, std::u16string_view text);
