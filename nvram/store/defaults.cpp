#include "nvram/store/defaults.h"

#include "lib/firmware_volume.h"
#include "nvram/store/keep_lists.h"
#include "nvram/store/name_index.h"
#include "nvram/store/rebuild.h"
#include "nvram/store/status_codes.h"
#include "nvram/variable_guids.h"
#include "record/nvram_location.h"

namespace {

VariableName NameOf(DefaultsImage image) { return image == DefaultsImage::Standard ? u"StdDefaults" : u"MfgDefaults"; }

void AppendOverlay(DefaultsImage image, const NVRAM_STORE_DESCRIPTOR& nvStore) {
  if (const auto overlay = NvramOpenDefaultsOverlay(image, nvStore)) gNvramState.Append(*overlay);
}

bool NvramResetKeepFilter(const std::optional<NVRAM_STORE_DESCRIPTOR>& defaults, uint8_t keepFlags, VariableName name,
                          const EFI_GUID& guid) {
  if (IsDefaultsImageVariable(name, guid)) return false;
  if (keepFlags & NVRAM_KEEP_ALL) return true;
  if ((keepFlags & NVRAM_KEEP_WITHOUT_DEFAULT) && !(defaults && NvramFindInStore(name, guid, *defaults))) return true;
  return (keepFlags & NVRAM_KEEP_PRESERVED) && IsPreservedVariable(name, guid);
}

EFI_STATUS AssembleResetStore(const NVRAM_STORE_DESCRIPTOR& store, const NVRAM_STORE_DESCRIPTOR& source,
                              uint8_t keepFlags, ScratchStore& result) {
  RETURN_IF_ERROR(NvramCreateMemStore(result, store));
  for (const DefaultsImage image : {DefaultsImage::Standard, DefaultsImage::Manufacturing}) {
    const EFI_STATUS status = NvramCopyVariable(NameOf(image), gNvramDefaultsGuid, source, result);
    if (IsError(status) && status != EFI_NOT_FOUND) return status;
  }
  const auto defaults = NvramOpenDefaultsOverlay(DefaultsImage::Standard, source);
  const auto keep = [&](VariableName name, const EFI_GUID& guid) {
    return NvramResetKeepFilter(defaults, keepFlags, name, guid);
  };
  RETURN_IF_ERROR(NvramCopyStore(store, result, keep));
  return keepFlags & NVRAM_KEEP_PRESERVED ? PreserveBootOptions(store, result) : EFI_SUCCESS;
}

}  // namespace

bool IsDefaultsImageVariable(VariableName name, const EFI_GUID& guid) {
  return guid == gNvramDefaultsGuid &&
         (name == NameOf(DefaultsImage::Standard) || name == NameOf(DefaultsImage::Manufacturing));
}

NVRAM_STORE_DESCRIPTOR NvramOpenBareImage(ByteView image) {
  NVRAM_STORE_DESCRIPTOR store{};
  store.ImageBase = const_cast<uint8_t*>(image.data());  // without a back end nothing can write to it
  store.ImageSize = image.size();
  store.Flags = NVRAM_STORE_OVERLAY;
  NvramInitStoreDescriptor(store);
  return store;
}

std::optional<NVRAM_STORE_DESCRIPTOR> NvramOpenDefaultsOverlay(DefaultsImage image,
                                                               const NVRAM_STORE_DESCRIPTOR& store) {
  const NvarRecord head = NvramFindInStore(NameOf(image), gNvramDefaultsGuid, store);
  if (!head || NvarGetData(head).empty()) return std::nullopt;
  NVRAM_STORE_DESCRIPTOR overlay = NvramOpenBareImage(NvarGetData(head));
  overlay.Shows = image;
  return overlay;
}

void NvramBuildStoreList(const NVRAM_STORE_DESCRIPTOR& nvStore) {
  const bool mfgFirst = (gNvramState.LocationFlags & NVRAM_LOCATION_MFG_DEFAULTS_FIRST) != 0;
  const bool stdFirst = (gNvramState.LocationFlags & NVRAM_LOCATION_STD_DEFAULTS_FIRST) != 0;
  gNvramState.StoreCount = 0;
  gNvramState.EnumStore = 0;

  if (mfgFirst) AppendOverlay(DefaultsImage::Manufacturing, nvStore);
  if (stdFirst) AppendOverlay(DefaultsImage::Standard, nvStore);
  gNvramState.NvStore = gNvramState.Append(nvStore);
  if (mfgFirst || stdFirst) gNvramState.NvStore->Flags |= NVRAM_STORE_SKIP_SEEN_NAMES;
  if (!stdFirst) AppendOverlay(DefaultsImage::Standard, nvStore);
}

void NvramPointDefaultsOverlays() {
  const NVRAM_STORE_DESCRIPTOR& nvStore = *gNvramState.NvStore;
  for (NVRAM_STORE_DESCRIPTOR& overlay : gNvramState.List()) {
    if (!overlay.IsOverlay()) continue;
    const DefaultsImage image = overlay.Shows;
    overlay = NvramOpenDefaultsOverlay(image, nvStore).value_or(NvramOpenBareImage({nvStore.ImageBase, size_t{0}}));
    overlay.Shows = image;
  }
}

void NvramRefreshAfterReplacement(const NVRAM_STORE_DESCRIPTOR& store) {
  gNvramState.EnumStore = 0;
  if (&store == gNvramState.NvStore) NvramPointDefaultsOverlays();
  NvramIndexRebuild();
}

EFI_STATUS NvramResetToDefaults(NVRAM_STORE_DESCRIPTOR& store, DefaultsSource source, uint8_t keepFlags) {
  NvramReportProgress(kProgressDefaultsReset);
  ScratchStore result;
  if (source == DefaultsSource::FirmwareFile) {
    const PoolBytes file = TRY(ReadFirmwareSection(gNvramDefaultsFileGuid));
    RETURN_IF_ERROR(AssembleResetStore(store, NvramOpenBareImage(file.Bytes()), keepFlags, result));
  } else {
    RETURN_IF_ERROR(AssembleResetStore(store, store, keepFlags, result));
    if (result.UsedSize() == store.UsedSize()) return EFI_SUCCESS;  // nothing was left out
  }
  if (!NvarFirstVariable(result)) return EFI_SUCCESS;
  return NvramProgramStore(store, result, (keepFlags & NVRAM_KEEP_NO_BACKUP) != 0);
}
