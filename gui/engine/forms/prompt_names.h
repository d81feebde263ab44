// Finding pages and questions by their English names, for items whose numbers differ from one firmware to the next.
#pragma once

#include <cstdint>

#include "protocol/setup_engine.h"

// Name n stands behind the id kEnginePredefinedIdBase + n. The engine fills both members when it is asked for its page
// descriptors.
struct PREDEFINED_NAMES {
  uint16_t Count;
  const char16_t* const* Names;
};
extern constinit PREDEFINED_NAMES gPredefinedNames;

// True when the string's English text begins with the name.
bool MatchPromptName(const char16_t* name, EFI_HII_HANDLE handle, uint16_t stringId);
bool PageMatchesId(const ENGINE_PAGE_OBJECT* page, uint16_t id);
bool ControlMatchesId(const ENGINE_CONTROL_OBJECT* control, uint16_t id);
