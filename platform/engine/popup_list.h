// The list class: a question's values in a popup that the graphical setup shows and the engine steers. There is one
// list at a time.
#pragma once

#include "platform/engine/session.h"

namespace engine {

inline constexpr uint16_t kScreenColumns = 127;
inline constexpr uint16_t kScreenRows = 33;

ENGINE_LIST* CreateOrScrollList(ENGINE_LIST* list, uint32_t index);
EFI_STATUS ReleaseList(void* list, bool freeMemory);
EFI_STATUS InitializeList(ENGINE_LIST* list, const ENGINE_LIST_DESCRIPTION* description);
EFI_STATUS SetListCallback(ENGINE_LIST* list, ENGINE_CONTROL_OBJECT* control, ENGINE_LIST_CALLBACK callback,
                           uint64_t argument);
EFI_STATUS RunList(ENGINE_LIST* list);
EFI_STATUS CloseList(ENGINE_LIST* list, uint64_t first, uint64_t second, uint64_t third);
void MoveListRow(ENGINE_LIST* list, ENGINE_NAVIGATION upOrDown);
EFI_STATUS SelectListValue(ENGINE_LIST* list, uint64_t value);

bool IsPopupListOpen(const ENGINE_CONTROL_OBJECT* control);
// Between CloseList and Release, when the choice is handed to the control.
bool IsPopupListClosing(const ENGINE_CONTROL_OBJECT* control);
EFI_STATUS PopupListKey(uint32_t key);
// Frees a list that nobody closed.
void DropPopupList();

}  // namespace engine
