// FAN_CONTROL_PROTOCOL: keeps the hardware monitor and the browser's copy of the sensor settings in step.
#include "lib/hardware.h"
#include "lib/protocols.h"
#include "protocol/board_window.h"
#include "protocol/tune.h"
#include "record/fan_channels.h"
#include "setup_services/engine_link.h"
#include "setup_services/protocols.h"

namespace {

static_assert(std::size(kFanFormIds) == FAN_COUNT && FAN_CURVE_POINT_COUNT == FAN_POINT_COUNT);

// Where the board controller keeps each fan's option and start temperature.
struct FanWindowOffsets {
  uint16_t StartTemperature;
  uint16_t Option;
};
constexpr FanWindowOffsets FAN_WINDOW_MAP[FAN_COUNT] = {{0x9E8, 0x9E7}, {0x9F0, 0x9EF}, {0x9EA, 0x9E9}, {0x9EC, 0x9EB},
                                                        {0x9EE, 0x9ED}, {0x9F8, 0x9F7}, {0x9F4, 0x9F3}, {0x9F6, 0x9F5}};
constexpr uint8_t kWindowOptionBias = 0x30;
constexpr uint8_t kDelayPort = 0xEB;

Result<size_t> FanOfForm(uint16_t formId) {
  for (size_t fan = 0; fan < FAN_COUNT; ++fan) {
    if (kFanFormIds[fan] == formId) return fan;
  }
  return Fail(EFI_UNSUPPORTED);
}

// Work goes on after a failure, so that one dead channel does not leave the others as they were.
struct FirstError {
  EFI_STATUS Status = EFI_SUCCESS;

  bool Passes(EFI_STATUS status) {
    if (!IsError(Status)) Status = status;
    return !IsError(status);
  }
};

// ---- The hardware monitor ----

Result<TUNE_MONITOR_INTERFACE*> SetupSvcLocateMonitor() {
  static constinit TUNE_MONITOR_INTERFACE* monitor = nullptr;
  if (monitor == nullptr) {
    if (auto* tune = FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid))
      monitor = TuneInterface<TUNE_MONITOR_INTERFACE>(*tune);
  }
  if (monitor == nullptr) return Fail(EFI_UNSUPPORTED);
  return monitor;
}

Result<TUNE_MONITOR_REQUEST> SetupSvcReadMonitorChannel(size_t fan, size_t channel) {
  const TUNE_MONITOR_INTERFACE* monitor = TRY(SetupSvcLocateMonitor());
  TUNE_MONITOR_REQUEST request{.Item = kFanHeaders[fan].ChannelItem(channel), .Value = 0, .Divisor = 0};
  if (IsError(monitor->GetItem(monitor->Context, &request))) return Fail(EFI_UNSUPPORTED);
  return request;
}

