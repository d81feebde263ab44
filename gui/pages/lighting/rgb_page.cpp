/*
 * Builds the lighting page from a colour section and an effect section, and carries what is chosen
 * there to the LEDs at once and to the lighting form when the page is destroyed. Children report
 * by notification; the page sorts these by child id, updates its shared state and hands the new
 * colour to the other children. While the wheel is dragged only the new-colour readout follows,
 * and the LEDs and the rest catch up at the end. The LED protocol must be found before the page is
 * created, because the layout asks it which form to use.
 */
#include "gui/pages/lighting/rgb_page.h"

#include <algorithm>
#include <span>

#include "gui/controls/buttons/radio_group.h"
#include "gui/controls/dialogs/page.h"
#include "gui/controls/looks.h"
#include "gui/controls/questions/question_value.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/lighting/color_picker.h"
#include "lib/module.h"
#include "lib/protocols.h"
#include "protocol/rgb_led.h"

namespace {

// The lighting form's questions, by their place on it.
enum LIGHTING_QUESTION : uint32_t { LIGHTING_QUESTION_COLOR = 0, LIGHTING_QUESTION_EFFECT = 1 };

constexpr GUI_BOX kColorSection = {72, 165, 1109, 767};  // design pixels
constexpr GUI_BOX kEffectSection = {1200, 165, 656, 767};
constexpr int32_t kSectionInset = 32;  // screen pixels, around the art along the edges
constexpr int32_t kEffectsInset = 32;  // design pixels, inside the inset
constexpr int32_t kTitleIndent = 48;
constexpr int32_t kTabPieces = 9;
constexpr int32_t kReadoutsLeft = 388;  // design pixels

// The field, the swatches and the readouts keep their own size on every screen.
constexpr int32_t kFieldGap = 16;                            // between the field and the readouts
constexpr int32_t kFieldLeft = kColorFieldSide + kFieldGap;  // of the readouts' left edge
constexpr int32_t kFieldBand = kColorFieldSide + 96;         // the field is centred in this much of the section
constexpr int32_t kReadoutCaption = 24;
constexpr int32_t kSwatchSide = 48;
constexpr int32_t kSwatchGap = 16;
constexpr int32_t kSwatchesInset = 112;  // the row of swatches is this much narrower than a readout's frame
constexpr int32_t kRuleGap = 8;

// For art that a theme lacks.
constexpr GUI_SIZE kFallbackFrame = {178, 112};
constexpr GUI_SIZE kFallbackKnob = {26, 32};
constexpr int32_t kFallbackIconHeight = 64;
constexpr int64_t kIconDesignHeight = 768;
constexpr int64_t kIconDesignWidth = 1024;

constexpr GUI_COLOUR kPresets[] = {0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                   0xFF00FFFF, 0xFFFF00DC, 0xFFFFD800, 0xFFFF6A00};

// By the value of the effect option.
constexpr THEME_IMAGE kEffectIcons[] = {
    THEME_IMAGE_EFFECT_STATIC, THEME_IMAGE_EFFECT_PULSE, THEME_IMAGE_EFFECT_FLASH, THEME_IMAGE_EFFECT_DOUBLE_FLASH,
    THEME_IMAGE_EFFECT_CYCLE,  THEME_IMAGE_EFFECT_WAVE,  THEME_IMAGE_EFFECT_OFF,
};

constexpr StateLook kEffectTextLooks[] = {
    {.State = GUI_STATE_ALL, .Text = THEME_COLOR_TEXT},
    {.State = GUI_STATE_DISABLED, .Text = THEME_COLOR_TEXT_DISABLED},
    {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_ACCENT},
    {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_ACCENT},
};

constinit const RGB_LED_PROTOCOL* gLeds = nullptr;  // found at the first opening

struct RGB_PAGE_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_RGB_PAGE;
  uint32_t FormPage;       // the lighting form's page index
  uint32_t QuestionCount;  // visible on that form
  uint32_t Effect;         // the chosen option's position
  GUI_COLOUR Stored;       // in the colour question when the page opened, 0x00RRGGBB
  GUI_COLOUR Current;
  // Compared with Current before sending, so that an unchanged colour is not sent again.
  GUI_COLOUR Shown;  // last sent to the LEDs
  uint64_t EffectTitle;
  // The current colour as the wheel and the brightness control take it.
  HSV Hsv;
  bool Painted;  // notifications that come before the first paint are the layout's own
  bool Dragging;
  // Set once the LED protocol has named a form that exists. Without it there are no question keys
  // to use, so notifications are ignored and nothing is stored.
  bool HasForm;
};

