// The fan page on a fan form of the test's own, behind a stand-in fan interface that remembers what it is given: forms
// whose modes and numbers the board's own forms never have.
#include <vector>

#include "gui/controls/drop_down/drop_down.h"
#include "gui/pages/fans/fan_page.h"
#include "gui/tests/forms_desktop.h"
#include "lib/protocols.h"
#include "protocol/fan_control.h"

namespace {

using namespace forms;

// Serves both as the form's id and as the fan's: the service lists it as a form and then compares
// each fan id it is given with it.
constexpr uint16_t kFanForm = 0x51;
constexpr uint32_t kFanStore = kFirstBoardStore;
// The four fields lie at offsets 0 to 3 and so fill the four bytes of the store below. A further
// field would need a larger store.
constexpr Field kWarningField = {kFanStore, 0, 1};
constexpr Field kModeField = {kFanStore, 1, 1};
constexpr Field kIntervalField = {kFanStore, 2, 1};
constexpr Field kSpinUpField = {kFanStore, 3, 1};

constexpr uint64_t kSilent = 1;
constexpr uint64_t kManual = 2;
constexpr uint8_t kIntervalMinimum = 2;

// A fan that runs silently, with a four-step interval starting at 2 and a spin-up time of ten steps.
void FillFanDefaults(std::span<uint8_t> data) {
  data[kModeField.Offset] = kSilent;
  data[kIntervalField.Offset] = kIntervalMinimum;
}
constexpr Store kStores[] = {{kFanStore, u"StandInFan", gSetupVariableGuid, 4, FillFanDefaults}};

// An option's place in the list and its value are different things. Manual has the value 2 in both
// lists, but is entry 2 here and entry 1 in the list below. The tests choose by entry and check by
// value.
constexpr Option kWithNormal[] = {{0, u"Normal"}, {kSilent, u"Silent"}, {kManual, u"Manual"}};
constexpr Option kWithoutNormal[] = {{kSilent, u"Silent"}, {kManual, u"Manual"}, {3, u"Full Speed"}};

// The page knows the questions by their places: two readouts, a gap, the warning, the mode, then its own questions.
// Without its warning the speed is no use.
template <const std::span<const Option>& kModes>
constexpr Item kFanItems[] = {
    Info(u"Temperature", u"40 °C"),
    Info(u"Fan Speed", u"900 RPM").GrayedIf(kWarningField == 0),
    Gap(),
    OneOf(u"Fan Fail Warning", kWarningField, kDisabledEnabled),
    OneOf(u"Fan Speed Control", kModeField, kModes),
    Number(u"Temperature Interval", kIntervalField, kIntervalMinimum, kIntervalMinimum + 3),
    Number(u"Spin-up Time", kSpinUpField, 0, 9),
};
// The template takes its modes by reference, and such an argument must be a named object of static
// storage, so the arrays cannot be passed to it directly.
constexpr std::span<const Option> kModesWithNormal = kWithNormal;
constexpr std::span<const Option> kModesWithoutNormal = kWithoutNormal;
// Both form sets share the id, the title and the stores, so the modes on offer are the only
// difference between the two cases.
constexpr Form kWithNormalForms[] = {{.Id = kFanForm, .Title = u"Pump", .Items = kFanItems<kModesWithNormal>}};
constexpr Form kWithoutNormalForms[] = {{.Id = kFanForm, .Title = u"Pump", .Items = kFanItems<kModesWithoutNormal>}};
constexpr FormSet kWithNormal_ = {.Forms = kWithNormalForms, .Stores = kStores};
constexpr FormSet kWithoutNormal_ = {.Forms = kWithoutNormalForms, .Stores = kStores};

// What the stand-in fan was given: the curve, and the mode that the form held at that moment.
struct Write {
  uint64_t Mode;
  FAN_CURVE_RECORD Curve;
};
// Points at the list of the page under test and owns nothing. The service's functions have no
// captures, so this is how they reach it; without a page it is null, and writes are not recorded.
constinit std::vector<Write>* gWrites = nullptr;
// Lives as long as the process, and WriteCurve replaces it, so a test starts from whatever curve
// the one before it wrote. A test that depends on a field must set it first.
constinit FAN_CURVE_RECORD gCurve = {.StartTemperature = 20,
                                     .FirstTemperature = 30,
                                     .FullSpeedTemperature = 90,
                                     .FirstDuty = 60,
                                     .Points = {{.Temperature = 40, .Duty = 90},
                                                {.Temperature = 50, .Duty = 130},
                                                {.Temperature = 60, .Duty = 180},
                                                {.Temperature = 70, .Duty = 230}}};

constexpr FAN_CONTROL_PROTOCOL kStandInFans = {
    .ListFans =
        [](FAN_LIST_RECORD* list) {
          *list = {.IdCount = 1, .FanCount = 1, .FormIds = {kFanForm}};
          return EFI_SUCCESS;
        },
    .GetDescriptor =
        [](uint16_t fanId, FAN_DESCRIPTOR* descriptor) {
          *descriptor = {};
          // A fan other than the form's own has an empty descriptor but still succeeds, whereas
          // reading or writing its curve gives EFI_NOT_FOUND.
          if (fanId != kFanForm) return EFI_SUCCESS;
          descriptor->DutyKind = 1;
          // Matches the four points filled in gCurve.
          descriptor->PointCount = 4;
          descriptor->ValueMode = FAN_VALUE_ABSOLUTE;
          return EFI_SUCCESS;
        },
    .ReadCurve =
        [](uint16_t fanId, FAN_CURVE_RECORD* curve) {
          if (fanId != kFanForm) return EFI_NOT_FOUND;
          *curve = gCurve;
          return EFI_SUCCESS;
        },
    .WriteCurve =
        [](uint16_t fanId, const FAN_CURVE_RECORD* curve) {
          if (fanId != kFanForm) return EFI_NOT_FOUND;
          gCurve = *curve;
          // The mode is read from the store at the time of the call, so the list shows not just
          // which modes were passed through but that each was stored before its curve was written.
          if (gWrites != nullptr) gWrites->push_back({FormsDesktop::Stored(kModeField), *curve});
          return EFI_SUCCESS;
        },
    .AccessProfile = [](FAN_PROFILE_DIRECTION, size_t*, void*) { return EFI_UNSUPPORTED; },
};

// The base class brings up the desktop with the board's own service. The constructor then swaps
// the service and only after that opens the page, so that the page finds the test's fan from the
// start.
class StandInFanPage : public FormsDesktop {
 public:
  explicit StandInFanPage(const FormSet& forms) : FormsDesktop(forms) {
    gWrites = &writes_;
    // In place of the board's, which knows only the board's fans.
    const EFI_HANDLE handle = HandlesWith(gFanControlProtocolGuid)[0];
    void* board = FindProtocol<void>(gFanControlProtocolGuid);
    EXPECT_EQ(gBS->ReinstallProtocolInterface(handle, &gFanControlProtocolGuid, board,
                                              const_cast<FAN_CONTROL_PROTOCOL*>(&kStandInFans)),
              EFI_SUCCESS);
    Toolkit().WndPostMessage(nullptr, GUI_CMD_OPEN_FAN_PAGE, 0, 0);
    WaitFor(u"Fan Speed Control");
  }
  // The list is destroyed after this body and before the base class, so the pointer is cleared
  // here, and a curve written while the desktop closes cannot reach a dead list.
  ~StandInFanPage() override { gWrites = nullptr; }
  StandInFanPage(const StandInFanPage&) = delete;
  StandInFanPage& operator=(const StandInFanPage&) = delete;

