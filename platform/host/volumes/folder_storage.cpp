/*
 * Keeps a volume's files in a folder of the host. Paths arrive as lists of names, which HostPath
 * joins to the root; reading, writing, resizing and creating files then go through WithFile, which
 * opens and closes the file for that one action. Nothing is cached, so changes made on the host
 * show at the next call. Find treats symbolic links as absent, and WithFile refuses one as the
 * last part of a path.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/host/unicode.h"
#include "platform/host/volumes/storage.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewDirectoryMode = 0777;

EFI_TIME ToEfiTime(time_t seconds) {
  tm local{};
  localtime_r(&seconds, &local);
  EFI_TIME time{};
  // tm counts years from 1900 and months from 0: January 2026 arrives as 126 and 0.
  time.Year = local.tm_year + 1900;
  time.Month = local.tm_mon + 1;
  time.Day = local.tm_mday;
  time.Hour = local.tm_hour;
  time.Minute = local.tm_min;
  time.Second = local.tm_sec;
  time.TimeZone = EFI_UNSPECIFIED_TIMEZONE;
  return time;
}

class FolderStorage final : public Storage {
 public:
  explicit FolderStorage(const std::string& folder) : root_(fs::weakly_canonical(folder)) {}

  std::optional<FileEntry> Find(const FilePath& path) const override {
    struct stat status{};
    // lstat looks at a link itself, so links fail the type test below. FileSystem::Resolve checks
    // each folder with Find before it goes on, and so does not pass through one.
    if (lstat(HostPath(path).c_str(), &status) != 0) return std::nullopt;
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return std::nullopt;
    return FileEntry{.Name = path.empty() ? u"" : path.back(),
                     .Size = S_ISREG(status.st_mode) ? static_cast<uint64_t>(status.st_size) : 0,
                     .Attributes = (S_ISREG(status.st_mode) ? EFI_FILE_ARCHIVE : EFI_FILE_DIRECTORY) |
                                   ((status.st_mode & S_IWUSR) == 0 ? EFI_FILE_READ_ONLY : 0),
                     .Modified = ToEfiTime(status.st_mtime)};
  }

  std::vector<FileEntry> List(const FilePath& directory) const override {
    std::vector<FileEntry> entries;
    std::error_code unreadable;
    // Given an error code, the iterator turns a missing or unreadable folder into an empty list
    // instead of throwing.
    for (const fs::directory_entry& item : fs::directory_iterator(HostPath(directory), unreadable)) {
      FilePath path = directory;
      path.push_back(ToUcs2(item.path().filename().string()));
      // Besides links, this leaves out items whose names UCS-2 cannot spell, unless the name with
      // U+FFFD in it happens to exist as well.
      if (const std::optional<FileEntry> entry = Find(path)) entries.push_back(*entry);
    }
    std::ranges::sort(entries, {}, &FileEntry::Name);
    return entries;
  }

  // The host's own disk says when it is full.
  uint64_t UsedBytes() const override { return 0; }

  bool Read(const FilePath& path, uint64_t offset, MutableByteView bytes) const override {
    return WithFile(path, O_RDONLY, [&](int file) {
      // A short read counts as failure, so the range must lie within the file; reading no bytes
      // succeeds.
      return pread(file, bytes.data(), bytes.size(), static_cast<off_t>(offset)) == std::ssize(bytes);
    });
  }

  bool Write(const FilePath& path, uint64_t offset, ByteView bytes) override {
    return WithFile(path, O_WRONLY, [&](int file) {
      return pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset)) == std::ssize(bytes);
    });
  }

  bool Resize(const FilePath& path, uint64_t size) override {
    return WithFile(path, O_WRONLY, [size](int file) { return ftruncate(file, static_cast<off_t>(size)) == 0; });
  }

  // Of the attributes only read-only has a counterpart.
  bool SetAttributes(const FilePath& path, uint64_t attributes) override {
    std::error_code error;
    fs::permissions(HostPath(path), fs::perms::owner_write,
                    (attributes & EFI_FILE_READ_ONLY) != 0 ? fs::perm_options::remove : fs::perm_options::add, error);
    return !error;
  }

  bool Create(const FilePath& path, bool directory) override {
    if (directory) return mkdir(HostPath(path).c_str(), kNewDirectoryMode) == 0;
    // O_EXCL makes an existing name fail, as mkdir does, rather than open it.
    return WithFile(path, O_WRONLY | O_CREAT | O_EXCL, [](int) { return true; });
  }

  bool Rename(const FilePath& from, const FilePath& to) override {
    // RENAME_NOREPLACE makes the call fail if the target exists, where a plain rename could
    // replace it.
    return renameat2(AT_FDCWD, HostPath(from).c_str(), AT_FDCWD, HostPath(to).c_str(), RENAME_NOREPLACE) == 0;
  }

  bool Remove(const FilePath& path) override { return remove(HostPath(path).c_str()) == 0; }

 private:
  fs::path HostPath(const FilePath& path) const {
    fs::path result = root_;
    // Joining with `/=` would start over at a name that begins with a slash, so names have to be
    // single parts, as Resolve ensures.
    for (const std::u16string& name : path) result /= ToUtf8(name);
    return result;
  }

  template <typename Action>
  bool WithFile(const FilePath& path, int flags, Action action) const {
    const int file = open(HostPath(path).c_str(), flags | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (file < 0) return false;
    const bool done = action(file);
    // close stands first so that it runs even when the action failed. Its own error counts too, as
    // it can report a late write failure.
    return close(file) == 0 && done;
  }

  fs::path root_;
};

}  // namespace

std::unique_ptr<Storage> NewFolderStorage(const std::string& folder) { return std::make_unique<FolderStorage>(folder); }

}  // namespace host
