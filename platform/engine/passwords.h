// Setup passwords. A stored form is a salt and the SHA-256 of salt and text; all zero means that none is set.
#pragma once

#include <optional>
#include "platform/engine/session.h"

#include "protocol/secure_boot.h"

namespace engine {

void* EncodePassword(const char16_t* text, size_t size);
uint32_t InstalledPasswords();
uint32_t MatchPassword(const char16_t* text);

// Asks for a password when one is set. Empty when the user gave up or failed three times.
std::optional<SYSTEM_ACCESS> Authenticate();

}  // namespace engine
