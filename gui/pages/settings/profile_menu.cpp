#include "gui/pages/settings/profile_menu.h"

#include <algorithm>

#include "gui/controls/dialogs/list_popup.h"
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/dialogs/text_input.h"
#include "gui/controls/files/file_access.h"
#include "gui/controls/files/file_browser.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/codec/png.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "lib/pool.h"

namespace {

constexpr uint32_t kLoadGuard = 0x576007;
constexpr uint32_t kSaveGuard = 0x576008;
constexpr uint32_t kLongestText = 32;
constexpr uint32_t kSaveCapableBrowser = 1;
// A profile is stored one byte a pixel.
constexpr uint64_t kLargestProfilePixels = 16 * MiB;

struct SlotItem {
  uint32_t Slot;
  char16_t Text[kLongestText + 1];
};

// What a codec routine makes of the bytes, or else the bytes themselves.
template <typename Convert>
PoolBytes ConvertOrKeep(PoolBytes bytes, Convert convert) {
  void* result = nullptr;
  size_t size = 0;
  if (IsError(convert(bytes, &result, &size))) return bytes;
  return {static_cast<uint8_t*>(result), size};
}

// A picture of more pixels than any profile has bytes is no profile, and is not unpacked to find that out: it is
// handed over as it is, as any file that is not such a picture.
EFI_STATUS UnpackProfile(const PoolBytes& png, void** blob, size_t* size) {
  uint64_t pixels = 0;
  RETURN_IF_ERROR(GfxPngPixelCount(png.data(), png.size(), &pixels));
  if (pixels > kLargestProfilePixels) return EFI_BAD_BUFFER_SIZE;
  return GfxUnpackBytesFromPng(blob, size, png.data(), png.size());
}

class ProfileMenu {
 public:
  ProfileMenu(const ENGINE_PROFILE_SERVICE& service, bool save) : service_(service), save_(save) {}

  EFI_STATUS Run() {
    uint32_t first = 0;
    uint32_t last = 0;
    service_.GetSlotRange(!save_, &first, &last, &nameLength_);
    const size_t slots = last >= first ? size_t{last} - first + 1 : 0;
    const auto items = TRY(PoolArray<SlotItem>::Allocate(slots + 1));
    const auto texts = TRY(PoolArray<TextRef>::Allocate(slots + 2));
    name_ = TRY(PoolArray<char16_t>::Allocate(size_t{std::max(nameLength_, kLongestText)} + 1));

    int32_t listed = 0;
    for (size_t i = 0; i < slots; ++i) {
      SlotItem& item = items[listed];
      item.Slot = first + i;
      Describe(item);
      if (item.Text[0] != 0) texts[listed++] = item.Text;
    }
    const int32_t fileItem = listed;
    const int32_t exitItem = listed + 1;
    texts[fileItem] = STR_SELECT_FILE;
    texts[exitItem] = STR_EXIT;

    int32_t choice = exitItem;
    do {
      choice = CtlSelectFromList(Title(), texts.data(), exitItem + 1, choice, nullptr);
    } while (choice == fileItem && !UseFile());
    if (choice >= 0 && choice < listed) UseSlot(items[choice]);
    return EFI_SUCCESS;
  }

 private:
  TextRef Title() const { return save_ ? STR_SAVE_PROFILES : STR_LOAD_PROFILES; }
  void Describe(SlotItem& item) const {
    service_.DescribeSlot(!save_, item.Slot, item.Text, kLongestText, name_.data());
  }

  void ReportSaved() const { CtlMessageBox(STR_PROFILE_SAVED, Title(), MESSAGE_BOX_ICON_INFORMATION); }
  void ReportLoaded() const {
    WndPostId(gWindows.AdvancedScreen, ENGINE_REQ_RELOAD_PAGES);
    WndPostId(gWindows.Desktop, GUI_MSG_LANGUAGE_CHANGED);
    CtlMessageBox(STR_PROFILE_LOADED, Title(), MESSAGE_BOX_ICON_INFORMATION);
  }

  void UseSlot(SlotItem& item) const {
    if (!save_) {
      if (service_.LoadSlot(item.Slot)) ReportLoaded();
      return;
    }
    name_[0] = 0;
    Describe(item);
    const uint32_t length = std::min(nameLength_, kLongestText);
    name_[length] = 0;
    if (IsError(
            CtlInputText(name_.data(), static_cast<int32_t>(length) + 1, STR_ENTER_PROFILE_NAME, /*password=*/false)))
      return;
    if (service_.SaveSlot(item.Slot, name_.data())) ReportSaved();
  }

  // False when the user chose none.
  bool UseFile() const {
    char16_t path[FILE_BROWSER_PATH_SIZE] = {};
    if (IsError(CtlSelectFileDialog(path, std::size(path), Title(), kSaveCapableBrowser, nullptr))) return false;
    save_ ? SaveFile(path) : LoadFile(path);
    return true;
  }

  void LoadFile(const char16_t* path) const {
    void* content = nullptr;
    size_t size = 0;
    if (IsError(ReadWholeFile(path, &content, &size))) return;
    const PoolBytes blob = ConvertOrKeep({static_cast<uint8_t*>(content), size}, UnpackProfile);
    const uint32_t complaint = service_.ImportSettings(blob.data(), blob.size());
    if (complaint == 0) return ReportLoaded();
    CtlMessageBox(kEngineOwnStringBit | complaint, Title(), MESSAGE_BOX_ICON_WARNING);
  }

  void SaveFile(const char16_t* path) const {
    EngineCheck(ENGINE_CHECK_STATUS_TEXT, GUI_WORD(GetOwnString(STR_SAVE_PROFILE_HELP)));
    size_t size = 0;
    service_.ExportSettings(nullptr, &size);
    if (size == 0) return;
    Result<PoolBytes> blob = PoolBytes::Allocate(size);
    if (!blob) return;
    service_.ExportSettings(blob->data(), &size);
    const PoolBytes file = ConvertOrKeep(*std::move(blob), [](const PoolBytes& bytes, void** out, size_t* outSize) {
      return GfxPackBytesAsPng(bytes.data(), bytes.size(), out, outSize);
    });

    const bool exists = !IsError(ReadWholeFile(path, nullptr, nullptr));
    if (exists && CtlMessageBox(STR_FILE_EXISTS_OVERWRITE, Title(),
                                MESSAGE_BOX_ICON_QUESTION | MESSAGE_BOX_OK_CANCEL) != MESSAGE_BOX_RESULT_OK)
      return;
    if (!IsError(WriteWholeFile(path, file.data(), file.size()))) ReportSaved();
  }

  const ENGINE_PROFILE_SERVICE& service_;
  bool save_;
  uint32_t nameLength_ = 0;
  PoolArray<char16_t> name_;  // of the slot that was described last
};

}  // namespace

void RunSettingsProfileMenu(bool save) {
  const auto* service = EngineItem<const ENGINE_PROFILE_SERVICE>(ENGINE_ITEM_PROFILE_SERVICE);
  if (service == nullptr) return;
  if (const ReentryGuard guard{save ? kSaveGuard : kLoadGuard}) ProfileMenu(*service, save).Run();
}