// An image without pixels counts as missing, so the layout still has a usable size to reckon with.
GUI_SIZE SizeOr(THEME_IMAGE id, GUI_SIZE fallback) {
  const GUI_BITMAP* image = GfxFindImage(id);
  return image != nullptr && image->HasPixels() ? image->Size() : fallback;
}

GUI_RECT Section(const GUI_BOX& design) {
  GUI_RECT rect{};
  MakeScaledRect(&rect, &design);
  return rect;
}

class RgbPage : public WindowWith<RGB_PAGE_DATA> {
 public:
  using WindowWith::WindowWith;

  // The order matters: the form's page index must be known before a question key is made, and the
  // stored colour must be read before the picker is created from it. If the LEDs or their form
  // cannot be found, the page keeps its panel and sections but gets no controls from here.
  void LayoutRgbPage() const {
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    GuiGetScreenResolution(&screenWidth, &screenHeight);
    WndSetStateImage(&window_, GUI_STATE_ALL, THEME_IMAGE_PANEL);
    RGB_LED_INFO info = {};
    if (gLeds == nullptr || gLeds->GetInfo(&info) != EFI_SUCCESS) return;
    const uint32_t found = FormFindPageByFormId(info.FormId);
    if (found == 0) return;
    state_.HasForm = true;
    state_.FormPage = QuestionKeyPage(found);
    state_.QuestionCount = QuestionKeyIndex(found);

    QUESTION_INFO effectInfo = {};
    if (FormGetQuestionInfo(Key(LIGHTING_QUESTION_EFFECT), &effectInfo) == EFI_SUCCESS)
      state_.EffectTitle = effectInfo.PromptId;
    CreateEffects(static_cast<int32_t>(screenWidth), static_cast<int32_t>(screenHeight));

    const ScopedQuestionValue colour(Key(LIGHTING_QUESTION_COLOR));
    state_.Stored = state_.Current = static_cast<GUI_COLOUR>(colour.Current);
    // The stored colour counts as already shown, so opening the page sends nothing to the LEDs.
    state_.Shown = state_.Current;
    state_.Hsv = ArgbToHsv(state_.Current);
    CreatePicker();
  }

  void PaintRgbPage(GUI_MESSAGE& message) const {
    if (GUI_PAINT_CONTEXT context; WndBeginPaint(&message, &context)) {
      PaintSection(context, Section(kColorSection), STR_LED_COLOR, /*ruled=*/true);
      PaintSection(context, Section(kEffectSection), TextRef(state_.EffectTitle), /*ruled=*/false);
    }
    // Notified starts to accept messages from here on.
    state_.Painted = true;
    CallBase(message);
  }

  // The value's meaning depends on the sender: an option's position from the effects, an HSV word
  // from the wheel or the brightness control, and an ARGB colour from any other child.
  void Notified(uint32_t child, uint64_t value) const {
    if (!state_.Painted || !state_.HasForm) return;
    if (child == GUI_WND_RGB_EFFECTS) return EffectChosen(static_cast<uint32_t>(value));
    if (child == GUI_WND_RGB_COLOR_FIELD || child == GUI_WND_RGB_BRIGHTNESS) return TriplePicked(child, HSV::Of(value));
    SwatchChosen(child, static_cast<GUI_COLOUR>(value));
  }

  void DragBegan() const { state_.Dragging = true; }

  // A drag that ends outside the wheel leaves the last colour under the pointer, which the LEDs have yet to show.
  void DragEnded() const {
    state_.Dragging = false;
    // If the release is inside the wheel, the field's last pick follows this and updates the other
    // controls as well.
    ShowColour();
  }

  void Activate() const { WndSetFocus(WndFindChild(&window_, GUI_WND_RGB_EFFECTS)); }

