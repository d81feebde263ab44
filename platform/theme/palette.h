// The few colours that the whole look is made of. The art generator reads this file, so pictures and painted colours
// cannot drift apart.
#pragma once

#include <cstdint>

namespace palette {

// Surfaces, from the back to the front.
inline constexpr uint32_t kSunken = 0xFF0C1117;
inline constexpr uint32_t kBackdrop = 0xFF0A0E13;
inline constexpr uint32_t kHeader = 0xFF111821;
inline constexpr uint32_t kCard = 0xFF151C26;
inline constexpr uint32_t kDialog = 0xFF1A232F;
inline constexpr uint32_t kRaised = 0xFF222D3B;
inline constexpr uint32_t kHover = 0xFF2E3C4E;

inline constexpr uint32_t kLine = 0xFF2A3645;
inline constexpr uint32_t kOutline = 0xFF47586D;

inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kText = 0xFFE4EBF2;
inline constexpr uint32_t kMuted = 0xFFA0B0C3;
inline constexpr uint32_t kDisabled = 0xFF6C7C8F;

inline constexpr uint32_t kAccent = 0xFF3DD6D0;
inline constexpr uint32_t kAccentBright = 0xFF9AF3EE;
inline constexpr uint32_t kAccentMid = 0xFF1E9A98;
inline constexpr uint32_t kAccentDeep = 0xFF15434A;
inline constexpr uint32_t kOnAccent = 0xFF05191B;

// Only for what must stand apart from the accent.
inline constexpr uint32_t kWarning = 0xFFF5B84A;
inline constexpr uint32_t kDanger = 0xFFF7756F;

// Translucent, for laying over any surface. A fill with alpha 0 would clear instead of blend, hence no 0.
inline constexpr uint32_t kWash = 0x09FFFFFF;
inline constexpr uint32_t kFaintWash = 0x02FFFFFF;

}  // namespace palette
