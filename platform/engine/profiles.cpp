#include "platform/engine/profiles.h"

#include <algorithm>
#include <array>

#include "lib/print.h"
#include "lib/strings.h"
#include "lib/variables.h"
#include "platform/engine/defaults.h"
#include "platform/engine/stores.h"
#include "platform/engine/string_table.h"

namespace engine {
namespace {

constexpr uint32_t kFirstSlot = 1;
constexpr uint32_t kLastSlot = 8;
constexpr size_t kMaxNameLength = 24;

// The contents of the stores follow, in the order of the description.
struct BlobHeader {
  static constexpr uint32_t kMagic = 0x46525053;  // "SPRF"

  uint32_t Magic;
  uint32_t Crc;     // of everything after it
  uint32_t Layout;  // tells whether the stores are the same ones
};
constexpr size_t kCheckedFrom = offsetof(BlobHeader, Layout);

// A slot's variable is this, followed by a blob.
struct SlotHeader {
  char16_t Name[kMaxNameLength];
};

template <typename Visit>
void ForEachSetting(const Visit& visit) {
  ForEachStore(*gSession.Forms, [&](const Store& store) {
    if (store.IsSetting) visit(store);
  });
}

size_t BlobSize() {
  size_t size = sizeof(BlobHeader);
  ForEachSetting([&](const Store& store) { size += store.Size; });
  return size;
}

uint32_t LayoutSignature() {
  uint32_t signature = 0;
  ForEachSetting([&](const Store& store) {
    const uint32_t parts[] = {signature, store.Size, Crc32(ByteView::At(store.Name, StrSize(store.Name)))};
    signature = Crc32(BytesOf(parts));
  });
  return signature;
}

void FillBlob(MutableByteView blob) {
  blob.Store(0, BlobHeader{.Magic = BlobHeader::kMagic, .Crc = 0, .Layout = LayoutSignature()});
  size_t offset = sizeof(BlobHeader);
  ForEachSetting([&](const Store& store) { offset += CopyBytes(blob.subspan(offset), StoreData(store.Index)); });
  blob.Store(offsetof(BlobHeader, Crc), Crc32(blob.subspan(kCheckedFrom)));
}

void ExportSettings(void* buffer, size_t* size) {
  const size_t room = std::exchange(*size, BlobSize());
  if (buffer != nullptr && room >= *size) FillBlob(MutableByteView::At(buffer, *size));
}

// Whether the user could have chosen the value in the question itself: one of its options, or a number within its
// range or its automatic value. Questions of other kinds hold no choice that a range could bound.
bool IsOffered(const Item& item, uint64_t value) {
  switch (item.Type) {
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX:
      return std::ranges::any_of(item.Options, [value](const Option& option) { return option.Value == value; });
    case ENGINE_CONTROL_NUMERIC: {
      const Limits limits = item.Range();
      return value == item.AutoValue || (value >= limits.Minimum && value <= limits.Maximum);
    }
    default: return true;
  }
}

// A profile can come from a file that anyone may have edited and sealed again, so each value is held to its question,
// as a value chosen in the setup is, before anything is taken from it.
bool HoldsOfferedValues(ByteView blob) {
  std::array<size_t, kStoreCount> offsets{};
  std::array<size_t, kStoreCount> sizes{};
  size_t offset = sizeof(BlobHeader);
  ForEachSetting([&](const Store& store) {
    if (store.Index < kStoreCount) {
      offsets[store.Index] = offset;
      sizes[store.Index] = store.Size;
    }
    offset += store.Size;
  });
  bool offered = true;
  ForEachSetting([&](const Store& store) {
    if (offered && store.Index < kStoreCount && store.Holds != nullptr && blob.Holds(offsets[store.Index], store.Size))
      offered = store.Holds(blob.subspan(offsets[store.Index], store.Size));
  });
  ForEachItem(*gSession.Forms, [&](const Item& item) {
    const Field field = item.Storage;
    if (!offered || field.Width == 0 || field.Width > sizeof(uint64_t) || field.Store >= kStoreCount ||
        size_t{field.Offset} + field.Width > sizes[field.Store] ||
        !blob.Holds(offsets[field.Store] + field.Offset, field.Width))
      return;
    uint64_t value = 0;
    CopyMem(&value, blob.data() + offsets[field.Store] + field.Offset, field.Width);
    offered = IsOffered(item, value);
  });
  return offered;
}

uint32_t ImportSettings(const void* data, size_t size) {
  const ByteView blob = ByteView::At(data, size);
  const auto header = blob.Load<BlobHeader>();
  if (!header || header->Magic != BlobHeader::kMagic || header->Crc != Crc32(blob.subspan(kCheckedFrom)))
    return kStringProfileDamaged;
  if (header->Layout != LayoutSignature() || size != BlobSize()) return kStringProfileForeign;
  if (!HoldsOfferedValues(blob)) return kStringProfileOutOfRange;

  size_t offset = sizeof(BlobHeader);
  ForEachSetting([&](const Store& store) {
    ReplaceStore(store.Index, blob.subspan(offset, store.Size));
    offset += store.Size;
  });
  return 0;
}

bool IsSlot(uint32_t slot) { return slot >= kFirstSlot && slot <= kLastSlot; }

std::array<char16_t, 32> VariableNameOf(uint32_t slot) {
  std::array<char16_t, 32> name{};
  Print(name, u"SetupProfile%u", slot);
  return name;
}

Result<PoolBytes> ReadSlot(uint32_t slot) {
  if (!IsSlot(slot)) return Fail(EFI_INVALID_PARAMETER);
  PoolBytes contents = TRY(ReadVariableBytes(VariableNameOf(slot).data(), gSetupProfileVariableGuid));
  if (contents.size() < sizeof(SlotHeader)) return Fail(EFI_COMPROMISED_DATA);
  return contents;
}

void GetSlotRange(bool /*forLoading*/, uint32_t* firstSlot, uint32_t* lastSlot, uint32_t* maxNameLength) {
  *firstSlot = kFirstSlot;
  *lastSlot = kLastSlot;
  *maxNameLength = kMaxNameLength;
}

void DescribeSlot(bool forLoading, uint32_t slot, char16_t* text, size_t textLength, char16_t* name) {
  text[0] = name[0] = 0;
  if (const auto contents = ReadSlot(slot)) {
    const auto header = LoadUnaligned<SlotHeader>(contents->data());
    StrCopy({name, kMaxNameLength + 1}, BoundedView(header.Name, kMaxNameLength));
    Print({text, textLength + 1}, u"%u: %s", slot, name[0] != 0 ? name : Translated(u"(no name)"));
  } else if (!forLoading && IsSlot(slot)) {
    Print({text, textLength + 1}, u"%u: %s", slot, Translated(u"(empty)"));
  }
}

bool LoadSlot(uint32_t slot) {
  const auto contents = ReadSlot(slot);
  return contents && ImportSettings(contents->data() + sizeof(SlotHeader), contents->size() - sizeof(SlotHeader)) == 0;
}

bool SaveSlot(uint32_t slot, const char16_t* name) {
  const auto contents = PoolBytes::Allocate(sizeof(SlotHeader) + BlobSize());
  if (!IsSlot(slot) || !contents) return false;
  SlotHeader header{};
  TextView(name).copy(header.Name, kMaxNameLength);
  contents->Bytes().Store(0, header);
  FillBlob(contents->Bytes().subspan(sizeof header));
  return !IsError(
      WriteVariable(VariableNameOf(slot).data(), gSetupProfileVariableGuid, VARIABLE_NV_BS, contents->Bytes()));
}

}  // namespace

constinit const ENGINE_PROFILE_SERVICE kProfileService = {
    .GetSlotRange = GetSlotRange,
    .DescribeSlot = DescribeSlot,
    .LoadSlot = LoadSlot,
    .SaveSlot = SaveSlot,
    .ExportSettings = ExportSettings,
    .ImportSettings = ImportSettings,
};

}  // namespace engine
