// The part driver, linked into the test, against the controller and part models.
#include "fw_update/spi/blocks.h"
#include "fw_update/spi/part.h"
#include "fw_update/tests/update_machine.h"

namespace {

constexpr uint32_t kLow = kSpareBlocks[0];
constexpr uint32_t kHigh = kSpareBlocks[2];

class Spi : public testing::Test {
 protected:
  SPI_FLASH_PART* Fit(uint32_t id, uint8_t readId = 0x9F) {
    CopyMem(chip_.Id, &id, sizeof chip_.Id);
    chip_.ReadIdOpcode = readId;
    chip_.Reset(ResetKind::PowerOn);
    SpiStart();
    ZeroMem(chip_.Commands, sizeof chip_.Commands);
    return SpiIdentifyPart();
  }

  void ExpectRewrites(uint32_t offset) {
    const MutableByteView cells = flash_.Bytes.subspan(offset, FW_BLOCK_SIZE);
    machine_.Running().FillSpareBlocks(9);
    machine_.Image.FillSpareBlocks(5);
    const ByteView wanted = machine_.Image.Bytes.subspan(offset, FW_BLOCK_SIZE);
    EXPECT_EQ(SpiEraseBlock({offset}), EFI_SUCCESS);
    EXPECT_EQ(SpiWriteBlock({offset}, wanted), EFI_SUCCESS);
    EXPECT_TRUE(SameBytes(cells, wanted));
  }

