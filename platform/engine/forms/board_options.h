// Options of the board's own devices. They are stored like any other, but the virtual board has nothing that obeys
// them.
#pragma once

#include <string_view>

#include "platform/engine/forms/board_forms.h"

namespace forms {

struct [[gnu::packed]] BOARD_OPTION_DATA {
  char16_t AssetTag[16];
  uint8_t AfterPowerLoss;
  uint8_t DeepSleep;
  uint8_t WakeOnLan;
  uint8_t WakeOnAlarm;
  uint8_t WakeUpHour;
  uint8_t WakeUpMinute;
  uint8_t Audio;
  uint8_t Lan;
  uint8_t NumLock;
};

// What a board leaves the factory with, until its owner sets a tag of their own.
inline constexpr std::u16string_view kFactoryAssetTag = u"Not Specified";

#define BOARD_OPTION(member) STORE_FIELD(kBoardOptionStore, BOARD_OPTION_DATA, member)

}  // namespace forms
