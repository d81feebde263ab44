// The English prompts of every question that can be reached from the engine's tabs, and the search through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/setup_engine.h"

// Valid, and empty, when zero. It is large, so it belongs in pool memory.
class SearchIndex {
 public:
  static constexpr size_t kMaxPages = 512;
  static constexpr size_t kMaxHits = 256;

  void BuildSearchIndex();
  void Forget(const ENGINE_CONTROL_OBJECT* control);

  // Finds the listed questions whose prompts contain every word, in page order, and returns their number. A question
  // that stands on several pages is found once.
  size_t MatchSearchWords(std::span<char16_t* const> words, std::span<ENGINE_CONTROL_OBJECT*, kMaxHits> hits) const;

  // The page through which the walk came to this one; 0 for a tab's own page.
  uint16_t ParentOf(uint32_t page) const { return page < kMaxPages ? pages_[page].Parent : 0; }

 private:
  static constexpr size_t kMaxControlsPerPage = 512;
  static constexpr size_t kTextCapacity = 147'456;
  static constexpr size_t kMaxEntries = 16'384;

  struct Page {
    bool Reached;
    uint16_t Parent;
    uint16_t Depth;
  };

  struct Entry {
    ENGINE_CONTROL_OBJECT* Control;  // null once released
    const char16_t* Prompt;
    uint16_t PromptId;
    uint16_t Page;
  };

  static std::span<ENGINE_CONTROL_OBJECT*> ControlsOf(uint32_t page);
  void SearchWalkForms(uint32_t page, uint16_t parent, uint16_t depth);
  void AddPrompt(uint16_t page, ENGINE_CONTROL_OBJECT* control);
  bool Replaces(const Entry& candidate, const Entry& earlier) const;

  Page pages_[kMaxPages];
  Entry entries_[kMaxEntries];
  size_t entryCount_;
  char16_t text_[kTextCapacity];
  size_t textUsed_;
};
