#include "nvram/tests/variable_test.h"

#include "lib/hob.h"
#include "lib/protocols.h"
#include "platform/board/flash_layout.h"
#include "platform/board/nor_flash.h"
#include "uefi/status_code.h"

std::u16string Numbered(std::u16string_view stem, int number) {
  const std::string digits = std::to_string(number);
  return std::u16string(stem) + std::u16string(digits.begin(), digits.end());
}

std::vector<uint32_t>& ReportedStatusCodes() {
  static std::vector<uint32_t> codes;
  return codes;
}

void RecordStatusCodes(NVRAM_LOCATION_HOB&) {
  FindProtocol<EFI_RSC_HANDLER_PROTOCOL>(gEfiRscHandlerProtocolGuid)
      ->Register(
          [](uint32_t, uint32_t value, uint32_t, const EFI_GUID*, const EFI_STATUS_CODE_DATA*) {
            ReportedStatusCodes().push_back(value);
            return EFI_SUCCESS;
          },
          TPL_HIGH_LEVEL);
}

VariableTest::VariableTest(Drivers drivers)
    : machine_({.Skip = drivers == Drivers::WithSmm ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"SmmCore", "NvramSmmDriver"},
                .Before = {{.Module = "NvramRuntimeDriver",
                            .Run =
                                [this] {
                                  NVRAM_LOCATION_HOB& hob = **FindGuidHobAs<NVRAM_LOCATION_HOB>(gNvramLocationHobGuid);
                                  hob.Flags = locationFlags_;
                                  if (beforeDriver_) beforeDriver_(hob);
                                }},
                           {.Module = "NvramSmmDriver",
                            .Run =
                                [this] {
                                  if (beforeSmmDriver_) beforeSmmDriver_();
                                }},
                           {.Module = "AuthCrypto",
                            .Run =
                                [this] {
                                  if (beforeCrypto_) beforeCrypto_();
                                }}},
                .ScreenModes = {},
                .PowerOn = false}) {}

void VariableTest::Boot(uint32_t locationFlags) {
  locationFlags_ = locationFlags;
  machine_.PowerCycle();
  ASSERT_EQ(machine_.ModuleStatus("NvramRuntimeDriver"), EFI_SUCCESS);
  ASSERT_EQ(machine_.ModuleStatus("NvramSmmDriver").value_or(EFI_SUCCESS), EFI_SUCCESS);
}

void VariableTest::EnterRuntime() {
  ASSERT_EQ(machine_.ExitBootServices(), Outcome::Returned);
  ASSERT_EQ(machine_.SetVirtualAddressMap(), Outcome::Returned);
}

EFI_STATUS VariableTest::Set(const char16_t* name, const Bytes& value, uint32_t attributes, const EFI_GUID& guid) {
  return Call(gRT->SetVariable, name, &guid, attributes, value.size(), value.data());
}

EFI_STATUS VariableTest::SetGlobal(const char16_t* name, const Bytes& value) {
  return Set(name, value, VARIABLE_NV_BS_RT, gEfiGlobalVariableGuid);
}

EFI_STATUS VariableTest::Delete(const char16_t* name, const EFI_GUID& guid) { return Set(name, {}, 0, guid); }

std::optional<Bytes> VariableTest::Get(const char16_t* name, const EFI_GUID& guid) {
  size_t size = 0;
  if (Call(gRT->GetVariable, name, &guid, nullptr, &size, nullptr) == EFI_NOT_FOUND) return std::nullopt;
  Bytes value(size);
  EXPECT_EQ(Call(gRT->GetVariable, name, &guid, nullptr, &size, value.data()), EFI_SUCCESS);
  return value;
}

uint32_t VariableTest::AttributesOf(const char16_t* name, const EFI_GUID& guid) {
  uint32_t attributes = 0;
  size_t size = 0;
  Call(gRT->GetVariable, name, &guid, &attributes, &size, nullptr);
  return attributes;
}

std::vector<std::u16string> VariableTest::Names(const EFI_GUID& guid) {
  std::vector<std::u16string> names;
  char16_t name[128] = {};
  EFI_GUID owner{};
  for (;;) {
    size_t size = sizeof(name);
    const EFI_STATUS status = Call(gRT->GetNextVariableName, &size, name, &owner);
    if (status != EFI_SUCCESS) {
      EXPECT_EQ(status, EFI_NOT_FOUND);
      return names;
    }
    if (owner == guid) names.emplace_back(name);
  }
}

