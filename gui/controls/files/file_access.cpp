#include "gui/controls/files/file_access.h"

#include "gui/controls/files/drives.h"
#include "gui/controls/files/volume_list.h"
#include "gui/engine/util/strings.h"
#include "record/ui_settings.h"

namespace {

struct ParsedPath {
  char16_t Letter;  // 0 when the volume goes by its name
  std::u16string_view VolumeName;
  const char16_t* FromRoot;

  bool Names(const VOLUME_LOCATION& volume) const {
    return Letter != 0 ? GetDriveLetter(volume) == Letter : TextView(volume.VolumeName) == VolumeName;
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

EFI_STATUS ReplaceContent(EFI_FILE_PROTOCOL& file, const void* buffer, size_t size) {
  size_t written = size;
  RETURN_IF_ERROR(file.SetPosition(&file, 0));
  RETURN_IF_ERROR(file.Write(&file, &written, buffer));
  if (written != size) return EFI_VOLUME_FULL;

  const auto record = TRY(ReadFileInfo(file));
  if (record->Info.FileSize > size) {
    record->Info.FileSize = size;
    RETURN_IF_ERROR(file.SetInfo(&file, &gEfiFileInfoGuid, record->Info.Size, record.Get()));
  }
  // Closing would flush as well, but never says that it failed.
  return file.Flush(&file);
}

}  // namespace

size_t ListDriveLetters(char16_t* letters) {
  if (letters == nullptr) return EFI_INVALID_PARAMETER;
  VolumeList volumes = VolumeList::OfVolumes().ValueOr({});
  const ScopeExit release([&] { volumes.Free(); });
  AssignDriveLetters(volumes);
  size_t seen = 0;
  for (const VOLUME_LOCATION& volume : volumes) {
    if (volume.Handle != nullptr) *letters++ = GetDriveLetter(volume);
    if (++seen == DRIVE_LETTER_SLOTS) break;
  }
  return seen;
}

EFI_STATUS OpenFileByPath(const char16_t* path, uint64_t mode, EFI_FILE_PROTOCOL** file) {
  if (path == nullptr || file == nullptr) return EFI_INVALID_PARAMETER;
  *file = nullptr;
  const ParsedPath parsed = TRY(ParsePath(path));
  VolumeList volumes = TRY(VolumeList::OfVolumes());
  const ScopeExit release([&] { volumes.Free(); });
  if (parsed.Letter != 0) AssignDriveLetters(volumes);
  for (const VOLUME_LOCATION& volume : volumes) {
    if (!parsed.Names(volume)) continue;
    if (volume.Handle == nullptr) break;
    return volume.Handle->Open(volume.Handle, file, parsed.FromRoot, mode, 0);
  }
  return EFI_NOT_FOUND;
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
  if (buffer == nullptr || size == 0) return EFI_INVALID_PARAMETER;
  EFI_FILE_PROTOCOL* file = nullptr;
  RETURN_IF_ERROR(OpenFileByPath(path, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE, &file));
  const ScopeExit close([file] { file->Close(file); });
  return ReplaceContent(*file, buffer, size);
}
