// Lists the volumes that have a simple file system, and their directories.
#include "lib/device_path.h"
#include "lib/module.h"
#include "lib/print.h"
#include "lib/protocols.h"
#include "lib/strings.h"
#include "protocol/volume_browse.h"

namespace {

constexpr size_t kInfoBufferSize = 1112;  // enough for the longest name or label
constexpr std::u16string_view kRoot = u"\\";

// Each list holds the handles of its own entries, so lists can be freed in any order.
struct Node {
  VOLUME_ENTRY Entry;
  bool OwnsHandle;
};

void FreeNodes(VOLUME_ENTRY* first) {
  if (first == nullptr) return;
  first->Link.Back->Forward = nullptr;
  for (VOLUME_ENTRY* entry = first; entry != nullptr;) {
    const PoolPtr<Node> node(reinterpret_cast<Node*>(entry));
    const VOLUME_LOCATION& at = entry->Location;
    if (node->OwnsHandle) at.Handle->Close(at.Handle);
    for (const char16_t* text : {at.Path, at.FileName, at.Label, at.SecondName, at.VolumeName}) FreePool(text);
    entry = entry->Link.Forward != nullptr ? entry->Next() : nullptr;
  }
}

// Frees the entries unless they are handed over.
class ListBuilder {
 public:
  ListBuilder() = default;
  ListBuilder(const ListBuilder&) = delete;
  ListBuilder& operator=(const ListBuilder&) = delete;
  ~ListBuilder() { FreeNodes(first_); }

  Result<Node*> Append() {
    Node* node = TRY(PoolPtr<Node>::Allocate()).Release();
    VOLUME_LINK& link = node->Entry.Link;
    if (first_ == nullptr) {
      first_ = &node->Entry;
      link.Back = &link;
    }
    link = {.Forward = &first_->Link, .Back = first_->Link.Back};
    link.Back->Forward = &link;
    first_->Link.Back = &link;
    ++count_;
    return node;
  }

  // For entries that share one handle. False when there are none.
  bool TakeSharedHandle() {
    if (first_ != nullptr) reinterpret_cast<Node*>(first_)->OwnsHandle = true;
    return first_ != nullptr;
  }

  void HandOver(VOLUME_ENTRY** first, size_t* count) {
    *first = std::exchange(first_, nullptr);
    *count = count_;
  }

 private:
  VOLUME_ENTRY* first_ = nullptr;
  size_t count_ = 0;
};

Result<char16_t*> Copy(std::u16string_view text) {
  char16_t* copy = StrDuplicate(text).Release();
  if (copy == nullptr) return Fail(EFI_OUT_OF_RESOURCES);
  return copy;
}

// The text that ends an information record of `size` bytes.
std::u16string_view TrailingText(const PoolBytes& record, size_t offset, size_t size) {
  if (size <= offset || size > record.size()) return {};
  return BoundedView(reinterpret_cast<const char16_t*>(record.data() + offset), (size - offset) / sizeof(char16_t));
}

Result<char16_t*> ReadLabel(EFI_FILE_PROTOCOL& root) {
  const PoolBytes record = TRY(PoolBytes::Allocate(kInfoBufferSize));
  size_t size = record.size();
  RETURN_IF_ERROR(root.GetInfo(&root, &gEfiFileSystemInfoGuid, &size, record.data()));
  return Copy(TrailingText(record, SIZE_OF_EFI_FILE_SYSTEM_INFO, size));
}

// A medium without a partition table is formatted the way a floppy is. A file system that names no device, as one
// that a driver makes in memory, is of no known type.
VOLUME_TYPE TypeOf(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (path == nullptr) return VOLUME_TYPE_UNKNOWN;
  if (FindDevicePathNode<HARDDRIVE_DEVICE_PATH>(path) == nullptr) return VOLUME_TYPE_FLOPPY;
  return FindDevicePathNode<USB_DEVICE_PATH>(path) != nullptr ? VOLUME_TYPE_REMOVABLE_PARTITION : VOLUME_TYPE_PARTITION;
}

EFI_STATUS AppendVolume(ListBuilder& list, EFI_HANDLE handle) {
  auto* fileSystem = TRY(HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle, gEfiSimpleFileSystemProtocolGuid));
  Node* node = TRY(list.Append());
  VOLUME_LOCATION& volume = node->Entry.Location;
  volume.DevicePath = DevicePathOf(handle);
  volume.Type = TypeOf(volume.DevicePath);
  volume.AtRoot = true;
  volume.IsDirectory = true;
  volume.Path = TRY(Copy(kRoot));

