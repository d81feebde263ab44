// Measures what a message box has to show and stacks it: icon and text, sub-caption, QR code, footer, buttons, and
// above or below those the list of changes.
#include <algorithm>

#include "gui/controls/dialogs/change_list.h"
#include "gui/controls/dialogs/column_table.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/message_box_window.h"
#include "gui/controls/dialogs/qr_code.h"
#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kQrCodeId = 768;

// In design pixels.
constexpr int32_t kPadding = 4;
constexpr int32_t kGap = 8;
constexpr int32_t kParagraphGap = 24;

constexpr DialogButton kOk = {MESSAGE_BOX_BUTTON_OK, STR_OK};
constexpr DialogButton kCancel = {MESSAGE_BOX_BUTTON_CANCEL, STR_CANCEL};
constexpr DialogButton kYes = {MESSAGE_BOX_BUTTON_YES, STR_YES};
constexpr DialogButton kNo = {MESSAGE_BOX_BUTTON_NO, STR_NO};

struct ButtonSet {
  MESSAGE_BOX_FLAGS Flags;
  size_t Count;
  DialogButton Buttons[3];
};

constexpr ButtonSet kButtonSets[] = {
    {MESSAGE_BOX_OK, 1, {kOk}},
    {MESSAGE_BOX_OK_CANCEL, 2, {kOk, kCancel}},
    {MESSAGE_BOX_YES_NO, 2, {kYes, kNo}},
    {MESSAGE_BOX_YES_NO_CANCEL, 3, {kYes, kNo, kCancel}},
    {MESSAGE_BOX_PROCEED_DISCARD,
     2,
     {{MESSAGE_BOX_BUTTON_PROCEED, STR_PROCEED_FURTHER}, {MESSAGE_BOX_BUTTON_DISCARD, STR_DISCARD}}},
    {MESSAGE_BOX_GOT_IT, 1, {{MESSAGE_BOX_BUTTON_GOT_IT, STR_GOT_IT}}},
};

std::span<const DialogButton> ButtonsOf(const MESSAGE_BOX_DATA& box) {
  if (box.CaptionCount > 0) return {box.Captions, box.CaptionCount};
  for (const ButtonSet& set : kButtonSets) {
    if (set.Flags == (box.Flags & MESSAGE_BOX_BUTTONS_MASK)) return {set.Buttons, set.Count};
  }
  return {};
}

const GUI_BITMAP* IconOf(uint32_t flags) {
  switch (flags & MESSAGE_BOX_ICON_MASK) {
    case MESSAGE_BOX_ICON_WARNING: return GfxGetImage(THEME_IMAGE_MESSAGE_WARNING);
    case MESSAGE_BOX_ICON_QUESTION: return GfxGetImage(THEME_IMAGE_MESSAGE_QUESTION);
    case MESSAGE_BOX_ICON_INFORMATION: return GfxGetImage(THEME_IMAGE_MESSAGE_INFORMATION);
    default: return nullptr;
  }
}

GUI_SIZE Measure(const char16_t* text, const GUI_TEXT_STYLE& font) {
  GUI_SIZE size{};
  if (text != nullptr) GfxMeasureText(text, &font, &size);
  return size;
}

class Layout : public WindowWith<MESSAGE_BOX_DATA> {
 public:
  explicit Layout(GUI_WINDOW& window)
      : WindowWith(window),
        buttons_(ButtonsOf(state_)),
        row_(buttons_, state_.CaptionCount > 0 ? ButtonRow::Widths::ByCaption : ButtonRow::Widths::Standard),
        origin_(DialogContentRect(window).Origin()),
        largestWidth_(DialogLargestContentSize(window).Width) {}

