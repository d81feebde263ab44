#include "platform/engine/languages.h"

#include "lib/strings.h"
#include "lib/variables.h"
#include "platform/engine/stores.h"

namespace engine {

constinit char gLanguageCode[kEngineLanguageCodeSize] = {};

namespace {

constexpr char16_t kVariableName[] = u"PlatformLang";
// Wider than the index, because the change journal takes no note of a write that covers a whole store.
constexpr size_t kStoreSize = 2;

uint8_t IndexOrEnglish(size_t index) { return index < std::size(kLanguages) ? index : 0; }

uint8_t StoredLanguage() {
  char code[kEngineLanguageCodeSize] = {};
  if (!ReadVariableInto(kVariableName, gEfiGlobalVariableGuid, MutableBytesOf(code))) return 0;
  return IndexOrEnglish(LanguageIndex(BoundedView(code, sizeof code)));
}

EFI_STATUS StoreLanguage(size_t index) {
  if (IndexOrEnglish(index) == StoredLanguage()) return EFI_SUCCESS;
  const std::string_view code = kLanguages[IndexOrEnglish(index)].AsciiCode;
  return WriteVariable(kVariableName, gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT,
                       ByteView::At(code.data(), code.size() + 1));
}

}  // namespace

EFI_STATUS OpenLanguages() {
  const uint8_t contents[kStoreSize] = {StoredLanguage()};
  StrCopy(gLanguageCode, kLanguages[contents[0]].AsciiCode);
  return AddStore(ENGINE_STORE_LANGUAGE, nullptr, {}, BytesOf(contents));
}

const ENGINE_LANGUAGE_RECORD& CurrentLanguage() { return kLanguages[IndexOrEnglish(ReadField(kLanguageField))]; }

void OnLanguageCodeChanged(void* /*context*/) {
  const uint8_t index = LanguageIndex(BoundedView(gLanguageCode, sizeof gLanguageCode));
  if (index < std::size(kLanguages)) CopyBytes(StoreData(ENGINE_STORE_LANGUAGE), BytesOf(index));
  gSession.App.Redraw = true;
}

EFI_STATUS SaveLanguage() { return StoreLanguage(ReadField(kLanguageField)); }

void DiscardLanguage() { StoreLanguage(SavedStoreData(ENGINE_STORE_LANGUAGE)[0]); }

}  // namespace engine
