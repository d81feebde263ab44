/*
 * Moves the settings of all fans between the fan interface and a file or a flash slot. Transfer
 * reads the current profile in both directions: for a save it is the data, for a load it is the
 * measure that CheckFit holds the candidate against before anything is applied. Every failure
 * travels up as a status to SaveLoadFanProfile, which reports it once.
 */
#include "gui/pages/fans/fan_profiles.h"

#include "gui/controls/dialogs/list_popup.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/pages/fans/fan_curve.h"
#include "gui/pages/shared/profile_file.h"
#include "record/gui_status.h"

namespace {

// All that the page knows of a profile's content.
struct [[gnu::packed]] ProfileHead {
  // Packed, the two fields take 10 bytes without padding, so a load needs no more than those 10 to
  // be there.
  uint64_t ProjectCode;
  uint16_t RecordSize;
};

// The order is that of the rows in kPlaces, since the chosen row is used directly as a Place.
enum Place : int32_t { kReservedSlot, kFile, kNowhere };

Result<Place> AskForPlace(TextRef title) {
  static constexpr TextRef kPlaces[] = {STR_RESERVED_IN_BIOS, STR_SELECT_FILE, STR_EXIT};
  const int32_t place = CtlSelectFromList(title, kPlaces, std::size(kPlaces), kNowhere, nullptr);
  if (place != kReservedSlot && place != kFile) return Fail(EFI_ABORTED);
  return static_cast<Place>(place);
}

// Fewer than 8 bytes hold no project code and count as another board's. Sizes are compared before
// the whole head is loaded, so a profile of 9 bytes with the right code is reported as another
// size.
EFI_STATUS CheckFit(ByteView profile, ByteView current) {
  const ProfileHead ours = TRY(current.Load<ProfileHead>());
  const Result<uint64_t> projectCode = profile.Load<uint64_t>();
  if (!projectCode || *projectCode != ours.ProjectCode) return FAN_PROFILE_OTHER_BOARD;
  if (profile.size() != current.size()) return FAN_PROFILE_OTHER_SIZE;
  return TRY(profile.Load<ProfileHead>()).RecordSize == ours.RecordSize ? EFI_SUCCESS : FAN_PROFILE_OTHER_SIZE;
}

EFI_STATUS ApplyFanProfile(ByteView profile) {
  size_t size = profile.size();
  // The same call also reads profiles and so takes a writable pointer, hence the cast.
  return FanControl()->AccessProfile(FAN_PROFILE_APPLY, &size, const_cast<uint8_t*>(profile.data()));
}

EFI_STATUS Save(Place place, TextRef title, MutableByteView current) {
  if (place == kFile) return SaveProfileFile(title, STR_FILE_EXISTS_OVERWRITE, FAN_PROFILE_MAGIC, current);
  const uint16_t size = TRY(current.Load<ProfileHead>()).RecordSize;
  // The length comes from the data itself, so it is held against the bytes really read before it
  // is used for the copy.
  if (size == 0 || size > current.size()) return GUI_STATUS_OUT_OF_RANGE;
  return UiSettingsBackupAccess(UI_BACKUP_SLOT_FANS, /*write=*/true, size, current.data());
}

EFI_STATUS Load(Place place, TextRef title, ByteView current) {
  if (place == kFile) {
    const PoolBytes file = TRY(LoadProfileFile(title));
    // The profile is a view into the file's bytes, so the file has to stay alive until it has been
    // applied.
    return ApplyFanProfile(TRY(FanProfileInFile(file.Bytes(), current)));
  }
  const PoolBytes slot = TRY(PoolBytes::Allocate(current.size()));
  RETURN_IF_ERROR(UiSettingsBackupAccess(UI_BACKUP_SLOT_FANS, /*write=*/false, slot.size(), slot.data()));
  RETURN_IF_ERROR(CheckFit(slot.Bytes(), current));
  return ApplyFanProfile(slot.Bytes());
}

EFI_STATUS Transfer(bool save, TextRef title) {
  const Place place = TRY(AskForPlace(title));
  const PoolBytes buffer = TRY(PoolBytes::Allocate(UI_BACKUP_SLOT_SIZE));
  // Goes in as the room in the buffer and comes back as the profile's length, to which the view is
  // then cut.
  size_t size = buffer.size();
  RETURN_IF_ERROR(FanControl()->AccessProfile(FAN_PROFILE_READ, &size, buffer.data()));
  const MutableByteView current = TRY(buffer.Bytes().Slice(0, size));
  return save ? Save(place, title, current) : Load(place, title, current);
}

}  // namespace

Result<ByteView> FanProfileInFile(ByteView file, ByteView current) {
  const ByteView profile = TRY(ProfilePayload(file, FAN_PROFILE_MAGIC, FAN_PROFILE_NOT_A_PROFILE));
  RETURN_IF_ERROR(CheckFit(profile, current));
  return profile;
}

EFI_STATUS SaveLoadFanProfile(bool save, void (*onLoaded)(void* context), void* context) {
  const TextRef title = save ? STR_SAVE_FAN_PROFILE : STR_LOAD_FAN_PROFILE;
  const EFI_STATUS status = Transfer(save, title);
  // A load that was abandoned or failed has changed no page data, so the callback is left out.
  if (!save && status == EFI_SUCCESS) onLoaded(context);
  ReportProfileOutcome(status, title, save ? STR_SAVED_IN_BIOS : STR_LOAD_SUCCEEDED,
                       save ? STR_SAVE_FAILED : STR_LOAD_FAILED);
  return status;
}
