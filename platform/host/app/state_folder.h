// The folder in which the board's flash and CMOS last from one run to the next.
#pragma once

#include "platform/host/app/mapped_file.h"
#include "platform/host/fresh_storage.h"

namespace host {

class StateFolder {
 public:
  // Makes what is missing as on a new board. Throws std::runtime_error when a file is damaged, and leaves it alone.
  explicit StateFolder(const std::filesystem::path& folder);

  // Puts the built firmware into the flash when it has changed since the last such call. The variables, the settings
  // blob and the board's data stay; so does an update that was flashed, until the next change.
  void FollowBuild();

  BoardStorage View() const { return {.Flash = flash_.Bytes(), .Cmos = cmos_.Bytes()}; }

 private:
  std::filesystem::path folder_;
  FreshStorage defaults_;
  MappedFile flash_;
  MappedFile cmos_;
};

}  // namespace host
