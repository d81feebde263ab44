// The current language: an index in a store of its own, kept in step with the "PlatformLang" variable.
#pragma once

#include "platform/engine/language_table.h"
#include "platform/engine/session.h"

namespace engine {

// ENGINE_ITEM_CURRENT_LANGUAGE. The graphical setup writes it, and the variable, as soon as the user chooses.
extern constinit char gLanguageCode[kEngineLanguageCodeSize];

EFI_STATUS OpenLanguages();
const ENGINE_LANGUAGE_RECORD& CurrentLanguage();
// Follows a change of gLanguageCode.
void OnLanguageCodeChanged(void* context);

EFI_STATUS SaveLanguage();
// Takes back a choice that has reached the variable but was never saved.
void DiscardLanguage();

}  // namespace engine
