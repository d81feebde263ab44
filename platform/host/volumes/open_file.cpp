/*
 * Carries out the firmware's calls on one open file or folder. The handle holds a path, a position
 * and its write permission, while size and attributes are looked up in the storage when a call
 * needs them, so changes made through another handle are seen. Calls that can be made to fail ask
 * FileSystem::Attempt before they change anything. Close and Delete destroy the object, so nothing
 * may use it afterwards.
 */
#include "platform/host/volumes/open_file.h"

#include <algorithm>

#include "platform/host/volumes/file_system.h"

namespace host {
namespace {

constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
constexpr uint32_t kClusterSize = 4096;

EFI_STATUS Done(bool succeeded) { return succeeded ? EFI_SUCCESS : EFI_DEVICE_ERROR; }

size_t SizeWithTerminator(const std::u16string& text) { return (text.size() + 1) * sizeof(char16_t); }

// Every info record is a fixed head and then a text.
EFI_STATUS DeliverInfo(ByteView head, const std::u16string& text, size_t* size, void* buffer) {
  // The size is settled before the copying, so an error here means that nothing is copied. For a
  // file named log, a head of 80 bytes and (3 + 1) * 2 = 8 for the text make 88.
  RETURN_IF_ERROR(NegotiateSize(size, head.size() + SizeWithTerminator(text), buffer));
  CopyMem(buffer, head.data(), head.size());
  CopyMem(static_cast<uint8_t*>(buffer) + head.size(), text.c_str(), SizeWithTerminator(text));
  return EFI_SUCCESS;
}

EFI_STATUS DeliverFileInfo(const FileEntry& entry, size_t* size, void* buffer) {
  const EFI_FILE_INFO info = {.Size = SIZE_OF_EFI_FILE_INFO + SizeWithTerminator(entry.Name),
                              .FileSize = entry.Size,
                              .PhysicalSize = AlignUp(entry.Size, kClusterSize),
                              .CreateTime = entry.Modified,
                              .LastAccessTime = entry.Modified,
                              .ModificationTime = entry.Modified,
                              .Attribute = entry.Attributes,
                              .FileName = {}};
  return DeliverInfo(ByteView::At(&info, SIZE_OF_EFI_FILE_INFO), entry.Name, size, buffer);
}

EFI_STATUS DeliverSystemInfo(const FileSystem& system, size_t* size, void* buffer) {
  const VolumeOptions& volume = system.Options();
  const EFI_FILE_SYSTEM_INFO info = {.Size = SIZE_OF_EFI_FILE_SYSTEM_INFO + SizeWithTerminator(volume.Label),
                                     .ReadOnly = volume.ReadOnly,
                                     .VolumeSize = volume.Capacity,
                                     .FreeSpace = system.FreeBytes(),
                                     .BlockSize = kClusterSize,
                                     .VolumeLabel = {}};
  return DeliverInfo(ByteView::At(&info, SIZE_OF_EFI_FILE_SYSTEM_INFO), volume.Label, size, buffer);
}

// Ends at the terminator or at the first load that fails, whose error TRY passes on. SetInfo calls
// it before it copies the head.
Result<std::u16string> NameIn(ByteView info) {
  std::u16string name;
  for (size_t offset = SIZE_OF_EFI_FILE_INFO;; offset += sizeof(char16_t)) {
    const char16_t character = TRY(info.Load<char16_t>(offset));
    if (character == 0) return name;
    name += character;
  }
}

}  // namespace

OpenFile::OpenFile(FileSystem& system, FilePath path, bool writable)
    : system_(system), path_(std::move(path)), writable_(writable) {
  protocol_.Revision = EFI_FILE_PROTOCOL_REVISION;
  protocol_.Route<&OpenFile::Open>(&EFI_FILE_PROTOCOL::Open);
  protocol_.Route<&OpenFile::Close>(&EFI_FILE_PROTOCOL::Close);
  protocol_.Route<&OpenFile::Delete>(&EFI_FILE_PROTOCOL::Delete);
  protocol_.Route<&OpenFile::Read>(&EFI_FILE_PROTOCOL::Read);
  protocol_.Route<&OpenFile::Write>(&EFI_FILE_PROTOCOL::Write);
  protocol_.Route<&OpenFile::GetPosition>(&EFI_FILE_PROTOCOL::GetPosition);
  protocol_.Route<&OpenFile::SetPosition>(&EFI_FILE_PROTOCOL::SetPosition);
  protocol_.Route<&OpenFile::GetInfo>(&EFI_FILE_PROTOCOL::GetInfo);
  protocol_.Route<&OpenFile::SetInfo>(&EFI_FILE_PROTOCOL::SetInfo);
  protocol_.Route<&OpenFile::Flush>(&EFI_FILE_PROTOCOL::Flush);
}

Result<FileEntry> OpenFile::Entry() const {
  const std::optional<FileEntry> entry = system_.Files().Find(path_);
  if (!entry) return Fail(EFI_DEVICE_ERROR);
  return *entry;
}

// Needs a path that is not empty. Open asks for it when the handle is no folder, and SetInfo turns
// the root away before Rename.
FilePath OpenFile::Parent() const { return {path_.begin(), path_.end() - 1}; }

EFI_STATUS OpenFile::CheckWritable() const {
  if (system_.Options().ReadOnly) return EFI_WRITE_PROTECTED;
  return writable_ ? EFI_SUCCESS : EFI_ACCESS_DENIED;
}

// The file's present bytes already count as used, so they are added back: if this file holds 8
// bytes on a volume of 10, it may grow to 8 + 2 = 10, and 12 is refused.
EFI_STATUS OpenFile::CheckRoom(const FileEntry& entry, uint64_t newSize) const {
  return newSize <= entry.Size + system_.FreeBytes() ? EFI_SUCCESS : EFI_VOLUME_FULL;
}

EFI_STATUS OpenFile::Open(EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode, uint64_t attributes) {
  // The mode must match one of three combinations exactly: read, read and write, or these two with
  // create.
  const bool create = mode == (kReadWrite | EFI_FILE_MODE_CREATE);
  const bool write = create || mode == kReadWrite;
  if (file == nullptr || name == nullptr || (!write && mode != EFI_FILE_MODE_READ)) return EFI_INVALID_PARAMETER;
  RETURN_IF_ERROR(system_.Attempt(FileOperation::Open));
  if (write && system_.Options().ReadOnly) return EFI_WRITE_PROTECTED;

  const FilePath path = TRY(system_.Resolve(TRY(Entry()).IsDirectory() ? path_ : Parent(), name));
  // An existing file is opened as it is, even with create, and `attributes` then has no say.
  if (const std::optional<FileEntry> entry = system_.Files().Find(path)) {
    if (write && !entry->IsDirectory() && (entry->Attributes & EFI_FILE_READ_ONLY) != 0) return EFI_ACCESS_DENIED;
  } else {
    if (!create) return EFI_NOT_FOUND;
    RETURN_IF_ERROR(system_.Attempt(FileOperation::Create));
    if (!system_.Files().Create(path, (attributes & EFI_FILE_DIRECTORY) != 0)) return EFI_ACCESS_DENIED;
  }
  *file = system_.Open(path, write);
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Close() {
  system_.Close(*this);
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Delete() {
  // Settled in a local before Close destroys this object. The handle is closed even when nothing
  // was deleted, which the caller learns through a warning status.
  const bool deleted = system_.Attempt(FileOperation::Delete) == EFI_SUCCESS && CheckWritable() == EFI_SUCCESS &&
                       !path_.empty() && system_.Files().Remove(path_);
  Close();
  return deleted ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
}

EFI_STATUS OpenFile::ReadDirectory(const FileEntry& self, size_t* size, void* buffer) {
  // The listing is taken at position 0, and position_ then counts its entries, so files that come
  // or go during the walk do not shift it. A folder below the root with one file has 3 entries;
  // the fourth read returns size 0, which marks the end.
  if (position_ == 0) {
    listing_ = system_.List(path_);
    if (!path_.empty()) {
      listing_.insert(listing_.begin(),
                      {{u".", 0, EFI_FILE_DIRECTORY, self.Modified}, {u"..", 0, EFI_FILE_DIRECTORY, self.Modified}});
    }
  }
  if (position_ == listing_.size()) {
    *size = 0;
    return EFI_SUCCESS;
  }
  // On an error the position stays, so the caller can ask for the same entry again with a larger
  // buffer.
  RETURN_IF_ERROR(DeliverFileInfo(listing_[position_], size, buffer));
  ++position_;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Read(size_t* size, void* buffer) {
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  RETURN_IF_ERROR(system_.Attempt(FileOperation::Read));
  const FileEntry entry = TRY(Entry());
  if (entry.IsDirectory()) return ReadDirectory(entry, size, buffer);
  // Standing exactly at the end is allowed and reads 0 bytes. At position 8 of 10, a request for 4
  // is cut to 2.
  if (position_ > entry.Size) return EFI_DEVICE_ERROR;
  *size = std::min(*size, entry.Size - position_);
  RETURN_IF_ERROR(Done(system_.Files().Read(path_, position_, MutableByteView::At(buffer, *size))));
  position_ += *size;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Write(size_t* size, const void* buffer) {
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  // Setting the size to 0 here makes a later early return report that no bytes were written.
  const ByteView bytes = ByteView::At(buffer, std::exchange(*size, 0));
  RETURN_IF_ERROR(system_.Attempt(FileOperation::Write));
  const FileEntry entry = TRY(Entry());
  if (entry.IsDirectory()) return EFI_UNSUPPORTED;
  RETURN_IF_ERROR(CheckWritable());
  // If the sum wraps round, the maximum keeps the huge position, so the check does not see a small
  // size.
  RETURN_IF_ERROR(CheckRoom(entry, std::max(position_, position_ + bytes.size())));
  RETURN_IF_ERROR(Done(system_.Files().Write(path_, position_, bytes)));
  position_ += bytes.size();
  *size = bytes.size();
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::GetPosition(uint64_t* position) {
  if (TRY(Entry()).IsDirectory()) return EFI_UNSUPPORTED;
  *position = position_;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::SetPosition(uint64_t position) {
  const FileEntry entry = TRY(Entry());
  // A folder can only be rewound, which makes ReadDirectory list it anew.
  if (entry.IsDirectory() && position != 0) return EFI_UNSUPPORTED;
  // A position past the end is accepted: Read then fails, while Write extends the file if there is
  // room.
  position_ = position == EFI_FILE_POSITION_END ? entry.Size : position;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::GetInfo(const EFI_GUID* type, size_t* size, void* buffer) {
  RETURN_IF_ERROR(system_.Attempt(FileOperation::GetInfo));
  if (*type == gEfiFileInfoGuid) return DeliverFileInfo(TRY(Entry()), size, buffer);
  if (*type == gEfiFileSystemInfoGuid) return DeliverSystemInfo(system_, size, buffer);
  if (*type == gEfiFileSystemVolumeLabelInfoIdGuid) return DeliverInfo({}, system_.Options().Label, size, buffer);
  return EFI_UNSUPPORTED;
}

EFI_STATUS OpenFile::Rename(std::u16string_view name) {
  const FilePath target = TRY(system_.Resolve(Parent(), name));
  // Resolve gives back the stored spelling, so asking for LOG on a file stored as log changes
  // nothing. As this precedes the write check, SetInfo can still set attributes through a handle
  // opened for reading.
  if (target == path_) return EFI_SUCCESS;
  RETURN_IF_ERROR(CheckWritable());
  if (system_.Files().Find(target) || !system_.Files().Rename(path_, target)) return EFI_ACCESS_DENIED;
  // The handle follows the move, as the later steps of SetInfo work on the new path.
  path_ = target;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::SetInfo(const EFI_GUID* type, size_t size, const void* buffer) {
  RETURN_IF_ERROR(system_.Attempt(FileOperation::SetInfo));
  if (*type != gEfiFileInfoGuid) return EFI_UNSUPPORTED;
  if (system_.Options().ReadOnly) return EFI_WRITE_PROTECTED;
  const std::u16string name = TRY(NameIn(ByteView::At(buffer, size)));
  EFI_FILE_INFO info{};
  CopyMem(&info, buffer, SIZE_OF_EFI_FILE_INFO);
  const FileEntry entry = TRY(Entry());
  if ((info.Attribute & ~EFI_FILE_VALID_ATTR) != 0) return EFI_INVALID_PARAMETER;
  // The XOR leaves the bits that differ: a file cannot become a folder, nor a folder a file.
  if (path_.empty() || ((info.Attribute ^ entry.Attributes) & EFI_FILE_DIRECTORY) != 0) return EFI_ACCESS_DENIED;

  RETURN_IF_ERROR(Rename(name));
  if (info.FileSize != entry.Size) {
    RETURN_IF_ERROR(entry.IsDirectory() ? EFI_ACCESS_DENIED : CheckWritable());
    RETURN_IF_ERROR(CheckRoom(entry, info.FileSize));
    RETURN_IF_ERROR(Done(system_.Files().Resize(path_, info.FileSize)));
  }
  // The attributes come last: in a host folder, read-only takes away the write permission with
  // which Resize opens the file. An error in a later step does not undo the earlier ones.
  return Done(system_.Files().SetAttributes(path_, info.Attribute));
}

EFI_STATUS OpenFile::Flush() {
  RETURN_IF_ERROR(system_.Attempt(FileOperation::Flush));
  // Write passes its bytes to the storage at once, so there is nothing to write out here; a handle
  // opened for reading is refused.
  return CheckWritable();
}

}  // namespace host
