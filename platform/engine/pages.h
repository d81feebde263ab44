// The page blob, the control blob, the page objects and the tabs, all built from the description.
#pragma once

#include "platform/engine/session.h"

namespace engine {

extern constinit ENGINE_PAGE_METHODS gPageMethods;
extern constinit ENGINE_FRAME_METHODS gFrameMethods;

EFI_STATUS OpenPages();
void ClosePages();

// The records that the description gave, and those added since.
std::span<const ENGINE_CONTROL_RECORD> ControlRecords();
EFI_STATUS CreateControlRecord(const ENGINE_CONTROL_RECORD* record, uint32_t* offset);

// Null for an index that names no page.
ENGINE_ITEM_LIST* PageControls(uint32_t pageIndex);
uint16_t FormIdOfPage(uint32_t pageIndex);
// 0, the empty first page, when there is no such form.
uint32_t PageOfForm(uint16_t formId);

ENGINE_TAB_LIST* TabList();
void RebuildTabs();

}  // namespace engine
