// The pages' side of FAN_CONTROL_PROTOCOL: a fan's curve, decoded into a form that can be edited.
#pragma once

#include <cstdint>

#include "protocol/fan_control.h"
#include "record/gui_question.h"

inline constexpr int32_t kFanMaxTemperature = 100;
inline constexpr int32_t kFanFullDuty = 255;

// The value of a fan's mode question.
enum FAN_CONTROL_MODE : uint32_t {
  FAN_CONTROL_NORMAL = 0,
  FAN_CONTROL_MANUAL = 2,
  FAN_CONTROL_FULL_SPEED = 3,
};

struct FAN_CURVE_MODEL {
  struct Point {
    int32_t Temperature;
    int32_t Duty;
    int32_t Value;  // the slope toward the next point, in eighths of a duty step per degree
  };

  int32_t ControlSelector;
  int32_t StartTemperature;
  int32_t FullSpeedTemperature;
  int32_t FirstDuty;
  int32_t PointCount;  // 0 in a model that holds no curve
  Point Points[1 + FAN_CURVE_POINT_COUNT];
  bool Signed;
  bool Absolute;
  int32_t DutyKind;
  int32_t Option;
  int32_t MinimumDuty;
};

// The descriptor must not name more points than the record has.
FAN_CURVE_MODEL DecodeFanCurve(const FAN_CURVE_RECORD& record, const FAN_DESCRIPTOR& descriptor);
// What the descriptor does not cover stays as it is in the record.
void EncodeFanCurve(const FAN_CURVE_MODEL& model, const FAN_DESCRIPTOR& descriptor, FAN_CURVE_RECORD& record);

EFI_STATUS LocateFanControl();
// Null until it has been located.
const FAN_CONTROL_PROTOCOL* FanControl();

// Both answer GUI_STATUS_DONE while there is no interface. A write is one entry of the change journal.
EFI_STATUS ReadFanCurve(uint16_t fanId, FAN_CURVE_MODEL* model);
EFI_STATUS WriteFanCurve(uint16_t fanId, const FAN_CURVE_MODEL* model);

// The change routine of a fan's question that is shown outside the fan page: makes the fan follow the new value.
// Answers why the interface could not be found; a failed read or write of the curve is not reported.
EFI_STATUS FanQuestionChangedHook(QUESTION_KEY key, uint64_t fanId);
