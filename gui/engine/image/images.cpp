#include "gui/engine/image/images.h"

#include "gui/engine/image/compose.h"
#include "gui/engine/image/hii_images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/util/memory.h"
#include "lib/module.h"
#include "lib/pool.h"
#include "record/theme_ids.h"
#include "uefi/hii_package.h"

namespace {

constexpr int32_t kOwnImageGrowth = 64;
// Entry 0 is no image of the package. An image that failed to decode looks like a duplicate of it, so it is a blank.
constexpr int32_t kBlankImageSide = 8;

struct Hotspot {
  THEME_IMAGE Image;
  GUI_POINT Point;
};

constexpr GUI_POINT kPointerTip = {7, 2};
constexpr GUI_POINT kPointerCentre = {21, 21};
constexpr GUI_POINT kKnobTop = {13, 0};

constexpr Hotspot kHotspots[] = {
    {THEME_IMAGE_POINTER_ARROW, kPointerTip},
    {THEME_IMAGE_POINTER_HAND, kPointerTip},
    {THEME_IMAGE_POINTER_CROSSHAIR, kPointerCentre},
    {THEME_IMAGE_POINTER_BUSY, kPointerCentre},
    {THEME_IMAGE_POINTER_MOVE, kPointerCentre},
    {THEME_IMAGE_POINTER_TEXT, kPointerCentre},
    {THEME_IMAGE_POINTER_RESIZE_VERTICAL, kPointerCentre},
    {THEME_IMAGE_POINTER_RESIZE_HORIZONTAL, kPointerCentre},
    {THEME_IMAGE_COLOR_FIELD_KNOB, {13, 13}},
    {THEME_IMAGE_SLIDER_KNOB, kKnobTop},
    {THEME_IMAGE_SLIDER_KNOB_HOVER, kKnobTop},
    {THEME_IMAGE_SLIDER_KNOB_PRESSED, kKnobTop},
};

std::span<GUI_BITMAP> ImagesOf(const GUI_PLUGIN_PROTOCOL& provider) {
  return {provider.Images, provider.Images != nullptr ? provider.ImageCount : 0};
}

GUI_BITMAP* ShippedImage(const GUI_PLUGIN_PROTOCOL& provider, size_t index) {
  const std::span<GUI_BITMAP> images = ImagesOf(provider);
  if (index < images.size() && images[index].Width == 0) index = images[index].HorizontalSlices;
  return index < images.size() ? &images[index] : nullptr;
}

template <typename T>
EFI_STATUS GrowArray(T*& array, size_t capacity) {
  return UtilRealloc(&array, capacity * sizeof(T), (capacity + kOwnImageGrowth) * sizeof(T));
}

GUI_BITMAP* OwnImage(GUI_OWN_IMAGE_TABLE& table, uint32_t id, bool create) {
  int32_t entry = 0;
  for (; entry < table.Capacity && table.Ids[entry] != 0; ++entry) {
    if (table.Ids[entry] == id) return table.Bitmaps[entry];
  }
  if (!create || id == 0) return nullptr;
  if (entry == table.Capacity) {
    if (IsError(GrowArray(table.Ids, table.Capacity)) || IsError(GrowArray(table.Bitmaps, table.Capacity)))
      return nullptr;
    table.Capacity += kOwnImageGrowth;
  }
  if (IsError(UtilAllocZeroed(&table.Bitmaps[entry], sizeof(GUI_BITMAP)))) return nullptr;
  table.Ids[entry] = id;
  return table.Bitmaps[entry];
}

void SetImageSlices(uint32_t id, int32_t horizontal, int32_t vertical) {
  if (GUI_BITMAP* image = GfxFindImage(id)) {
    image->HorizontalSlices = horizontal;
    image->VerticalSlices = vertical;
  }
}

Result<ByteView> PackageListOn(EFI_HANDLE handle) {
  void* list = nullptr;
  RETURN_IF_ERROR(gBS->OpenProtocol(handle, &gEfiHiiPackageListProtocolGuid, &list, gImageHandle, nullptr,
                                    EFI_OPEN_PROTOCOL_GET_PROTOCOL));
  return ByteView::At(list, static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list)->PackageLength);
}

}  // namespace

GUI_BITMAP* GfxLookupImage(uint32_t id, bool create) {
  const GUI_PLUGIN_PROTOCOL* provider = CurrentTheme();
  if (provider == nullptr) return nullptr;
  if (const int32_t index = provider->GetImageIndex(id); index > 0) return ShippedImage(*provider, index);
  return provider->OwnImages != nullptr ? OwnImage(*provider->OwnImages, id, create) : nullptr;
}

GUI_BITMAP* GfxGetImage(uint32_t id) { return GfxLookupImage(id, false); }

GUI_BITMAP* GfxFindImage(uint32_t id) { return GfxLookupImage(id, false); }

GUI_BITMAP* GfxGetOrCreateImage(uint32_t id) { return GfxLookupImage(id, true); }

GUI_BITMAP* GfxImageFromIdOrPointer(ImageRef image) { return image.IsId() ? GfxGetImage(image.Id()) : image.Pointer(); }

EFI_STATUS GfxLoadImageSet(GUI_PLUGIN_PROTOCOL* provider) {
  if (provider == nullptr || provider->ImageCount == 0) return EFI_INVALID_PARAMETER;
  provider->Images = TRY(PoolArray<GUI_BITMAP>::Allocate(provider->ImageCount)).Release().data();
  if (const Result<ByteView> list = PackageListOn(provider->PackageListHandle)) {
    GfxParseHiiImagePackages(*list, ImagesOf(*provider));
  }
  RETURN_IF_ERROR(GfxBitmapInit(&provider->Images[0], kBlankImageSide, kBlankImageSide));
  return UtilAllocZeroed(&provider->OwnImages, sizeof(GUI_OWN_IMAGE_TABLE));
}

EFI_STATUS GfxUnloadImageSet(GUI_PLUGIN_PROTOCOL* provider) {
  if (provider == nullptr) return EFI_INVALID_PARAMETER;
  if (const GUI_OWN_IMAGE_TABLE* table = provider->OwnImages) {
    for (GUI_BITMAP* bitmap : std::span(table->Bitmaps, table->Capacity)) {
      GfxBitmapFreePixels(bitmap);
      FreePool(bitmap);
    }
    FreePool(table->Ids);
    FreePool(static_cast<void*>(table->Bitmaps));
    UtilFreeAndClear(&provider->OwnImages);
  }
  for (GUI_BITMAP& image : ImagesOf(*provider)) GfxBitmapFreePixels(&image);
  UtilFreeAndClear(&provider->Images);
  return EFI_SUCCESS;
}

void GfxSetPointerHotspots() {
  for (const auto& [image, point] : kHotspots) SetImageSlices(image, point.X, point.Y);
  GfxComposeStartupImages();
}
