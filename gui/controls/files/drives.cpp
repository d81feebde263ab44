#include "gui/controls/files/drives.h"

#include <algorithm>

#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "lib/device_path.h"
#include "lib/print.h"

namespace {

bool IsPartition(const VOLUME_LOCATION& volume) {
  return volume.Type == VOLUME_TYPE_PARTITION || volume.Type == VOLUME_TYPE_REMOVABLE_PARTITION;
}

// The last node of a partition's path; null when that is no hard-drive node.
const HARDDRIVE_DEVICE_PATH* PartitionNode(const VOLUME_LOCATION& volume) {
  if (!IsPartition(volume) || volume.DevicePath == nullptr) return nullptr;
  const EFI_DEVICE_PATH_PROTOCOL* last = nullptr;
  for (const auto* node = volume.DevicePath; !IsDevicePathEnd(node); node = NextDevicePathNode(node)) last = node;
  return last != nullptr ? FindDevicePathNode<HARDDRIVE_DEVICE_PATH>(last) : nullptr;
}

uint32_t SignatureOf(const HARDDRIVE_DEVICE_PATH& node) { return LoadUnaligned<uint32_t>(node.Signature); }

// 0 for a volume that cannot be told from others.
uint32_t DriveKey(const VOLUME_LOCATION& volume) {
  if (const HARDDRIVE_DEVICE_PATH* node = PartitionNode(volume)) {
    // An MBR disk has one signature for all its partitions.
    return SignatureOf(*node) + (node->SignatureType == SIGNATURE_TYPE_MBR ? node->PartitionNumber - 1 : 0);
  }
  switch (volume.Type) {
    case VOLUME_TYPE_FLOPPY:
    case VOLUME_TYPE_PARTITION:
    case VOLUME_TYPE_REMOVABLE_PARTITION:
    case VOLUME_TYPE_ATAPI:
    case VOLUME_TYPE_REMOVABLE_ATAPI:
    case VOLUME_TYPE_NETWORK: return UtilStrCrc32(volume.VolumeName);
    default: return 0;
  }
}

bool IsLegible(const char16_t* text) {
  return std::ranges::any_of(TextView(text), [](char16_t c) { return c > u' '; });
}

const char16_t* BestName(const VOLUME_LOCATION& volume) {
  if (IsLegible(volume.Label)) return volume.Label;
  return IsLegible(volume.SecondName) ? volume.SecondName : volume.VolumeName;
}

// Returns the length, 0 when there is nothing to say.
size_t Describe(const VOLUME_LOCATION& volume, std::span<char16_t> buffer) {
  const char16_t* name = BestName(volume);
  if (IsPartition(volume)) {
    if (name == volume.VolumeName && volume.DevicePath != nullptr) name = nullptr;
    const HARDDRIVE_DEVICE_PATH* node = PartitionNode(volume);
    if (node == nullptr) return StrCopy(buffer, TextView(name));
    return Print(buffer, u"%s (Part.%d of %08X)", TextView(name), uint32_t{node->PartitionNumber}, SignatureOf(*node));
  }
  switch (volume.Type) {
    case VOLUME_TYPE_FLOPPY: return StrCopy(buffer, u"[Floppy]");
    case VOLUME_TYPE_ATAPI:
    case VOLUME_TYPE_REMOVABLE_ATAPI: return Print(buffer, u"[ATAPI] %s", TextView(name));
    case VOLUME_TYPE_NETWORK: return Print(buffer, u"[Network] %s", TextView(name));
    default: return 0;
  }
}

std::span<uint32_t> Slots() {
  UI_SETTINGS_RECORD* settings = UiSettings();
  return settings != nullptr ? std::span<uint32_t>(settings->DriveLetters) : std::span<uint32_t>();
}

bool IsPresent(uint32_t key, const VolumeList& volumes) {
  for (const VOLUME_LOCATION& volume : volumes) {
    if (volume.Handle != nullptr && key != 0 && DriveKey(volume) == key) return true;
  }
  return false;
}

// The slot of the key, or else the first free one, which then takes the key.
char16_t KeyedLetter(std::span<uint32_t> slots, uint32_t key) {
  auto slot = std::ranges::find(slots, key);
  if (slot == slots.end()) slot = std::ranges::find(slots, 0U);
  if (slot == slots.end()) return 0;
  *slot = key;
  return static_cast<char16_t>(u'A' + (slot - slots.begin()));
}

}  // namespace