  // Runs while the page is being destroyed, before the base class gets the message. The effect is
  // written each time, the colour only if it differs from the one found at opening.
  void Store() const {
    if (!state_.HasForm) return;
    // Both sides are masked because a picked colour is opaque and the stored one has no alpha:
    // 0xFFFF0000 and 0x00FF0000 are the same red and cause no write.
    if ((state_.Current & GUI_COLOUR_RGB_MASK) != (state_.Stored & GUI_COLOUR_RGB_MASK)) {
      ScopedQuestionValue colour(Key(LIGHTING_QUESTION_COLOR));
      colour.Current = state_.Current & GUI_COLOUR_RGB_MASK;
      FormSetQuestionValue(nullptr, &colour);
    }
    ScopedQuestionValue effect(Key(LIGHTING_QUESTION_EFFECT));
    effect.Current = state_.Effect;
    FormSetQuestionValue(nullptr, &effect);
  }

 private:
  // Without the art the height is taken as 32, the same fallback as the title's band in
  // PaintSection.
  static int32_t RuleHeight() { return SizeOr(THEME_IMAGE_SECTION_RULE, {0, kSectionInset}).Height; }
  // The art along the top of a section, with the title on it.
  static int32_t TitleBottom(const GUI_RECT& section) { return section.Top + kSectionInset + RuleHeight(); }

  QUESTION_KEY Key(uint32_t question) const { return MakeQuestionKey(state_.FormPage, question); }
  GUI_WINDOW* Child(uint32_t id) const { return WndFindChild(&window_, id); }

  void CreateEffects(int32_t screenWidth, int32_t screenHeight) const {
    const ScopedQuestionValue effects(Key(LIGHTING_QUESTION_EFFECT));
    state_.Effect = static_cast<uint32_t>(effects.Current);
    const GUI_RECT section = Section(kEffectSection);
    const GUI_RECT inset = section.Inflated(-GfxScaleX(kEffectsInset), -GfxScaleY(kEffectsInset));
    // On a small screen the scaled inset would put the options over the section's title.
    const int32_t top = std::max(inset.Top + GfxScaleY(kEffectsInset), TitleBottom(section) + kRuleGap);
    // Without option texts the group is created with no items, and the icon loop does not run.
    const auto count = static_cast<int32_t>(effects.Options.StringIds != nullptr ? effects.Count : 0);
    GUI_WINDOW* group = CtlCreateRadioGroup(
        GUI_WND_RGB_EFFECTS, &window_, nullptr, inset.Left + GfxScaleX(kEffectsInset), top,
        inset.Width() - GfxScaleX(2 * kEffectsInset), 0, reinterpret_cast<const TextRef*>(effects.Options.StringIds),
        count, static_cast<int32_t>(effects.Current));
    if (group == nullptr) return;
    // The page's default focus is the effect list, the same child that Activate focuses.
    StateOf<PAGE_DATA>(window_).DefaultFocus = group;

    for (int32_t i = 0; i < count; ++i) {
      const uint64_t value = effects.Options.Values[i];
      // The icon table is indexed by the option's value, not by its position. A value past its end
      // leaves that option without an icon.
      if (value >= std::size(kEffectIcons)) continue;
      const GUI_BITMAP* icon = GuiGetThemeProvider() != 0 ? GfxLookupImage(kEffectIcons[value], true) : nullptr;
      const int64_t height = icon != nullptr && icon->HasPixels() ? icon->Height : kFallbackIconHeight;
      // Corrects the height for the screen's shape relative to 1024 by 768, before the usual
      // scaling. On a 1920 by 1080 screen a height of 64 becomes 64 * 1080 * 1024 / 768 / 1920 =
      // 48; on a 4:3 screen it stays 64. The products are 64-bit, and the lower bound of 1 keeps
      // the division valid.
      const auto side = GfxScaleY(static_cast<int32_t>(height * screenHeight * kIconDesignWidth / kIconDesignHeight /
                                                       std::max(screenWidth, 1)));
      WndSendMessage(group, GUI_MSG_RADIO_SET_ICON_SIZE, side, side);
      WndSendMessage3(group, GUI_MSG_RADIO_SET_ITEM_ICON, i, GUI_STATE_ALL, kEffectIcons[value]);
    }
    // Asked for once, after the loop has set the icons and their size.
    WndSendId(group, GUI_MSG_RADIO_LAYOUT);
    ApplyLooks(group, kEffectTextLooks);
  }

