// The frame around the non-volatile store: a firmware volume with one raw file, whose state byte tells which of the two
// flash copies is current.
#pragma once

#include <optional>

#include "lib/bytes.h"
#include "nvram/store/nvar_format.h"
#include "uefi/firmware_volume.h"

inline constexpr EFI_GUID gNvramStoreFileGuid = Guid("CEF5B9A3-476D-497F-9FDC-E98143E0422C");

// No frame is larger, so this much of a copy is enough to judge it.
inline constexpr size_t kMaxFrameSize = 400;

// The file state of a copy. Flash holds its complement, so that every step forward only clears bits.
class CopyState {
 public:
  static constexpr uint8_t kHeaderOnly = EFI_FILE_HEADER_CONSTRUCTION | EFI_FILE_HEADER_VALID;
  static constexpr uint8_t kComplete = kHeaderOnly | EFI_FILE_DATA_VALID;
  static constexpr uint8_t kInUse = kComplete | EFI_FILE_MARKED_FOR_UPDATE;
  static constexpr uint8_t kReplaced = kInUse | EFI_FILE_DELETED;
  // Replaced, and known to be of no further use once its successor is in use.
  static constexpr uint8_t kRetired = kReplaced | EFI_FILE_HEADER_INVALID;
  static constexpr uint8_t kAbsent = EFI_FILE_HEADER_INVALID;

  constexpr CopyState(uint8_t bits) : bits_(bits) {}
  static constexpr CopyState FromStored(uint8_t stored) {
    return stored == kBlankByte ? kAbsent : static_cast<uint8_t>(~stored);
  }

  constexpr uint8_t Stored() const { return static_cast<uint8_t>(~bits_); }
  constexpr bool Has(uint8_t bit) const { return (bits_ & bit) != 0; }
  constexpr bool IsValid() const { return Has(EFI_FILE_DATA_VALID) && bits_ < kAbsent; }
  constexpr bool operator==(const CopyState&) const = default;

 private:
  uint8_t bits_;
};

struct StoreFrame {
  uint64_t VolumeLength;
  uint32_t FileOffset;  // where the volume's headers end
  CopyState State;

  uint32_t StateOffset() const { return FileOffset + offsetof(EFI_FFS_FILE_HEADER, State); }
  uint32_t RecordOffset() const { return FileOffset + sizeof(EFI_FFS_FILE_HEADER); }
};

// Empty when `image` does not start with a store's frame.
std::optional<StoreFrame> NvramParseFrame(ByteView image);

// Gives `image` the smallest frame, in use.
StoreFrame NvramWriteFrame(MutableByteView image);

// Where the store's file begins in the first bytes of a copy, found by its name whatever the frame says.
std::optional<uint32_t> NvramFindStoreFile(ByteView start);

// Gives a copy whose frame took damage a whole frame again, in use, around the file found at `fileOffset`. Empty when
// no frame can put the file there.
std::optional<StoreFrame> NvramRepairFrame(MutableByteView image, uint32_t fileOffset);

enum class StoreCopy : uint8_t { None, Main, Backup };
StoreCopy NvramChooseCopy(CopyState main, CopyState backup);