char16_t GetDriveLetter(const VOLUME_LOCATION& volume, const VolumeList& volumes) {
  const std::span<uint32_t> slots = Slots();
  const uint32_t key = DriveKey(volume);
  // A volume without a medium is in no list of drives, and takes no letter until it has one: taken now, its letter
  // could be one that another volume of the list is already shown with.
  if (volume.Handle == nullptr) {
    const auto slot = key != 0 ? std::ranges::find(slots, key) : slots.end();
    return slot != slots.end() ? static_cast<char16_t>(u'A' + (slot - slots.begin())) : 0;
  }
  if (key != 0) return KeyedLetter(slots, key);

  // A volume without a key stores nothing, so the free letters are shared out anew for each list: once the keyed
  // volumes have theirs, the first such volume takes the first free one, the next the second, and so on.
  size_t earlier = 0;
  bool listed = false;
  for (const VOLUME_LOCATION& other : volumes) {
    if (&other == &volume) listed = true;
    if (other.Handle == nullptr) continue;
    if (const uint32_t otherKey = DriveKey(other); otherKey != 0) {
      KeyedLetter(slots, otherKey);
    } else if (!listed) {
      ++earlier;
    }
  }
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    if (slots[slot] == 0 && earlier-- == 0) return static_cast<char16_t>(u'A' + slot);
  }
  return 0;
}

void AssignDriveLetters(const VolumeList& volumes) {
  const std::span<uint32_t> slots = Slots();
  const std::span<uint8_t> order = UiSettingsDriveOrder();
  if (slots.empty() || order.size() != slots.size()) return;

  for (const VOLUME_LOCATION& volume : volumes) {
    if (volume.Handle != nullptr && DriveKey(volume) != 0) KeyedLetter(slots, DriveKey(volume));
  }
  for (const VOLUME_LOCATION& volume : volumes) {
    const uint32_t key = DriveKey(volume);
    // A volume without a key can be told from no other, so it cannot hold a letter.
    if (volume.Handle == nullptr || key == 0 || std::ranges::find(slots, key) != slots.end()) continue;
    const auto absent = std::ranges::find_if(order, [&](uint8_t slot) { return !IsPresent(slots[slot], volumes); });
    if (absent != order.end()) slots[*absent] = key;
  }
  for (const VOLUME_LOCATION& volume : volumes) {
    const uint32_t key = DriveKey(volume);
    const auto slot = std::ranges::find(slots, key);
    if (volume.Handle == nullptr || key == 0 || slot == slots.end()) continue;
    // To the end, which is the most recent.
    const auto seen = std::ranges::find(order, static_cast<uint8_t>(slot - slots.begin()));
    std::rotate(seen, seen + 1, order.end());
  }
}

bool OwnsItsLetter(const VOLUME_LOCATION& volume, const VolumeList& volumes) {
  const uint32_t key = DriveKey(volume);
  for (const VOLUME_LOCATION& other : volumes) {
    if (&other == &volume) return true;
    if (key != 0 && DriveKey(other) == key) return false;
  }
  return true;
}

void FormatDriveName(const VOLUME_LOCATION& volume, const VolumeList& volumes, std::span<char16_t> buffer) {
  const char16_t letter = GetDriveLetter(volume, volumes);
  StrCopy(buffer, u"");
  if (letter == 0) return;
  const std::span<char16_t> rest = buffer.subspan(Print(buffer, u"%c:", letter));
  if (Describe(volume, rest) == 0) StrCopy(rest, GetOwnString(STR_UNKNOWN_DEVICE));
}
