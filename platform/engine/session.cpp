#include "platform/engine/session.h"

#include "platform/engine/answers.h"
#include "platform/engine/boot_options.h"
#include "platform/engine/languages.h"
#include "platform/engine/pages.h"
#include "platform/engine/popup_list.h"
#include "platform/engine/stores.h"
#include "platform/engine/string_table.h"

namespace engine {

constinit Session gSession;

namespace {

constexpr size_t kArenaBlockSize = 32 * 1024;

EFI_STATUS BuildModel() {
  RETURN_IF_ERROR(OpenStrings());
  RETURN_IF_ERROR(OpenStores());
  RETURN_IF_ERROR(OpenLanguages());
  RETURN_IF_ERROR(OpenBootOptions());
  return OpenPages();
}

}  // namespace

Result<void*> Arena::AllocateBytes(size_t size) {
  size = AlignUp(size, kAlignment);
  if (newest_ == nullptr || newest_->Size - newest_->Used < size) {
    const size_t capacity = size > kArenaBlockSize ? size : kArenaBlockSize;
    auto* block = static_cast<Block*>(AllocateZeroPool(sizeof(Block) + capacity));
    if (block == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
    *block = {.Previous = newest_, .Used = 0, .Size = capacity};
    newest_ = block;
  }
  void* memory = reinterpret_cast<uint8_t*>(newest_ + 1) + newest_->Used;
  newest_->Used += size;
  return memory;
}

void Arena::FreeAll() {
  while (newest_ != nullptr) FreePool(std::exchange(newest_, newest_->Previous));
}

EFI_STATUS OpenSession(const FormSet& forms) {
  if (gSession.Forms != nullptr) return EFI_ALREADY_STARTED;
  gSession.Forms = &forms;
  gSession.App.CurrentAction = &gSession.LastAction;
  const EFI_STATUS status = BuildModel();
  if (IsError(status)) CloseSession();
  return status;
}

void CloseSession() {
  DropPopupList();
  ForgetAnswers();
  ClosePages();
  CloseBootOptions();
  CloseStores();
  CloseStrings();
  gSession.Memory.FreeAll();
  gSession = {};
  gContext.Toolkit = nullptr;
}

}  // namespace engine
