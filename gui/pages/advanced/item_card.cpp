/*
 * Paints one card of the panel, either a reading with prompt, number, unit and note, or a heading.
 * The card keeps no copy of the reading: a timer runs the question's callback and invalidates the
 * window, and the paint that follows fetches the value and splits it. Headings have no timer and
 * change only when they are painted again. The colours come from the window's style words, where
 * Create stores the palette under states that serve as names for the parts of the card.
 */
#include "gui/pages/advanced/item_card.h"

#include "gui/controls/looks.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/reading_text.h"
#include "lib/strings.h"

namespace {

constexpr uint32_t kRefreshInterval = 500;
constexpr uint32_t kVariantRefreshInterval = 1200;

constexpr int32_t kTop = 4;
constexpr int32_t kPromptFont = 24;
constexpr int32_t kNumberFont = 36;
constexpr int32_t kUnitFont = 24;
constexpr int32_t kNoteFont = 22;
constexpr int32_t kLabelFont = 28;
constexpr int32_t kUnitGap = 4;
constexpr int32_t kUnitDrop = 12;
constexpr int32_t kNoteGap = 8;
constexpr int32_t kRuleInset = 4;

// A card never changes state: the states are its palette, which a theme may rewrite.
constexpr GUI_STATE kValueLook = GUI_STATE_NORMAL;
constexpr GUI_STATE kNoteLook = GUI_STATE_DISABLED;
constexpr GUI_STATE kPromptLook = GUI_STATE_SELECTED;
constexpr GUI_STATE kLabelLook = GUI_STATE_FOCUSED;

constexpr StateLook kPalette[] = {
    {.State = kValueLook, .Text = THEME_COLOR_VALUE},
    {.State = kNoteLook, .Text = THEME_COLOR_VALUE},
    {.State = kPromptLook, .Text = THEME_COLOR_LABEL},
    {.State = kLabelLook, .Text = THEME_COLOR_SECTION_TITLE, .Icon = THEME_IMAGE_RULE},
};

// The caller owns the string. Used as a temporary, it lives to the end of the full statement,
// which is long enough for the drawing and copying calls below.
PoolPtr<char16_t> PromptOf(const QUESTION_INFO& question) {
  return FormFetchString(question.Handle, static_cast<uint16_t>(question.PromptId));
}

// A reading's value word holds its timer.
class ItemCard : public WindowWith<ITEM_CARD_DATA> {
 public:
  using WindowWith::WindowWith;

  void Create() {
    ApplyLooks(&window_, kPalette);
    if (!state_.IsReading()) return;
    // The timer's id has to stay in the value word, since Destroy finds it there to stop the
    // timer.
    window_.Value = WndSetTimer(&window_, gEngine.Variant ? kVariantRefreshInterval : kRefreshInterval);
  }

  void Destroy() const { WndKillTimer(window_.Value.U32()); }

  void Tick() const {
    // Visibility is tested first, so a hidden card does not run the question's callback. A
    // callback that fails leaves the last painted reading on the screen.
    if (WndIsVisible(&window_) && !IsError(FormRunQuestionCallback(Key()))) Invalidate();
  }

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    if (state_.IsReading()) PaintReading(context);
    if (state_.IsLabel()) PaintLabel(context);
  }

 private:
  QUESTION_KEY Key() const { return static_cast<QUESTION_KEY>(state_.Question.Key); }

  // Returns where the text ends.
  int32_t Draw(GUI_PAINT_CONTEXT& context, GUI_POINT at, int32_t font, GUI_STATE look, const char16_t* text) const {
    // A missing part takes no width, so the next one moves up to it, apart from the gap that the
    // caller adds.
    if (TextView(text).empty()) return at.X;
    GfxSetTextStyle(&context, 0, GfxScaleY(font), LookOf(window_.Styles[look]).Text);
    WndDrawText(&context, at.X, at.Y, text);
    return at.X + TextSize(text, &context.TextStyle).Width;
  }

  void PaintReading(GUI_PAINT_CONTEXT& context) const {
    Draw(context, {0, GfxScaleY(kTop)}, kPromptFont, kPromptLook, PromptOf(state_.Question).Get());
    QUESTION_VALUE value = {};
    // If the value cannot be read, the card shows its prompt alone.
    if (IsError(FormGetQuestionValue(Key(), &value, true))) return;
    // The split has to come before the free, because it reads value.Text. The parts are drawn
    // after the free, so ReadingText must not point into that text.
    const ReadingText reading = SplitReading(value.Text);
    FormFreeQuestionValue(&value);

    const int32_t y = GfxScaleY(kTop) + GfxScaleY(kPromptFont);
    // Number, unit and note share one bottom edge in spite of their sizes. Unscaled, y is 28: the
    // number spans 28 to 64, the unit starts at 40 and is 24 high, the note starts at 42 and is 22
    // high.
    const int32_t noteY = y + GfxScaleY(kNumberFont) - GfxScaleY(kNoteFont);
    int32_t x = Draw(context, {0, y}, kNumberFont, kValueLook, reading.Number);
    x = Draw(context, {x + GfxScaleX(kUnitGap), y + GfxScaleY(kUnitDrop)}, kUnitFont, kValueLook, reading.Unit);
    Draw(context, {x + GfxScaleX(kNoteGap), noteY}, kNoteFont, kNoteLook, reading.Note);
  }

  void PaintLabel(GUI_PAINT_CONTEXT& context) const {
    const Look look = LookOf(window_.Styles[kLabelLook]);
    char16_t caption[33];
    // A copied length of 0 means a label without caption, which becomes a thin rule across the
    // middle. In a grouped panel BuildCardGroups hides such cards, so the rule shows only where
    // the theme has no groups.
    if (StrCopy(caption, TextView(PromptOf(state_.Question).Get())) != 0) {
      if (window_.Styles[kLabelLook].Background != 0) GfxDrawSkin(&context, &look.Background, nullptr);
      if (look.HasBorder) GfxDrawSkinBorder(&context, &look.Border, nullptr);
      Draw(context, {0, GfxScaleY(kTop)}, kLabelFont, kLabelLook, caption);
    } else if (look.Icon.Image != nullptr) {
      WndStretchBitmap(&context, look.Icon.Image, kRuleInset, Height() / 2, Width() - 2 * kRuleInset, 1,
                       GUI_BLIT_BLEND);
    }
  }
};

GUI_RESULT ItemCardProc(GUI_MESSAGE& message) {
  ItemCard card(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: card.Create(); break;
    case GUI_MSG_DESTROY: card.Destroy(); break;
    case GUI_MSG_TIMER: card.Tick(); break;
    case GUI_MSG_PAINT: card.Paint(message); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kItemCardClass = DefineClass<ITEM_CARD_DATA, GUI_CLASS_DEFAULT>(ItemCardProc);

// Fetches the prompt afresh on each call and frees it again, so a caller that needs the answer
// often should keep it.
bool ITEM_CARD_DATA::HasCaption() const { return !TextView(PromptOf(Question).Get()).empty(); }
