// The values that the setup's own questions offer for the fields of "Setup" that the processor's option records take
// as they stand. "Setup" stays open to the operating system, so whoever hands such a field on holds it to this list
// first: any other value counts as the question's default, which each list names first. A field that no question shows
// offers its default alone. The board's forms offer exactly these values; a test of the engine holds them to it.
#pragma once

#include <span>

#include "record/setup_data.h"

struct SETUP_OFFERED_FIELD {
  uint32_t Key;  // SETUP_KEY
  uint8_t Width;
  std::span<const uint32_t> Values;  // the default first
};

inline constexpr uint32_t kSetupOfferedAutoOnly[] = {SETUP_OPTION_AUTO};
inline constexpr uint32_t kSetupOfferedSwitches[] = {SETUP_OPTION_AUTO, 0, 1};
inline constexpr uint32_t kSetupOfferedProcessorDrives[] = {SETUP_OPTION_AUTO, 120, 60, 40, 30};  // ohms
inline constexpr uint32_t kSetupOfferedModuleDrives[] = {SETUP_OPTION_AUTO, 2, 1, 0};
inline constexpr uint32_t kSetupOfferedTerminations[] = {SETUP_OPTION_AUTO, 0, 1, 2, 3, 4, 5, 6, 7};
inline constexpr uint32_t kSetupOfferedUmaModes[] = {SETUP_UMA_AUTO, SETUP_UMA_SPECIFIED, SETUP_UMA_GAMING};
inline constexpr uint32_t kSetupOfferedUmaSizes[] = {UINT32_MAX, 512, 1024, 2048, 4096, 8192};  // MB
inline constexpr uint32_t kSetupOfferedSataPorts[] = {SETUP_ON, SETUP_OFF};

#define SETUP_OFFERED(field, values) {SETUP_KEY(field), sizeof(SETUP_DATA::field), values}

// The graphics mode and the SATA mode are left out: every value of theirs already means one of the choices offered.
inline constexpr SETUP_OFFERED_FIELD kSetupOfferedFields[] = {
    SETUP_OFFERED(GlobalCStateControl, kSetupOfferedSwitches),
    SETUP_OFFERED(SmtControl, kSetupOfferedSwitches),
    SETUP_OFFERED(Zen5GamingOptimizations, kSetupOfferedSwitches),
    SETUP_OFFERED(ProcessorCkDrive, kSetupOfferedProcessorDrives),
    SETUP_OFFERED(ProcessorCaDrive, kSetupOfferedProcessorDrives),
    SETUP_OFFERED(ProcessorCsDrive, kSetupOfferedProcessorDrives),
    SETUP_OFFERED(ProcessorDqDrive, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorDqsDrive, kSetupOfferedAutoOnly),
    SETUP_OFFERED(RttNomWr, kSetupOfferedTerminations),
    SETUP_OFFERED(RttNomRd, kSetupOfferedTerminations),
    SETUP_OFFERED(RttWr, kSetupOfferedTerminations),
    SETUP_OFFERED(RttPark, kSetupOfferedTerminations),
    SETUP_OFFERED(DqsRttPark, kSetupOfferedTerminations),
    SETUP_OFFERED(ProcessorOdt, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorOdtPullUp, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorOdtPullDown, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorCaOdt, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorCkOdt, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorCsOdt, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorDqOdt, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorDqsOdt, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorDataDrive, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorDqDrivePullUp, kSetupOfferedAutoOnly),
    SETUP_OFFERED(ProcessorDqDrivePullDown, kSetupOfferedAutoOnly),
    SETUP_OFFERED(DramDqDrive, kSetupOfferedModuleDrives),
    SETUP_OFFERED(DramDqDrivePullUp, kSetupOfferedModuleDrives),
    SETUP_OFFERED(DramDqDrivePullDown, kSetupOfferedModuleDrives),
    SETUP_OFFERED(UmaMode, kSetupOfferedUmaModes),
    SETUP_OFFERED(UmaFrameBufferSize, kSetupOfferedUmaSizes),
    SETUP_OFFERED(SataPorts, kSetupOfferedSataPorts),
};

#undef SETUP_OFFERED

// Gives each field of the list that holds a value its question does not offer the question's default.
inline void HoldToOfferedValues(SETUP_DATA& setup) {
  auto* bytes = reinterpret_cast<uint8_t*>(&setup);
  for (const SETUP_OFFERED_FIELD& field : kSetupOfferedFields) {
    uint32_t value = 0;
    for (uint8_t i = 0; i < field.Width; ++i) value |= uint32_t{bytes[field.Key + i]} << (8 * i);
    bool offered = false;
    for (const uint32_t each : field.Values) offered |= each == value;
    if (offered) continue;
    for (uint8_t i = 0; i < field.Width; ++i) bytes[field.Key + i] = static_cast<uint8_t>(field.Values[0] >> (8 * i));
  }
}