  UpdateMachine machine_{{.Only = {"PlatformCore"}}};
  NorFlash& flash_ = machine_.Flash();
  SpiFlashPart& chip_ = machine_.Part();
  SpiController& controller_ = machine_.Board().Get<SpiController>();
};

TEST_F(Spi, PartsAreKnownByTheirIds) {
  struct Case {
    uint32_t Id;
    std::string_view Name;
    uint32_t Size, Sector, Granularity;
    uint8_t ReadId = 0x9F;
  };
  const Case cases[] = {
      {0x1940EF, "Winbond 25X/Q Series", 32 * MiB, 4 * KiB, 256},
      {0x2040EF, "Winbond 25X/Q Series", 64 * MiB, 4 * KiB, 256},
      {0x4A25BF, "SST 25VF Series", 4 * MiB, 4 * KiB, 1},
      {0x4B25BF, "SST 25VF Series", 8 * MiB, 4 * KiB, 256},
      {0x160201, "Spansion 25FL Series", 8 * MiB, 64 * KiB, 256},
      {0x200201, "Cypress 25FS-S Series", 64 * MiB, 256 * KiB, 256},
      {0x182020, "STM/Micron/Numonyx 25P Series", 16 * MiB, 256 * KiB, 256},
      {0x192020, "STM/Micron/Numonyx 25P Series", 32 * MiB, 64 * KiB, 256},
      {0x00861F, "ATMEL 26DF161/25DQ161", 2 * MiB, 4 * KiB, 256},
      {0x0080BF, "SST 25LF080", 1 * MiB, 4 * KiB, 1, 0x90},
  };
  for (const Case& each : cases) {
    const SPI_FLASH_PART* part = Fit(each.Id, each.ReadId);
    ASSERT_NE(part, nullptr) << each.Name;
    const SpiPartModel& model = part->Model;
    EXPECT_EQ(std::tuple(model.Name, model.Size, model.Opcodes.SectorSize, model.Opcodes.ProgramGranularity),
              std::tuple(each.Name, each.Size, each.Sector, each.Granularity));
  }
  EXPECT_EQ(Fit(0), nullptr);
  EXPECT_EQ(SpiEraseBlock({kLow}), EFI_NOT_FOUND);
  machine_.Board().Bus().Unplug(controller_);
  ASSERT_NE(Fit(0), nullptr);
  EXPECT_EQ(SpiPartName(), "Unknown Flash Device");
  EXPECT_EQ(SpiEraseBlock({kLow}), EFI_UNSUPPORTED);
}

TEST_F(Spi, EveryAddressOfALargePartIsReachedWithAndWithoutRom3) {
  for (const bool rom3 : {true, false}) {
    controller_.Registers[SpiController::AddressControl] = rom3;
    Fit(0x2040EF);
    EXPECT_EQ(chip_.FourByteMode, rom3);
    ExpectRewrites(kLow);
    ExpectRewrites(kHigh);
  }
}

TEST_F(Spi, LargeErasesSkipWhatIsBlankAndFallBackToSmallOnes) {
  const SPI_FLASH_PART& part = *Fit(0x2040EF);
  const MutableByteView cells = flash_.Bytes.subspan(kLow, 192 * KiB);
  EXPECT_EQ(part.Erase({kLow + 1}, 4 * KiB), EFI_INVALID_PARAMETER);
  for (const bool erases64K : {true, false}) {
    chip_.Erases64K = erases64K;
    ZeroMem(cells.data(), 128 * KiB);
    EXPECT_EQ(part.Erase({kLow}, cells.size()), EFI_SUCCESS);
    EXPECT_TRUE(IsFilledWith(cells, 0xFF));
    EXPECT_EQ(std::exchange(chip_.Commands[0xD8], 0), erases64K ? 2 : 3);
    EXPECT_EQ(chip_.Commands[0x20], erases64K ? 0 : 32);
  }
}

TEST_F(Spi, AProgramNeverCrossesAPage) {
  const SPI_FLASH_PART& part = *Fit(0x2040EF);
  const std::vector<uint8_t> data(100, 0x5A);
  size_t done = 0;
  for (const size_t chunk : {16, 64, 20}) {
    EXPECT_EQ(part.Program({kLow + 240 + done}, ByteView(data).subspan(done)).ValueOr(0), chunk);
    done += chunk;
  }
}

TEST_F(Spi, ProtectionIsClearedInEachMakersWay) {
  for (const auto& [id, left] :
       {std::pair{0x4A25BF, 0x60}, {0x1840EF, 0x60}, {0x1940EF, 0x40}, {0x1840C8, 0}, {0x471F, 0x70}}) {
    Fit(id);
    chip_.Protection = SpiFlashPart::kBlockProtectBits;
    EXPECT_EQ(SpiUnprotectBlock({0}), EFI_SUCCESS);
    EXPECT_EQ(chip_.Protection, left) << id;
    EXPECT_EQ(chip_.Commands[0x50], (id & 0xFF) == 0xBF);
  }
}

TEST_F(Spi, ABusyControllerFailsAReadAndCostsAnEraseATry) {
  controller_.Registers[SpiController::AddressControl] = 0;
  Fit(0x2040EF);
  uint8_t block[FW_BLOCK_SIZE];
  controller_.BusyPolls = 255;
  EXPECT_EQ(SpiReadBlock({kHigh}, block), EFI_TIMEOUT);
  for (const size_t tries : {2, 3}) {
    flash_.Bytes[kLow] = 0;
    controller_.BusyPolls = tries * 255;
    EXPECT_EQ(SpiEraseBlock({kLow}), tries < 3 ? EFI_SUCCESS : EFI_DEVICE_ERROR);
  }
}

TEST_F(Spi, AddressesFollowTheChipsetsSegmentMapping) {
  controller_.Registers[SpiController::SegmentXor] = 3;
  controller_.Rom2Range[0] = 0xFF00;
  controller_.Rom2Range[1] = 0xFFFF;
  Fit(0x2040EF);
  EXPECT_EQ(SpiTranslateAddress({0x123}, 64 * MiB), 0xFF000123);
  EXPECT_EQ(SpiTranslateAddress({0x1000123}, 64 * MiB), std::nullopt);
  EXPECT_EQ(SpiTranslateAddress({0xF9000123, true}, 64 * MiB), SpiController::kRom3Base + 0x2000123);
  EXPECT_EQ(SpiFlashOffsetOf(SpiController::kRom3Base + 0x2000123), 0x1000123);
  EXPECT_EQ(SpiFlashOffsetOf(0xFF000123), 0x123);
  EXPECT_EQ(SpiFlashOffsetOf(0xF9000123), 0x1000123);
}

}  // namespace
