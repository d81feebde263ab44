#include <bit>

#include "platform/board/board_controller.h"
#include "platform/board/environment_controllers.h"
#include "platform/engine/forms/board_forms.h"
#include "protocol/tune.h"
#include "record/fan_channels.h"
#include "setup_services/tests/services_fixture.h"

namespace {

constexpr uint16_t kCpuFan = kFanFormIds[0];

class FanControl : public ServicesFixture {
 protected:
  FanControl() { OpenBoardForms(); }

  static std::span<uint8_t> BrowserBytes() { return Context().StoreData(forms::kSensorStore); }
  static SENSOR_SETTINGS_DATA& Settings() { return *reinterpret_cast<SENSOR_SETTINGS_DATA*>(BrowserBytes().data()); }

  uint8_t Register(uint16_t number) { return machine_.Board().Get<PrimaryEc>().Registers[number]; }
  uint8_t Window(uint16_t offset) { return machine_.Board().Get<BoardController>().Ram[offset]; }

  static FAN_CURVE_RECORD Curve(uint16_t fanId = kCpuFan) {
    FAN_CURVE_RECORD curve;
    EXPECT_EQ(Fans().ReadCurve(fanId, &curve), EFI_SUCCESS);
    return curve;
  }

  static EFI_STATUS Apply(SENSOR_SETTINGS_DATA profile, size_t size = sizeof(SENSOR_SETTINGS_DATA)) {
    return Fans().AccessProfile(FAN_PROFILE_APPLY, &size, &profile);
  }

  // Makes one monitor item refuse reads or writes.
  template <typename Request>
  static void Break(TUNE_SLOT<Request*> TUNE_MONITOR_INTERFACE::* slot, uint32_t item) {
    static TUNE_SLOT<Request*> real;
    static uint32_t broken;
    broken = item;
    real = std::exchange(FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid)->Monitor.*slot,
                         [](TUNE_PROTOCOL* tune, Request* request) {
                           return request->Item == broken ? EFI_DEVICE_ERROR : real(tune, request);
                         });
  }
};

TEST_F(FanControl, AManualCurveReachesTheControllerAndTheBrowser) {
  Settings().Fans[0].Mode = FAN_MODE_MANUAL;
  FAN_CURVE_RECORD curve = Curve();
  curve.Points[0] = {35, 128, 9, 0};
  curve.Option = 2;
  ASSERT_EQ(Fans().WriteCurve(kCpuFan, &curve), EFI_SUCCESS);

  EXPECT_EQ(Register(0x210), 35);
  EXPECT_EQ(Register(0x213), 128);
  EXPECT_EQ(BrowserBytes()[19], 35);
  EXPECT_EQ(BrowserBytes()[20], 128);
  EXPECT_TRUE(SameBytes(BytesOf(Curve()), BytesOf(curve)));
  EXPECT_EQ(Window(0x9E8), 1) << "for a start temperature of 0";
  EXPECT_EQ(Window(0x9E7), 0x32);
  EXPECT_EQ(machine_.Board().Get<BoardController>().OptionUpdates, 1u);
  EXPECT_FALSE(machine_.Board().Get<BoardController>().WindowIsOpen());
  EXPECT_EQ(Spy().AccessesWhileIdle, 0);

  ASSERT_EQ(Engine().Save(), EFI_SUCCESS);
  machine_.PowerCycle();
  EXPECT_TRUE(SameBytes(BytesOf(Curve()), BytesOf(curve)));
}

TEST_F(FanControl, TheModeAndTheStepSwitchOverrideTheCurve) {
  FAN_CURVE_RECORD curve = Curve();
  curve.Points[0].Duty = 150;
  curve.Option = 3;

  Settings().Fans[0].Mode = FAN_MODE_FIXED;
  ASSERT_EQ(Fans().WriteCurve(kCpuFan, &curve), EFI_SUCCESS);
  EXPECT_EQ(Curve().Points[0].Duty, 87);
  EXPECT_EQ(Settings().Fans[0].Points[0].Duty, 87);

  Settings().Fans[0].Mode = FAN_MODE_MANUAL;
  Settings().FanSteps[0] = 1;
  ASSERT_EQ(Fans().WriteCurve(kCpuFan, &curve), EFI_SUCCESS);
  EXPECT_EQ(Curve().Points[0].Duty, 150);
  EXPECT_EQ(Curve().FirstValue | Curve().Points[0].Value | Settings().Fans[0].Points[0].Slope, 0);

  Settings().Fans[0].Mode = FAN_MODE_OFF;
  ASSERT_EQ(Fans().WriteCurve(kCpuFan, &curve), EFI_SUCCESS);
  FAN_CURVE_RECORD uncontrolled{};
  uncontrolled.Option = 3;
  EXPECT_TRUE(SameBytes(BytesOf(Curve()), BytesOf(uncontrolled)));
}

