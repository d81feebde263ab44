// Finds the texts of one language in an HII package list.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "lib/bytes.h"

// Empty when zero. It has no destructor, so that it can be module state: call Free.
class StringIndex {
 public:
  // A list without a package for the language gives an empty index. `capacity` entries are made room for at once.
  EFI_STATUS Build(ByteView packageList, std::string_view language, size_t capacity = 0);
  void Free();

  // The text must outlive the index. The table grows in steps of 256 entries.
  EFI_STATUS SetOwnString(uint32_t id, const char16_t* text);
  size_t Capacity() const { return texts_.size(); }

  // Null for an id that the language does not have.
  const char16_t* Find(uint32_t id) const { return id < texts_.size() ? texts_[id] : nullptr; }

 private:
  std::span<const char16_t*> texts_;
  // Each block's type byte leaves every other text at an odd address, so the texts cannot be used where they lie.
  char16_t* storage_ = nullptr;
};
