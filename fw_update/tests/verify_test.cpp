#include "fw_update/tests/update_machine.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/core/flash_update/handlers.h"
#include "protocol/setup_engine.h"
#include "uefi/firmware_volume.h"
#include "uefi/hii_database.h"

namespace {

using enum FW_REGION_TYPE;

constexpr uint32_t kFirstFile = FLASH_FILE_VOLUME_OFFSET + 72;
constexpr std::u16string_view kWrongBoard = u"BIOS ID check error";
constexpr std::u16string_view kToolOutdated =
    u"The current Flash Utility is outdated.\r\nPlease use windows application Patchdesk or DOS\r\n"
    u" tool romwrite.exe to update your BIOS!";

std::u16string EngineString(uint16_t id) {
  const auto* hii = FindProtocol<EFI_HII_STRING_PROTOCOL>(gEfiHiiStringProtocolGuid);
  char16_t text[256] = {};
  size_t size = sizeof text;
  hii->GetString(hii, "en-US", FindProtocol<ENGINE_DATA_PROTOCOL>(gEngineDataProtocolGuid)->EngineHandle, id, text,
                 &size, nullptr);
  return text;
}

TEST(Verify, EachFaultHasItsTextAndLeavesTheFlashAlone) {
  struct Case {
    const char* Name;
    void (*Edit)(const ImageEditor& image);
    std::u16string_view Text;
    bool Seal = true;
  };
  const Case cases[] = {
      {"as built", [](const auto&) {}, kAccepted, false},
      {"foreign board", [](const auto& image) { image.Info().BoardId[7] ^= 1; }, kWrongBoard},
      {"older", [](const auto& image) { --image.Info().ImageVersion; },
       u"The current BIOS image is outdated.\r\nPlease update your BIOS to the latest version!"},
      {"newer tool", [](const auto& image) { image.Info().ToolVersions[0] = {1, 10}; }, kToolOutdated},
      {"newer second tool", [](const auto& image) { image.Info().ToolVersions[1] = {2, 0}; }, kToolOutdated},
      {"region sum", [](const auto& image) { image.Bytes[FLASH_BOARD_DATA_OFFSET] ^= 1; }, kInvalid, false},
      {"file data", [](const auto& image) { image.Bytes[kFirstFile + 100] ^= 1; }, kInvalid},
      {"file header", [](const auto& image) { image.Bytes[kFirstFile] ^= 1; }, kInvalid},
      {"no records", [](const auto& image) { image.Bytes[FLASH_IDENTITY_VOLUME_OFFSET] ^= 1; }, kInvalid},
      {"file beyond its volume",
       [](const ImageEditor& image) { image.At<EFI_FFS_FILE_HEADER>(kFirstFile).Size = {0, 0, 0xF0}; }, kInvalid},
      {"table beyond its file", [](const auto& image) { image.Info().RegionCount = 200; }, kInvalid},
      {"region beyond the image", [](const auto& image) { image.Region(Firmware).Count = 0xFFFF; }, kInvalid},
      {"identity beyond its file", [](const auto& image) { image.Id().IdentityLength = 0x10000; }, kToolOutdated},
      {"carried region outside",
       [](const auto& image) {
         image.Info().Protection = FW_PROTECTION::None;
         image.Region(CarriedOver).Address = 0x10000000;
       },
       kToolOutdated},
  };
  UpdateMachine machine;
  const size_t operations = machine.Flash().Count.Operations();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Name);
    const TestImage image;
    each.Edit(image);
    if (each.Seal) image.Seal();
    machine.Context = image.Context();
    EXPECT_EQ(machine.Run(Backend().Verify), each.Text);
    if (!each.Text.empty()) EXPECT_EQ(machine.Run(Backend().Write), kNotWritten);
  }
  machine.Context = machine.Image.Context();
  machine.Context.ImageSize -= FW_BLOCK_SIZE;
  EXPECT_EQ(machine.Run(Backend().Verify), kInvalid);
  EXPECT_EQ(machine.Flash().Count.Operations(), operations);
}

// In the running firmware such bytes may be anybody's, and they make no volume there; a new image is refused for them.
TEST(Verify, AVolumeHeaderTooShortForItselfIsNoVolumeOnlyInTheRunningFirmware) {
  UpdateMachine machine;
  CopyBytes(machine.Running().Bytes.subspan(kSpareBlocks[0]), ShortVolumeHeader());
  EXPECT_EQ(machine.Run(Backend().Verify), kAccepted);
  CopyBytes(machine.Image.Bytes.subspan(kSpareBlocks[0]), ShortVolumeHeader());
  EXPECT_EQ(machine.Run(Backend().Verify), kInvalid);
}

