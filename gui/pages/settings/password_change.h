// Setting, changing and clearing a setup password. The engine checks, encodes and stores it.
#pragma once

#include <cstdint>

// `kind` is ENGINE_PASSWORD_USER or ENGINE_PASSWORD_ADMINISTRATOR.
void PasswordChangeFlow(uint32_t kind);
