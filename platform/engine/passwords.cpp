#include "platform/engine/passwords.h"

#include "lib/hardware.h"
#include "lib/module.h"
#include "lib/strings.h"
#include "platform/engine/gui_link.h"
#include "platform/engine/opcodes.h"
#include "platform/engine/sha256.h"
#include "platform/engine/stores.h"

namespace engine {
namespace {

constexpr size_t kMaxLength = kEnginePasswordSize / sizeof(char16_t);
constexpr int kAttempts = 3;
constexpr uint32_t kKinds[] = {ENGINE_PASSWORD_USER, ENGINE_PASSWORD_ADMINISTRATOR};
constexpr Item kLoginQuestion = Password(u"Enter Password", ENGINE_PASSWORD_USER, nullptr);

struct StoredForm {
  uint64_t Salt;
  Sha256Digest Digest;
};
static_assert(sizeof(StoredForm) == kEnginePasswordSize);

// Unlike a plain fill, this is not optimised away when the memory is about to be freed.
void Wipe(MutableByteView secret) {
  for (volatile uint8_t& byte : secret) byte = 0;
}

Sha256Digest DigestOf(uint64_t salt, std::u16string_view text) {
  struct {
    uint64_t Salt;
    char16_t Text[kMaxLength];
  } input = {salt, {}};
  text.copy(input.Text, kMaxLength);
  const Sha256Digest digest = Sha256(BytesOf(input));
  Wipe(MutableBytesOf(input));
  return digest;
}

// A salt has to be unique, not secret.
uint64_t NewSalt() {
  static constinit uint64_t gSaltCount = 0;
  struct {
    uint64_t Ticks;
    uint64_t Count;
    EFI_TIME Now;
  } seed = {ReadTsc(), ++gSaltCount, {}};
  gRT->GetTime(&seed.Now, nullptr);
  return LoadUnaligned<uint64_t>(Sha256(BytesOf(seed)).data());
}

StoredForm StoredFormOf(uint32_t kind) {
  const Field field = PasswordField(kind);
  StoredForm form{};
  ReadValue(field.Store, field.Offset, field.Width, &form);
  return form;
}

bool IsSet(const StoredForm& form) { return !IsFilledWith(BytesOf(form), 0); }

// Null when the user cancelled; otherwise the passwords that the text matched.
std::optional<uint32_t> AskOnce(const ENGINE_CONTROL_RECORD& question) {
  auto buffer = PoolArray<char16_t>::Allocate(kMaxLength + 1);
  if (!buffer) return {};
  char16_t* text = buffer->data();
  const EFI_STATUS status = gSession.Hooks->TextInputHook(&question, PromptOf(question.Opcode), &text);
  const uint32_t matches = MatchPassword(text);
  Wipe(buffer->Bytes());
  return status == EFI_SUCCESS ? std::optional(matches) : std::nullopt;
}

}  // namespace

void* EncodePassword(const char16_t* text, size_t size) {
  auto form = PoolPtr<StoredForm>::Allocate();
  if (text == nullptr || size != kEnginePasswordSize || !form) return nullptr;
  if (const std::u16string_view password = BoundedView(text, kMaxLength); !password.empty()) {
    (*form)->Salt = NewSalt();
    (*form)->Digest = DigestOf((*form)->Salt, password);
  }
  return form->Release();
}

uint32_t InstalledPasswords() {
  uint32_t mask = 0;
  for (const uint32_t kind : kKinds) mask |= IsSet(StoredFormOf(kind)) ? kind : 0;
  return mask;
}

uint32_t MatchPassword(const char16_t* text) {
  if (text == nullptr) return 0;
  uint32_t mask = 0;
  for (const uint32_t kind : kKinds) {
    const StoredForm form = StoredFormOf(kind);
    if (IsSet(form) && SameBytes(form.Digest, DigestOf(form.Salt, BoundedView(text, kMaxLength)))) mask |= kind;
  }
  return mask;
}

std::optional<SYSTEM_ACCESS> Authenticate() {
  if (InstalledPasswords() == 0) return SYSTEM_ACCESS_ADMINISTRATOR;
  const auto opcode = CompileItem(kLoginQuestion, 0);
  if (gSession.Hooks == nullptr || !opcode) return {};
  ENGINE_CONTROL_RECORD question{};
  question.Handle = DynamicHandle();
  question.Type = ENGINE_CONTROL_PASSWORD;
  question.Opcode = *opcode;

  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::optional<uint32_t> matched = AskOnce(question);
    if (!matched) return {};
    // Where there is no administrator's password, the user is the administrator.
    const bool restricted = (InstalledPasswords() & ~*matched & ENGINE_PASSWORD_ADMINISTRATOR) != 0;
    if (*matched != 0) return restricted ? SYSTEM_ACCESS_USER : SYSTEM_ACCESS_ADMINISTRATOR;
    ShowMessage(kStringErrorTitle, kStringWrongPassword, ENGINE_BOX_OK);
  }
  return {};
}

}  // namespace engine
