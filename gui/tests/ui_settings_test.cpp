#include "gui/tests/running_setup.h"
#include "tests/harness/earlier_firmware.h"

namespace {

constexpr uint32_t kFavorite = 0x28101234;

// Sits in front of SetVariable, counts the writes of the record, and refuses them on request.
struct RecordWrites {
  RecordWrites() {
    Count = 0;
    Refuse = false;
    Real = gRT->SetVariable;
    gRT->SetVariable = [](const char16_t* name, auto* vendor, uint32_t attributes, size_t size, auto* data) {
      if (std::u16string_view(name) == kUiSettingsVariable) {
        ++Count;
        if (Refuse) return EFI_STATUS{EFI_DEVICE_ERROR};
      }
      return Real(name, vendor, attributes, size, data);
    };
  }

  static inline int Count;
  static inline bool Refuse;
  static inline decltype(EFI_RUNTIME_SERVICES::SetVariable) Real;
};

struct SettingsTest : testing::Test {
  void Start() { ASSERT_EQ(gui.Initialize(GUI_START_UPDATE_TOOL), EFI_SUCCESS); }
  void Save() { gui.Send(nullptr, GUI_MSG_ENGINE_SAVE_SETTINGS); }

  void SpoilStoredMagic() {
    UI_SETTINGS_RECORD record = StoredSettings();
    record.Magic ^= 1;
    ASSERT_EQ(gui.Call([&] {
      return WriteVariable(kUiSettingsVariable, gUiSettingsVariableGuid, VARIABLE_NV_BS, BytesOf(record));
    }),
              EFI_SUCCESS);
  }

