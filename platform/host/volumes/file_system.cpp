/*
 * Turns firmware path names into storage paths and hands out open files. OpenVolume gives the
 * root, and work on files comes back here: to Resolve for a path, to Attempt for an injected
 * failure, to Open and Close for the list of open files. The contents live in memory or in a host
 * folder. A restart empties the list but leaves the storage and the pending failures alone.
 */
#include "platform/host/volumes/file_system.h"

#include <algorithm>

namespace host {
namespace {

constexpr size_t kLongestName = 255;
constexpr std::u16string_view kForbidden = u"\"*/:<>?|";

char16_t Upper(char16_t character) {
  return character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - u'a' + u'A') : character;
}

// `name` must not be empty, as std::ranges::min needs an element; Resolve skips empty parts before
// it asks. Refusing `/` also keeps a part from spanning several levels of a host path.
bool IsValidName(std::u16string_view name) {
  return name.size() <= kLongestName && name.find_first_of(kForbidden) == std::u16string_view::npos &&
         std::ranges::min(name) >= u' ';
}

// The name as the directory spells it, or as given when it is not there. A name spelt as stored is found without
// listing the directory, which may hold thousands of files.
std::u16string MatchCase(const FileSystem& files, FilePath directory, std::u16string_view name) {
  std::u16string match(name);
  directory.push_back(match);
  if (files.Files().Find(directory)) return match;
  directory.pop_back();
  for (const FileEntry& entry : files.List(directory)) {
    if (entry.Name == name) return entry.Name;
    // Upper folds a to z alone, so README matches readme, but Ö does not match ö.
    if (std::ranges::equal(entry.Name, name, {}, Upper, Upper)) match = entry.Name;
  }
  return match;
}

}  // namespace

FileSystem::FileSystem(const VolumeOptions& options)
    : options_(options), storage_(options.Folder.empty() ? NewMemoryStorage() : NewFolderStorage(options.Folder)) {}

EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* FileSystem::Restart() {
  openFiles_.clear();
  protocol_.Revision = EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_REVISION;
  protocol_.Route<&FileSystem::OpenVolume>(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::OpenVolume);
  return protocol_.Get();
}

// Works through one part at a time: `\docs\..\log` starts at the root, enters docs, steps back and
// ends as log. A folder must exist even if `..` leaves it again. Doubled and trailing backslashes
// give empty parts, which are skipped.
Result<FilePath> FileSystem::Resolve(FilePath directory, std::u16string_view name) const {
  FilePath path = name.starts_with(u'\\') ? FilePath{} : std::move(directory);
  while (!name.empty()) {
    const std::u16string_view part = name.substr(0, name.find(u'\\'));
    name.remove_prefix(std::min(name.size(), part.size() + 1));
    if (part.empty() || part == u".") continue;
    const std::optional<FileEntry> parent = storage_->Find(path);
    if (!parent || !parent->IsDirectory()) return Fail(EFI_NOT_FOUND);
    if (part == u"..") {
      if (path.empty()) return Fail(EFI_INVALID_PARAMETER);
      path.pop_back();
    } else {
      if (!IsValidName(part)) return Fail(EFI_INVALID_PARAMETER);
      path.push_back(MatchCase(*this, path, part));
    }
  }
  return path;
}

std::vector<FileEntry> FileSystem::List(const FilePath& directory) const {
  ++listings_;
  return storage_->List(directory);
}

uint64_t FileSystem::FreeBytes() const {
  // If more is stored than the capacity allows, the minimum gives 0 free bytes instead of wrapping
  // round.
  return options_.Capacity - std::min(options_.Capacity, storage_->UsedBytes());
}

EFI_FILE_PROTOCOL* FileSystem::Open(const FilePath& path, bool writable) {
  // List elements stay where they are while others come and go, and Close recognises a file by its
  // address.
  return openFiles_.emplace_back(*this, path, writable).Protocol();
}

void FileSystem::Close(const OpenFile& file) {
  openFiles_.remove_if([&file](const OpenFile& other) { return &other == &file; });
}

// An operation without an entry gets a zeroed one and succeeds. With Successes 1 and Failures 1,
// the first call succeeds, the second returns Status and later ones succeed again.
EFI_STATUS FileSystem::Attempt(FileOperation operation) {
  Trouble& trouble = troubles_[operation];
  if (trouble.Successes > 0) {
    --trouble.Successes;
    return EFI_SUCCESS;
  }
  if (trouble.Failures == 0) return EFI_SUCCESS;
  --trouble.Failures;
  return trouble.Status;
}

EFI_STATUS FileSystem::OpenVolume(EFI_FILE_PROTOCOL** root) {
  if (root == nullptr) return EFI_INVALID_PARAMETER;
  RETURN_IF_ERROR(Attempt(FileOperation::OpenVolume));
  if (!storage_->Find({})) return EFI_NO_MEDIA;
  *root = Open({}, !options_.ReadOnly);
  return EFI_SUCCESS;
}

}  // namespace host
