// FAN_CONTROL_PROTOCOL: the fan page's way to the board's fan headers.
//
// A fan is named by the id of its setup form. Its mode is not part of a curve: it is a question of that form, and only
// in manual mode does a written curve reach the fan. Writes take effect at once, and are saved with the user's changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

inline constexpr EFI_GUID gFanControlProtocolGuid = Guid("C3E7A901-3A53-49BE-A6C2-CAF5B53F092A");

// This board's forms: one for each fan, the sensor readouts, and the case's sensors.
inline constexpr uint16_t kFanFormIds[] = {10143, 10147, 10151, 10155, 10161, 10166, 10171, 10176};
inline constexpr uint16_t kFanReadoutFormId = 10196;
inline constexpr uint16_t kFanExtraFormId = 10215;

struct FAN_LIST_RECORD {
  uint8_t IdCount;
  uint8_t FanCount;  // the fans' forms come first, then the readout form and the extra form
  uint16_t FanMask;  // a set bit keeps that fan out of changes to several fans at once
  uint16_t FormIds[10];
};
static_assert(sizeof(FAN_LIST_RECORD) == 24);

inline constexpr size_t FAN_CURVE_POINT_COUNT = 9;
inline constexpr uint16_t FAN_CURVE_VALUE_SIGN = 0x8000;

// Temperatures are in degrees Celsius, duties from 0 to 255.
struct [[gnu::packed]] FAN_CURVE_POINT {
  uint8_t Temperature;
  uint8_t Duty;
  uint16_t Value;
  uint8_t ControlSelector;  // ignored in a write
};

struct [[gnu::packed]] FAN_CURVE_RECORD {
  uint8_t StartTemperature;
  uint8_t FirstTemperature;
  uint8_t FullSpeedTemperature;
  uint8_t FirstDuty;
  uint16_t FirstValue;
  uint8_t ControlSelector;
  FAN_CURVE_POINT Points[FAN_CURVE_POINT_COUNT];
  uint8_t Option;
};
static_assert(sizeof(FAN_CURVE_RECORD) == 53 && offsetof(FAN_CURVE_RECORD, Points) == 7);

enum FAN_VALUE_MODE : uint64_t {
  FAN_VALUE_FROM_BASE = 0,  // relative to FirstValue
  FAN_VALUE_FROM_PREVIOUS = 1,
  FAN_VALUE_ABSOLUTE = 2,
};

// Where a field of the curve lies in the sensor settings variable. A width of 0 ends a group.
struct FAN_FIELD_LOCATION {
  uint32_t Offset;
  uint32_t Width;
};

struct FAN_DESCRIPTOR {
  uint64_t DutyKind : 3;  // non-zero: the points carry a duty
  uint64_t PointCount : 4;
  uint64_t SignedValues : 1;  // as FAN_CURVE_VALUE_SIGN and magnitude
  FAN_VALUE_MODE ValueMode : 2;
  uint64_t MinimumDuty : 8;
  uint64_t Reserved : 46;
  FAN_FIELD_LOCATION HeadLocations[6];
  FAN_FIELD_LOCATION PointLocations[FAN_CURVE_POINT_COUNT][4];
};
static_assert(sizeof(FAN_DESCRIPTOR) == 344);

enum FAN_PROFILE_DIRECTION : uint8_t {
  FAN_PROFILE_READ = 0,
  FAN_PROFILE_APPLY = 1,  // and any other value
};

struct FAN_CONTROL_PROTOCOL {
  EFI_STATUS (*ListFans)(FAN_LIST_RECORD* list);
  // All zero for an id that is no fan's.
  EFI_STATUS (*GetDescriptor)(uint16_t fanId, FAN_DESCRIPTOR* descriptor);
  EFI_STATUS (*ReadCurve)(uint16_t fanId, FAN_CURVE_RECORD* curve);
  EFI_STATUS (*WriteCurve)(uint16_t fanId, const FAN_CURVE_RECORD* curve);
  // A profile is the whole sensor settings variable. A larger size is cut to the variable's; a smaller one is an error.
  EFI_STATUS (*AccessProfile)(FAN_PROFILE_DIRECTION direction, size_t* size, void* profile);
};