  GuiMachine gui{{.Screen = {1024, 768}}};
};

TEST_F(SettingsTest, ASpoiltRecordComesBackFromTheBackupWhichSparesTheFanSlot) {
  Start();
  char fans[] = "fan curves";
  ASSERT_EQ(gui->UiSettingsBackupAccess(UI_BACKUP_SLOT_FANS, true, sizeof fans, fans), EFI_SUCCESS);
  LiveSettings().Favorites[63] = kFavorite;
  gui.Shutdown();
  EXPECT_EQ(StoredSettings().Favorites[63], kFavorite) << "shutting down saves";

  SpoilStoredMagic();
  gui.PowerCycle();
  gui.OpenEngine();
  Start();
  EXPECT_EQ(LiveSettings().Favorites[63], kFavorite);
  char readBack[sizeof fans] = {};
  EXPECT_EQ(gui->UiSettingsBackupAccess(UI_BACKUP_SLOT_FANS, false, sizeof readBack, readBack), EFI_SUCCESS);
  EXPECT_STREQ(readBack, fans);
}

TEST_F(SettingsTest, ARecordThatFailsItsCheckGivesWayToTheBackupAndNeverReplacesIt) {
  Start();
  LiveSettings().Favorites[0] = kFavorite;
  gui.Shutdown();
  const auto storeFlipped = [&] {
    uint32_t attributes = 0;
    UI_SETTINGS_RECORD record =
        ReadVariable<UI_SETTINGS_RECORD>(kUiSettingsVariable, gUiSettingsVariableGuid, &attributes).ValueOr({});
    record.Favorites[0] ^= 0x100;
    ASSERT_EQ(gui.Call([&] {
      return WriteVariable(kUiSettingsVariable, gUiSettingsVariableGuid, attributes, BytesOf(record));
    }),
              EFI_SUCCESS);
  };
  const auto restart = [&] {
    gui.PowerCycle();
    gui.OpenEngine();
    Start();
  };
  const auto backedUpFavorite = [&] {
    UI_SETTINGS_RECORD backup{};
    EXPECT_EQ(gui->UiSettingsBackupAccess(UI_BACKUP_SLOT_SETTINGS, false, sizeof backup, &backup), EFI_SUCCESS);
    return backup.Favorites[0];
  };

  storeFlipped();
  restart();
  EXPECT_EQ(LiveSettings().Favorites[0], kFavorite);
  Save();
  EXPECT_EQ(StoredSettings().Favorites[0], kFavorite) << "the damaged copy is mended";
  EXPECT_EQ(backedUpFavorite(), kFavorite);

  // When the backup does not match either, the stored record is still the best there is, but it stays out of the
  // backup for as long as it is in use.
  UI_SETTINGS_RECORD other = LiveSettings();
  other.Favorites[0] = 0x55555555;
  gui.Shutdown();
  ASSERT_EQ(gui->UiSettingsBackupAccess(UI_BACKUP_SLOT_SETTINGS, true, sizeof other, &other), EFI_SUCCESS);
  storeFlipped();
  restart();
  EXPECT_EQ(LiveSettings().Favorites[0], kFavorite ^ 0x100);
  Save();
  gui.Shutdown();
  EXPECT_EQ(backedUpFavorite(), 0x55555555);
}

TEST_F(SettingsTest, ARecordThatTheOperatingSystemCouldReachIsStoredAgainOutOfItsReach) {
  const auto attributes = [&](const char16_t* name) {
    uint32_t found = 0;
    size_t size = 0;
    gui.Call([&] { return gRT->GetVariable(name, &gUiSettingsVariableGuid, &found, &size, nullptr); });
    return found;
  };
  constexpr const char16_t* kStored[] = {kUiSettingsVariable, kUiSettingsCrcVariable, kUiDriveOrderVariable};
  Start();
  LiveSettings().Favorites[0] = kFavorite;
  gui.Shutdown();
  for (const char16_t* name : kStored) EXPECT_EQ(attributes(name), VARIABLE_NV_BS) << testing::PrintToString(name);

  // As an earlier firmware stored it.
  for (const char16_t* name : kStored) {
    const PoolBytes value = *ReadVariableBytes(name, gUiSettingsVariableGuid);
    ASSERT_EQ(gui.Call([&] {
      DeleteVariable(name, gUiSettingsVariableGuid);
      return WriteVariable(name, gUiSettingsVariableGuid, VARIABLE_NV_BS, value.Bytes());
    }),
              EFI_SUCCESS);
    ASSERT_GT(GiveRuntimeAccessInFlash(gui, name, value.Bytes()), 0u);
  }
  gui.PowerCycle();
  gui.OpenEngine();
  Start();
  // The drive order in memory equals the stored one, so no later save would write it.
  for (const char16_t* name : kStored) EXPECT_EQ(attributes(name), VARIABLE_NV_BS) << testing::PrintToString(name);
  EXPECT_EQ(StoredSettings().Favorites[0], kFavorite);
  EXPECT_EQ(LiveSettings().Favorites[0], kFavorite);
}

TEST_F(SettingsTest, AFreshRecordIsStoredOutOfReachEvenWhenThePlantedCrcIsItsOwn) {
  Start();
  gui.Shutdown();
  const uint32_t freshCrc = StoredSettingsCrc();
  UI_SETTINGS_RECORD nothing{};
  ASSERT_EQ(gui->UiSettingsBackupAccess(UI_BACKUP_SLOT_SETTINGS, true, sizeof nothing, &nothing), EFI_SUCCESS);
  // As the operating system could under an earlier firmware, had the setup never run: a record too short to use, and
  // the CRC of the one that the setup will build in its place.
  const uint8_t shortRecord = 0;
  ASSERT_EQ(gui.Call([&] {
    DeleteVariable(kUiSettingsVariable, gUiSettingsVariableGuid);
    DeleteVariable(kUiSettingsCrcVariable, gUiSettingsVariableGuid);
    WriteVariable(kUiSettingsVariable, gUiSettingsVariableGuid, VARIABLE_NV_BS, BytesOf(shortRecord));
    return WriteVariable(kUiSettingsCrcVariable, gUiSettingsVariableGuid, VARIABLE_NV_BS, BytesOf(freshCrc));
  }),
            EFI_SUCCESS);
  ASSERT_GT(GiveRuntimeAccessInFlash(gui, kUiSettingsVariable, BytesOf(shortRecord)), 0u);
  ASSERT_GT(GiveRuntimeAccessInFlash(gui, kUiSettingsCrcVariable, BytesOf(freshCrc)), 0u);

  gui.PowerCycle();
  gui.OpenEngine();
  Start();
  uint32_t attributes = 0;
  EXPECT_EQ(
      ReadVariable<UI_SETTINGS_RECORD>(kUiSettingsVariable, gUiSettingsVariableGuid, &attributes).ValueOr({}).Magic,
      UI_SETTINGS_MAGIC);
  EXPECT_EQ(attributes, VARIABLE_NV_BS);
  EXPECT_EQ(ReadVariable<uint32_t>(kUiSettingsCrcVariable, gUiSettingsVariableGuid, &attributes).ValueOr(0), freshCrc);
  EXPECT_EQ(attributes, VARIABLE_NV_BS);
}

TEST_F(SettingsTest, AnEngineThatWantsNoBackupStartsAfresh) {
  Start();
  LiveSettings().Favorites[63] = kFavorite;
  gui.Shutdown();
  SpoilStoredMagic();

  static uint32_t defaults[FAVORITES_SLOTS + 1] = {11, 22};
  const ENGINE_HOST_CALLBACK engine = [](GUI_MESSAGE* request) {
    GuiMachine::Engine().HostCallback(request);
    if (request->Id == ENGINE_REQ_EXCHANGE_TABLES) request->P1 = ENGINE_EXCHANGE_NO_BACKUP;
    if (request->Id == ENGINE_REQ_SETTINGS_BLOCK)
      *request = {.P1 = std::size(defaults), .P2 = &defaults[0], .Result = 0};
  };
  defaults[FAVORITES_SLOTS] = 33;
  ASSERT_EQ(gui.Call([&] { return gui->GuiInitialize(engine, GUI_START_UPDATE_TOOL); }), EFI_SUCCESS);
  EXPECT_EQ(StoredSettings().Favorites[1], 22);
  EXPECT_EQ(StoredSettings().Favorites[63], 0);
  EXPECT_EQ(StoredSettings().DriveLetters[0], 0) << "a 65th favorite is not taken";

  UI_SETTINGS_RECORD backup{};
  gui->UiSettingsBackupAccess(UI_BACKUP_SLOT_SETTINGS, false, sizeof backup, &backup);
  EXPECT_EQ(backup.Favorites[63], kFavorite);
}

TEST_F(SettingsTest, OnlyChangesAreWrittenAndARefusedWriteIsTriedAgain) {
  Start();
  const RecordWrites writes;
  Save();
  EXPECT_EQ(RecordWrites::Count, 0);

  LiveSettings().FanSwitches = 5;
  RecordWrites::Refuse = true;
  Save();
  RecordWrites::Refuse = false;
  Save();
  Save();
  EXPECT_EQ(RecordWrites::Count, 2);
  EXPECT_EQ(StoredSettings().FanSwitches, 5);
}

TEST_F(SettingsTest, TheEngineResetsTheRecordWithOrWithoutTheFavorites) {
  Start();
  LiveSettings().Favorites[63] = kFavorite;
  LiveSettings().FanSwitches = 5;
  gui.Send(nullptr, GUI_MSG_ENGINE_RELOAD_SETTINGS, 0);
  EXPECT_EQ(LiveSettings().Favorites[63], kFavorite);
  EXPECT_EQ(LiveSettings().FanSwitches, 0);
  gui.Send(nullptr, GUI_MSG_ENGINE_RELOAD_SETTINGS, 1, true);
  EXPECT_EQ(LiveSettings().Favorites[63], 0);
}

TEST_F(SettingsTest, BackupAccessChecksItsArguments) {
  std::vector<uint8_t> buffer(UI_BACKUP_SLOT_SIZE + 1);
  EXPECT_EQ(gui->UiSettingsBackupAccess(0, false, 4, nullptr), GUI_STATUS_NULL_POINTER);
  EXPECT_EQ(gui->UiSettingsBackupAccess(2, false, 4, buffer.data()), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gui->UiSettingsBackupAccess(1, true, buffer.size(), buffer.data()), GUI_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(gui->UiSettingsBackupAccess(1, true, UI_BACKUP_SLOT_SIZE, buffer.data()), EFI_SUCCESS);
}

}  // namespace