  const std::vector<Write>& Writes() const { return writes_; }

  // Entry `entry` of the drop-down list of question `question`, through the pointer and the keys.
  void Choose(uint32_t question, int entry) {
    // A question's window has the base id plus the question's number, and the list is looked up
    // inside it, as each question has one with the same id.
    ChooseFromList(Toolkit().WndFindDescendant(Find(GUI_WND_FAN_QUESTION + question), GUI_WND_LABELED_DROP_DOWN_LIST),
                   entry);
  }

 private:
  std::vector<Write> writes_;
};

// The fan starts in Silent, value 1. With a mode of value 0 the curve is written twice, under mode
// 0 and then under 2. Without one it is written once, under 2.
TEST(FanForms, AFirstSwitchToManualPassesThroughTheModeOfValueZeroOnlyWhenThereIsOne) {
  const struct {
    const char* Name;
    const FormSet& Forms;
    int ManualEntry;
    std::vector<uint64_t> ModesWritten;
  } kCases[] = {
      {"with a normal mode", kWithNormal_, 2, {0, kManual}},
      {"without one", kWithoutNormal_, 1, {kManual}},
  };
  for (const auto& [name, set, manual, modes] : kCases) {
    SCOPED_TRACE(name);
    // The case before may have written a selector into the shared curve, and this switch has to
    // count as the first again.
    gCurve.ControlSelector = 0;
    StandInFanPage page(set);
    ASSERT_EQ(FormsDesktop::Stored(kModeField), kSilent);
    page.Choose(FAN_QUESTION_MODE, manual);
    EXPECT_EQ(FormsDesktop::Stored(kModeField), kManual);
    std::vector<uint64_t> written;
    for (const Write& write : page.Writes()) written.push_back(write.Mode);
    EXPECT_EQ(written, modes);
    // The curve that manual mode starts from is the fan's own.
    ASSERT_FALSE(page.Writes().empty());
    // The last of the four points in gCurve, unchanged by the switch.
    EXPECT_EQ(page.Writes().back().Curve.Points[3].Temperature, 70);
  }
}

// The interval runs from 2 to 5, so entry 0 stands for 2 and entry 3 for 2 + 3 = 5. That sum must
// reach both the form's store and the curve's option byte. The spin-up time has ten values and
// gets no window, and its stored 0 must stay untouched.
TEST(FanForms, ANumberOfFourValuesIsOfferedFromItsMinimumAndALongerOneNotAtAll) {
  StandInFanPage page(kWithNormal_);
  GUI_WINDOW* interval = page.Find(GUI_WND_FAN_QUESTION + uint32_t{FAN_QUESTION_OPTION});
  ASSERT_NE(interval, nullptr);
  EXPECT_EQ(interval->Value, 0U);  // the minimum is the first entry
  EXPECT_EQ(page.Find(GUI_WND_FAN_QUESTION + uint32_t{FAN_QUESTION_SELECTOR}), nullptr);
  EXPECT_FALSE(page.Shows(u"Spin-up Time"));

  page.Choose(FAN_QUESTION_OPTION, 3);
  EXPECT_EQ(FormsDesktop::Stored(kIntervalField), kIntervalMinimum + 3);
  ASSERT_FALSE(page.Writes().empty());
  EXPECT_EQ(page.Writes().back().Curve.Option, kIntervalMinimum + 3);
  EXPECT_EQ(FormsDesktop::Stored(kSpinUpField), 0U);
}

// The speed is grayed while the warning is 0, and the temperature has no such condition. Switching
// the warning on and off again checks that the readout follows in both directions and not only
// when the page opens.
TEST(FanForms, TheLargeReadoutsFollowTheirQuestionsAsTheSelectorsDo) {
  StandInFanPage page(kWithNormal_);
  const GUI_WINDOW* temperature = page.Find(GUI_WND_FAN_QUESTION + uint32_t{FAN_QUESTION_TEMPERATURE});
  const GUI_WINDOW* speed = page.Find(GUI_WND_FAN_QUESTION + uint32_t{FAN_QUESTION_SPEED});
  ASSERT_NE(temperature, nullptr);
  ASSERT_NE(speed, nullptr);
  EXPECT_FALSE(temperature->Has(GUI_FLAG_DISABLED));
  EXPECT_TRUE(speed->Has(GUI_FLAG_DISABLED));

  page.Choose(FAN_QUESTION_WARNING, 1);
  page.Settle();
  EXPECT_FALSE(speed->Has(GUI_FLAG_DISABLED));
  page.Choose(FAN_QUESTION_WARNING, 0);
  page.Settle();
  EXPECT_TRUE(speed->Has(GUI_FLAG_DISABLED));
}

}  // namespace
