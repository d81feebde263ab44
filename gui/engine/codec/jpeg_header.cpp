/*
 * Walks the marker segments of a JPEG stream up to its scan and gathers the frame's size and
 * sampling, the restart interval, the tables and the entropy-coded bytes. The frame is interpreted
 * as the walk meets it, whereas quantiser and Huffman segments are only collected, to be split
 * into tables once the walk has ended. Tables and entropy data are views into the caller's bytes,
 * which must outlive the result. The first failure ends the parse.
 */
#include "gui/engine/codec/jpeg_header.h"

#include <array>
#include <bit>

namespace {

constexpr size_t kMarkerSize = 2;
constexpr size_t kLengthSize = 2;
constexpr size_t kScanHeaderSize = 12;  // with its length, for three components
constexpr size_t kQuantiserCount = 2;
constexpr size_t kHuffmanTableCount = 4;
constexpr size_t kMaxDcCodes = 12;
constexpr size_t kMaxAcCodes = 169;
constexpr uint8_t kAcTableClass = 0x10;
constexpr uint8_t kFullSampling = 0x11;
constexpr uint8_t kDoubleSampling = 0x22;

// Packed because Height starts at the odd offset 1. The whole takes 15 bytes.
struct [[gnu::packed]] FrameHeader {
  uint8_t Precision;
  uint16_t Height;  // big-endian, as is the width
  uint16_t Width;
  uint8_t ComponentCount;
  struct {
    uint8_t Id;
    uint8_t Sampling;
    uint8_t Quantiser;
  } Components[3];
};

Result<uint16_t> BigEndianAt(ByteView bytes, size_t offset) { return std::byteswap(TRY(bytes.Load<uint16_t>(offset))); }

bool IsMarkerAt(ByteView data, size_t offset, JPEG_MARKER marker) {
  return data.Holds(offset, kMarkerSize) && data[offset] == JPEG_MARKER_PREFIX && data[offset + 1] == marker;
}

// Tables come all in one segment or each in its own.
template <size_t kTables>
class TableSegments {
 public:
  EFI_STATUS Add(ByteView segment) {
    if (count_ == kTables) return EFI_UNSUPPORTED;
    segments_[count_++] = segment;
    return EFI_SUCCESS;
  }

  // `load` takes the table at the start of the bytes and answers its size.
  template <typename Load>
  EFI_STATUS ForEachTable(Load load) const {
    // Four Huffman tables in two or three segments fit neither layout, and neither does a stream
    // without segments.
    if (count_ != 1 && count_ != kTables) return EFI_UNSUPPORTED;
    ByteView rest = segments_[0];
    for (size_t i = 0; i < kTables; ++i) {
      // With a segment for each table, every turn starts at a new segment. With a single one, rest
      // runs on from table to table: two quantisers of 65 bytes are read at 0 and at 65.
      if (count_ == kTables) rest = segments_[i];
      const size_t size = TRY(load(rest));
      rest = TRY(rest.From(size));
    }
    return EFI_SUCCESS;
  }

 private:
  std::array<ByteView, kTables> segments_;
  size_t count_ = 0;
};

// Good for one Parse, since the members keep what an earlier stream left.
class HeaderParser {
 public:
  Result<JpegHeader> Parse(ByteView data) {
    // Wraps around for fewer than two bytes, but the start marker is then missing too and the test
    // below fails before it uses end.
    const size_t end = data.size() - kMarkerSize;
    if (!IsMarkerAt(data, 0, JPEG_SOI) || !IsMarkerAt(data, end, JPEG_EOI)) return Fail(EFI_UNSUPPORTED);
    data = TRY(data.Slice(0, end));

    // Each segment moves the offset on by at least two bytes, so the loop ends at the scan or
    // fails where the data runs out.
    size_t offset = 0;
    while (!IsMarkerAt(data, offset, JPEG_SOS)) offset = TRY(TakeSegment(data, offset));
    header_.Entropy = TRY(data.From(offset + kMarkerSize + kScanHeaderSize));

    // Has to wait for the end of the walk, because the number of segments decides how they are
    // read.
    RETURN_IF_ERROR(JpegLoadTables());
    // A width of 0 means that no frame came. Tables that were absent or had a number we skip show
    // up here as empty views.
    if (header_.Width == 0 || !IsComplete(header_.Luminance) || !IsComplete(header_.Chrominance)) {
      return Fail(EFI_UNSUPPORTED);
    }
    return header_;
  }

 private:
  static bool IsComplete(const JpegTables& tables) {
    return !tables.Quantiser.empty() && !tables.Dc.Symbols.empty() && !tables.Ac.Symbols.empty();
  }

