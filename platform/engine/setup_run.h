// One visit to setup, from the opening of the forms to the user's leaving.
#pragma once

#include "platform/engine/session.h"

namespace engine {

struct SetupOutcome {
  bool Saved = false;  // the user saved on leaving, so the drivers have to start again
  std::optional<uint8_t> BootOverride;
};

// Opens the session and tells the setup services.
EFI_STATUS OpenSetup(const FormSet& forms);
Result<SetupOutcome> RunSetup(const FormSet& forms);

}  // namespace engine
