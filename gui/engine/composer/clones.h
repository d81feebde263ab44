// Copies of controls on other pages than their own, and the way between a copy and its source.
#pragma once

#include <cstdint>

#include "protocol/setup_engine.h"

// EFI_ABORTED for a control that cannot be copied. With `offerToEngine` the engine may place such a control on the list
// in its own way, and it then counts as copyable if the engine keeps such clones.
EFI_STATUS CloneControl(ENGINE_ITEM_LIST* list, ENGINE_CONTROL_OBJECT* control, bool offerToEngine);
// Appends a copy, and adds the ENGINE_USER_ flags to both copy and source. A control that cannot be copied is skipped,
// which is no error.
EFI_STATUS CloneControlIntoPage(ENGINE_ITEM_LIST* target, ENGINE_CONTROL_OBJECT* control, uint64_t flags);

void MapQuestionToAltPage(uint16_t key, uint16_t page, uint16_t altPage, EFI_HII_HANDLE handle);
// The question's other page: the composed one when given its own page, else its own. 0 for an unknown key.
uint16_t FindAltPage(uint16_t key, uint16_t page);

// Forgets every clone.
void ResetClones();
