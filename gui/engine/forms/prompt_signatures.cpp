#include "gui/engine/forms/prompt_signatures.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "lib/strings.h"

constinit PROMPT_STATISTICS gPromptStatistics{};

namespace {

constexpr size_t kMaxHashedLength = 4095;
constexpr uint16_t kFirstComposedFormId = 0x260F;
constexpr uint16_t kLastComposedFormId = 0x270E;
constexpr uint16_t kFirstRealStringId = 3;
constexpr uint16_t kBlankStringId = 0xFFFF;

bool IsUsable(EFI_HII_HANDLE handle) { return handle != nullptr && handle != EngineAnyHandle(); }

// Favorites and composed pages only repeat prompts that are counted where they come from.
bool HasOwnPrompts(const ENGINE_PAGE_RECORD& page) {
  return IsUsable(page.Handle) && page.FormId != kEngineFavoritesFormId &&
         (page.FormId < kFirstComposedFormId || page.FormId > kLastComposedFormId);
}

bool HasPrompt(const ENGINE_CONTROL_RECORD& record) {
  return record.Type != ENGINE_CONTROL_TEXT && record.Type != ENGINE_CONTROL_MEMO &&
         FormMapControlKind(&record) != QUESTION_KIND_HIDDEN;
}

void RememberOtherHandle(EFI_HII_HANDLE handle) {
  PROMPT_STATISTICS& statistics = gPromptStatistics;
  for (const EFI_HII_HANDLE known : std::span(statistics.OtherHandles, statistics.OtherHandleCount)) {
    if (known == handle) return;
  }
  if (statistics.OtherHandleCount < std::size(statistics.OtherHandles))
    statistics.OtherHandles[statistics.OtherHandleCount++] = handle;
}

// Counts the prompt under its package. True for a package that is not one of the engine's two.
bool ClassifyPackage(EFI_HII_HANDLE handle) {
  if (handle == gEngine.DynamicHandle) return false;
  if (handle == gEngine.EngineHandle) {
    ++gPromptStatistics.EnginePrompts;
    return false;
  }
  ++gPromptStatistics.OtherPrompts;
  RememberOtherHandle(handle);
  return true;
}

// Appends the low byte of every character but blanks, and answers the new length.
size_t AppendHashed(std::span<uint8_t> hashed, size_t length, std::u16string_view text) {
  for (const char16_t c : text) {
    if (c != u' ' && length < hashed.size()) hashed[length++] = static_cast<uint8_t>(c);
  }
  return length;
}

void CountPage(const ENGINE_PAGE_RECORD& page) {
  const PoolPtr<char16_t> title = FormFetchString(page.Handle, page.TitleId);
  for (const uint32_t offset : page.ControlOffsets()) {
    const ENGINE_CONTROL_RECORD& record = *FormControlRecord(offset);
    if (!HasPrompt(record) || !IsUsable(record.Handle)) continue;
    const uint16_t prompt = gEngine.Utilities->GetPromptId(record.Opcode);
    if (prompt < kFirstRealStringId || prompt == kBlankStringId) continue;
    if (!TextView(FormFetchString(record.Handle, prompt).Get()).empty())
      FormComputePromptSignature(record.Handle, prompt, title.Get());
  }
}

}  // namespace

uint32_t FormComputePromptSignature(EFI_HII_HANDLE handle, uint16_t promptId, const char16_t* pageTitle) {
  const PoolPtr<char16_t> englishText = FormFetchString(handle, promptId, kEngineEnglish);
  const bool isForeign = ClassifyPackage(handle);
  const std::u16string_view english = TextView(englishText.Get());
  const auto hashed = PoolBytes::Allocate(kMaxHashedLength);
  if (english.empty() || !hashed) return 0;

  const PoolPtr<char16_t> keywordText = FormFetchString(handle, promptId, kEngineKeywordLanguage);
  const std::u16string_view keyword = TextView(keywordText.Get());
  const bool useKeyword = !keyword.empty() && keyword != english;
  size_t length =
      AppendHashed(*hashed, 0, useKeyword ? keyword : english.substr(0, english.find(kEngineColumnSeparator)));
  const uint32_t signature = Crc32({hashed->data(), length});
  if (!isForeign || signature == 0) return signature;

  gPromptStatistics.KeywordsUsed += useKeyword ? 1 : 0;
  ++gPromptStatistics.TitlesAdded;
  length = AppendHashed(*hashed, length, TextView(pageTitle));
  return Crc32({hashed->data(), length});
}

void FormCountPromptSignatures() {
  gPromptStatistics = {};
  for (uint32_t index = 0; index < FormPageCount(); ++index) {
    if (const ENGINE_PAGE_RECORD& page = *FormPageRecord(index); HasOwnPrompts(page)) CountPage(page);
  }
}
