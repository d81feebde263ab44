#include "gui/controls/files/browser_view.h"

#include <algorithm>

#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/edit/edit_box.h"
#include "gui/controls/files/drives.h"
#include "gui/controls/list/list_box.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/print.h"
#include "lib/strings.h"
#include "record/theme_ids.h"

namespace {

constexpr std::u16string_view kRoot = u"\\";
constexpr size_t kNowhere = std::u16string_view::npos;

// In design pixels.
constexpr GUI_BOX kDirectoryList = {8, 64, 540, 560};
constexpr GUI_BOX kFileList = {556, 64, 540, 560};
constexpr GUI_BOX kDriveList = {8, 640, 540, 32};
constexpr GUI_BOX kNameField = {556, 640, 540, 32};

GUI_BOX Placed(const GUI_BOX& design, GUI_POINT origin) {
  return {origin.X + GfxScaleX(design.X), origin.Y + GfxScaleY(design.Y), GfxScaleX(design.Width),
          GfxScaleY(design.Height)};
}

void SelectBrowserFont(GUI_WINDOW& window) {
  GfxSelectFont(0, GfxScaleY(kDefaultTextSize), GUI_COLOUR_WHITE, &window.TextStyle);
}

void DriveItemText(GUI_WORD item, char16_t* buffer, int32_t size, int32_t /*index*/) {
  const auto* drive = item.As<const BrowserDrive*>();
  FormatDriveName(*drive->Volume, *drive->Volumes, std::span(buffer, size));
}

// Turns "\A\B\.." into "\A", so that paths do not grow on the way up.
void ResolveParentEntry(VOLUME_LOCATION& directory) {
  constexpr std::u16string_view kParent = u"\\..";
  std::u16string_view path = TextView(directory.Path);
  if (!directory.IsDirectory || directory.AtRoot || !path.ends_with(kParent)) return;
  path.remove_suffix(kParent.size());
  const size_t cut = path.rfind(u'\\');
  directory.AtRoot = cut == 0 || cut == kNowhere;
  directory.Path[directory.AtRoot ? kRoot.size() : cut] = 0;
}

}  // namespace

EFI_STATUS BrowserView::Create(GUI_POINT origin) const {
  window_.Value = GUI_DIALOG_CANCELLED;
  data_.Text = TRY(PoolPtr<FILE_BROWSER_DATA::Texts>::Allocate()).Release();
  // Only the name is taken from the caller: listing a drive sets the directory.
  const std::u16string_view proposed = BoundedView(data_.CallerPath.data(), data_.CallerPath.size());
  StrCopy(data_.Text->Name, proposed.substr(proposed.rfind(u'/') + 1));
  SelectBrowserFont(window_);
  FileBrowserLayout(origin);
  return FileBrowserFillDrives();
}

void BrowserView::FileBrowserLayout(GUI_POINT origin) const {
  GUI_BOX at = Placed(kDirectoryList, origin);
  AdoptList(CtlCreateListBox(GUI_WND_BROWSER_DIRECTORIES, &window_, at.X, at.Y, at.Width, at.Height, nullptr, 0));
  at = Placed(kFileList, origin);
  AdoptList(CtlCreateListBox(GUI_WND_BROWSER_FILES, &window_, at.X, at.Y, at.Width, at.Height, nullptr, 0));
  at = Placed(kDriveList, origin);
  AdoptList(CtlCreateDropDown(GUI_WND_BROWSER_DRIVES, &window_, at.X, at.Y, at.Width, at.Height, nullptr, 0,
                              /*selected=*/-1, /*editable=*/false));
  Tell(GUI_WND_BROWSER_DRIVES, GUI_MSG_LIST_SET_CALLBACKS, 0, DriveItemText);
  at = Placed(kNameField, origin);
  Adopt(CtlCreateEditBox(GUI_WND_BROWSER_NAME, &window_, at.X, at.Y, at.Width, at.Height, data_.Text->Name.data(),
                         FILE_BROWSER_PATH_SIZE));
}

void BrowserView::Adopt(GUI_WINDOW* control) {
  if (control == nullptr) return;
  control->SubId = GUI_SUB_ID_BROWSER_CHILD;
  SelectBrowserFont(*control);
}

void BrowserView::AdoptList(GUI_WINDOW* list) {
  if (list == nullptr) return;
  Adopt(list);
  const GUI_COLOUR background = GuiGetThemeColor(THEME_COLOR_BROWSER_BACKGROUND);
  WndSendMessage4(list, GUI_MSG_LIST_SET_COLORS, 0, 0, background, background);
}

