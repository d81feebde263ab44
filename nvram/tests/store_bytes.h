// Store images for tests, spelled out byte by byte so that they do not share the drivers' idea of the format.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "lib/bytes.h"

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes left, const Bytes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

template <typename T>
Bytes Raw(const T& value) {
  return {BytesOf(value).begin(), BytesOf(value).end()};
}

// With its terminator.
inline Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()) + Bytes{0}; }

// The head is 10 bytes: the signature, a 16-bit size that includes the head, and a 32-bit word
// with the link in its low 24 bits and the attributes on top. A link of 0xFFFFFF means that no
// later record follows. Record(0x88, {5, 6}) has size 12.
inline Bytes Record(uint8_t attributes, const Bytes& body, uint32_t next = 0xFFFFFF) {
  return Bytes{'N', 'V', 'A', 'R'} + Raw(static_cast<uint16_t>(10 + body.size())) +
         Raw(next | uint32_t{attributes} << 24) + body;
}

// A live variable with runtime access and an 8-bit name.
inline Bytes HeadRecord(std::string_view name, const Bytes& value, uint8_t guidIndex = 0) {
  return Record(0x83, Bytes{guidIndex} + Ascii(name) + value);
}

inline Bytes BareImage(Bytes records, const std::vector<EFI_GUID>& guids) {
  // The GUID table grows downwards from the end of the store, so the first GUID goes last, and
  // index n lies 16 * (n + 1) bytes before the end.
  for (auto guid = guids.rbegin(); guid != guids.rend(); ++guid) records = records + Raw(*guid);
  return records;
}

struct Frame {
  uint8_t StoredState = 0xF0;
  uint16_t ExtHeaderOffset = 0;
  uint32_t ExtHeaderSize = 20;

  // Records follow a 24-byte file header, which starts at 72 or at the next multiple of 8 behind
  // the extension header. Without one they start at 96; with 20 bytes at 72 they start at 120, as
  // 92 is rounded up to 96.
  size_t RecordOffset() const { return (ExtHeaderOffset == 0 ? 72 : AlignUp(ExtHeaderOffset + ExtHeaderSize, 8)) + 24; }
};

inline void WriteStoreImage(MutableByteView area, const Frame& frame, const Bytes& records,
                            const std::vector<EFI_GUID>& guids) {
  // Unused space has to look like erased flash.
  std::ranges::fill(area, 0xFF);
  area.Store<uint64_t>(32, area.size());
  area.Store<uint32_t>(40, Signature("_FVH"));
  area.Store<uint16_t>(48, 72);
  area.Store<uint16_t>(52, frame.ExtHeaderOffset);
  if (frame.ExtHeaderOffset != 0) area.Store<uint32_t>(frame.ExtHeaderOffset + 16, frame.ExtHeaderSize);
  // The state is the last byte of the file header, right before the first record.
  area[frame.RecordOffset() - 1] = frame.StoredState;
  CopyBytes(area.subspan(frame.RecordOffset()), records);
  CopyBytes(area.last(16 * guids.size()), BareImage({}, guids));
}

// Null when `area` does not contain `bytes`.
inline uint8_t* Find(MutableByteView area, const Bytes& bytes) {
  const auto found = std::ranges::search(area, bytes);
  return found.empty() ? nullptr : found.data();
}
