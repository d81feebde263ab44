// A small board for the advanced mode's tests: three tabs after the favorites, with one of everything.
#pragma once

#include "gui/pages/advanced/tests/advanced_setup.h"

inline constexpr uint16_t kTuningForm = 0x3001;
inline constexpr uint16_t kSecondLevelForm = 0x3003;
inline constexpr uint16_t kFourthLevelForm = 0x3005;
inline constexpr uint16_t kLongForm = 0x3006;

inline constexpr forms::Field kSpeed = Scratch(0);
inline constexpr forms::Field kOverclocking = Scratch(1);
inline constexpr forms::Field kRatio = Scratch(2);
inline constexpr forms::Field kVoltage = Scratch(3);

// What the card "Vcore" reads.
extern std::u16string gVcoreReading;
extern const forms::FormSet kTestForms;

// On the "Tuning" tab.
class TestBoard : public AdvancedSetup {
 public:
  explicit TestBoard(GuiOptions options = {}) : AdvancedSetup(WithForms(std::move(options))) { Click(u"Tuning"); }

 private:
  static GuiOptions WithForms(GuiOptions options) {
    options.Forms = &kTestForms;
    return options;
  }
};
