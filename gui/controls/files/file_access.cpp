#include "gui/controls/files/file_access.h"

#include "gui/controls/files/drives.h"
#include "gui/controls/files/volume_list.h"
#include "gui/engine/util/file_save.h"
#include "gui/engine/util/strings.h"
#include "record/ui_settings.h"

namespace {

struct ParsedPath {
  char16_t Letter;  // 0 when the volume goes by its name
  std::u16string_view VolumeName;
  const char16_t* FromRoot;

  bool Names(const VOLUME_LOCATION& volume, const VolumeList& volumes) const {
    return Letter != 0 ? GetDriveLetter(volume, volumes) == Letter : TextView(volume.VolumeName) == VolumeName;
  }
};

Result<ParsedPath> ParsePath(const char16_t* path) {
  const std::u16string_view text = path;
  if (const size_t end = text.find(u'\n'); end != std::u16string_view::npos) {
    return ParsedPath{.Letter = 0, .VolumeName = text.substr(0, end), .FromRoot = path + end + 1};
  }
  if (!UtilIsAlpha(path[0]) || path[1] != u':') return Fail(EFI_LOAD_ERROR);
  return ParsedPath{.Letter = ToUpper(path[0]), .VolumeName = {}, .FromRoot = path + 2};
}

// Finds the volume that the path names, and hands its root and the rest of the path to `open`.
template <typename Open>
EFI_STATUS OnVolumeOf(const char16_t* path, Open open) {
  const ParsedPath parsed = TRY(ParsePath(path));
  VolumeList volumes = TRY(VolumeList::OfVolumes());
  const ScopeExit release([&] { volumes.Free(); });
  if (parsed.Letter != 0) AssignDriveLetters(volumes);
  for (const VOLUME_LOCATION& volume : volumes) {
    if (!parsed.Names(volume, volumes)) continue;
    if (volume.Handle == nullptr) break;
    return open(*volume.Handle, parsed.FromRoot);
  }
  return EFI_NOT_FOUND;
}

}  // namespace

size_t ListDriveLetters(char16_t* letters) {
  if (letters == nullptr) return EFI_INVALID_PARAMETER;
  VolumeList volumes = VolumeList::OfVolumes().ValueOr({});
  const ScopeExit release([&] { volumes.Free(); });
  AssignDriveLetters(volumes);
  size_t seen = 0;
  for (const VOLUME_LOCATION& volume : volumes) {
    if (volume.Handle != nullptr) *letters++ = GetDriveLetter(volume, volumes);
    if (++seen == DRIVE_LETTER_SLOTS) break;
  }
  return seen;
}

EFI_STATUS OpenFileByPath(const char16_t* path, uint64_t mode, EFI_FILE_PROTOCOL** file) {
  if (path == nullptr || file == nullptr) return EFI_INVALID_PARAMETER;
  *file = nullptr;
  return OnVolumeOf(
      path, [&](EFI_FILE_PROTOCOL& root, const char16_t* rest) { return root.Open(&root, file, rest, mode, 0); });
}

EFI_STATUS ReadWholeFile(const char16_t* path, void** buffer, size_t* size) {
  EFI_FILE_PROTOCOL* file = nullptr;
  RETURN_IF_ERROR(OpenFileByPath(path, EFI_FILE_MODE_READ, &file));
  const ScopeExit close([file] { file->Close(file); });

  size_t length = 0;
  if (buffer == nullptr) {
    length = TRY(ReadFileInfo(*file))->Info.FileSize;
  } else {
    const std::span<uint8_t> content = TRY(ReadFileContent(*file)).Release();
    *buffer = content.data();
    length = content.size();
  }
  if (size != nullptr) *size = length;
  return EFI_SUCCESS;
}

EFI_STATUS WriteWholeFile(const char16_t* path, const void* buffer, size_t size) {
  if (path == nullptr || buffer == nullptr || size == 0) return EFI_INVALID_PARAMETER;
  FileSave save;
  RETURN_IF_ERROR(
      OnVolumeOf(path, [&](EFI_FILE_PROTOCOL& root, const char16_t* rest) { return save.Open(root, rest); }));
  RETURN_IF_ERROR(save.Replace(buffer, size));
  return save.Commit();
}
