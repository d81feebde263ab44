// Starting UEFI applications from files.
#include "gui/controls/files/file_access.h"
#include "gui/controls/files/volume_list.h"
#include "gui/engine/util/strings.h"
#include "lib/module.h"

namespace {

// A directory that cannot be listed has no entries.
template <typename Visitor>
void ForEachEntry(VOLUME_LOCATION& directory, Visitor visit) {
  VolumeList entries = VolumeList::OfDirectory(directory).ValueOr({});
  for (VOLUME_LOCATION& entry : entries) visit(entry);
  entries.Free();
}

void RunEfiFilesInDirectory(VOLUME_LOCATION& directory) {
  ForEachEntry(directory, [](const VOLUME_LOCATION& entry) {
    if (entry.IsDirectory || !EqualsIgnoringCase(TextView(UtilStrRChr(entry.FileName, u'.')), u".efi")) return;
    if (const Result<EFI_FILE_PROTOCOL*> file = OpenForReading(entry)) LoadAndStartEfiFile(*file);
  });
}

void WalkPathRunEfiFiles(VOLUME_LOCATION& directory, const char16_t* names) {
  const std::u16string_view name = names;
  ForEachEntry(directory, [name, names](VOLUME_LOCATION& entry) {
    if (!entry.IsDirectory || name.empty() || !EqualsIgnoringCase(TextView(entry.FileName), name)) return;
    if (const char16_t* rest = names + name.size() + 1; *rest != 0) {
      WalkPathRunEfiFiles(entry, rest);
    } else {
      RunEfiFilesInDirectory(entry);
    }
  });
}

}  // namespace

EFI_STATUS LoadAndStartEfiFile(EFI_FILE_PROTOCOL* file) {
  if (file == nullptr) return EFI_INVALID_PARAMETER;
  const ScopeExit close([file] { file->Close(file); });
  const PoolBytes content = TRY(ReadFileContent(*file));
  EFI_HANDLE image = nullptr;
  RETURN_IF_ERROR(gBS->LoadImage(/*bootPolicy=*/false, gImageHandle, nullptr, content.data(), content.size(), &image));
  return gBS->StartImage(image, nullptr, nullptr);
}

EFI_STATUS RunEfiFilesInPath(const char16_t* directories) {
  if (directories == nullptr) return EFI_INVALID_PARAMETER;
  VolumeList volumes = TRY(VolumeList::OfVolumes());
  for (VOLUME_LOCATION& volume : volumes) {
    if (volume.Handle != nullptr) WalkPathRunEfiFiles(volume, directories);
  }
  volumes.Free();
  return EFI_NOT_FOUND;
}
