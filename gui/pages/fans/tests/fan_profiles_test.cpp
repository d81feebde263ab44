/*
 * Saves and loads fan profiles through the page's dialogs, and copies one fan's tuning to others
 * with "TUNE ALL". ProfileSetup starts in Manual mode, because AlterCurve can drag a point only
 * there. Results are read through the fan control protocol: Profile gives the stored blob and
 * Curve what the controller holds. FileOf builds the expected file around such a blob, which lets
 * the tests compare saved files byte for byte and forge bad ones.
 */
#include <algorithm>

#include "gui/pages/fans/tests/fan_setup.h"
#include "record/sensor_settings.h"

namespace {

constexpr uint32_t kFileNameBox = 43013;

class ProfileSetup : public FanSetup {
 public:
  ProfileSetup() { ChooseMode(u"Normal", u"Manual"); }

  // F3 or F4, to a file of that name or, without one, to the slot in the flash.
  void Transfer(Key key, std::u16string_view file = {}) {
    // F3 saves and F4 loads; the choice of place that follows is the same for both. An empty name
    // stands for the reserved slot, which needs no file dialog.
    Press(key);
    if (file.empty()) {
      Click(u"Reserved in BIOS");
      return;
    }
    Click(u"Select File in HDD/FDD/USB");
    Click(CentreOf(kFileNameBox));
    Answer(file);
  }
  void Acknowledge(std::u16string_view message) {
    // The leading colons are needed: inside the class the plain name would find the member Shows
    // and not the free function.
    EXPECT_TRUE(::Shows(*this, message));
    Press(Key::Enter);
  }
  // Point 3 of the current fan's curve, dragged up.
  void AlterCurve() {
    const Point from = CentreOf(GUI_WND_FAN_POINT_HANDLE + 3);
    Drag(from, {from.X, from.Y - 60});
  }
  // Size goes in as the buffer's capacity and comes back as the blob's length, to which the vector
  // is then cut.
  static std::vector<uint8_t> Profile() {
    std::vector<uint8_t> blob(1024);
    size_t size = blob.size();
    Fans().AccessProfile(FAN_PROFILE_READ, &size, blob.data());
    blob.resize(size);
    return blob;
  }
  // A file is a four-byte mark, the CRC of the payload alone, and the payload. The default mark is
  // stored low byte first as 4B 51 52 20, which reads "KQR ".
  static std::vector<uint8_t> FileOf(std::vector<uint8_t> payload, uint32_t magic = 0x2052514B) {
    const uint32_t crc = Crc32(ByteView(payload.data(), payload.size()));
    std::vector<uint8_t> file(8);
    std::memcpy(file.data(), &magic, 4);
    std::memcpy(file.data() + 4, &crc, 4);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
  }
};

TEST(FanProfiles, AFileAndTheReservedSlotBringBackASavedCurve) {
  ProfileSetup setup;
  // The old file is longer than the new one, at most 8 + 1024 bytes, so a save that did not
  // shorten it would leave a tail of 0xAA and fail the size check.
  setup.Drive().Put(u"fans.bin", std::vector<uint8_t>(2000, 0xAA));
  const std::vector<uint8_t> saved = setup.Curve(0);
  const std::vector<uint8_t> profile = setup.Profile();

  setup.Transfer(Key::F3, u"fans.bin");
  setup.Click(u"Ok");  // over the old file
  setup.Acknowledge(u"Saved successfully.");
  const std::vector<uint8_t> file = setup.Drive().Get(u"fans.bin").value();
  EXPECT_EQ(file.size(), 8 + profile.size());
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "KQR ");
  EXPECT_EQ(file, ProfileSetup::FileOf(profile));

  setup.AlterCurve();
  // Makes sure that there is a change for the load to undo; otherwise the comparison after it
  // would prove nothing.
  ASSERT_NE(setup.Curve(0), saved);
  setup.Transfer(Key::F4, u"fans.bin");
  setup.Acknowledge(u"Successfully loaded.");
  EXPECT_EQ(setup.Curve(0), saved);

  setup.Transfer(Key::F3);
  setup.Acknowledge(u"Saved successfully.");
  setup.AlterCurve();
  ASSERT_NE(setup.Curve(0), saved);
  setup.Transfer(Key::F4);
  setup.Acknowledge(u"Successfully loaded.");
  EXPECT_EQ(setup.Curve(0), saved);
}

