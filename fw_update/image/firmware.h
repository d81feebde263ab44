// A firmware image together with the records that describe it.
#pragma once

#include <span>

#include "fw_update/image/image_bytes.h"
#include "fw_update/image/volumes.h"

struct Firmware {
  // Looks for the records in every volume; a later find replaces an earlier one. Fails unless the firmware-ID file and
  // the ROM information are there, each large enough for what it says it holds.
  static Result<Firmware> Scan(ImageBytes bytes);
  // The same in the running firmware, but for the `skipped` ranges, and with a header too short for itself taken for no
  // volume: the variable store lies in the flash too, and the operating system chooses the bytes of its records.
  static Result<Firmware> ScanRunning(std::span<const Extent> skipped);

  Result<FW_ROM_REGION> Region(size_t index) const;
  Result<FW_PRESERVE_ENTRY> PreserveEntry(size_t index) const;
  Result<FW_ID_BLOCK> IdBlock() const;
  Result<Extent> IdentityArea() const;
  // An empty extent when there is no region of the type.
  Result<Extent> LastRegion(FW_REGION_TYPE type) const;

  ImageBytes Bytes;
  Extent IdFile;
  Extent DmiFile;  // may be empty
  Extent InfoVolume;
  Extent RegionTable;
  Extent PreserveList;
  FW_ROM_INFO Info = {};

 private:
  static Result<Firmware> ScanVolumes(ImageBytes bytes, std::span<const Extent> skipped, ShortVolume shortVolume);
};

Result<Extent> ExtentOf(const FW_ROM_REGION& region);
