// GUI_CLASS_SYSTEM_INFO_TILE: board, firmware, processor, memory and microcode. Its form has them as prompts.
#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"
#include "lib/print.h"
#include "lib/strings.h"

namespace {

// Index of STR_CPU_LABEL in the labels of PaintSystemInfoTile; the two must move together.
constexpr uint32_t kProcessorRow = 2;
constexpr size_t kLineLength = 32;  // the label counts
constexpr int32_t kValueGap = 8;    // between the widest label and the values

// Returns the height of the row.
int32_t PaintRow(Painter& painter, const GUI_RECT& area, int32_t valueX, int32_t y, uint32_t labelId,
                 const char16_t* value) {
  char16_t label[16];
  const size_t labelLength = GuiGetString(labelId, label, std::size(label));
  // Room for both parts: at most 15 characters of label, 127 of prompt and the terminator.
  char16_t text[std::size(label) + 128];
  Print(text, u"%s%s", label, value);
  // The label is wrapped along with the value so that it uses up part of the first line: one of 10
  // characters leaves 22 for the value there. Only the text behind the label is then drawn in the
  // value column.
  WrapAtBlanks(text, kLineLength);

  painter.Text(GfxScaleX(kTileLabelX), y, label, THEME_COLOR_LABEL);
  GfxSetTextColour(&painter, GuiGetThemeColor(THEME_COLOR_VALUE));
  WndDrawTextClipped(&painter, valueX, y, text + labelLength, &area);
  return std::max(painter.LineHeight(), painter.Measure(text + labelLength).Height);
}

void PaintSystemInfoTile(Painter& painter, GUI_WINDOW& window) {
  // The order has to match the questions of the form, because row n pairs labels[n] with the
  // form's question n.
  const uint32_t labels[] = {STR_BOARD_LABEL, STR_BIOS_VERSION_LABEL, STR_CPU_LABEL, STR_RAM_LABEL,
                             gEngine.Variant ? STR_AGESA_VERSION_LABEL : STR_MICROCODE_LABEL};
  const EASY_TILE_RECORD& tile = StateOf<EASY_TILE_RECORD>(window);
  GUI_RECT area = window.ClientRect().Inflated(-GfxScaleX(24), -GfxScaleY(24));
  area.Top = GfxScaleY(53);

  // A translated label may reach beyond the column of the values, which then moves for all of them, keeping a gap.
  int32_t valueX = GfxScaleX(kTileValueX);
  for (const uint32_t label : labels) {
    char16_t text[16];
    GuiGetString(label, text, std::size(text));
    // If the column starts at 120 but a label plus the gap reaches 138, the values of all rows
    // start at 138.
    valueX = std::max(valueX, GfxScaleX(kTileLabelX + kValueGap) + painter.Measure(text).Width);
  }

  int32_t y = area.Top;
  // A form with fewer questions leaves the last labels out, and questions beyond the fifth are not
  // shown.
  for (uint32_t row = 0; row < tile.ControlCount && row < std::size(labels); ++row) {
    char16_t prompt[128];
    CopyQuestionPrompt(tile.Question(row), prompt);
    char16_t* parts[3];
    // The split is tried for the processor row alone. parts[1] is read only if at least two parts
    // were found; otherwise the whole prompt is the value.
    const bool secondPart = row == kProcessorRow && UtilStrSplit(prompt, kEngineColumnSeparator, parts, 3) > 1;
    // The next row starts below the height really drawn, so a value that wraps pushes the later
    // rows down.
    y += PaintRow(painter, area, valueX, y, labels[row], secondPart ? parts[1] : prompt) + GfxScaleY(12);
  }
}

GUI_RESULT EasySystemInfoTileProc(GUI_MESSAGE& message) {
  if (message.Id != GUI_MSG_PAINT) return GUI_RESULT_PASS_TO_BASE;
  // The base class paints first and the rows go on top. As it has then had the message, the answer
  // is returned instead of GUI_RESULT_PASS_TO_BASE.
  WndCallBaseClass(GUI_CLASS_SYSTEM_INFO_TILE, &message);
  if (Painter painter(message); painter) PaintSystemInfoTile(painter, *message.Target);
  return message.Answer();
}

}  // namespace

extern constexpr WindowClass kSystemInfoTileClass =
    DefineClass<GUI_CLASS_SYSTEM_INFO_TILE, GUI_CLASS_EASY_TILE>(EasySystemInfoTileProc);
