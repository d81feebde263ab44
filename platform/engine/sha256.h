// SHA-256 (FIPS 180-4).
#pragma once

#include <array>

#include "lib/bytes.h"

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(ByteView message);
