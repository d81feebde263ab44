/*
 * Gives the host its own way into a volume's files, beside the firmware's through the drive. Text
 * paths start at the root: Resolve turns them into exact ones, which then go to the storage behind
 * Files(). Putting creates what is missing and calls Fatal on failure, while Get and List answer
 * with nullopt or an empty list.
 */
#include "platform/host/volumes/volume.h"

#include "platform/host/fatal.h"
#include "platform/host/unicode.h"
#include "platform/host/volumes/drive.h"
#include "platform/host/volumes/file_system.h"

namespace host {
namespace {

// Works from the root down: for `a\b\c` it first ensures `a\b`, which first ensures `a`, so the
// parent exists when Create runs. An entry that is already there is kept.
FilePath Ensure(FileSystem& files, std::u16string_view name, bool directory) {
  const size_t separator = name.rfind(u'\\');
  if (separator != std::u16string_view::npos) Ensure(files, name.substr(0, separator), true);
  const Result<FilePath> path = files.Resolve({}, name);
  if (!path || (!files.Files().Find(*path) && !files.Files().Create(*path, directory))) {
    Fatal("cannot create " + ToUtf8(name));
  }
  return *path;
}

}  // namespace

Volume::Volume(const VolumeOptions& options, uint8_t port)
    : files_(std::make_unique<FileSystem>(options)), drive_(std::make_unique<Drive>(options, port)) {}

// Defined here because unique_ptr can delete FileSystem and Drive only where their types are
// complete; the header merely declares them.
Volume::~Volume() = default;

void Volume::Put(std::u16string_view path, ByteView bytes) {
  const FilePath file = Ensure(*files_, path, false);
  // Write can grow a file but does not shorten it. Without the Resize, 10 bytes put over 100 would
  // leave the last 90 behind.
  if (!files_->Files().Resize(file, 0) || !files_->Files().Write(file, 0, bytes)) Fatal("cannot write " + ToUtf8(path));
}

void Volume::MakeDirectory(std::u16string_view path) { Ensure(*files_, path, true); }

std::optional<std::vector<uint8_t>> Volume::Get(std::u16string_view path) const {
  const Result<FilePath> file = files_->Resolve({}, path);
  const std::optional<FileEntry> entry = file ? files_->Files().Find(*file) : std::nullopt;
  if (!entry || entry->IsDirectory()) return std::nullopt;
  std::vector<uint8_t> bytes(entry->Size);
  if (!files_->Files().Read(*file, 0, bytes)) return std::nullopt;
  return bytes;
}

std::vector<std::u16string> Volume::List(std::u16string_view directory) const {
  std::vector<std::u16string> names;
  if (const Result<FilePath> path = files_->Resolve({}, directory)) {
    for (const FileEntry& entry : files_->List(*path)) names.push_back(entry.Name);
  }
  return names;
}

void Volume::InjectFailure(FileOperation operation, EFI_STATUS status, size_t successes, size_t failures) {
  files_->InjectFailure(operation, {.Status = status, .Successes = successes, .Failures = failures});
}

size_t Volume::OpenFiles() const { return files_->OpenFiles(); }

size_t Volume::Listings() const { return files_->Listings(); }

EFI_HANDLE Volume::Handle() const { return drive_->Handle(); }

void Volume::Connect(Core& core) { drive_->Connect(core, files_->Restart()); }

}  // namespace host