  EFI_FILE_PROTOCOL* root = nullptr;
  if (IsError(fileSystem->OpenVolume(fileSystem, &root))) return EFI_SUCCESS;
  volume.Handle = root;
  node->OwnsHandle = true;
  volume.Label = ReadLabel(*root).ValueOr(nullptr);
  return EFI_SUCCESS;
}

EFI_STATUS AppendFile(ListBuilder& list, const VOLUME_LOCATION& directory, EFI_FILE_PROTOCOL& opened,
                      std::u16string_view name, bool isDirectory) {
  VOLUME_LOCATION& file = TRY(list.Append())->Entry.Location;
  file.DevicePath = directory.DevicePath;
  file.Type = directory.Type;
  file.Handle = &opened;
  file.IsDirectory = isDirectory;
  file.FileName = TRY(Copy(name));

  const std::u16string_view parent = directory.Path != kRoot ? directory.Path : u"";
  auto path = TRY(PoolArray<char16_t>::Allocate(parent.size() + name.size() + 2));
  Print(path, u"%s\\%s", parent, name);
  file.Path = path.Release().data();
  return EFI_SUCCESS;
}

EFI_STATUS AppendFiles(ListBuilder& list, const VOLUME_LOCATION& directory, EFI_FILE_PROTOCOL& opened) {
  const PoolBytes record = TRY(PoolBytes::Allocate(kInfoBufferSize));
  for (;;) {
    size_t size = record.size();
    RETURN_IF_ERROR(opened.Read(&opened, &size, record.data()));
    if (size == 0) return EFI_SUCCESS;
    const bool isDirectory =
        (reinterpret_cast<const EFI_FILE_INFO*>(record.data())->Attribute & EFI_FILE_DIRECTORY) != 0;
    RETURN_IF_ERROR(
        AppendFile(list, directory, opened, TrailingText(record, SIZE_OF_EFI_FILE_INFO, size), isDirectory));
  }
}

EFI_STATUS GetVolumes(VOLUME_BROWSE_PROTOCOL* /*self*/, VOLUME_ENTRY** first, size_t* count) {
  if (first == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  ListBuilder list;
  for (EFI_HANDLE handle : HandlesWith(gEfiSimpleFileSystemProtocolGuid)) RETURN_IF_ERROR(AppendVolume(list, handle));
  list.HandOver(first, count);
  return EFI_SUCCESS;
}

EFI_STATUS ListDirectory(VOLUME_BROWSE_PROTOCOL* /*self*/, VOLUME_LOCATION* directory, VOLUME_ENTRY** first,
                         size_t* count) {
  if (directory == nullptr || !directory->IsDirectory || first == nullptr || count == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  if (directory->Handle == nullptr) return EFI_NO_MEDIA;
  EFI_FILE_PROTOCOL* opened = nullptr;
  RETURN_IF_ERROR(directory->Handle->Open(directory->Handle, &opened, directory->Path, EFI_FILE_MODE_READ, 0));

  ListBuilder list;
  const EFI_STATUS status = AppendFiles(list, *directory, *opened);
  if (!list.TakeSharedHandle()) opened->Close(opened);
  if (!IsError(status)) list.HandOver(first, count);
  return status;
}

// There is nothing to refresh, since GetVolumes asks the handle database every time.
EFI_STATUS Rescan(VOLUME_BROWSE_PROTOCOL* /*self*/, uint64_t /*unused*/, uint64_t /*unused*/) { return EFI_SUCCESS; }

EFI_STATUS FreeList(VOLUME_BROWSE_PROTOCOL* /*self*/, VOLUME_ENTRY** first) {
  if (first == nullptr) return EFI_INVALID_PARAMETER;
  FreeNodes(std::exchange(*first, nullptr));
  return EFI_SUCCESS;
}

constexpr VOLUME_BROWSE_PROTOCOL kBrowser = {GetVolumes, ListDirectory, Rescan, FreeList};

}  // namespace

EFI_STATUS ModuleMain() { return InstallProtocol(gVolumeBrowseProtocolGuid, &kBrowser); }
