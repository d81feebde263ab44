// The dynamic configuration values, by the token numbers of the platform's build. One that was never set reads 0.
#pragma once

#include "lib/pcd.h"

// The CPU setup driver hands one of the board's processor options on to the platform.
inline constexpr PcdToken<uint8_t> PCD_CPU_SETUP_OPTION{0x6C2};

// PCI
inline constexpr PcdToken<uint32_t> PCD_ECAM_SEGMENT_COUNT{87};
inline constexpr PcdToken<const uint64_t*> PCD_ECAM_BASES{88};
inline constexpr PcdToken<bool> PCD_PCI_RETRY_BUS_ALLOCATION{0x625};

// Variable services
inline constexpr PcdToken<bool> PCD_STOP_HPET_IN_VARIABLE_CALLS{1572};

// Tuning: the frequency in MHz that the user chose for P0, for the processor's own start-up code.
inline constexpr PcdToken<uint32_t> PCD_CUSTOM_P0_FREQUENCY{0x42B};
inline constexpr PcdToken<bool> PCD_CUSTOM_P0_ENABLED{0x42C};

// Tuning: the passwords that open the vendor region of a memory PMIC, in the order to try, then PMIC_PASSWORD_END.
struct PMIC_PASSWORD {
  uint8_t Low;
  uint8_t High;

  bool operator==(const PMIC_PASSWORD&) const = default;
};
inline constexpr PMIC_PASSWORD PMIC_PASSWORD_END{0xFF, 0xFF};
inline constexpr PcdToken<const PMIC_PASSWORD*> PCD_PMIC_PASSWORDS{0x430};

// The stand-in platform
inline constexpr PcdToken<uint32_t> PCD_THEME_NUMBER{0x1000};  // 0 chooses the shipped theme

// The processor option record: three platform values that its forms test, and the buffer for its SMM message (a
// physical address, CBS_SMM_BUFFER_SIZE bytes). The last one adds an attribute when the defaults are loaded.
inline constexpr PcdToken<uint16_t> PCD_CBS_PLATFORM_VALUE_A{217};
inline constexpr PcdToken<uint8_t> PCD_CBS_PLATFORM_VALUE_B{218};
inline constexpr PcdToken<uint8_t> PCD_CBS_PLATFORM_VALUE_C{219};
inline constexpr PcdToken<uint64_t> PCD_CBS_SMM_BUFFER{0x60F};
inline constexpr PcdToken<bool> PCD_CBS_MPM_ATTRIBUTE{1796};
