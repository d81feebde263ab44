// Draws the text console on the screen, which is what shows before and after the setup.
#pragma once

#include <map>

#include "platform/host/devices/screen.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace host {

class ConsolePainter {
 public:
  // Throws std::runtime_error when the font cannot be read.
  explicit ConsolePainter(const std::string& monospacedFontFile);
  ConsolePainter(const ConsolePainter&) = delete;
  ConsolePainter& operator=(const ConsolePainter&) = delete;
  ~ConsolePainter();

  void Paint(const std::vector<std::u16string>& lines, Screen& screen);

 private:
  // One cell's worth of coverage.
  const std::vector<uint8_t>& Glyph(char16_t character);

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  std::map<char16_t, std::vector<uint8_t>> glyphs_;
};

}  // namespace host
