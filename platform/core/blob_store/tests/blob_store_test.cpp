#include "lib/protocols.h"
#include "protocol/flash_access.h"
#include "protocol/settings_blob_store.h"
#include "tests/harness/machine.h"

namespace {

using Blob = std::vector<uint8_t>;

Blob Filled(uint8_t value, size_t size = 2048) { return Blob(size, value); }

struct BlobStoreTest : testing::Test {
  EFI_STATUS Access(SETTINGS_BLOB_OPERATION operation, Blob& blob) {
    return machine.Call([&] {
      uint64_t size = blob.size();
      return FindProtocol<SETTINGS_BLOB_STORE_PROTOCOL>(gSettingsBlobStoreProtocolGuid)
          ->Access(operation, &gSettingsBlobKeyGuid, blob.data(), &size);
    });
  }

  EFI_STATUS Write(Blob blob) { return Access(SETTINGS_BLOB_WRITE, blob); }

  Blob Read() {
    Blob blob = Filled(0xEE);
    EXPECT_EQ(Access(SETTINGS_BLOB_READ, blob), EFI_SUCCESS);
    return blob;
  }

  Machine machine{{.StopAfter = "SettingsBlobStore"}};
};

TEST_F(BlobStoreTest, TheLastWholeWriteSurvivesAPowerCycle) {
  EXPECT_EQ(Read(), Filled(0));
  for (const uint8_t value : {1, 2, 3}) EXPECT_EQ(Write(Filled(value)), EFI_SUCCESS);
  EXPECT_EQ(Write(Filled(4, 100)), EFI_INVALID_PARAMETER);
  machine.PowerCycle();
  EXPECT_EQ(Read(), Filled(3));
}

TEST_F(BlobStoreTest, AWriteThatBreaksOffLeavesTheOldBlob) {
  ASSERT_EQ(Write(Filled(1)), EFI_SUCCESS);

  static FLASH_ACCESS_PROTOCOL real;
  static FLASH_ACCESS_PROTOCOL breaking;
  auto* flash = FindProtocol<FLASH_ACCESS_PROTOCOL>(gFlashAccessProtocolGuid);
  real = breaking = *flash;
  breaking.Write = [](EFI_PHYSICAL_ADDRESS address, size_t size, const void* data) {
    real.Write(address, size - 2, data);
    return EFI_STATUS{EFI_DEVICE_ERROR};
  };
  ASSERT_EQ(gBS->ReinstallProtocolInterface(HandlesWith(gFlashAccessProtocolGuid)[0], &gFlashAccessProtocolGuid, flash,
                                            &breaking),
            EFI_SUCCESS);

  EXPECT_EQ(Write(Filled(2)), EFI_DEVICE_ERROR);
  EXPECT_EQ(Write(Filled(3)), EFI_DEVICE_ERROR);
  EXPECT_EQ(Read(), Filled(1));
}

}  // namespace