  // The field, the readouts and the swatches keep their own size where the section has room for them. On a screen
  // below the setup's own modes it has not: the field then stands just below the title, the second readout moves up
  // into the room that the first keeps empty below its frame, and the swatches shrink to stay inside the section.
  void CreatePicker() const {
    const GUI_RECT section = Section(kColorSection);
    const GUI_RECT inset = section.Inflated(-kSectionInset, -kSectionInset);
    const GUI_SIZE frame = SizeOr(THEME_IMAGE_COLOR_READOUT_FRAME, kFallbackFrame);
    const GUI_SIZE knob = SizeOr(THEME_IMAGE_SLIDER_KNOB, kFallbackKnob);
    const int32_t underTitle = TitleBottom(section) + kRuleGap;

    // On a small screen the scaled column would push the field out of the section.
    const int32_t x = std::max(GfxScaleX(kReadoutsLeft), inset.Left + kFieldLeft);
    // Moves the readouts left to keep the frame inside the section, but by no more than 8 pixels.
    // The field ends 16 pixels before x, so half of the gap remains.
    const int32_t readoutsLeft = std::max(std::min(x, inset.Right - frame.Width), x - kFieldGap / 2);
    // With the fallback sizes this is 112 + 32 + 24 = 168.
    const int32_t readoutHeight = frame.Height + knob.Height + kReadoutCaption;
    int32_t readoutPitch = readoutHeight;
    // With the fallback frame the pitch is (178 - 112) / 7 + 48 = 57, so the row of eight is 7 *
    // 57 + 48 = 447 wide.
    int32_t pitch = (frame.Width - kSwatchesInset) / static_cast<int32_t>(std::size(kPresets) - 1) + kSwatchSide;
    int32_t swatchSide = kSwatchSide;
    const int32_t rowRoom = inset.Right - (x - kFieldLeft);
    if (const int32_t row = static_cast<int32_t>(std::size(kPresets) - 1) * pitch + swatchSide; row > rowRoom) {
      // Eight pitches less one gap must fit the room. With 400 pixels the pitch is 408 / 8 = 51
      // and the side 43, and the row takes 7 * 51 + 43 = 400.
      pitch = (rowRoom + kSwatchGap / 2) / static_cast<int32_t>(std::size(kPresets));
      swatchSide = pitch - kSwatchGap / 2;
    }
    // Above the rule where there is room, and else below the title, with the rule moved down.
    const int32_t lowest = inset.Bottom - RuleHeight() - kRuleGap - (2 * readoutHeight + kSwatchGap + swatchSide);
    // The two readouts meet at the middle of the section unless that would push the swatches onto
    // the rule. The title has the last word, so top may still end up below the lowest place
    // wanted; the compact test catches what then runs past the section.
    int32_t top = std::max(std::min(section.Top + section.Height() / 2 - readoutHeight, lowest), underTitle);
    int32_t fieldTop = std::max(section.Top + (section.Height() - kFieldBand) / 2, underTitle);
    const bool compact = top + 2 * readoutHeight + kSwatchGap + swatchSide > inset.Bottom;
    if (compact) {
      // The second readout overlaps the first by the height of a caption.
      readoutPitch = readoutHeight - kReadoutCaption;
      top = fieldTop = underTitle;
    }
    // The lower of the second readout's frame and the field decides, since in the compact layout
    // either can reach further down.
    const int32_t swatchesTop =
        std::max(top + readoutPitch + readoutHeight - kReadoutCaption, fieldTop + kColorFieldSide) + kSwatchGap / 2;
    // Takes the height that is left, but does not go below 24 pixels.
    if (swatchesTop + swatchSide > inset.Bottom) swatchSide = std::max(inset.Bottom - swatchesTop, kSwatchSide / 2);

    const HSV hsv = state_.Hsv;
    if (GUI_WINDOW* field = WndCreate(GUI_WND_RGB_COLOR_FIELD, &window_, x - kFieldLeft, fieldTop, kColorFieldSide,
                                      kColorFieldSide, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_COLOR_FIELD))
      WndSetValue(field, hsv.Word());

    const TextRef captions[] = {STR_CURRENT, STR_NEW};
    for (uint32_t i = 0; i < std::size(captions); ++i) {
      GUI_WINDOW* readout =
          WndCreate(GUI_WND_RGB_CURRENT + i, &window_, readoutsLeft, top + static_cast<int32_t>(i) * readoutPitch,
                    frame.Width, readoutHeight, captions[i], GUI_FLAG_VISIBLE, GUI_CLASS_COLOR_READOUT);
      // Both readouts start from the stored colour. Later only the new one gets other values; the
      // current one keeps this for comparison.
      WndSetValue(readout, state_.Stored);
    }

    // The usual layout places the row under the full height of both readouts, the compact one at
    // the place worked out above.
    const int32_t swatchesAt = compact ? swatchesTop : top + 2 * readoutHeight + kSwatchGap;
    for (uint32_t i = 0; i < std::size(kPresets); ++i) {
      GUI_WINDOW* swatch =
          WndCreate(GUI_WND_RGB_SWATCH + i, &window_, x - kFieldLeft + static_cast<int32_t>(i) * pitch, swatchesAt,
                    swatchSide, swatchSide, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_COLOR_SWATCH);
      WndSetValue(swatch, kPresets[i]);
    }
  }

