/*
 * Keeps a volume's files in a map from path to contents, in which a folder and all that lies
 * within it form one unbroken run. Listing, renaming and removing walk that run instead of the
 * whole map. Read, Write, Resize and SetAttributes need a path that exists, as `at` throws
 * otherwise.
 */
#include <algorithm>
#include <map>

#include "platform/host/volumes/storage.h"

namespace host {
namespace {

// Every file bears this date, so that screens that show dates do not change from run to run.
constexpr EFI_TIME kFileTime = {2026, 1, 15, 9, 30, 0, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};

// A path counts as within itself. The sizes are compared first because std::equal reads as many
// names from `path` as `directory` has.
bool IsWithin(const FilePath& path, const FilePath& directory) {
  return path.size() >= directory.size() && std::equal(directory.begin(), directory.end(), path.begin());
}

class MemoryStorage final : public Storage {
 public:
  std::optional<FileEntry> Find(const FilePath& path) const override {
    const auto node = nodes_.find(path);
    if (node == nodes_.end()) return std::nullopt;
    return FileEntry{.Name = path.empty() ? u"" : path.back(),
                     .Size = node->second.Bytes.size(),
                     .Attributes = node->second.Attributes,
                     .Modified = kFileTime};
  }

  std::vector<FileEntry> List(const FilePath& directory) const override {
    // The map is sorted by path, so what lies within the directory follows it.
    std::vector<FileEntry> entries;
    for (auto node = nodes_.upper_bound(directory); node != nodes_.end() && IsWithin(node->first, directory); ++node) {
      if (node->first.size() == directory.size() + 1) entries.push_back(*Find(node->first));
    }
    return entries;
  }

  uint64_t UsedBytes() const override {
    uint64_t used = 0;
    for (const auto& [path, node] : nodes_) used += node.Bytes.size();
    return used;
  }

  bool Read(const FilePath& path, uint64_t offset, MutableByteView bytes) const override {
    // The range must lie within the file; OpenFile::Read cuts it to size beforehand.
    CopyMem(bytes.data(), nodes_.at(path).Bytes.data() + offset, bytes.size());
    return true;
  }

  bool Write(const FilePath& path, uint64_t offset, ByteView bytes) override {
    std::vector<uint8_t>& file = nodes_.at(path).Bytes;
    // Writing 4 bytes at offset 5 of a 3-byte file gives max(3, 9) = 9 bytes, with zeros at 3 and
    // 4.
    file.resize(std::max(file.size(), offset + bytes.size()));
    CopyMem(file.data() + offset, bytes.data(), bytes.size());
    return true;
  }

  bool Resize(const FilePath& path, uint64_t size) override {
    nodes_.at(path).Bytes.resize(size);
    return true;
  }

  bool SetAttributes(const FilePath& path, uint64_t attributes) override {
    nodes_.at(path).Attributes = attributes;
    return true;
  }

  bool Create(const FilePath& path, bool directory) override {
    return nodes_.try_emplace(path, directory ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE).second;
  }

  bool Rename(const FilePath& from, const FilePath& to) override {
    // With `to` inside `from`, moved nodes would land in the range being emptied, and the loop
    // would never end.
    if (IsWithin(to, from)) return false;
    // Moving a node changes the order, so the next one is searched for afresh. Renaming old to new
    // turns old\a\b into new\a\b. A node whose new key is taken would be lost, so `to` must be
    // free; OpenFile::Rename looks first.
    for (auto next = nodes_.find(from); next != nodes_.end() && IsWithin(next->first, from);
         next = nodes_.lower_bound(from)) {
      auto node = nodes_.extract(next);
      FilePath moved = to;
      moved.insert(moved.end(), node.key().begin() + std::ssize(from), node.key().end());
      node.key() = moved;
      nodes_.insert(std::move(node));
    }
    return true;
  }

  // A folder with entries is refused. For a file the list is empty, as no path lies below it.
  bool Remove(const FilePath& path) override { return List(path).empty() && nodes_.erase(path) != 0; }

 private:
  struct Node {
    uint64_t Attributes;
    std::vector<uint8_t> Bytes{};
  };

  // The root is there from the start, since OpenVolume and Resolve look it up like other folders.
  std::map<FilePath, Node> nodes_ = {{FilePath{}, Node{.Attributes = EFI_FILE_DIRECTORY}}};
};

}  // namespace

std::unique_ptr<Storage> NewMemoryStorage() { return std::make_unique<MemoryStorage>(); }

}  // namespace host
