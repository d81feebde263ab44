// How the core sees a store: one descriptor each, in an ordered list. The runtime driver hands its list to the SMM
// driver, so these layouts are fixed.
#pragma once

#include <span>

#include "lib/bytes.h"
#include "nvram/store/boot_phase.h"
#include "nvram/store/nvar_format.h"

// Results that are not errors but tell the caller that the store changed under it.
inline constexpr EFI_STATUS NVRAM_WARN_REPAIRED = 3;
inline constexpr EFI_STATUS NVRAM_WARN_NEW_IMAGE = 5;
inline constexpr EFI_STATUS NVRAM_WARN_NO_BACKUP = 0x4000000000000001;

// A store's back end. Addresses are those of the store's image in RAM.
struct NVRAM_STORE_OPS {
  bool (*BeginAccess)(NVRAM_STORE_OPS* self, uint8_t* image, size_t imageSize, size_t writeSize);
  bool (*EndAccess)(NVRAM_STORE_OPS* self, uint8_t* image, size_t imageSize);
  bool (*Erase)(NVRAM_STORE_OPS* self, uint8_t* address, size_t size);
  // `source` may be `address`, for bytes that were assembled in the image.
  bool (*Program)(NVRAM_STORE_OPS* self, uint8_t* address, size_t size, const void* source);
  // Starts the replacement of the whole store and leaves it empty. After an error there is nothing to end.
  EFI_STATUS (*BeginUpdate)(NVRAM_STORE_OPS* self, uint8_t* image, size_t imageSize);
  // Makes the replacement current or, if it `failed`, goes back to the old copy where there is one.
  EFI_STATUS (*EndUpdate)(NVRAM_STORE_OPS* self, bool failed, uint8_t* image, size_t imageSize, bool eraseBackup);
  EFI_STATUS (*ConvertPointers)(NVRAM_STORE_OPS* self, uint8_t* virtualImage);
  // Whether the image still mirrors the current copy.
  EFI_STATUS (*CheckHeader)(NVRAM_STORE_OPS* self, uint8_t* image);
  // Loads the current copy; makes an empty one when there is none, unless `checkOnly`.
  EFI_STATUS (*ReadAndSelect)(NVRAM_STORE_OPS* self, uint8_t* image, size_t imageSize, bool checkOnly,
                              uint32_t* recordOffset);
};

enum NVRAM_STORE_FLAGS : uint8_t {
  NVRAM_STORE_NON_VOLATILE = 0x1,
  NVRAM_STORE_READ_ONLY = 0x2,
  NVRAM_STORE_SKIP_SEEN_NAMES = 0x4,  // enumeration passes over what an earlier store holds too
  NVRAM_STORE_OVERLAY = NVRAM_STORE_NON_VOLATILE | NVRAM_STORE_READ_ONLY | NVRAM_STORE_SKIP_SEEN_NAMES,
};

enum class DefaultsImage : uint8_t { Standard, Manufacturing };

struct NVRAM_STORE_DESCRIPTOR {
  uint8_t* ImageBase;
  uint64_t ImageSize;
  uint8_t* GuidTableTop;  // entry 0
  uint8_t* UsedEnd;       // where the next record goes; no valid record reaches beyond it
  uint8_t* FirstRecord;
  uint16_t GuidCount;
  uint16_t LastRecordSize;
  bool Torn;              // an interrupted write left something that only a compaction clears away
  bool Changed;           // set by every change of the image, for whoever keeps a copy of it to clear
  bool FreeAreaLookedAt;  // the whole free area of this image was found blank, or the store marked torn
  uint8_t* LastFound;     // the head record that enumeration last answered with
  uint8_t Flags;
  DefaultsImage Shows;   // overlays only
  uint32_t HeaderSize;   // offset of the record area
  NVRAM_STORE_OPS* Ops;  // null when read-only

  MutableByteView Image() const { return {ImageBase, ImageSize}; }
  uint8_t* RecordArea() const { return ImageBase + HeaderSize; }
  uint8_t* GuidEntry(size_t index) const { return GuidTableTop - index * sizeof(EFI_GUID); }
  size_t UsedSize() const { return UsedEnd - ImageBase; }
  size_t GuidTableSize() const { return GuidCount * sizeof(EFI_GUID); }
  size_t FreeSize() const {
    const size_t taken = UsedSize() + GuidTableSize();
    return taken < ImageSize ? ImageSize - taken : 0;
  }
  bool IsNonVolatile() const { return (Flags & NVRAM_STORE_NON_VOLATILE) != 0; }
  bool IsOverlay() const { return (Flags & NVRAM_STORE_READ_ONLY) != 0; }
};
static_assert(sizeof(NVRAM_STORE_DESCRIPTOR) == 72);

struct NVRAM_STORE_STATE {
  uint32_t LocationFlags;
  uint32_t StoreCount;
  uint32_t EnumStore;  // the store that enumeration last answered from
  NVRAM_STORE_DESCRIPTOR Stores[10];
  NVRAM_STORE_DESCRIPTOR* NvStore;
  NVRAM_STORE_DESCRIPTOR* VolatileStore;
  uint8_t* ScratchBase;
  uint32_t ScratchSize;

  // In search order.
  std::span<NVRAM_STORE_DESCRIPTOR> List() { return {Stores, StoreCount}; }
  NVRAM_STORE_DESCRIPTOR* Append(const NVRAM_STORE_DESCRIPTOR& store) { return &(Stores[StoreCount++] = store); }
};
static_assert(sizeof(NVRAM_STORE_STATE) == 768);

extern NVRAM_STORE_STATE gNvramState;

// A new store image found in the flash could not inherit from the store in use, which stays in use until the next
// start tries again. The SMM driver learns it from the runtime driver, so that one start decides, and reports, once.
extern bool gNvramNewImageDeclined;

// Derives the rest of a descriptor from ImageBase, ImageSize and HeaderSize. That is enough for reading.
void NvramInitStoreDescriptor(NVRAM_STORE_DESCRIPTOR& store);

// Finds where the records and the GUID table of a freshly initialised store end, which writing needs.
void NvramScanStore(NVRAM_STORE_DESCRIPTOR& store);

// Both of the above, for a writable store whose image was replaced.
void NvramReloadStore(NVRAM_STORE_DESCRIPTOR& store);

// Whether the next record can simply be appended. The first call after the image was loaded reads all of the free area.
bool NvramStoreFreeAreaBlank(NVRAM_STORE_DESCRIPTOR& store);

inline bool IsBlank(ByteView bytes) { return IsFilledWith(bytes, kBlankByte); }

// Holds a store open for programming.
class StoreAccess {
 public:
  StoreAccess(NVRAM_STORE_DESCRIPTOR& store, size_t writeSize)
      : store_(store), open_(store.Ops->BeginAccess(store.Ops, store.ImageBase, store.ImageSize, writeSize)) {}
  StoreAccess(const StoreAccess&) = delete;
  StoreAccess& operator=(const StoreAccess&) = delete;
  ~StoreAccess() { store_.Ops->EndAccess(store_.Ops, store_.ImageBase, store_.ImageSize); }

  explicit operator bool() const { return open_; }

  bool Program(uint8_t* address, size_t size, const void* source) const {
    store_.Changed = true;
    return open_ && store_.Ops->Program(store_.Ops, address, size, source);
  }

 private:
  NVRAM_STORE_DESCRIPTOR& store_;
  bool open_;
};