  void PaintSection(GUI_PAINT_CONTEXT& context, const GUI_RECT& rect, TextRef title, bool ruled) const {
    const Look look = LookOf(window_.Styles[GUI_STATE_NORMAL]);
    GfxDrawSkinStretched(&context, &look.Background, &rect);
    const GUI_RECT inset = rect.Inflated(-kSectionInset, -kSectionInset);
    const GUI_RECT saved = context.Clip;
    // Pieces are drawn whole until they pass the right edge, so the clip has to cut the last one.
    // It is in screen coordinates, and the old clip is put back at the end.
    context.Clip = context.Clip.Intersection(WndClientToScreenRect(&window_, inset));

    const GUI_BITMAP* piece = GfxFindImage(THEME_IMAGE_SECTION_TAB);
    const GUI_BITMAP* end = GfxFindImage(THEME_IMAGE_SECTION_TAB_END);
    const GUI_BITMAP* rule = GfxFindImage(THEME_IMAGE_SECTION_RULE);
    int32_t x = inset.Left;
    // Draws at x and moves x on by the image's width. The loops that tile the rule end only
    // because a width above zero is checked beforehand.
    const auto put = [&](const GUI_BITMAP* image, int32_t y) {
      WndDrawBitmap(&context, image, x, y, GUI_BLIT_BLEND);
      x += image->Width;
    };
    if (piece != nullptr && end != nullptr && piece->Width > 0) {
      // A narrow section keeps the tab's slanted end, and some of the rule after it.
      const int32_t pieces = std::clamp((inset.Width() - end->Width) / piece->Width - 1, 1, kTabPieces);
      for (int32_t i = 0; i < pieces; ++i) put(piece, inset.Top);
      put(end, inset.Top);
    }
    const bool tiles = rule != nullptr && rule->Width > 0;
    while (tiles && x < inset.Right) put(rule, inset.Top);

    const int32_t band = tiles ? rule->Height : kSectionInset;
    GfxSetTextSize(&context, GfxScaleY(kDefaultTextSize));
    GfxSetTextColour(&context, GuiGetThemeColor(THEME_COLOR_TEXT));
    if (title) {
      const GUI_SIZE size = TextSize(title, &context.TextStyle);
      WndDrawTextById(&context, rect.Left + kTitleIndent, inset.Top + (band - size.Height) / 2, title);
    }
    if (ruled && tiles) {
      int32_t y = inset.Bottom - 2 * rule->Height;
      // The first swatch has the base id with index 0. Its bottom edge pushes the rule down until
      // the rule's lower edge is at least 8 pixels below the swatches. Without swatches the rule
      // keeps its usual place.
      if (const GUI_WINDOW* swatch = Child(GUI_WND_RGB_SWATCH))
        y = std::max(y, swatch->Rect.Bottom + kRuleGap - rule->Height);
      for (x = inset.Left; x < inset.Right;) put(rule, y);
    }
    context.Clip = saved;
  }

  void ShowColour() const {
    if (state_.Current == state_.Shown) return;
    state_.Shown = state_.Current;
    gLeds->SetColor(state_.Current);
  }

  // The position is kept for Store, while the LEDs are given the option's value, looked up from
  // the question. A position without a value is kept but not sent.
  void EffectChosen(uint32_t position) const {
    if (position == state_.Effect) return;
    state_.Shown = state_.Current;
    // Sent even if the LEDs already have this colour, and ahead of the effect, so Shown is brought
    // up to date by hand.
    gLeds->SetColor(state_.Current);
    state_.Effect = position;
    const ScopedQuestionValue effects(Key(LIGHTING_QUESTION_EFFECT));
    if (position < effects.Count && effects.Options.Values != nullptr)
      gLeds->SetEffect(static_cast<uint8_t>(effects.Options.Values[position]));
  }

