// What the theme paints itself, by subclassing: the body and title of dialogs, the titles of pages, and the cards that
// the screens' content stands on. Each procedure paints first and then lets the class it wraps paint on top.
#include "platform/theme/palette.h"
#include "platform/theme/theme.h"
#include "record/gui_message_ids.h"

namespace {

// The paint context of one GUI_MSG_PAINT. Rectangles are in the window's client coordinates.
class Canvas {
 public:
  explicit Canvas(GUI_MESSAGE& message) : context_(Toolkit().WndAcquirePaintContext(&message)) {}
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    if (context_ != nullptr) Toolkit().WndReleasePaintContext(context_);
  }

  // False when nothing of the window is to be painted.
  explicit operator bool() const { return context_ != nullptr; }

  void Panel(THEME_IMAGE id, const GUI_RECT& rect) const {
    Toolkit().GfxDrawNineSlice(context_, Toolkit().GfxGetImage(id), &rect, GUI_BLIT_BLEND);
  }

  void Fill(const GUI_RECT& rect, uint32_t color) const { Toolkit().WndFillRect(context_, &rect, color); }

  // At the left of `band`, centred on its height.
  void Title(TextRef text, const GUI_RECT& band, uint32_t color) const {
    constexpr int32_t kFontSize = 28;
    const int32_t size = ScaleY(kFontSize);
    Toolkit().GfxSelectFont(0, size, color, &context_->TextStyle);
    Toolkit().WndDrawTextById(context_, band.Left, band.Top + (band.Height() - size) / 2, text);
  }

 private:
  GUI_PAINT_CONTEXT* context_;
};

GUI_RECT DialogBody(const GUI_RECT& client) { return client.Inflated(-kDialogShadow, -kDialogShadow); }

// A dialog without a title has no band for it.
GUI_RECT DialogContent(const GUI_RECT& client, bool titled) {
  const GUI_RECT body = DialogBody(client);
  const int32_t top = titled ? ScaleY(kDialogTitleHeight + kDialogTitleGap) : ScaleY(kDialogPadding);
  return {body.Left + ScaleX(kDialogPadding), body.Top + top, body.Right - ScaleX(kDialogPadding),
          body.Bottom - ScaleY(kDialogPadding)};
}

void PaintDialog(const Canvas& canvas, const GUI_WINDOW& dialog) {
  canvas.Panel(THEME_IMAGE_DIALOG, dialog.ClientRect());
  if (!dialog.Text) return;
  const GUI_RECT body = DialogBody(dialog.ClientRect());
  const GUI_RECT band = GUI_RECT::At(body.Left, body.Top, body.Width(), ScaleY(kDialogTitleHeight));
  canvas.Title(dialog.Text, band.Inflated(-ScaleX(kDialogPadding), 0), GetColor(THEME_COLOR_DIALOG_TITLE));
  canvas.Fill({band.Left + 1, band.Bottom - 1, band.Right - 1, band.Bottom}, palette::kLine);
}

void PaintPage(const Canvas& canvas, const GUI_WINDOW& page) {
  constexpr GUI_RECT kTitleDivider = GUI_RECT::At(268, 28, 2, 32);  // between the logo and the title
  constexpr GUI_RECT kTitle = {294, 0, 750, 88};
  constexpr GUI_RECT kSheet = {24, 98, 1896, 1030};

  // The other pages bring panels of their own.
  if (page.Id == GUI_WND_FAN_PAGE || page.Id == GUI_WND_SPD_SETUP_PAGE || page.Id == GUI_WND_OPTION_SEARCH) {
    canvas.Panel(THEME_IMAGE_PANEL, Scaled(kSheet));
  }
  // The search names itself in a heading on its sheet, and the update page keeps the title plate of older themes.
  if (!page.Text || page.Id == GUI_WND_OPTION_SEARCH || page.Id == GUI_WND_BIOS_UPDATE_PAGE) return;
  canvas.Fill(Scaled(kTitleDivider), palette::kOutline);
  canvas.Title(page.Text, Scaled(kTitle), GetColor(THEME_COLOR_PAGE_TITLE));
}

// A card is painted when the screen has a child of that class. The cards line up where the children do not quite.
struct Card {
  GUI_CLASS_ID Behind;
  GUI_RECT Design;
};

constexpr Card kCards[] = {
    // Advanced mode.
    {GUI_CLASS_PAGE_LIST, {36, 160, 1406, 914}},
    {GUI_CLASS_HELP_PANEL, {36, 926, 1406, 1052}},
    {GUI_CLASS_CARD_PANEL, {1418, 160, 1880, 914}},
    {GUI_CLASS_PAGE_LIST, {1418, 926, 1880, 1052}},  // for the hot-key buttons
    // Easy mode.
    {GUI_CLASS_SYSTEM_INFO_TILE, {40, 196, 516, 564}},
    {GUI_CLASS_MEMORY_INFO_PANEL, {40, 576, 516, 998}},
    {GUI_CLASS_QUESTION_TILES_PANEL, {528, 196, 1434, 434}},
    {GUI_CLASS_CPU_MODE_TILE, {1446, 196, 1880, 434}},
    {GUI_CLASS_FAN_TILE, {528, 446, 1010, 710}},
    {GUI_CLASS_PERIPHERALS_TILE, {1022, 446, 1434, 710}},
    {GUI_CLASS_BOOT_SEQUENCE_TILE, {1446, 446, 1880, 710}},
    {GUI_CLASS_QUICK_ACCESS_PANEL, {528, 722, 1880, 998}},
};

void PaintCards(const Canvas& canvas, const GUI_WINDOW& screen) {
  for (const GUI_WINDOW* child = screen.FirstChild; child != nullptr; child = child->NextSibling) {
    for (const Card& card : kCards) {
      if (card.Behind == child->Class) canvas.Panel(THEME_IMAGE_PANEL, Scaled(card.Design));
    }
  }
}

template <void (*Paint)(const Canvas&, const GUI_WINDOW&)>
GUI_RESULT UnderlayProc(GUI_MESSAGE& message) {
  if (message.Id == GUI_MSG_PAINT) {
    if (const Canvas canvas(message); canvas) Paint(canvas, *message.Target);
  }
  return GUI_RESULT_PASS_TO_BASE;
}

GUI_RESULT DialogProc(GUI_MESSAGE& message) {
  if (message.Id != GUI_MSG_DIALOG_CLIENT_RECT) return UnderlayProc<PaintDialog>(message);
  GUI_RECT& rect = *message.P1.As<GUI_RECT*>();
  rect = DialogContent(rect, static_cast<bool>(message.Target->Text));
  return message.Answer();
}

struct Subclass {
  GUI_CLASS_ID Of;
  Generation Since;
  GUI_WINDOW_PROC Procedure;
};

constexpr Subclass kSubclasses[] = {
    {GUI_CLASS_DIALOG, Generation::Flat, DialogProc},
    {GUI_CLASS_PAGE, Generation::Current, UnderlayProc<PaintPage>},
    {GUI_CLASS_MAIN_FRAME, Generation::Current, UnderlayProc<PaintCards>},
    {GUI_CLASS_EASY_MODE_PAGE, Generation::Current, UnderlayProc<PaintCards>},
};

}  // namespace

EFI_STATUS InstallChrome() {
  for (const Subclass& subclass : kSubclasses) {
    if (ThemeGeneration() < subclass.Since) continue;
    uint16_t id = 0;
    RETURN_IF_ERROR(Toolkit().WndSubclass(subclass.Procedure, subclass.Of, 0, &id));
  }
  return EFI_SUCCESS;
}
