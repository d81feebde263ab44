// The change journal's storage, shared by the code that records changes and the code that renders them.
#pragma once

#include "lib/bytes.h"
#include "protocol/setup_engine.h"

// The bytes of a setting: a zero-extended number up to eight bytes, an owned buffer beyond.
class JournalValue {
 public:
  // On failure the value stays as it was.
  EFI_STATUS Assign(ByteView bytes);
  void Free();

  ByteView Bytes() const { return ByteView::At(IsBuffer() ? static_cast<const void*>(buffer_) : &number_, width_); }
  uint64_t Number() const { return IsBuffer() ? 0 : number_; }

 private:
  bool IsBuffer() const { return width_ > sizeof number_; }

  size_t width_ = 0;
  union {
    uint64_t number_ = 0;
    uint8_t* buffer_;
  };
};

struct CHANGE_JOURNAL_ENTRY {
  uint32_t Store = 0;
  uint32_t Offset = 0;  // of JOURNAL_INDEX_POINTER_VALUE: the form id
  JournalValue Old;
  JournalValue New;
  char16_t* Prompt = nullptr;
};

// One slot always stays free, so that equal indexes mean an empty ring.
struct CHANGE_JOURNAL {
  static constexpr size_t kSlots = 128;

  size_t Count() const { return (Head + kSlots - Tail) % kSlots; }
  CHANGE_JOURNAL_ENTRY& FromOldest(size_t age) { return Entries[(Tail + age) % kSlots]; }
  CHANGE_JOURNAL_ENTRY& Newest() { return FromOldest(Count() - 1); }

  CHANGE_JOURNAL_ENTRY Entries[kSlots];
  size_t Head = 0;
  size_t Tail = 0;
  int64_t Nesting = 0;
};

extern constinit CHANGE_JOURNAL gJournal;

// The first control, over all pages, that shows the field and is not suppressed.
const ENGINE_CONTROL_RECORD* JournalFindControl(uint32_t store, uint32_t offset);