Variables VariableTest::VendorVariables() {
  Variables variables;
  for (const std::u16string& name : Names(kVendor)) {
    EXPECT_TRUE(variables.emplace(name, Get(name.c_str()).value_or(Ascii("listed but not found"))).second)
        << testing::PrintToString(name) << " is listed twice";
  }
  return variables;
}

AllVariables VariableTest::NonVolatileVariables() {
  AllVariables variables;
  char16_t name[256] = {};
  EFI_GUID guid{};
  for (;;) {
    size_t size = sizeof(name);
    if (Call(gRT->GetNextVariableName, &size, name, &guid) != EFI_SUCCESS) return variables;
    if (std::u16string_view(name) == u"MonotonicCounter" && guid == gFirmwareVendorVariableGuid) continue;
    uint32_t attributes = 0;
    size_t dataSize = 0;
    Call(gRT->GetVariable, name, &guid, &attributes, &dataSize, nullptr);
    Bytes value(dataSize);
    EXPECT_EQ(Call(gRT->GetVariable, name, &guid, &attributes, &dataSize, value.data()), EFI_SUCCESS);
    if (!(attributes & EFI_VARIABLE_NON_VOLATILE)) continue;
    const std::string owner(reinterpret_cast<const char*>(&guid), sizeof(guid));
    variables[{name, owner}] = {attributes, value};
  }
}

void VariableTest::ForceCompaction() {
  constexpr EFI_GUID kChurn = Guid("C7D1E2F3-0A1B-4C2D-8E3F-405162738495");
  constexpr size_t kSize = 60000;
  // This many cannot all fit, and yet one compaction makes room for the rest.
  const size_t writes = Area(kMain).size() / kSize + 1;
  for (size_t i = 0; i < writes; ++i) ASSERT_EQ(Set(u"Churn", Bytes(kSize, i), VARIABLE_NV_BS_RT, kChurn), EFI_SUCCESS);
  ASSERT_EQ(Delete(u"Churn", kChurn), EFI_SUCCESS);
}

MutableByteView VariableTest::Area(StoreArea area) {
  const size_t offset = area == kMain ? FLASH_NVRAM_OFFSET : FLASH_NVRAM_BACKUP_OFFSET;
  return machine_.Board().Get<NorFlash>().Bytes.subspan(offset, FLASH_NVRAM_SIZE);
}

uint8_t VariableTest::StoredState(StoreArea area) { return Area(area)[Frame{}.RecordOffset() - 1]; }

void VariableTest::Install(StoreArea area, const Bytes& records, const Frame& frame) {
  const Bytes image = BareImage(HeadRecord("Default", {1}), {gFirmwareVendorVariableGuid});
  const Bytes defaults = Record(0x82, Bytes{1} + Ascii("StdDefaults") + image);
  WriteStoreImage(Area(area), frame, defaults + records, {kVendor, gNvramDefaultsGuid});
}

VariableTest::FlashContents VariableTest::SaveFlash() {
  const auto copy = [](ByteView area) { return Bytes(area.begin(), area.end()); };
  return {copy(Area(kMain)), copy(Area(kBackup))};
}

void VariableTest::RestoreFlash(const FlashContents& contents) {
  CopyBytes(Area(kMain), contents.first);
  CopyBytes(Area(kBackup), contents.second);
}

VariableTest::FlashRun VariableTest::RunWhole(const std::function<void()>& act) {
  const NorFlash& flash = machine_.Board().Get<NorFlash>();
  const size_t first = flash.Count.Operations();
  act();
  const size_t operations = flash.Count.Operations() - first;
  Boot();
  return {operations, NonVolatileVariables()};
}

AllVariables VariableTest::RunCut(const std::function<void()>& act, size_t operation, size_t bytesDone) {
  NorFlash& flash = machine_.Board().Get<NorFlash>();
  flash.Inject({.What = NorFlash::Fault::Kind::PowerCut, .After = operation, .BytesDone = bytesDone});
  act();
  flash.Inject({});
  Boot();
  return NonVolatileVariables();
}
