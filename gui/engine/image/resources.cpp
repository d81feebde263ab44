#include "gui/engine/image/resources.h"

#include <algorithm>

#include "gui/engine/image/decode.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/font.h"
#include "lib/firmware_volume.h"

namespace {

constexpr size_t kMaxFonts = 2;

struct Slot {
  GUI_BITMAP Content;
  IMAGE_KIND Kind;
};

constinit std::span<Slot> gSlots;

// Answers how many font packages there were.
size_t FillSlots(ByteView records) {
  size_t fonts = 0;
  for (size_t offset = 0;;) {
    const Result<IMAGE_RESOURCE_RECORD> record = records.Load<IMAGE_RESOURCE_RECORD>(offset);
    if (!record || record->Tag != IMAGE_RESOURCE_TAG) return fonts;
    const Result<ByteView> data = records.Slice(offset + sizeof(*record), record->Length);
    if (!data) return fonts;
    offset += sizeof(*record) + data->size();

    GUI_BITMAP content = {};
    if (record->Slot >= gSlots.size() || IsError(GfxDecodeImageRecord(record->Kind, *data, content))) continue;
    GfxFreeImageRecord(gSlots[record->Slot].Content);
    gSlots[record->Slot] = {content, record->Kind};
    if (record->Kind == IMAGE_KIND_FONT) ++fonts;
  }
}

EFI_STATUS GfxLoadImageFile(const EFI_GUID& file) {
  const PoolBytes section = TRY(ReadFirmwareSection(file));
  return GfxLoadImageRecords(section.Bytes(), IsWideScreen());
}

}  // namespace

EFI_STATUS GfxLoadImageRecords(ByteView records, bool wideScreen) {
  GfxUnloadImageResources();
  gSlots = TRY(PoolArray<Slot>::Allocate(IMAGE_RESOURCE_SLOTS)).Release();

  // Fonts count only in the leading slots.
  const FONT_PACKAGE* base = nullptr;
  const FONT_PACKAGE* second = nullptr;
  for (const Slot& slot : gSlots.first(std::min(FillSlots(records), kMaxFonts))) {
    if (slot.Kind != IMAGE_KIND_FONT) continue;
    const auto* package = reinterpret_cast<const FONT_PACKAGE*>(slot.Content.Pixels);
    (package->CellSize == FONT_BASE_CELL ? base : second) = package;
  }
  return base != nullptr ? GfxSetUpFonts(*base, second, wideScreen) : EFI_SUCCESS;
}

void GfxLoadImageResources() {
  if (gTheme.AlternativeFont != 0 && !IsError(GfxLoadImageFile(gAlternativeImageFileGuid))) return;
  gTheme.AlternativeFont = 0;
  GfxLoadImageFile(gStandardImageFileGuid);
}

void GfxUnloadImageResources() {
  GfxReleaseFonts();
  for (Slot& slot : gSlots) GfxFreeImageRecord(slot.Content);
  FreePool(std::exchange(gSlots, {}).data());
}
