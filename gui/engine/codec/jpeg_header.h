// What a JPEG stream says before its entropy-coded data: the frame, and the tables to decode it with.
#pragma once

#include "lib/bytes.h"

// Named as in ITU T.81.
enum JPEG_MARKER : uint8_t {
  JPEG_SOF0 = 0xC0,
  JPEG_DHT = 0xC4,
  JPEG_RST0 = 0xD0,
  JPEG_RST7 = 0xD7,
  JPEG_SOI = 0xD8,
  JPEG_EOI = 0xD9,
  JPEG_SOS = 0xDA,
  JPEG_DQT = 0xDB,
  JPEG_DRI = 0xDD,
  JPEG_APP0 = 0xE0,
  JPEG_COM = 0xFE,
  JPEG_MARKER_PREFIX = 0xFF,
};

inline constexpr size_t kJpegBlockSize = 64;
inline constexpr size_t kJpegMaxCodeLength = 16;

// Views into the stream. Codes are canonical, so the counts are all it takes to rebuild them.
struct JpegHuffmanTable {
  ByteView CodesOfLength;
  ByteView Symbols;
};

struct JpegTables {
  ByteView Quantiser;  // in zigzag order
  JpegHuffmanTable Dc;
  JpegHuffmanTable Ac;
};

struct JpegHeader {
  int32_t Width;
  int32_t Height;
  bool HalfChrominance;      // 4:2:0 rather than 4:4:4
  uint16_t RestartInterval;  // in MCUs; 0 for none
  // The stream's table selectors are not read: table 0 is always the luminance's and table 1 the chrominance's.
  JpegTables Luminance;
  JpegTables Chrominance;
  ByteView Entropy;
};

// EFI_UNSUPPORTED or EFI_BAD_BUFFER_SIZE when the stream is not one for us.
Result<JpegHeader> JpegParseMarkers(ByteView data);
