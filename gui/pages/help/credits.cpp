// GUI_CLASS_CREDITS_PAGE: the open-source libraries in the graphical setup, each with its licence and its address.
#include <algorithm>

#include "gui/controls/buttons/dialog_button.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/dialogs/qr_code.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/help/striped_rows.h"
#include "gui/pages/shared/painter.h"

namespace {

// The two bases lie 0x100 apart, so up to 256 rows fit before a code's id would run into the ids
// of the licence buttons.
constexpr uint32_t GUI_WND_CREDITS_QR_CODE = 0x7700;  // both plus the row
constexpr uint32_t GUI_WND_CREDITS_LICENSE = 0x7800;

// One row of the window. Address becomes the QR code, License is the string id of the button's
// caption, and Notice is the string id of the text that a click on it shows.
struct Library {
  const char16_t* Name;
  const char* Address;
  uint32_t License;
  uint32_t Notice;
};

// None of them is altered.
constexpr Library CREDITS_TABLE[] = {
    {u"lodepng", "https://github.com/lvandeve/lodepng", STR_ZLIB_LICENSE, STR_LODEPNG_LICENSE_TEXT},
    {u"miniz", "https://github.com/richgel999/miniz", STR_MIT_LICENSE, STR_MINIZ_LICENSE_TEXT},
    {u"QR-Code-generator", "https://github.com/nayuki/QR-Code-generator", STR_MIT_LICENSE, STR_QR_CODE_LICENSE_TEXT},
};
constexpr int32_t kRowCount = std::size(CREDITS_TABLE);

// In design pixels.
constexpr int32_t kGap = 24;
constexpr int32_t kTextWidth = 200;
constexpr int32_t kTextBlockHeight = 3 * kDefaultTextSize;  // the name, and below it the button
// From the top of the button down to the bottom of the text block, so a larger value lifts the
// button towards the name.
constexpr int32_t kButtonRise = 28;
// Around a licence button's caption. On a small screen they are kept at their design size in screen pixels, so that the
// button's rounded ends stay clear of the letters.
constexpr GUI_SIZE kButtonPadding = {12, 4};

// The floor for the QR column, used without scaling. Rows keep a usable height even where a code
// reports a size of zero.
constexpr GUI_SIZE kSmallestQrCell = {80, 96};
constexpr uint32_t kLicenseWrapWidth = 60;

// Kept with the window because a Credits object lives for one message only: LayOut stores the
// height and each later paint reads it through RowRect.
struct CREDITS_PAGE_STATE {
  static constexpr uint16_t kClass = GUI_CLASS_CREDITS_PAGE;
  int32_t RowHeight;
};

class Credits : public WindowWith<CREDITS_PAGE_STATE> {
 public:
  using WindowWith::WindowWith;

  // Works in a fixed order. The codes are created first because their sizes decide the row height
  // and the dialog's size, and controls can be placed only once both are settled, since RowRect
  // depends on them.
  void LayOut() {
    GUI_SIZE cell = kSmallestQrCell;
    for (int32_t row = 0; row < kRowCount; ++row) {
      GUI_SIZE size{};
      CreateQrCodeWindow(GUI_WND_CREDITS_QR_CODE + row, &window_, CREDITS_TABLE[row].Address, &size);
      // Keeps the largest width and height of all codes, each with a 16 design pixel margin added,
      // so that one column suits every row.
      cell = {std::max(cell.Width, size.Width + GfxScaleX(16)), std::max(cell.Height, size.Height + GfxScaleX(16))};
    }
    state_.RowHeight = std::max(cell.Height, GfxScaleY(kTextBlockHeight));
    // Three gaps across: before the text, between text and code, and after the code. Down, there
    // is one gap more than there are rows. Unscaled, with three rows of 96, the height is 3 * 96 +
    // 4 * 24 = 384.
    CtlFitAndCenterDialog(&window_, {3 * GfxScaleX(kGap) + GfxScaleX(kTextWidth) + cell.Width,
                                     kRowCount * state_.RowHeight + (kRowCount + 1) * GfxScaleY(kGap)});
    for (int32_t row = 0; row < kRowCount; ++row) PlaceControls(row, cell.Width);
    SetStripePalette(window_, THEME_COLOR_ITEM_BACKGROUND);
    DialogSetDefaultFocus(window_, Find(GUI_WND_CREDITS_LICENSE));
  }

  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    // The base class paints first, so that its background does not cover the stripes and names.
    CallBase(message);
    Painter painter(message);
    for (int32_t row = 0; painter && row < kRowCount; ++row) {
      PaintStripe(&painter, RowRect(row), row);
      const GUI_POINT at = TextOrigin(row);
      painter.Text(at.X, at.Y, CREDITS_TABLE[row].Name, LookOf(window_.Styles[GUI_STATE_NORMAL]).Text);
    }
    return message.Answer();
  }

