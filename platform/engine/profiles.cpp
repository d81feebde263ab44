#include "platform/engine/profiles.h"

#include "lib/print.h"
#include "lib/strings.h"
#include "lib/variables.h"
#include "platform/engine/defaults.h"
#include "platform/engine/stores.h"
#include "platform/engine/string_table.h"

namespace engine {
namespace {

constexpr EFI_GUID kProfileVariableGuid = Guid("3E8C7A14-D2B9-4C65-A0F3-95E1B7462D08");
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

uint32_t ImportSettings(const void* data, size_t size) {
  const ByteView blob = ByteView::At(data, size);
  const auto header = blob.Load<BlobHeader>();
  if (!header || header->Magic != BlobHeader::kMagic || header->Crc != Crc32(blob.subspan(kCheckedFrom)))
    return kStringProfileDamaged;
  if (header->Layout != LayoutSignature() || size != BlobSize()) return kStringProfileForeign;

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
  PoolBytes contents = TRY(ReadVariableBytes(VariableNameOf(slot).data(), kProfileVariableGuid));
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
  return !IsError(WriteVariable(VariableNameOf(slot).data(), kProfileVariableGuid, VARIABLE_NV_BS, contents->Bytes()));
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
