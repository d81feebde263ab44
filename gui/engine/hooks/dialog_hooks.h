// The routines through which the setup engine asks the user for a key, an answer, a text or a choice.
#pragma once

#include <cstdint>

#include "protocol/setup_engine.h"

// Takes one key and discards those behind it. EFI_NOT_READY when only the toggle state has changed.
EFI_STATUS ReadKeyHook(EFI_KEY_DATA* key);

// `type` is an ENGINE_BOX_TYPE, with the default button in its high half. False when the user chose Ok or Yes.
bool MessageBoxHook(const ENGINE_MESSAGE_BOX* box, uint8_t type);

// Both allocate the text when there is none. The first asks for a password, in place; the second for a plain text,
// which comes back in a new buffer.
EFI_STATUS TextInputHook(const ENGINE_CONTROL_RECORD* question, uint16_t titleId, char16_t** text);
EFI_STATUS TextInputExHook(const ENGINE_CONTROL_RECORD* question, uint16_t titleId, char16_t** text);

// Options with the string id 0 or 1 are not listed. `selected` is an index among all options.
EFI_STATUS ListSelectHook(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t footerId,
                          const ENGINE_OPTION_RECORD* options, uint16_t count, uint16_t* selected);

EFI_STATUS MenuDialogHook(EFI_HII_HANDLE handle, uint16_t titleId, const ENGINE_MENU_ENTRY* entries, uint16_t count,
                          uint64_t mustBeZero);