  void Build() {
    SelectFonts();
    state_.Icon = IconOf(state_.Flags);
    if (state_.Icon != nullptr) icon_ = state_.Icon->Size();
    WrapTexts();
    text_ = MeasureMainText();
    subCaption_ = Measure(state_.SubCaption, smallFont_);
    footer_ = Measure(state_.Footer, window_.TextStyle);
    CreateQrCode();
    LoadChanges();
    width_ = DialogFittedContentSize(window_, {NeededWidth(), 0}).Width;

    y_ = origin_.Y + gap_;
    PlaceIconAndText();
    PlaceExtras();
    if (Content() == MESSAGE_BOX_CHANGES_ONLY) PlaceChanges();
    PlaceButtons();
    if (Content() == MESSAGE_BOX_WITH_CHANGES) PlaceChanges();
    CtlFitAndCenterDialog(&window_, {width_, y_ - origin_.Y});
  }

 private:
  uint32_t Content() const { return state_.Flags & MESSAGE_BOX_CONTENT_MASK; }
  bool IconAbove() const { return (state_.Flags & MESSAGE_BOX_ICON_ABOVE) != 0; }
  int32_t Centred(int32_t width) const { return origin_.X + (width_ - width) / 2; }
  // What the icon takes from the text's line.
  int32_t IconIndent() const { return state_.Icon != nullptr && !IconAbove() ? icon_.Width + padding_ : 0; }
  int32_t BlockWidth() const { return std::max(icon_.Width, IconIndent() + text_.Width); }

  void SelectFonts() {
    const GUI_COLOUR colour = GuiGetThemeColor(THEME_COLOR_TEXT);
    GfxSelectFont(0, GfxScaleY(kDefaultTextSize), colour, &window_.TextStyle);
    GfxSelectFont(0, GfxScaleY(kSubCaptionFontSize), colour, &smallFont_);
  }

  // Without a wrap width, only lines that would leave the screen are broken.
  void WrapTexts() const {
    const auto steps = static_cast<uint8_t>(state_.Flags >> MESSAGE_BOX_WRAP_SHIFT);
    if (steps == 0 && Content() == MESSAGE_BOX_COLUMNS) return;
    const int32_t room = largestWidth_ - IconIndent() - 2 * padding_;
    const int32_t width = steps != 0 ? std::min(room, GfxScaleY(kDefaultTextSize) * steps / 2) : room;
    UtilWrapText(state_.Text, MessageBoxText::kCapacity, width, &window_.TextStyle);
    UtilWrapText(state_.SubCaption, MessageBoxText::kCapacity, width, &smallFont_);
    UtilWrapText(state_.Footer, MessageBoxText::kCapacity, room, &window_.TextStyle);
  }

  GUI_SIZE MeasureMainText() const {
    if (state_.Seconds > 0) {
      char16_t text[kCountdownTextSize];
      FormatCountdown(text, state_.Text, state_.Seconds);
      return Measure(text, window_.TextStyle);
    }
    if (Content() == MESSAGE_BOX_COLUMNS) {
      if (auto table = PoolPtr<MESSAGE_BOX_COLUMN_TABLE>::Allocate()) {
        state_.Table = table->Release();
        state_.Table->BuildColumnTextPanel(state_.Text, window_.TextStyle);
        return state_.Table->Size();
      }
    }
    return Measure(state_.Text, window_.TextStyle);
  }

  // It keeps its white margin: against a dark dialog, scanners do not find the symbol.
  void CreateQrCode() {
    qrCode_ = CreateQrCodeWindow(kQrCodeId, &window_, state_.QrText, &qrSize_);
    WndSetStateBorder(qrCode_, GUI_STATE_ALL, 1, GuiGetThemeColor(THEME_COLOR_DIALOG_TEXT));
  }

  void LoadChanges() const {
    if (Content() != MESSAGE_BOX_WITH_CHANGES && Content() != MESSAGE_BOX_CHANGES_ONLY) return;
    state_.Changes = ChangeList::FromJournal(/*withCaption=*/Content() == MESSAGE_BOX_WITH_CHANGES).Release();
    if (state_.Changes != nullptr && Content() == MESSAGE_BOX_CHANGES_ONLY) window_.Text = STR_LAST_MODIFIED;
  }