// A write goes out with the divisor that reading the channel gave.
EFI_STATUS SetupSvcWriteMonitorChannel(TUNE_MONITOR_REQUEST read, const FAN_CHANNEL_VALUE& value) {
  const TUNE_MONITOR_INTERFACE* monitor = TRY(SetupSvcLocateMonitor());
  read.Value = value.Pack();
  return IsError(monitor->SetItem(monitor->Context, &read)) ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

void FanWriteControllerWindow(size_t fan, uint8_t option, uint8_t startTemperature) {
  {
    const OpenBoardWindow window;
    IoWrite8(kDelayPort, kDelayPort);
    MmioWrite8(BOARD_WINDOW_BASE + FAN_WINDOW_MAP[fan].StartTemperature, startTemperature != 0 ? startTemperature : 1);
    MmioWrite8(BOARD_WINDOW_BASE + FAN_WINDOW_MAP[fan].Option, option + kWindowOptionBias);
    MmioModify8(BOARD_WINDOW_FAN_UPDATE, 0, BOARD_FAN_OPTIONS_CHANGED);
  }
  IoWrite8(kDelayPort, kDelayPort);
}

// ---- Curves ----

FAN_SETTINGS_BLOCK SettingsFor(FAN_MODE mode, const FAN_CURVE_RECORD& curve) {
  FAN_SETTINGS_BLOCK settings{.Mode = mode,
                              .StartTemperature = curve.StartTemperature,
                              .FirstTemperature = curve.FirstTemperature,
                              .FullSpeedTemperature = curve.FullSpeedTemperature,
                              .FirstDuty = curve.FirstDuty,
                              .FirstSlope = curve.FirstValue,
                              .Source = curve.ControlSelector,
                              .Option = curve.Option,
                              .Points = {}};
  for (size_t k = 0; k < FAN_POINT_COUNT; ++k)
    settings.Points[k] = {curve.Points[k].Temperature, curve.Points[k].Duty, curve.Points[k].Value};
  return settings;
}

EFI_STATUS FanListFans(FAN_LIST_RECORD* list) {
  *list = {.IdCount = FAN_COUNT + 2, .FanCount = FAN_COUNT, .FanMask = 0, .FormIds = {}};
  CopyMem(list->FormIds, kFanFormIds, sizeof kFanFormIds);
  list->FormIds[FAN_COUNT] = kFanReadoutFormId;
  list->FormIds[FAN_COUNT + 1] = kFanExtraFormId;
  return EFI_SUCCESS;
}

#define LOCATION(base, Record, field) \
  FAN_FIELD_LOCATION { static_cast<uint32_t>((base) + offsetof(Record, field)), sizeof(Record::field) }

EFI_STATUS FanGetDescriptor(uint16_t fanId, FAN_DESCRIPTOR* descriptor) {
  *descriptor = {};
  const Result<size_t> fan = FanOfForm(fanId);
  if (!fan) return EFI_SUCCESS;

  const size_t block = offsetof(SENSOR_SETTINGS_DATA, Fans) + *fan * sizeof(FAN_SETTINGS_BLOCK);
  *descriptor = {.DutyKind = 1,
                 .PointCount = FAN_POINT_COUNT,
                 .SignedValues = 1,
                 .ValueMode = FAN_VALUE_ABSOLUTE,
                 .MinimumDuty = 0,
                 .Reserved = 0,
                 .HeadLocations = {LOCATION(block, FAN_SETTINGS_BLOCK, StartTemperature),
                                   LOCATION(block, FAN_SETTINGS_BLOCK, FirstTemperature),
                                   LOCATION(block, FAN_SETTINGS_BLOCK, FullSpeedTemperature),
                                   LOCATION(block, FAN_SETTINGS_BLOCK, FirstDuty),
                                   LOCATION(block, FAN_SETTINGS_BLOCK, FirstSlope)},
                 .PointLocations = {}};
  size_t point = block + offsetof(FAN_SETTINGS_BLOCK, Points);
  for (auto& group : descriptor->PointLocations) {
    group[0] = LOCATION(point, FAN_POINT_SETTING, Temperature);
    group[1] = LOCATION(point, FAN_POINT_SETTING, Duty);
    group[2] = LOCATION(point, FAN_POINT_SETTING, Slope);
    point += sizeof(FAN_POINT_SETTING);
  }
  return EFI_SUCCESS;
}

#undef LOCATION

// A point that cannot be read stays zero.
EFI_STATUS FanReadCurve(uint16_t fanId, FAN_CURVE_RECORD* curve) {
  *curve = {};
  const size_t fan = TRY(FanOfForm(fanId));
  const auto main = FAN_CHANNEL_VALUE::Unpack(TRY(SetupSvcReadMonitorChannel(fan, FAN_MAIN_CHANNEL)).Value);
  *curve = {.StartTemperature = main.StartTemperature,
            .FirstTemperature = main.Temperature,
            .FullSpeedTemperature = main.FullSpeedTemperature,
            .FirstDuty = main.Duty,
            .FirstValue = main.Slope,
            .ControlSelector = main.Source,
            .Points = {},
            .Option = main.Option};

  EFI_STATUS status = EFI_SUCCESS;
  for (size_t k = 0; k < FAN_POINT_COUNT; ++k) {
    const Result<TUNE_MONITOR_REQUEST> read = SetupSvcReadMonitorChannel(fan, 1 + k);
    status = read.Status();
    if (!read) continue;
    const auto point = FAN_CHANNEL_VALUE::Unpack(read->Value);
    curve->Points[k] = {point.Temperature, point.Duty, point.Slope, point.Source};
  }
  return status;
}

// The browser's copy takes each channel's value as the hardware got it, whether the mode or the caller chose it.
EFI_STATUS FanWriteCurve(uint16_t fanId, const FAN_CURVE_RECORD* curve) {
  const BrowserAccess browser;
  SENSOR_SETTINGS_DATA settings{};
  size_t size = sizeof settings;
  RETURN_IF_ERROR(browser.Read(kSensorSettingsVariableName, gSensorSettingsVariableGuid, size, &settings));
  const size_t fan = TRY(FanOfForm(fanId));
  FAN_SETTINGS_BLOCK& stored = settings.Fans[fan];
  const FAN_SETTINGS_BLOCK wanted = SettingsFor(stored.Mode, *curve);

  FirstError result;
  for (size_t channel = 0; channel < FAN_CHANNEL_COUNT; ++channel) {
    const Result<TUNE_MONITOR_REQUEST> read = SetupSvcReadMonitorChannel(fan, channel);
    if (!result.Passes(read.Status())) break;
    const FAN_CHANNEL_VALUE value =
        BuildFanChannelValue(kFanHeaders[fan], wanted, settings.FanSteps[fan] != 0, channel);
    if (channel == FAN_MAIN_CHANNEL) FanWriteControllerWindow(fan, value.Option, value.StartTemperature);
    if (!result.Passes(SetupSvcWriteMonitorChannel(*read, value)) || stored.Mode > FAN_MODE_OFF) continue;

    StoreFanChannelValue(stored, channel, value);
    stored.Source = value.Source;
    stored.Option = value.Option;
    result.Passes(
        browser.Write(kSensorSettingsVariableName, gSensorSettingsVariableGuid, ByteView::At(&settings, size)));
  }
  return result.Status;
}

// ---- Profiles ----

EFI_STATUS ApplyFan(const SENSOR_SETTINGS_DATA& settings, size_t fan) {
  FirstError result;
  for (size_t channel = 0; channel < FAN_CHANNEL_COUNT; ++channel) {
    const Result<TUNE_MONITOR_REQUEST> read = SetupSvcReadMonitorChannel(fan, channel);
    if (!result.Passes(read.Status())) break;
    result.Passes(SetupSvcWriteMonitorChannel(*read, BuildFanChannelValue(settings, fan, channel)));
  }
  return result.Status;
}

EFI_STATUS FanAccessProfile(FAN_PROFILE_DIRECTION direction, size_t* size, void* profile) {
  const BrowserAccess browser;
  if (*size > sizeof(SENSOR_SETTINGS_DATA)) *size = sizeof(SENSOR_SETTINGS_DATA);
  if (direction == FAN_PROFILE_READ)
    return browser.Read(kSensorSettingsVariableName, gSensorSettingsVariableGuid, *size, profile);

  const SENSOR_SETTINGS_DATA& settings = *TRY(ByteView::At(profile, *size).As<SENSOR_SETTINGS_DATA>());
  // A profile is the user's own curves brought back; one that the editor could not have made changes nothing.
  if (!HoldsEditableFanSettings(settings)) return EFI_INVALID_PARAMETER;
  FirstError result;
  result.Passes(browser.Write(kSensorSettingsVariableName, gSensorSettingsVariableGuid, BytesOf(settings)));
  for (size_t fan = 0; fan < FAN_COUNT; ++fan) result.Passes(ApplyFan(settings, fan));
  return result.Status;
}

}  // namespace

constinit const FAN_CONTROL_PROTOCOL kFanControl = {
    .ListFans = FanListFans,
    .GetDescriptor = FanGetDescriptor,
    .ReadCurve = FanReadCurve,
    .WriteCurve = FanWriteCurve,
    .AccessProfile = FanAccessProfile,
};