TEST(FanProfiles, AFileThatDoesNotFitIsRefusedAndChangesNothing) {
  ProfileSetup setup;
  std::vector<uint8_t> profile = ProfileSetup::Profile();
  std::vector<uint8_t> otherBoard = profile;
  // The file is sealed after this change, so its CRC is right and the refusal must come from the
  // content.
  otherBoard[0] ^= 1;
  std::vector<uint8_t> damaged = ProfileSetup::FileOf(profile);
  // Changed after sealing: byte 100 of the file is payload byte 92, so the stored CRC no longer
  // matches.
  damaged[100] ^= 1;
  std::vector<uint8_t> tooLong = profile;
  tooLong.resize(4992, 0x55);
  std::vector<uint8_t> tooShort = profile;
  tooShort.resize(profile.size() - 1);
  // The board's own, sealed as it should be, but with curves that leave the processor's fans standing.
  std::vector<uint8_t> stopsTheFans = profile;
  SENSOR_SETTINGS_DATA settings{};
  // Copied out and back, since a byte vector is not a settings object; the settings lie at the
  // front of the payload.
  std::memcpy(&settings, stopsTheFans.data(), sizeof settings);
  for (const size_t fan : {0, 1}) {
    settings.Fans[fan].Mode = FAN_MODE_MANUAL;
    // With duty 0 at the start and the thresholds all at 255, nothing makes the fan turn before
    // that temperature.
    settings.Fans[fan].FirstTemperature = settings.Fans[fan].FullSpeedTemperature = 255;
    settings.Fans[fan].FirstDuty = 0;
    for (FAN_POINT_SETTING& point : settings.Fans[fan].Points) point = {255, 0, 0};
  }
  std::memcpy(stopsTheFans.data(), &settings, sizeof settings);

  // Three bytes are too few for the header and get the same answer as a wrong mark. The remaining
  // files each pass the checks before the one that is meant to refuse them.
  const struct {
    std::vector<uint8_t> File;
    std::u16string_view Reason;
  } kFiles[] = {
      {{'K', 'Q', 'R'}, u"Error code: 8000000000009003"},
      {ProfileSetup::FileOf(profile, 0x2052514C), u"Error code: 8000000000009003"},
      {damaged, u"CRC Error"},
      {ProfileSetup::FileOf(otherBoard), u"Error code: 8000000000009001"},
      {ProfileSetup::FileOf(tooLong), u"Error code: 8000000000009002"},
      {ProfileSetup::FileOf(tooShort), u"Error code: 8000000000009002"},
      {ProfileSetup::FileOf(stopsTheFans), u"Invalid Parameter"},
  };
  const std::vector<uint8_t> curve = setup.Curve(0);
  for (const auto& [bytes, reason] : kFiles) {
    setup.Drive().Put(u"bad.bin", bytes);
    setup.Transfer(Key::F4, u"bad.bin");
    EXPECT_TRUE(Shows(setup, u"Failed on loading. Error code:")) << bytes.size();
    EXPECT_TRUE(Shows(setup, reason)) << bytes.size();
    setup.Press(Key::Enter);
    // Both are compared after each refusal, because a load could alter the stored profile, the
    // running curve or both.
    EXPECT_EQ(ProfileSetup::Profile(), profile) << bytes.size();
    EXPECT_EQ(setup.Curve(0), curve) << bytes.size();
  }
  EXPECT_EQ(ProfileSetup::FileOf(tooLong).size(), 5000);

  // Backing out says nothing.
  setup.Press(Key::F4);
  setup.Click(u"Exit");
  EXPECT_FALSE(setup.Shows(u"Failed on loading."));
  EXPECT_FALSE(setup.Shows(u"Successfully loaded."));
}

TEST(FanProfiles, TuneAllCopiesTheModeAndCurveToTheTickedFansAlone) {
  ProfileSetup setup;
  setup.AlterCurve();
  // Taken after the curve was altered, so the source fan's own change does not count as a
  // difference later.
  std::vector<std::vector<uint8_t>> before;
  for (size_t fan = 0; fan < 8; ++fan) before.push_back(setup.Curve(fan));

  setup.Click(u"TUNE ALL");
  EXPECT_TRUE(Shows(setup, u"Apply to ..."));
  // Six of the eight are unticked, which leaves the fans at indexes 2 and 3 to receive the copy.
  for (const char16_t* fan : {u"CPU_FAN", u"CPU_OPT", u"SYS_FAN3", u"SYS_FAN4", u"SYS_FAN5", u"SYS_FAN6"})
    setup.Click(fan);  // unticks it
  setup.Click(u"Ok");

  for (size_t fan = 0; fan < 8; ++fan) {
    if (fan == 2 || fan == 3) {
      EXPECT_NE(setup.Curve(fan), before[fan]) << fan;
    } else {
      EXPECT_EQ(setup.Curve(fan), before[fan]) << fan;
    }
  }
  // The chart offers smoothing in manual mode only.
  setup.Click(u"SYS_FAN1");
  EXPECT_FALSE(setup.Shows(u"Normal"));
  EXPECT_TRUE(Shows(setup, u"Quennit"));
  setup.Click(u"SYS_FAN3");
  EXPECT_TRUE(Shows(setup, u"Normal"));
  EXPECT_FALSE(setup.Shows(u"Quennit"));
}

}  // namespace