  int32_t NeededWidth() const {
    const int32_t title = DialogTitleWidth(window_);
    const int32_t changes = state_.Changes != nullptr ? std::min(state_.Changes->Size().Width, largestWidth_) : 0;
    return std::max({2 * padding_ + std::max({row_.Width(), BlockWidth(), title}), subCaption_.Width, qrSize_.Width,
                     footer_.Width, changes});
  }

  void PlaceIconAndText() {
    if (IconAbove()) {
      state_.IconPosition = {Centred(icon_.Width), y_};
      if (state_.Icon != nullptr) y_ += icon_.Height + gap_;
      state_.TextPosition = {origin_.X, y_};
      y_ += text_.Height + gap_;
      return;
    }
    const int32_t x = Centred(BlockWidth());
    const int32_t height = std::max(icon_.Height, text_.Height);
    state_.IconPosition = {x, y_ + (height - icon_.Height) / 2};
    state_.TextPosition = {x + IconIndent(), y_ + (height - text_.Height) / 2};
    y_ += height + gap_;
  }

  // Makes room for one more paragraph and returns its top.
  int32_t AddParagraph(int32_t height) {
    const int32_t top = y_ + GfxScaleY(kParagraphGap);
    y_ = top + height + gap_;
    return top;
  }

  void PlaceExtras() {
    if (state_.SubCaption != nullptr) {
      // In line with the text, unless that would push it out of the box.
      const int32_t x = std::min(state_.TextPosition.X, origin_.X + width_ - subCaption_.Width);
      state_.SubCaptionPosition = {x, AddParagraph(subCaption_.Height)};
    }
    if (qrCode_ != nullptr) {
      const int32_t nudge = state_.Footer != nullptr ? GfxScaleY(kPadding) : 0;
      WndSetPosition(qrCode_, Centred(qrSize_.Width), AddParagraph(qrSize_.Height) + nudge);
    }
    if (state_.Footer != nullptr) {
      const int32_t underQrCode = y_ + GfxScaleY(kPadding);
      const int32_t top = AddParagraph(footer_.Height);
      state_.FooterPosition = {Centred(footer_.Width), qrCode_ != nullptr ? underQrCode : top};
    }
  }

  void PlaceChanges() {
    if (state_.Changes == nullptr) return;
    state_.Changes->BuildChangeListPanel(window_, {origin_.X, y_}, width_);
    y_ += state_.Changes->Size().Height;
  }

  void PlaceButtons() {
    row_.Create(window_, origin_.X, y_, width_);
    y_ += row_.Height() + gap_;
    if (buttons_.empty()) {
      // Or keys would go on reaching the window behind the box.
      DialogSetDefaultFocus(window_, &window_);
      return;
    }
    const size_t index = state_.Flags >> MESSAGE_BOX_DEFAULT_BUTTON_SHIFT & MESSAGE_BOX_DEFAULT_BUTTON_MASK;
    state_.DefaultButtonId = GUI_WND_DIALOG_FIRST_BUTTON + buttons_[index < buttons_.size() ? index : 0].Number;
    DialogSetDefaultFocus(window_, WndFindChild(&window_, state_.DefaultButtonId));
  }

  const std::span<const DialogButton> buttons_;
  const ButtonRow row_;
  const GUI_POINT origin_;
  const int32_t largestWidth_;
  const int32_t padding_ = GfxScaleX(kPadding);
  const int32_t gap_ = GfxScaleY(kGap);

  GUI_TEXT_STYLE smallFont_{};
  GUI_SIZE icon_{};
  GUI_SIZE text_{};
  GUI_SIZE subCaption_{};
  GUI_SIZE footer_{};
  GUI_SIZE qrSize_{};
  GUI_WINDOW* qrCode_ = nullptr;
  int32_t width_ = 0;
  int32_t y_ = 0;  // where the next piece goes
};

}  // namespace

void BuildMessageBoxLayout(GUI_WINDOW& box) { Layout(box).Build(); }
