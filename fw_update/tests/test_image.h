// A copy of the built firmware image that a test, a fuzzer or a benchmark can edit, and a way to run a whole job.
#pragma once

#include <vector>

#include "fw_update/image/firmware.h"
#include "platform/board/flash_layout.h"
#include "platform/host/fresh_storage.h"
#include "protocol/fw_update.h"

// Blank in the built image, and in none of its regions.
inline constexpr uint32_t kSpareBlocks[] = {0x00D00000, 0x00D01000, 0x02345000};

// Bytes that read as a volume header with a valid checksum, but whose length does not even reach past the header.
std::vector<uint8_t> ShortVolumeHeader();

// Edits any 64 MiB that hold a firmware.
class ImageEditor {
 public:
  explicit ImageEditor(MutableByteView bytes) : Bytes(bytes), layout_(*Firmware::Scan(ImageBytes(bytes.data()))) {}

  FW_ROM_INFO& Info() const;
  FW_ID_BLOCK& Id() const { return At<FW_ID_BLOCK>(layout_.IdFile.Offset + FW_ID_BLOCK_OFFSET); }
  uint8_t& IdentityByte() const { return Bytes[layout_.IdentityArea()->Offset]; }
  uint8_t& DmiByte() const { return Bytes[layout_.DmiFile.Offset + FW_FILE_DATA_OFFSET]; }
  FW_ROM_REGION& Region(FW_REGION_TYPE type) const;
  template <typename T>
  T& At(uint32_t offset) const {
    return **Bytes.As<T>(offset);
  }

  // A pattern in each of kSpareBlocks.
  void FillSpareBlocks(uint8_t seed) const;
  // Raises bytes of the first spare block until the low 16 bits of the image's byte sum are `sum`, so that what shows
  // that sum stays the same when the built files in the image change.
  void SetByteSum(uint16_t sum) const;
  // Makes the checksums of the identity files and the region sums right again.
  void Seal() const;

  MutableByteView Bytes;

 private:
  std::span<FW_ROM_REGION> Regions() const;

  Firmware layout_;
};

class TestImage : private host::FreshStorage, public ImageEditor {
 public:
  TestImage() : ImageEditor(View().Flash) {}

  FW_UPDATE_CONTEXT Context() const { return {.ImageBuffer = Bytes.data(), .ImageSize = Bytes.size()}; }
  // But for the range that an update leaves alone.
  bool IsIn(ByteView flash) const;
};

// Steps a prepared job until it ends or fails.
EFI_STATUS StepThrough(const FW_UPDATE_JOB& job, FW_UPDATE_CONTEXT& context);
EFI_STATUS RunJob(const FW_UPDATE_JOB& job, FW_UPDATE_CONTEXT& context);
const FW_UPDATE_BACKEND_PROTOCOL& Backend();
