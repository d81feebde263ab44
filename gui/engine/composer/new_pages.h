// Adding pages and statements to the engine's model. Each exists twice there: as an object, which is made at once, and
// as a record in the page blob, which is rebuilt when all new pages are complete.
#pragma once

#include <cstdint>

#include "lib/pool.h"
#include "protocol/setup_engine.h"

// Appends a subtitle opcode, which must outlive the control, to a page that is not being composed.
EFI_STATUS AppendIfrData(ENGINE_ITEM_LIST* target, const EFI_IFR_OP_HEADER* opcode);

// The records of the pages that are not in the blob yet. A target may also be an older page, whose record cannot grow:
// it then gains only the objects.
class NewPages {
 public:
  explicit NewPages(PoolArray<ENGINE_COMPOSED_PAGE_RECORD> room) : records_(std::move(room)) {}

  // The new page's controls, which begin with a blank line; null on failure.
  ENGINE_ITEM_LIST* ComposerCreatePage(uint16_t formId, uint16_t titleId);

  // The last control of the target is the new one. EFI_OUT_OF_RESOURCES for a null opcode and for a full page.
  EFI_STATUS AppendStatement(ENGINE_ITEM_LIST* target, ENGINE_CONTROL_TYPE type, const EFI_IFR_OP_HEADER* opcode);
  // A target form that does not exist yet is left to ComposerFixPageRefs.
  EFI_STATUS AppendRef(ENGINE_ITEM_LIST* target, const EFI_IFR_OP_HEADER* opcode);
  // Of the control at that position of the source.
  EFI_STATUS AppendClone(ENGINE_ITEM_LIST* target, const ENGINE_ITEM_LIST& source, uint32_t position);

  // The page's record, in the blob or here; null for an index that names no page.
  ENGINE_PAGE_RECORD* RecordOf(uint32_t pageIndex) const;

  // Hands the engine a new blob with the records behind the old ones. Its items must be fetched again afterwards.
  EFI_STATUS ComposerRebuildPageBlob() const;

 private:
  std::span<ENGINE_COMPOSED_PAGE_RECORD> Created() const { return {records_.data(), count_}; }
  ENGINE_COMPOSED_PAGE_RECORD* Find(uint32_t pageIndex) const;
  bool IsFull(const ENGINE_ITEM_LIST& target) const;
  EFI_STATUS Append(ENGINE_ITEM_LIST* target, const ENGINE_CONTROL_RECORD& record);
  EFI_STATUS ComposerAddControlRef(const ENGINE_ITEM_LIST& target, const ENGINE_ITEM_LIST& source, uint32_t position);

  PoolArray<ENGINE_COMPOSED_PAGE_RECORD> records_;
  size_t count_ = 0;
};

// Points the page's submenus that waited for their target at it, both the objects and the records.
void ComposerFixPageRefs(uint32_t pageIndex);
