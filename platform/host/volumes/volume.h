// A disk or a stick with a FAT-like file system on it: names ignore case and folders are parted by backslashes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bytes.h"

namespace host {

class Core;
class FileSystem;
class Drive;

enum class DriveBus { Usb, Sata };
enum class PartitionTable { None, Mbr, Gpt };

struct VolumeOptions {
  DriveBus Bus = DriveBus::Usb;
  PartitionTable Table = PartitionTable::Mbr;
  uint32_t Partition = 1;
  uint32_t Signature = 0x5EED0001;  // of an MBR disk, or the first four bytes of a GPT partition's GUID
  std::u16string Label = u"STICK";
  std::u16string Vendor = u"Virtual";  // the USB strings; an empty one is missing
  std::u16string Product = u"Flash Drive";
  std::string Folder{};  // the host's folder with the files; without one they are kept in memory
  uint64_t Capacity = GiB;
  bool ReadOnly = false;
};

enum class FileOperation { OpenVolume, Open, Create, Read, Write, Delete, GetInfo, SetInfo, Flush };

class Volume {
 public:
  Volume(const VolumeOptions& options, uint8_t port);
  ~Volume();

  // The host's side. Missing folders on the way are made.
  void Put(std::u16string_view path, ByteView bytes);
  void Put(std::u16string_view path, std::string_view text) { Put(path, ByteView::At(text.data(), text.size())); }
  void MakeDirectory(std::u16string_view path);
  std::optional<std::vector<uint8_t>> Get(std::u16string_view path) const;
  std::vector<std::u16string> List(std::u16string_view directory = {}) const;

  // After `successes` more such operations, `failures` of them answer `status`. EFI_SUCCESS ends the trouble.
  void InjectFailure(FileOperation operation, EFI_STATUS status, size_t successes = 0, size_t failures = SIZE_MAX);
  // How many files and folders the firmware has not closed.
  size_t OpenFiles() const;
  // How many times the volume has gone through a folder's entries, for the host's calls as well as the firmware's.
  size_t Listings() const;
  // The handle with the simple file system protocol.
  EFI_HANDLE Handle() const;

  void Connect(Core& core);

 private:
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<Drive> drive_;
};

}  // namespace host
