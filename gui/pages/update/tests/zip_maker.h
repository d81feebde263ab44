// ZIP archives made to order: deflated members, damaged ones, and directories that name one member many times.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bytes.h"

class ZipMaker {
 public:
  // Answers the member's number, for Repeat.
  size_t Add(std::string_view name, ByteView content, bool damaged = false) {
    uLong crc = crc32(0, content.data(), static_cast<uInt>(content.size()));
    if (damaged) crc ^= 1;
    const std::vector<uint8_t> packed = Deflate(content);
    const Entry entry = {.Name = std::string(name),
                         .Crc = static_cast<uint32_t>(crc),
                         .PackedSize = static_cast<uint32_t>(packed.size()),
                         .Size = static_cast<uint32_t>(content.size()),
                         .HeaderOffset = static_cast<uint32_t>(bytes_.size())};
    Put32(kLocalHeader);
    PutHeaderFields(entry);
    bytes_.insert(bytes_.end(), entry.Name.begin(), entry.Name.end());
    bytes_.insert(bytes_.end(), packed.begin(), packed.end());
    entries_.push_back(entry);
    return entries_.size() - 1;
  }

  // Another directory entry for a member that is already there.
  void Repeat(size_t member, size_t times = 1) {
    for (size_t i = 0; i < times; ++i) entries_.push_back(entries_[member]);
  }

  std::vector<uint8_t> Finish() const {
    std::vector<uint8_t> archive = bytes_;
    ZipMaker directory;
    for (const Entry& entry : entries_) {
      directory.Put32(kDirectoryHeader);
      directory.Put16(kVersion);
      directory.PutHeaderFields(entry);
      directory.Put16(0);  // comment
      directory.Put16(0);  // disk
      directory.Put16(0);  // internal attributes
      directory.Put32(0);  // external attributes
      directory.Put32(entry.HeaderOffset);
      directory.bytes_.insert(directory.bytes_.end(), entry.Name.begin(), entry.Name.end());
    }
    const auto directorySize = static_cast<uint32_t>(directory.bytes_.size());
    directory.Put32(kDirectoryEnd);
    directory.Put16(0);
    directory.Put16(0);
    directory.Put16(static_cast<uint16_t>(entries_.size()));
    directory.Put16(static_cast<uint16_t>(entries_.size()));
    directory.Put32(directorySize);
    directory.Put32(static_cast<uint32_t>(bytes_.size()));
    directory.Put16(0);
    archive.insert(archive.end(), directory.bytes_.begin(), directory.bytes_.end());
    return archive;
  }

 private:
  static constexpr uint32_t kLocalHeader = 0x04034B50;
  static constexpr uint32_t kDirectoryHeader = 0x02014B50;
  static constexpr uint32_t kDirectoryEnd = 0x06054B50;
  static constexpr uint16_t kVersion = 20;
  static constexpr uint16_t kDeflated = 8;
  static constexpr int kRawDeflate = -15;

  struct Entry {
    std::string Name;
    uint32_t Crc;
    uint32_t PackedSize;
    uint32_t Size;
    uint32_t HeaderOffset;
  };

  static std::vector<uint8_t> Deflate(ByteView content) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflate, 9, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> packed(deflateBound(&stream, content.size()));
    stream.next_in = const_cast<uint8_t*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
  }

  // From "version needed" to the length of the extra field, which local and directory headers share.
  void PutHeaderFields(const Entry& entry) {
    Put16(kVersion);
    Put16(0);  // flags
    Put16(kDeflated);
    Put16(0);  // time
    Put16(0);  // date
    Put32(entry.Crc);
    Put32(entry.PackedSize);
    Put32(entry.Size);
    Put16(static_cast<uint16_t>(entry.Name.size()));
    Put16(0);
  }

  void Put16(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
  }
  void Put32(uint32_t value) {
    Put16(static_cast<uint16_t>(value));
    Put16(static_cast<uint16_t>(value >> 16));
  }

  std::vector<uint8_t> bytes_;
  std::vector<Entry> entries_;
};
