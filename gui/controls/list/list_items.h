// The item arrays of a list box, apart from its window. Only the list box includes this.
#pragma once

#include <cstdint>

#include "gui/controls/list/list_box.h"
#include "uefi/base.h"

// Replaces the creator's arrays with copies. When memory is short the list starts empty.
void ListAdoptItems(LIST_BOX_DATA& list);
void ListFreeItems(LIST_BOX_DATA& list);

EFI_STATUS ListCheckIndex(const LIST_BOX_DATA& list, int32_t index);

// Index -1 appends. Answers the item's index or a status.
GUI_RESULT ListInsertItem(LIST_BOX_DATA& list, int32_t index, GUI_WORD value, GUI_WORD flags, GUI_WORD data);
EFI_STATUS ListDeleteItem(LIST_BOX_DATA& list, int32_t index);
// New items are all zero.
EFI_STATUS ListSetCount(LIST_BOX_DATA& list, int32_t count);
int32_t ListFindItem(const LIST_BOX_DATA& list, GUI_WORD value);