 private:
  // Rows start one gap below the content's top and repeat at row height plus gap. Unscaled, with a
  // height of 96, row 2 starts at 24 + 2 * 120 = 264.
  GUI_RECT RowRect(int32_t row) const {
    const GUI_RECT content = DialogContentRect(window_);
    const int32_t top = content.Top + GfxScaleY(kGap) + row * (GfxScaleY(kGap) + state_.RowHeight);
    return GUI_RECT::At(content.Left, top, content.Width(), state_.RowHeight);
  }

  GUI_POINT TextOrigin(int32_t row) const {
    const GUI_RECT rect = RowRect(row);
    return {rect.Left + GfxScaleX(kGap), rect.Centre().Y - GfxScaleY(kTextBlockHeight) / 2};
  }

  void PlaceControls(int32_t row, int32_t qrColumnWidth) const {
    const GUI_RECT rect = RowRect(row);
    // Centres the code in its column, whose right edge is one gap inside the row. With a column of
    // 96 and a code of 80, the code starts 88 left of that edge, which leaves 8 on either side.
    if (GUI_WINDOW* code = Find(GUI_WND_CREDITS_QR_CODE + row))
      WndSetPosition(code, rect.Right - GfxScaleX(kGap) - (qrColumnWidth + code->Width()) / 2,
                     rect.Centre().Y - code->Height() / 2);
    const GUI_POINT text = TextOrigin(row);
    const GUI_SIZE caption = TextSize(CREDITS_TABLE[row].License, nullptr);
    const GUI_SIZE padding = {std::max(GfxScaleX(kButtonPadding.Width), kButtonPadding.Width),
                              std::max(GfxScaleY(kButtonPadding.Height), kButtonPadding.Height)};
    CtlCreatePushButton(GUI_WND_CREDITS_LICENSE + row, &window_, text.X,
                        text.Y + GfxScaleY(kTextBlockHeight - kButtonRise), caption.Width + padding.Width,
                        caption.Height + padding.Height, CREDITS_TABLE[row].License);
  }
};

GUI_RESULT CreditsWindowProc(GUI_MESSAGE& message) {
  Credits credits(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: credits.LayOut(); break;
    case GUI_MSG_PAINT: return credits.Paint(message);
    case GUI_MSG_NOTIFY_CLICKED:
      // The subtraction is unsigned, so an id below the base wraps to a huge number and fails the
      // same test as one past the last row. A click from 0x7701, for example, gives 0xFFFFFF01.
      if (const uint32_t row = message.P1.U32() - GUI_WND_CREDITS_LICENSE; row < kRowCount)
        CtlMessageBox(CREDITS_TABLE[row].Notice, STR_LICENSE, kLicenseWrapWidth << MESSAGE_BOX_WRAP_SHIFT);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

// A constexpr object at namespace scope has internal linkage by default; extern makes this one
// visible to other translation units.
extern constexpr WindowClass kCreditsClass = DefineClass<CREDITS_PAGE_STATE, GUI_CLASS_DIALOG>(CreditsWindowProc);