TEST(Verify, NoIdWaivesTheBoardCheckUntilAnImageIsRefused) {
  UpdateMachine machine;
  EXPECT_EQ(Backend().SetNoId(FW_ID_CHECK::Whole), EFI_NOT_FOUND);
  const auto verifyWith = [&](FW_ID_CHECK check, size_t differingByte) {
    machine.Image.Info().BoardId[differingByte] = '#';
    machine.Image.Seal();
    EXPECT_EQ(Backend().SetNoId(check), EFI_SUCCESS);
    return machine.Run(Backend().Verify);
  };
  EXPECT_EQ(verifyWith(FW_ID_CHECK::Family, 5), kAccepted);
  EXPECT_EQ(verifyWith(FW_ID_CHECK::None, 4), kAccepted);
  EXPECT_EQ(verifyWith(FW_ID_CHECK::Family, 4), kWrongBoard);
  EXPECT_EQ(ReadVariable<uint8_t>(u"NoId", gNoIdVariableGuid).Status(), EFI_NOT_FOUND);
}

TEST(Verify, AnOemIdentityIsInheritedButNeverReplaced) {
  constexpr FW_OEM_IDENTITY kAcme = {{'A', 'C', 'M', 'E'}, {'P', 'C'}};
  constexpr FW_OEM_IDENTITY kOther = {{'A', 'C', 'M', 'E'}, {'T', 'V'}};
  UpdateMachine machine;
  const TestImage branded;
  branded.Id().Oem = kOther;
  branded.Seal();
  machine.Context = branded.Context();
  EXPECT_EQ(machine.Run(Backend().Verify), kAccepted);
  machine.Running().Id().Oem = kAcme;
  EXPECT_EQ(machine.Run(Backend().Verify), u"OemId Mismatch.");
  machine.Context = machine.Image.Context();
  EXPECT_EQ(machine.Run(Backend().Verify), kAccepted);
  EXPECT_TRUE(SameBytes(BytesOf(machine.Image.Id().Oem), BytesOf(kAcme)));
}

TEST(Verify, DmiDataIsCarriedWithAValidChecksumEvenWithoutAPreserveEntry) {
  UpdateMachine machine;
  machine.Running().DmiByte() = 0x42;
  machine.Image.Info().PreserveCount = 0;
  machine.Image.Seal();
  EXPECT_EQ(machine.Run(Backend().Verify), kAccepted);
  EXPECT_EQ(machine.Image.DmiByte(), 0x42);
}

TEST(Verify, ASignedImageReachesSmmWholeAndIsRefusedWithoutAHandler) {
  for (const bool handled : {true, false}) {
    UpdateMachine machine({.Skip = {handled ? "" : "FlashUpdateHandlers"}});
    machine.Image.Info().Protection = FW_PROTECTION::Signed;
    machine.Image.FillSpareBlocks(1);
    const uint64_t digest = ExtendImageDigest(0, machine.Image.Bytes);
    EXPECT_EQ(machine.Run(Backend().Verify), handled ? kAccepted : kInvalid);
    EXPECT_EQ(machine.Context.CurrentUnit, handled ? 1047 : 7);
    if (!handled) continue;
    SmiRegisters registers = {.Eax = FW_UPDATE_SWSMI_BUFFER, .Ecx = FW_UPDATE_BUFFER_REQUEST};
    SoftwareSmi(FW_UPDATE_SWSMI_PORT, registers);
    const auto& receipt = *PointerAt<SIGNED_IMAGE_RECEIPT>(registers.Esi);
    EXPECT_EQ(receipt.Chunks, 1024);
    EXPECT_EQ(receipt.Digest, digest);
    EXPECT_EQ(receipt.Method, FW_UPDATE_METHOD_RUNTIME);
  }
}

TEST(Messages, ProgressAndPagesReachTheEngineInThePlatformsLanguage) {
  UpdateMachine machine;
  FW_UPDATE_PAGE page;
  ASSERT_EQ(Backend().GetMainPage(&page), EFI_SUCCESS);
  EXPECT_EQ(EngineString(page.Lines[3]), u"Flash Type/Size : Winbond 25X/Q Series  64MB");
  Backend().GetFilePage(&page);
  EXPECT_EQ(EngineString(page.Lines[0]), u"Model Name : -");

  CopyMem(machine.Image.Info().Version, "F12b", 4);
  machine.Image.Seal();
  Backend().Verify.Prepare(&machine.Context);
  while (machine.Context.CurrentUnit < 523) ASSERT_EQ(Backend().Verify.Step(&machine.Context), EFI_SUCCESS);
  EXPECT_EQ(EngineString(machine.Context.MessageId), u"Verifying File ... 49 %");
  Backend().GetFilePage(&page);
  EXPECT_EQ(EngineString(page.Lines[1]), u"BIOS Version : F12b");
  EXPECT_EQ(EngineString(page.Lines[2]), u"BIOS Date : 02/06/2026");

  ASSERT_EQ(WriteVariable(u"PlatformLang", gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT, BytesOf("de-DE")), EFI_SUCCESS);
  EXPECT_EQ(StepThrough(Backend().Verify, machine.Context), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(machine.Context.Message), u"Datei wird geprüft ... 100 %");
}

TEST(Sums, TheByteSumCountsEveryByteAtAnyLength) {
  const std::vector<uint8_t> bytes(5003, 0xFF);
  EXPECT_EQ(SumOfBytes(bytes), 5003 * 0xFF);
}

}  // namespace