  void TriplePicked(uint32_t sender, HSV hsv) const {
    state_.Hsv = hsv;
    state_.Current = HsvToArgb(hsv);
    WndSetValue(Child(GUI_WND_RGB_NEW), state_.Current);
    // Everything after this is left until the drag is over; the new-colour readout has already
    // been updated.
    if (state_.Dragging) return;
    for (const uint32_t id : {GUI_WND_RGB_COLOR_FIELD, GUI_WND_RGB_BRIGHTNESS}) {
      // The sender already holds this triple, so only the other control is told.
      if (id != sender) WndSetValue(Child(id), hsv.Word());
    }
    PassOnColour(sender, /*withNew=*/false);
  }

  void SwatchChosen(uint32_t sender, GUI_COLOUR colour) const {
    if (colour == state_.Current) return;
    state_.Hsv = ArgbToHsv(colour);
    // Keeps the preset itself instead of converting back from the triple, which would round:
    // 0xFF00FF00 has hue 85, and that gives 0xFF03FF00.
    state_.Current = colour;
    for (const uint32_t id : {GUI_WND_RGB_COLOR_FIELD, GUI_WND_RGB_BRIGHTNESS})
      WndSetValue(Child(id), state_.Hsv.Word());
    PassOnColour(sender, /*withNew=*/true);
  }

  // Hands the ARGB colour to the controls that show it, leaving out the sender, and then to the
  // LEDs. TriplePicked passes false for withNew because it has set that readout itself.
  void PassOnColour(uint32_t sender, bool withNew) const {
    const auto give = [&](uint32_t id) {
      if (id != sender) WndSetValue(Child(id), state_.Current);
    };
    give(GUI_WND_RGB_PREVIEW);
    if (withNew) give(GUI_WND_RGB_NEW);
    for (uint32_t i = 0; i < kRgbValueBoxCount; ++i) give(GUI_WND_RGB_VALUE_BOX + i);
    GUI_WINDOW* current = Child(GUI_WND_RGB_CURRENT);
    // If the readout does not exist, the whole desktop is redrawn instead.
    WndInvalidate(current != nullptr ? current : gWindows.Desktop);
    ShowColour();
  }
};

GUI_RESULT RgbLightingPageProc(GUI_MESSAGE& message) {
  const RgbPage page(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE:
      // The base class must create its part first, as the layout adds children and sets the
      // default focus in the page's own data. Returning handled keeps the base from getting the
      // message a second time.
      WndCallBaseClass(GUI_CLASS_RGB_PAGE, &message);
      page.LayoutRgbPage();
      return GUI_RESULT_HANDLED;
    case GUI_MSG_PAINT: page.PaintRgbPage(message); return message.Answer();
    case GUI_MSG_NOTIFY_SELECTION: page.Notified(message.P1.U32(), message.P2); break;
    case GUI_MSG_NOTIFY_DRAG_BEGIN: page.DragBegan(); break;
    case GUI_MSG_NOTIFY_DRAG_END: page.DragEnded(); break;
    case GUI_MSG_ACTIVATE: page.Activate(); break;
    // The answers are stored while the page's state still exists; the base class gets the message
    // afterwards.
    case GUI_MSG_DESTROY: page.Store(); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kRgbPageClass = DefineClass<RGB_PAGE_DATA, GUI_CLASS_PAGE>(RgbLightingPageProc);

EFI_STATUS OpenRgbLightingPage() {
  // Only one lighting page may be open, and asking again leaves the open one as it is.
  if (WndPageOrDesktop()->Id == GUI_WND_RGB_PAGE) return EFI_ALREADY_STARTED;
  // A failed search returns its error before a window is created, and the next opening searches
  // again. Once found, the protocol is kept for later openings.
  if (gLeds == nullptr) gLeds = TRY(LocateProtocol<RGB_LED_PROTOCOL>(gRgbLedProtocolGuid));
  const GUI_WINDOW* page =
      WndCreate(GUI_WND_RGB_PAGE, gWindows.Desktop, 0, 0, 0, 0, STR_GLIMMORA, GUI_FLAG_VISIBLE, GUI_CLASS_RGB_PAGE);
  return page != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