  // Answers where the next marker is.
  Result<size_t> TakeSegment(ByteView data, size_t offset) {
    const ByteView marker = TRY(data.Slice(offset, kMarkerSize));
    if (marker[0] != JPEG_MARKER_PREFIX) return Fail(EFI_UNSUPPORTED);
    offset += kMarkerSize;
    // The start marker stands alone, with no length after it.
    if (marker[1] == JPEG_SOI) return offset;

    const size_t length = TRY(BigEndianAt(data, offset));
    // The length counts its own two bytes, so 2 is an empty segment and anything less would make
    // the subtraction below wrap. A quantiser segment with one table has 67: 2 for the length and
    // 65 for the table.
    if (length < kLengthSize) return Fail(EFI_UNSUPPORTED);
    RETURN_IF_ERROR(Interpret(marker[1], TRY(data.Slice(offset + kLengthSize, length - kLengthSize))));
    return offset + length;
  }

  EFI_STATUS Interpret(uint8_t marker, ByteView segment) {
    switch (marker) {
      case JPEG_SOF0: return LoadFrame(segment);
      case JPEG_DHT: return huffmanTables_.Add(segment);
      case JPEG_DQT: return quantisers_.Add(segment);
      case JPEG_DRI: header_.RestartInterval = TRY(BigEndianAt(segment, 0)); return EFI_SUCCESS;
      default: break;
    }
    // Application data and comments have no bearing on the picture. Markers outside these ranges,
    // such as those of progressive frames, refuse the stream.
    const bool skippable = (marker >= JPEG_APP0 && marker <= JPEG_COM) || (marker >= JPEG_RST0 && marker <= JPEG_RST7);
    return skippable ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }

  EFI_STATUS LoadFrame(ByteView segment) {
    const FrameHeader frame = TRY(segment.Load<FrameHeader>());
    const uint8_t sampling = frame.Components[0].Sampling;
    const bool supported = frame.Precision == 8 && frame.ComponentCount == 3 && frame.Width != 0 && frame.Height != 0 &&
                           (sampling == kFullSampling || sampling == kDoubleSampling) &&
                           frame.Components[1].Sampling == kFullSampling &&
                           frame.Components[2].Sampling == kFullSampling;
    // A width that is already set means a second frame. The tests for 0 above can precede the byte
    // swap, as 0 reads the same in either order.
    if (!supported || header_.Width != 0) return EFI_UNSUPPORTED;
    header_.Width = std::byteswap(frame.Width);
    header_.Height = std::byteswap(frame.Height);
    header_.HalfChrominance = sampling == kDoubleSampling;
    return EFI_SUCCESS;
  }

  // Null for the table numbers that we have no use for.
  JpegTables* TablesNumbered(uint8_t number) {
    if (number == 0) return &header_.Luminance;
    return number == 1 ? &header_.Chrominance : nullptr;
  }

  EFI_STATUS JpegLoadTables() {
    RETURN_IF_ERROR(quantisers_.ForEachTable([this](ByteView table) { return LoadQuantiser(table); }));
    return huffmanTables_.ForEachTable([this](ByteView table) { return JpegBuildHuffmanTable(table); });
  }

  Result<size_t> LoadQuantiser(ByteView table) {
    // Taken before table[0] is read, so that an empty table fails here. The first byte also holds
    // the precision in its upper half, so a table of 16-bit values matches neither number and is
    // not stored.
    const ByteView values = TRY(table.Slice(1, kJpegBlockSize));
    if (JpegTables* tables = TablesNumbered(table[0])) tables->Quantiser = values;
    return 1 + values.size();
  }

  // Keeps the counts and symbols, from which the decoder assigns the canonical codes as it reads.
  Result<size_t> JpegBuildHuffmanTable(ByteView table) {
    const ByteView counts = TRY(table.Slice(1, kJpegMaxCodeLength));
    size_t codes = 0;
    // At most 16 * 255 = 4080, so the sum cannot overflow.
    for (const uint8_t count : counts) codes += count;
    const ByteView symbols = TRY(table.Slice(1 + counts.size(), codes));
    // Without the class bit, 0x01 and 0x11 both give number 1: the DC and the AC table of the
    // chrominance.
    if (JpegTables* tables = TablesNumbered(table[0] & ~kAcTableClass)) {
      const bool ac = (table[0] & kAcTableClass) != 0;
      if (codes > (ac ? kMaxAcCodes : kMaxDcCodes)) return Fail(EFI_UNSUPPORTED);
      (ac ? tables->Ac : tables->Dc) = {counts, symbols};
    }
    // The size counts for skipped tables as well, since the next table may follow in the same
    // segment. A table with 12 symbols takes 1 + 16 + 12 = 29 bytes.
    return 1 + counts.size() + codes;
  }

  JpegHeader header_ = {};
  TableSegments<kQuantiserCount> quantisers_;
  TableSegments<kHuffmanTableCount> huffmanTables_;
};

}  // namespace

Result<JpegHeader> JpegParseMarkers(ByteView data) { return HeaderParser().Parse(data); }