// One that falls, or that stops short of full duty, reaches neither the controller nor the browser's copy.
TEST_F(FanControl, ACurveThatTheEditorCouldNotMakeCountsAsTheDefault) {
  Settings().Fans[0].Mode = FAN_MODE_MANUAL;
  const FAN_CURVE_RECORD standard = Curve();
  for (const auto& change :
       {+[](FAN_CURVE_RECORD& c) { c.Points[1].Duty = 10; }, +[](FAN_CURVE_RECORD& c) { c.Points[8].Duty = 254; },
        +[](FAN_CURVE_RECORD& c) { c.Points[3].Temperature = 101; },
        +[](FAN_CURVE_RECORD& c) { c.Points[0].Value |= FAN_CURVE_VALUE_SIGN; }}) {
    FAN_CURVE_RECORD curve = standard;
    change(curve);
    ASSERT_EQ(Fans().WriteCurve(kCpuFan, &curve), EFI_SUCCESS);
    EXPECT_TRUE(SameBytes(BytesOf(Curve()), BytesOf(standard)));
    EXPECT_EQ(Settings().Fans[0].Points[1].Duty, 153);
  }
  SENSOR_SETTINGS_DATA profile = Settings();
  profile.Fans[3].Mode = FAN_MODE_MANUAL;
  profile.Fans[3].Points[8].Duty = 0;
  EXPECT_EQ(Apply(profile), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Settings().Fans[3].Mode, FAN_MODE_DEFAULT);
}

TEST_F(FanControl, AProfileIsReadAndAppliedWhole) {
  std::array<uint8_t, 700> buffer{};
  size_t size = buffer.size();
  ASSERT_EQ(Fans().AccessProfile(FAN_PROFILE_READ, &size, buffer.data()), EFI_SUCCESS);
  ASSERT_EQ(size, 619u);
  auto profile = LoadUnaligned<SENSOR_SETTINGS_DATA>(buffer.data());
  profile.Fans[5].Mode = FAN_MODE_FIXED;

  EXPECT_TRUE(IsError(Apply(profile, 618)));
  EXPECT_EQ(Settings().Fans[5].Mode, FAN_MODE_DEFAULT);
  EXPECT_EQ(Window(0x9B8), 111);

  ASSERT_EQ(Apply(profile), EFI_SUCCESS);
  EXPECT_EQ(Settings().Fans[5].Mode, FAN_MODE_FIXED);
  for (const auto [offset, value] : {std::pair{0x9B2, 20}, {0x9B4, 63}, {0x9B7, 30}, {0x9B8, 87}})
    EXPECT_EQ(Window(offset), value) << offset;
}

TEST_F(FanControl, AFailedWriteIsReportedAndTheRestIsStillWritten) {
  Settings().Fans[0].Mode = FAN_MODE_MANUAL;
  FAN_CURVE_RECORD curve = Curve();
  curve.Points[0].Duty = 140;
  curve.Points[1].Duty = 150;
  Break(&TUNE_MONITOR_INTERFACE::SetItem, kFanHeaders[0].FirstPointItem);
  EXPECT_EQ(Fans().WriteCurve(kCpuFan, &curve), EFI_UNSUPPORTED);
  EXPECT_EQ(Settings().Fans[0].Points[0].Duty, 132);
  EXPECT_EQ(Settings().Fans[0].Points[1].Duty, 150);

  SENSOR_SETTINGS_DATA profile = Settings();
  profile.Fans[7].Mode = FAN_MODE_FIXED;
  EXPECT_EQ(Apply(profile), EFI_UNSUPPORTED);
  EXPECT_EQ(Curve(kFanFormIds[7]).Points[0].Duty, 87);

  Spy().FailingWrites = 1;
  EXPECT_EQ(Fans().WriteCurve(kFanFormIds[1], &curve), EFI_WRITE_PROTECTED);
}

TEST_F(FanControl, AnUnreadablePointReadsAsZeroAndEndsAWrite) {
  Settings().Fans[0].Mode = FAN_MODE_MANUAL;
  Break(&TUNE_MONITOR_INTERFACE::GetItem, kFanHeaders[0].FirstPointItem + 1);
  FAN_CURVE_RECORD curve = Curve();
  EXPECT_EQ(curve.Points[1].Duty, 0);
  curve.FirstDuty = curve.Points[0].Duty = 0;
  curve.Points[1].Temperature = curve.Points[0].Temperature;
  curve.Points[2].Duty = 99;
  EXPECT_EQ(Fans().WriteCurve(kCpuFan, &curve), EFI_UNSUPPORTED);
  EXPECT_EQ(Curve().Points[0].Duty, 0);
  EXPECT_EQ(Curve().Points[2].Duty, 163);
  EXPECT_EQ(Busy(), 0);
}

TEST_F(FanControl, OnlyFansAreDescribed) {
  FAN_LIST_RECORD list;
  Fans().ListFans(&list);
  ASSERT_EQ(list.IdCount, 10);
  ASSERT_EQ(list.FanCount, 8);

  FAN_DESCRIPTOR descriptor;
  ASSERT_EQ(Fans().GetDescriptor(list.FormIds[1], &descriptor), EFI_SUCCESS);
  const auto words = std::bit_cast<std::array<uint32_t, 86>>(descriptor);
  EXPECT_EQ(std::vector(words.begin(), words.begin() + 22),
            (std::vector<uint32_t>{0x2C9, 0, 56, 1, 57, 1, 58, 1, 59, 1, 60, 2, 0, 0, 64, 1, 65, 1, 66, 2, 0, 0}));
  EXPECT_EQ(descriptor.PointLocations[8][2].Offset, 53u + 45);

  FAN_CURVE_RECORD curve = Curve();
  EXPECT_EQ(Fans().GetDescriptor(list.FormIds[8], &descriptor), EFI_SUCCESS);
  EXPECT_TRUE(IsFilledWith(BytesOf(descriptor), 0));
  EXPECT_EQ(Fans().WriteCurve(list.FormIds[8], &curve), EFI_UNSUPPORTED);
  EXPECT_EQ(Fans().ReadCurve(list.FormIds[8], &curve), EFI_UNSUPPORTED);
  EXPECT_TRUE(IsFilledWith(BytesOf(curve), 0));
}

}  // namespace
