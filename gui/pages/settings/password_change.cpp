#include "gui/pages/settings/password_change.h"

#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/dialogs/text_input.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/strings/string_table.h"
#include "lib/module.h"
#include "lib/pool.h"
#include "lib/print.h"

namespace {

constexpr size_t kShortestPassword = 3;

// Zero-padded, as the engine wants it, and wiped when it goes.
class Password {
 public:
  Password() = default;
  Password(const Password&) = delete;
  Password& operator=(const Password&) = delete;
  ~Password() { WipeFrom(0); }

  // False when the user cancels.
  bool Ask(TextRef title) {
    if (IsError(CtlInputText(text_, std::size(text_), title, /*password=*/true))) return false;
    WipeFrom(View().size());
    return true;
  }

  const char16_t* Text() const { return text_; }
  std::u16string_view View() const { return text_; }

 private:
  // Through the firmware, so that the compiler cannot drop it.
  void WipeFrom(size_t index) { gBS->SetMem(text_ + index, sizeof text_ - index * sizeof(char16_t), 0); }

  char16_t text_[kEnginePasswordSize / sizeof(char16_t) + 1] = {};
};

bool Refuse(TextRef reason, TextRef title) {
  CtlMessageBox(reason, title, MESSAGE_BOX_ICON_WARNING);
  return false;
}

bool Authenticate(uint32_t kind, TextRef title) {
  if ((gEngine.Utilities->GetInstalledPasswords() & kind) == 0) return true;
  Password old;
  if (!old.Ask(STR_ENTER_OLD_PASSWORD)) return false;
  return (gEngine.Utilities->MatchPassword(old.Text()) & kind) != 0 || Refuse(STR_AUTHENTICATION_FAILED, title);
}

// True when there is a new password, or an empty one that clears it.
bool SetPasswordFlow(TextRef title, Password& password) {
  if (!password.Ask(title)) return false;
  if (password.View().empty() &&
      CtlMessageBox(STR_CLEAR_PASSWORD, title, MESSAGE_BOX_ICON_QUESTION | MESSAGE_BOX_YES_NO) ==
          MESSAGE_BOX_RESULT_YES) {
    CtlMessageBox(STR_PASSWORD_RESET, title, MESSAGE_BOX_ICON_INFORMATION);
    return true;
  }
  if (password.View().size() < kShortestPassword) {
    char16_t reason[64];
    Print(reason, GetOwnString(STR_PASSWORD_TOO_SHORT), kShortestPassword);
    return Refuse(reason, title);
  }
  Password again;
  if (!again.Ask(STR_REENTER_NEW_PASSWORD)) return false;
  return again.View() == password.View() || Refuse(STR_PASSWORDS_DIFFER, title);
}

}  // namespace

void PasswordChangeFlow(uint32_t kind) {
  const bool administrator = (kind & ENGINE_PASSWORD_ADMINISTRATOR) != 0;
  const TextRef title = administrator ? STR_ADMINISTRATOR_PASSWORD : STR_USER_PASSWORD;
  Password password;
  if (!Authenticate(kind, title) || !SetPasswordFlow(title, password)) return;
  void* stored = gEngine.Utilities->EncodePassword(password.Text(), kEnginePasswordSize);
  if (stored == nullptr) return;
  gEngine.Utilities->WriteValue(ENGINE_STORE_PASSWORDS, administrator ? kEnginePasswordSize : 0, kEnginePasswordSize,
                                stored);
  FreePool(stored);
}