EFI_STATUS BrowserView::FileBrowserFillDrives() const {
  data_.Volumes = TRY(VolumeList::OfVolumes());
  // New volumes get their letters in list order, not in the order in which they are first shown.
  AssignDriveLetters(data_.Volumes);
  size_t count = 0;
  for (const VOLUME_LOCATION& volume : data_.Volumes) count += volume.Handle != nullptr ? 1 : 0;
  if (count == 0) return EFI_NOT_FOUND;
  data_.Drives = TRY(PoolArray<BrowserDrive>::Allocate(count)).Release().data();
  BrowserDrive* drive = data_.Drives;
  for (VOLUME_LOCATION& volume : data_.Volumes) {
    if (volume.Handle == nullptr) continue;
    *drive = {.Volume = &volume, .Volumes = &data_.Volumes};
    Tell(GUI_WND_BROWSER_DRIVES, GUI_MSG_LIST_ADD_ITEM, drive++);
  }
  SelectDrive(0);
  return EFI_SUCCESS;
}

void BrowserView::Destroy() const {
  data_.Listing.Free();
  data_.Volumes.Free();
  FreePool(std::exchange(data_.Drives, nullptr));
  data_.CurrentVolume = nullptr;
  FreePool(std::exchange(data_.Text, nullptr));
}

