// The engine's two string packages: its own fixed texts, and the dynamic one that holds the texts of the forms.
#pragma once

#include "platform/engine/session.h"

namespace engine {

// The graphical setup lists the changed settings under a box whose title has the id 41 or 44.
enum OwnString : uint16_t {
  kStringSaveTitle = 41,
  kStringSaveQuestion = 42,
  kStringRestoreTitle = 44,
  kStringRestoreQuestion = 45,
  kStringDefaultsTitle = 48,
  kStringDefaultsQuestion = 49,
  kStringSubmenuText = kEngineSubmenuTextId,
  kStringSunday = 60,  // and the six days after it
  kStringErrorTitle = 70,
  kStringSaveFailed = 71,
  kStringProfileDamaged = 72,
  kStringProfileForeign = 73,
  kStringWrongPassword = 74,
  kStringProfileOutOfRange = 75,
  kStringSaveRefused = 76,  // followed by the settings, a line each
  kStringListTitle = 170,
};

// The texts of the own package that other drivers read and write (strings/) live in the HII database, whose handle for
// them is the own handle.
EFI_STATUS RegisterSharedStrings();

EFI_HII_HANDLE OwnHandle();
EFI_HII_HANDLE DynamicHandle();

EFI_STATUS OpenStrings();
void CloseStrings();

// Puts a text of the description, which must outlive the session, into the dynamic package. An empty Text is id 0.
Result<uint16_t> AddString(const Text& text);
// A fixed English text of the engine's own, such as a service hands out, in the current language when the forms
// translate it.
const char16_t* Translated(const char16_t* english);
// The id of a text without a live part; 0 when there is none.
uint16_t FindString(const char16_t* english);

char16_t* GetString(EFI_HII_HANDLE handle, uint16_t id, const char16_t* language);
EFI_STATUS SetString(EFI_HII_HANDLE handle, uint16_t id, const char16_t* language, const char16_t* text);
uint16_t NewString(EFI_HII_HANDLE handle, const char16_t* text);

}  // namespace engine
