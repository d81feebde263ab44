/*
 * Translates a fan's curve between the record that the fan protocol stores and the model that the
 * pages edit, and reads and writes it through that protocol. LocateFanControl must have found the
 * protocol first; until then reads and writes end with GUI_STATUS_DONE. A write fetches the
 * present record, encodes the model over a copy of it, and hands both to the journal before the
 * fan gets the new one.
 */
#include "gui/pages/fans/fan_curve.h"

#include <algorithm>

#include "gui/engine/window/window.h"
#include "lib/protocols.h"
#include "record/gui_status.h"

namespace {

constinit const FAN_CONTROL_PROTOCOL* gFanControl = nullptr;

// What the stored value of the point after `previous` counts from.
int32_t ValueOrigin(FAN_VALUE_MODE mode, const FAN_CURVE_RECORD& record, const FAN_CURVE_MODEL::Point& previous) {
  // With a first value of 40, a previous value of 55 and 10 stored, the point's value is 50 from
  // the base, 65 from the previous point, and 10 otherwise.
  switch (mode) {
    case FAN_VALUE_FROM_BASE: return record.FirstValue;
    case FAN_VALUE_FROM_PREVIOUS: return previous.Value;
    default: return 0;
  }
}

// Signed values are a magnitude with a separate sign bit, not two's complement: the sign bit
// together with 5 reads as -5.
int32_t DecodeValue(uint16_t stored, bool isSigned) {
  return isSigned && (stored & FAN_CURVE_VALUE_SIGN) != 0 ? -(stored & ~FAN_CURVE_VALUE_SIGN) : stored;
}

// Without a sign bit a negative value cannot be stored and becomes 0.
uint16_t EncodeValue(int32_t value, bool isSigned) {
  if (value >= 0) return static_cast<uint16_t>(value);
  return isSigned ? static_cast<uint16_t>(-value | FAN_CURVE_VALUE_SIGN) : 0;
}

// Clamped before the cast, which would otherwise turn 260 into 4 and -1 into 255.
uint8_t DutyByte(int32_t duty) { return static_cast<uint8_t>(std::clamp(duty, 0, kFanFullDuty)); }

// Checks the point count for DecodeFanCurve and EncodeFanCurve, which loop over that many points
// without testing it against the arrays.
EFI_STATUS Fetch(uint16_t fanId, FAN_CURVE_RECORD& record, FAN_DESCRIPTOR& descriptor) {
  if (gFanControl == nullptr) return GUI_STATUS_DONE;
  RETURN_IF_ERROR(gFanControl->ReadCurve(fanId, &record));
  RETURN_IF_ERROR(gFanControl->GetDescriptor(fanId, &descriptor));
  return descriptor.PointCount <= FAN_CURVE_POINT_COUNT ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

// Sent and not posted, because the parameters can point to the caller's local records.
void TellJournal(uint32_t command, GUI_WORD p1, GUI_WORD p2 = 0, GUI_WORD p3 = 0) {
  if (gWindows.AdvancedScreen != nullptr) WndSendMessage3(gWindows.AdvancedScreen, command, p1, p2, p3);
}

}  // namespace

FAN_CURVE_MODEL DecodeFanCurve(const FAN_CURVE_RECORD& record, const FAN_DESCRIPTOR& descriptor) {
  const auto minimumDuty = static_cast<int32_t>(descriptor.MinimumDuty);
  FAN_CURVE_MODEL model = {.ControlSelector = record.ControlSelector,
                           .StartTemperature = record.StartTemperature,
                           .FullSpeedTemperature = record.FullSpeedTemperature,
                           .FirstDuty = std::max(int32_t{record.FirstDuty}, minimumDuty),
                           .PointCount = 1 + static_cast<int32_t>(descriptor.PointCount),
                           .Points = {{record.FirstTemperature, record.FirstDuty, record.FirstValue}},
                           .Signed = descriptor.SignedValues != 0,
                           .Absolute = descriptor.ValueMode == FAN_VALUE_ABSOLUTE,
                           .DutyKind = static_cast<int32_t>(descriptor.DutyKind),
                           .Option = record.Option,
                           .MinimumDuty = minimumDuty};
  // Runs upwards, since a value may count from the point decoded just before. From a first value
  // of 30, stored steps of 10 and 15 give 40 and 55.
  for (size_t k = 0; k < descriptor.PointCount; ++k) {
    const FAN_CURVE_POINT& stored = record.Points[k];
    model.Points[k + 1] = {
        .Temperature = stored.Temperature,
        .Duty = model.DutyKind != 0 ? stored.Duty : 0,
        .Value = ValueOrigin(descriptor.ValueMode, record, model.Points[k]) + DecodeValue(stored.Value, model.Signed)};
  }
  return model;
}

void EncodeFanCurve(const FAN_CURVE_MODEL& model, const FAN_DESCRIPTOR& descriptor, FAN_CURVE_RECORD& record) {
  record.StartTemperature = static_cast<uint8_t>(model.StartTemperature);
  record.FirstTemperature = static_cast<uint8_t>(model.Points[0].Temperature);
  record.FullSpeedTemperature = static_cast<uint8_t>(model.FullSpeedTemperature);
  record.FirstDuty = DutyByte(model.FirstDuty);
  // Must be written before the loop, where ValueOrigin reads it back from the record.
  record.FirstValue = static_cast<uint8_t>(model.Points[0].Value);
  record.ControlSelector = static_cast<uint8_t>(model.ControlSelector);
  record.Option = static_cast<uint8_t>(model.Option);
  for (size_t k = 0; k < descriptor.PointCount; ++k) {
    const FAN_CURVE_MODEL::Point& point = model.Points[k + 1];
    FAN_CURVE_POINT& stored = record.Points[k];
    stored.Temperature = static_cast<uint8_t>(point.Temperature);
    stored.ControlSelector = record.ControlSelector;
    if (descriptor.DutyKind != 0) stored.Duty = DutyByte(point.Duty);
    // The reverse of decoding: 55 after 40 is stored as 15 when counted from the previous point.
    // If the fan has no signed values, 35 after 40 is stored as 0.
    stored.Value = EncodeValue(point.Value - ValueOrigin(descriptor.ValueMode, record, model.Points[k]),
                               descriptor.SignedValues != 0);
  }
}

EFI_STATUS LocateFanControl() {
  gFanControl = TRY(LocateProtocol<FAN_CONTROL_PROTOCOL>(gFanControlProtocolGuid));
  return EFI_SUCCESS;
}

const FAN_CONTROL_PROTOCOL* FanControl() { return gFanControl; }

// The caller's model is left untouched when the fetch fails.
EFI_STATUS ReadFanCurve(uint16_t fanId, FAN_CURVE_MODEL* model) {
  FAN_CURVE_RECORD record = {};
  FAN_DESCRIPTOR descriptor = {};
  RETURN_IF_ERROR(Fetch(fanId, record, descriptor));
  *model = DecodeFanCurve(record, descriptor);
  return EFI_SUCCESS;
}

EFI_STATUS WriteFanCurve(uint16_t fanId, const FAN_CURVE_MODEL* model) {
  FAN_CURVE_RECORD before = {};
  FAN_DESCRIPTOR descriptor = {};
  RETURN_IF_ERROR(Fetch(fanId, before, descriptor));
  FAN_CURVE_RECORD after = before;
  EncodeFanCurve(*model, descriptor, after);

  // The curve is one entry of the journal, in place of all the bytes that the write changes.
  TellJournal(GUI_CMD_JOURNAL_POINTER, sizeof(FAN_CURVE_RECORD) << 16 | fanId, &before, &after);
  TellJournal(GUI_CMD_JOURNAL_ENABLE, false);
  const EFI_STATUS status = gFanControl->WriteCurve(fanId, &after);
  // Reached whether or not the write succeeded, which is why the status is kept until after it; a
  // return in between would leave the journal off.
  TellJournal(GUI_CMD_JOURNAL_ENABLE, true);
  return status;
}

// Reads the curve and writes it back, which passes it through the minimum duty and the value
// encoding of the fan's present descriptor. Only a failed lookup of the protocol is reported.
EFI_STATUS FanQuestionChangedHook(QUESTION_KEY /*key*/, uint64_t fanId) {
  RETURN_IF_ERROR(LocateFanControl());
  const auto id = static_cast<uint16_t>(fanId);
  FAN_CURVE_MODEL model = {};
  if (ReadFanCurve(id, &model) == EFI_SUCCESS) WriteFanCurve(id, &model);
  return EFI_SUCCESS;
}