GUI_RESULT BrowserView::FileBrowserHandleMessage(GUI_MESSAGE& message) const {
  switch (message.Id) {
    case GUI_MSG_DESTROY: Destroy(); break;
    case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_ARROW); break;
    case GUI_MSG_ACTIVATE:
      if (GUI_WINDOW* name = Find(GUI_WND_BROWSER_NAME)) WndSetFocus(name);
      break;
    case GUI_MSG_LIST_SELECTION_NOTICE: Selected(message.P1.U32(), message.P2.Int()); break;
    case GUI_MSG_FILEBROWSER_QUERY: return message.Answer();
    case GUI_MSG_FILEBROWSER_GO_TO: FileBrowserGoToPath(message.P1.As<const char16_t*>()); return message.Answer();
    case GUI_MSG_FILEBROWSER_TAKE_NAME:
      if (data_.Text != nullptr) StrCopy(data_.CallerPath, data_.Text->Name.data());
      [[fallthrough]];
    case GUI_MSG_FILEBROWSER_GET_PATH: return message.Answer(data_.CallerPath.data());
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT BrowserView::Tell(uint32_t childId, uint32_t id, GUI_WORD p1, GUI_WORD p2, GUI_WORD p3) const {
  GUI_WINDOW* child = WndFindChild(&window_, childId);
  return child != nullptr ? WndSendMessage3(child, id, p1, p2, p3) : GUI_RESULT(0);
}

int32_t BrowserView::CountOf(uint32_t listId) const { return Tell(listId, GUI_MSG_LIST_GET_COUNT).Int(); }

VOLUME_LOCATION* BrowserView::EntryAt(uint32_t listId, int32_t index) const {
  return Tell(listId, GUI_MSG_LIST_GET_DATA, index).As<VOLUME_LOCATION*>();
}

VOLUME_LOCATION* BrowserView::DriveAt(int32_t index) const {
  const auto* drive = Tell(GUI_WND_BROWSER_DRIVES, GUI_MSG_LIST_GET_ITEM, index).As<const BrowserDrive*>();
  return drive != nullptr ? drive->Volume : nullptr;
}

int32_t BrowserView::IndexOf(uint32_t listId, std::u16string_view name) const {
  for (int32_t index = 0; index < CountOf(listId); ++index) {
    if (EqualsIgnoringCase(TextView(EntryAt(listId, index)->FileName), name)) return index;
  }
  return -1;
}

void BrowserView::SelectDrive(int32_t index) const {
  VOLUME_LOCATION* volume = DriveAt(index);
  if (volume == nullptr) return;
  data_.CurrentVolume = volume;
  Tell(GUI_WND_BROWSER_DRIVES, GUI_MSG_LIST_SET_SELECTION, index);
  if (!FileBrowserListDirectory(*volume)) Show({}, kRoot);
}

bool BrowserView::FileBrowserListDirectory(VOLUME_LOCATION& directory) const {
  ResolveParentEntry(directory);
  const Result<VolumeList> listing = VolumeList::OfDirectory(directory);
  if (listing) Show(*listing, directory.Path != nullptr ? directory.Path : kRoot);
  return static_cast<bool>(listing);
}

// The path may belong to the listing that is being replaced.
void BrowserView::Show(VolumeList listing, std::u16string_view path) const {
  StrCopy(data_.Text->Directory, path);
  Tell(GUI_WND_BROWSER_DIRECTORIES, GUI_MSG_LIST_CLEAR);
  Tell(GUI_WND_BROWSER_FILES, GUI_MSG_LIST_CLEAR);
  std::exchange(data_.Listing, listing).Free();
  for (VOLUME_LOCATION& entry : listing) {
    if (TextView(entry.FileName) == u"." || (!entry.IsDirectory && !Accepts(entry))) continue;
    const uint32_t list = entry.IsDirectory ? GUI_WND_BROWSER_DIRECTORIES : GUI_WND_BROWSER_FILES;
    Tell(list, GUI_MSG_LIST_ADD_ITEM, entry.FileName, 0, &entry);
  }
  Invalidate();
}

bool BrowserView::Accepts(const VOLUME_LOCATION& file) const {
  if (data_.Filter == nullptr) return true;
  const Result<EFI_FILE_PROTOCOL*> opened = OpenForReading(file);
  if (!opened) return false;
  const Result<PoolPtr<FileInfoBuffer>> record = ReadFileInfo(**opened);
  (*opened)->Close(*opened);
  return record && data_.Filter(&(*record)->Info);
}

void BrowserView::Selected(uint32_t listId, int32_t index) const {
  if (listId == GUI_WND_BROWSER_DRIVES) {
    // SelectDrive is reported too, later, and must not undo what has been done since.
    const int32_t selection = Tell(listId, GUI_MSG_LIST_GET_SELECTION).Int();
    if (DriveAt(selection) != data_.CurrentVolume) SelectDrive(selection);
    return;
  }
  VOLUME_LOCATION* entry = EntryAt(listId, index);
  if (entry == nullptr) return;
  if (listId == GUI_WND_BROWSER_DIRECTORIES) {
    FileBrowserListDirectory(*entry);
  } else if (GUI_WINDOW* name = Find(GUI_WND_BROWSER_NAME)) {
    WndSetText(name, entry->FileName);
    WndSetFocus(name);
  }
}

void BrowserView::FileBrowserGoToPath(const char16_t* path) const {
  // It may be the caller's buffer.
  const PoolPtr<char16_t> copy = StrDuplicate(TextView(path));
  std::u16string_view rest = TextView(copy.Get());
  if (const size_t colon = rest.find(u":\\"); colon != kNowhere && colon > 0) {
    int32_t drive = 0;
    while (DriveAt(drive) != nullptr && GetDriveLetter(*DriveAt(drive), data_.Volumes) != ToUpper(rest[colon - 1]))
      ++drive;
    if (DriveAt(drive) == nullptr) return;
    SelectDrive(drive);
    rest.remove_prefix(colon + 1);
  }
  for (size_t end = 0; (end = rest.find(u'\\')) != kNowhere; rest.remove_prefix(end + 1)) {
    if (end == 0) continue;
    const int32_t index = IndexOf(GUI_WND_BROWSER_DIRECTORIES, rest.substr(0, end));
    if (index < 0 || !FileBrowserListDirectory(*EntryAt(GUI_WND_BROWSER_DIRECTORIES, index))) return;
  }
  if (const int32_t index = IndexOf(GUI_WND_BROWSER_FILES, rest); index >= 0) {
    Tell(GUI_WND_BROWSER_FILES, GUI_MSG_LIST_SET_SELECTION, index);
    Tell(GUI_WND_BROWSER_NAME, GUI_MSG_SET_TEXT, EntryAt(GUI_WND_BROWSER_FILES, index)->FileName);
  }
}

EFI_STATUS BrowserView::FileBrowserComposePath() const {
  if (data_.Text == nullptr) return EFI_NOT_READY;
  return FileBrowserComposePath(data_.Text->Name.data(), data_.CallerPath);
}

EFI_STATUS BrowserView::FileBrowserComposePath(std::u16string_view name, std::span<char16_t> path) const {
  const char16_t letter = data_.CurrentVolume != nullptr ? GetDriveLetter(*data_.CurrentVolume, data_.Volumes) : 0;
  if (letter == 0 || !OwnsItsLetter(*data_.CurrentVolume, data_.Volumes)) return EFI_NOT_FOUND;
  const std::u16string_view directory = data_.Text->Directory.data();
  const std::u16string_view within = directory != kRoot ? directory : u"";
  // A path cut short would name another file.
  constexpr size_t kLetterColonAndSeparator = 3;
  if (kLetterColonAndSeparator + within.size() + name.size() >= path.size()) return EFI_BUFFER_TOO_SMALL;
  Print(path, u"%c:%s\\%s", letter, within, name);
  return EFI_SUCCESS;
}

bool BrowserView::TakePath() const {
  const EFI_STATUS status = FileBrowserComposePath();
  if (!IsError(status)) return true;
  CtlMessageBox(status == EFI_BUFFER_TOO_SMALL ? STR_PATH_TOO_LONG : STR_DRIVE_NOT_FOUND, window_.Text,
                MESSAGE_BOX_ICON_WARNING | MESSAGE_BOX_OK);
  return false;
}

void BrowserView::PaintPath(const GUI_MESSAGE& paint, GUI_POINT origin) const {
  GUI_PAINT_CONTEXT context;
  if (data_.Text == nullptr || !WndBeginPaint(&paint, &context)) return;
  const GUI_RECT area = GUI_RECT::At(origin.X, origin.Y, GfxScaleX(kBrowserSize.Width), GfxScaleY(kDirectoryList.Y));
  WndDrawTextClipped(&context, origin.X + kBrowserPathPosition.X, origin.Y + kBrowserPathPosition.Y,
                     data_.Text->Directory.data(), &area);
}
