/*
 * Asks the flash service to describe an image and paints that description as a headed list of
 * lines. DescribeImage only fills a fixed-size struct and PaintBiosImageInfo only reads it, so it
 * is the caller that joins the two. Lines too wide for the panel are broken up in a copy, and the
 * description stays as it was.
 */
#include "gui/pages/update/image_info.h"

#include <algorithm>

#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "lib/strings.h"
#include "record/gui_window.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kPanelInset = 16;
// Design pixels.
constexpr GUI_POINT kHeading = {16, 24};
constexpr int32_t kFirstLineY = 56;
constexpr int32_t kLineGap = 8;

constexpr int32_t kLineLength = 80;

// A line that is too wide goes on below its label, and is wrapped if that is not enough.
void FitLine(std::span<char16_t> line, int32_t width, const GUI_TEXT_STYLE& style) {
  const auto fits = [&] { return TextSize(line.data(), &style).Width < width; };
  if (fits()) return;
  const std::u16string_view text = line.data();
  // The character after the first colon is overwritten: "Model Name : Brontella" loses the space
  // before the value and becomes two lines. A colon at the very end is left alone.
  if (const size_t colon = text.find(u':'); colon != text.npos && colon + 1 < text.size()) line[colon + 1] = u'\n';
  if (!fits()) UtilWrapText(line.data(), line.size(), width, &style);
}

}  // namespace

Result<ImageDescription> DescribeImage(const ENGINE_FLASH_SERVICE& service, FLASH_IMAGE image) {
  ImageDescription description = {.LineCount = kFlashInfoLines};
  uint8_t detail[kFlashInfoDetailSize];
  TextRef actions[kFlashInfoLines];
  uint32_t actionCount = kFlashInfoLines;
  RETURN_IF_ERROR(service.Describe(image, &description.Title, description.Lines, &description.LineCount, detail,
                                   actions, &actionCount));
  // The painter makes a span over Lines from this count, so it must not exceed the array.
  description.LineCount = std::min(description.LineCount, kFlashInfoLines);
  return description;
}

void PaintBiosImageInfo(GUI_PAINT_CONTEXT& context, TextRef heading, const ImageDescription& description) {
  const GUI_RECT area = context.Window->ClientRect().Inflated(-kPanelInset, -kPanelInset);
  GfxSetTextStyle(&context, 0, GfxScaleY(kDefaultTextSize), GuiGetThemeColor(THEME_COLOR_UPDATE_INFO_TITLE));
  WndDrawTextById(&context, area.Left + GfxScaleX(kHeading.X), area.Top + GfxScaleY(kHeading.Y), heading);

  GfxSetTextColour(&context, GuiGetThemeColor(THEME_COLOR_UPDATE_INFO_TEXT));
  int32_t y = area.Top + GfxScaleY(kFirstLineY);
  for (const TextRef text : std::span(description.Lines, description.LineCount)) {
    char16_t line[2 * kLineLength] = {};
    GuiCopyString(text, line, kLineLength);
    FitLine(line, area.Width(), context.TextStyle);
    WndDrawText(&context, area.Left, y, line);
    // Measured after FitLine, so a broken line pushes the next one down by its full height.
    y += TextSize(line, &context.TextStyle).Height + GfxScaleY(kLineGap);
  }
}
