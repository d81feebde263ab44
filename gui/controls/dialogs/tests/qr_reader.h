// Reads a QR code off the screen, with a decoder that is not ours.
#pragma once

#include <cstdio>

#include "tests/harness/machine.h"
#include "tests/harness/scratch_folder.h"

inline std::string DecodeQrCode(const host::Picture& picture) {
  // Enlarges each pixel to 4 by 4, so a module of two pixels becomes eight wide for the decoder.
  constexpr int kZoom = 4;
  host::Picture large{picture.Width * kZoom, picture.Height * kZoom, {}};
  for (int y = 0; y < large.Height; ++y) {
    for (int x = 0; x < large.Width; ++x) large.Pixels.push_back(picture.At(x / kZoom, y / kZoom));
  }
  const ScratchFolder folder;
  const std::string file = folder.Path / "code.png";
  large.Save(file);
  char text[128] = {};
  // If the decoder cannot be run or finds nothing, the text stays empty and the caller's
  // comparison fails.
  if (FILE* decoder = popen(("zbarimg --quiet --raw --nodbus " + file).c_str(), "r")) {
    static_cast<void>(fgets(text, sizeof text, decoder));
    pclose(decoder);
  }
  return text;
}
