// GUI_CLASS_CPU_MODE_TILE: the processor's operating mode. Depending on the questions that the engine names, it shows
// those of a stacked-cache processor, a stack of boost questions, or one button for each option of the mode question.
#include <algorithm>

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/buttons/push_button.h"
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/questions/question_control.h"
#include "gui/controls/questions/question_value.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/blit.h"
#include "gui/engine/raster/fill.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/shared/painter.h"
#include "gui/pages/shared/question_text.h"
#include "lib/strings.h"

namespace {

enum GUI_CPU_MODE_WINDOW : uint32_t {
  GUI_WND_CPU_MODE_OPTION = 0x20221212,  // plus the option's value
  GUI_WND_CPU_MODE_QUESTION = 0x20240925,
  GUI_WND_CPU_MODE_X3D = 0x20241016,
  GUI_WND_CPU_MODE_SECOND_X3D = 0x20241017,
  GUI_WND_CPU_MODE_NOTICE = 0x20241079,
};

struct CpuModeState {
  static constexpr uint16_t kClass = GUI_CLASS_CPU_MODE_TILE;
  QUESTION_KEY X3d;
  QUESTION_KEY SecondX3d;
  QUESTION_KEY Mode;
  QUESTION_KEY BoostA;
  QUESTION_KEY BoostB;
};

int64_t SignedQuery(ENGINE_NUMBER number) { return static_cast<int64_t>(EngineQuery(number)); }

void PaintBadgeImage() {
  GUI_BITMAP* badge = GfxFindImage(THEME_IMAGE_CPU_MODE_HEADING);
  if (badge == nullptr) return;
  GfxFillRect(badge, nullptr,
              GuiGetThemeMetric(THEME_METRIC_BADGE_COLOR, GuiGetThemeColor(THEME_COLOR_BADGE_BACKGROUND)));
  if (const GUI_BITMAP* plate = GfxFindImage(THEME_IMAGE_TITLE_PLATE))
    GfxStretchRect(badge, plate, badge->Bounds(), plate->Bounds(), nullptr, GUI_BLIT_BLEND);
  const char16_t* words = GetOwnString(STR_STACKED_CACHE_CPU);
  GUI_TEXT_STYLE style{};
  GfxSelectFont(0, GfxScaleY(30), GuiGetThemeColor(THEME_COLOR_PAGE_TITLE), &style);
  const GUI_SIZE size = TextSize(words, &style);
  GfxDrawText(badge, (badge->Width - size.Width) / 2, (badge->Height - size.Height) / 2, words, &style, nullptr);
}

void ShowCpuModeNotice(QUESTION_KEY question) {
  constexpr size_t kCapacity = 8192;
  QUESTION_INFO info;
  if (IsError(FormGetQuestionInfo(question, &info))) return;
  const PoolPtr<char16_t> help = FormFetchString(info.Handle, static_cast<uint16_t>(info.HelpId));
  const auto text = PoolArray<char16_t>::Allocate(kCapacity);
  if (!help || !text) return;
  char16_t* paragraphs[8];
  for (const char16_t* paragraph : std::span(paragraphs, UtilStrSplit(help.Get(), u'\n', paragraphs, 8))) {
    StrAppend(*text, paragraph);
    StrAppend(*text, u"\n\n");
  }
  UtilWrapText(text->data(), kCapacity, GfxScaleX(540), nullptr);
  CtlMessageBox(text->data(), STR_IMPORTANT_NOTICE, MESSAGE_BOX_ICON_INFORMATION | MESSAGE_BOX_ICON_ABOVE);
}

class CpuModeTile : public EasyTileWith<CpuModeState> {
 public:
  using EasyTileWith::EasyTileWith;

  void Create() {
    CpuModeFindX3dQuestion();
    if (!IsSupported()) return;
    state_.Mode = FormFindQuestionKey(EngineQuery(ENGINE_QUERY_CPU_MODE_STATE));
    CpuModeFindBoostQuestions();
    LayOut();
  }

  GUI_RESULT Resize(GUI_MESSAGE& message) const {
    CallBase(message);
    DestroyTileChildren(window_);
    if (IsSupported()) LayOut();
    return GUI_RESULT_HANDLED;
  }

  GUI_RESULT Paint(GUI_MESSAGE& message) const {
    CallBase(message);
    if (Painter painter(message); painter)
      IsSupported() ? PaintHeading(painter) : painter.Image(THEME_IMAGE_CPU_MODE_ABSENT, ClientRect());
    return message.Answer();
  }

  void Clicked(uint32_t id) const {
    if (id == GUI_WND_CPU_MODE_NOTICE) return ShowCpuModeNotice(state_.X3d);
    SelectCpuModeOption(id - GUI_WND_CPU_MODE_OPTION);
    SyncCpuModeButtons();
  }

  void SyncCpuModeButtons() const {
    if (state_.X3d != 0 || state_.Mode == 0) return;
    const ScopedQuestionValue value(state_.Mode);
    const bool usable = QuestionIsFreeOf(state_.Mode, kQuestionUnusable);
    for (uint64_t i = 0; i < OptionCount(value); ++i) {
      GUI_WINDOW* button = WndFindChild(&window_, GUI_WND_CPU_MODE_OPTION + value.Options.Values[i]);
      if (button == nullptr) continue;
      button->Value = i == value.Current;
      WndEnable(button, usable && (value.Options.Marks[i] & kQuestionUnusable) == 0);
    }
    MarkDirty();
  }

 private:
  static uint64_t OptionCount(const QUESTION_VALUE& value) {
    return value.Kind == QUESTION_KIND_ONE_OF || value.Kind == QUESTION_KIND_CHECK ? value.Count : 0;
  }
  static int32_t LayoutTop() { return GfxScaleY(gTheme.Modern ? 48 : 56); }
  static int32_t RowWidth() { return GfxScaleX(ImageSize(THEME_IMAGE_CPU_MODE_HEADING).Width - 16); }

  bool IsSupported() const { return state_.X3d != 0 || EngineQuery(ENGINE_QUERY_CPU_MODE_SUPPORTED) != 0; }

  // Either value holds a form key, and perhaps a second one in its upper half.
  void CpuModeFindX3dQuestion() {
    for (const ENGINE_NUMBER number : {ENGINE_QUERY_CPU_MODE_QUESTION, ENGINE_QUERY_CPU_MODE_FLAG}) {
      const int64_t keys = SignedQuery(number);
      const QUESTION_KEY key = keys < 0 ? 0 : FormFindQuestionKey(static_cast<uint32_t>(keys));
      if (!QuestionIsFreeOf(key, number == ENGINE_QUERY_CPU_MODE_QUESTION ? QUESTION_ACCESS_SUPPRESSED : 0)) continue;
      state_.X3d = key;
      state_.SecondX3d = FormFindQuestionKey(keys >> 32);
      return PaintBadgeImage();
    }
  }

  void CpuModeFindBoostQuestions() {
    const auto find = [](ENGINE_NUMBER number) {
      return SignedQuery(number) > 0 ? FormFindQuestionKey(EngineQuery(number)) : 0;
    };
    const QUESTION_KEY first = find(ENGINE_QUERY_CPU_MODE_QUESTION_A);
    if (first == 0) return;
    if (QuestionIsFreeOf(first, kQuestionUnusable)) state_.BoostA = first;
    state_.BoostB = find(ENGINE_QUERY_CPU_MODE_QUESTION_B);
  }

  void LayOut() const {
    if (state_.BoostA != 0) return LayoutCpuModeQuestions();
    state_.X3d != 0 ? LayoutCpuModeX3d() : LayoutCpuModeButtons();
  }

  void LayoutCpuModeX3d() const {
    const int32_t width = RowWidth();
    const int32_t height = 2 * GfxScaleY(32);
    const int32_t rows = state_.SecondX3d != 0 ? 2 : 1;
    const int32_t gap = (Height() - rows * height - LayoutTop()) / (rows + 1);
    const int32_t x = (Width() - width) / 2;
    const int32_t y = LayoutTop() + gap;
    const QUESTION_EDITOR_STYLE style = rows == 1 ? QUESTION_EDITOR_FULL_WIDTH : QUESTION_EDITOR_BUTTON;
    CtlCreateQuestionControl(GUI_WND_CPU_MODE_X3D, &window_, state_.X3d, x, y, width, height, width / 2, style);
    if (rows == 2) {
      if (GUI_WINDOW* second = CtlCreateQuestionControl(GUI_WND_CPU_MODE_SECOND_X3D, &window_, state_.SecondX3d, x,
                                                        y + height + gap, width, height, width / 2, style))
        WndPostId(second, GUI_MSG_REFRESH);
    }
    if (SignedQuery(ENGINE_QUERY_CPU_MODE_QUESTION) < 0) return;
    GUI_WINDOW* notice = CtlCreateImageButton(GUI_WND_CPU_MODE_NOTICE, &window_, GfxScaleX(360), GfxScaleY(10),
                                              GfxScaleX(32), GfxScaleY(32));
    WndSetStateIcon(notice, GUI_STATE_ALL, THEME_IMAGE_NOTICE);
    WndSetStateBorder(notice, GUI_STATE_ALL, 0, 0);
  }

  void LayoutCpuModeQuestions() const {
    const QUESTION_KEY all[] = {state_.BoostB, state_.Mode, state_.BoostA};
    const std::span keys = std::span(all).subspan(state_.BoostB != 0 ? 0 : 1);
    const auto rows = static_cast<int32_t>(keys.size());
    const int32_t margin = GfxScaleX(EasyTileFrameLines() + 10);
    const int32_t width = Width() - 2 * margin;
    const int32_t height = GfxScaleY(32) * 3 / 2;
    const int32_t top = gTheme.CompactHeader || state_.BoostB == 0 ? LayoutTop() : 0;
    const int32_t gap = (Height() - rows * height - top) / (rows + 1);
    int32_t y = top + gap;
    for (const QUESTION_KEY key : keys) {
      if (key != 0) {
        CtlCreateQuestionControl(GUI_WND_CPU_MODE_QUESTION, &window_, key, margin, y, width, height, width / 2,
                                 QUESTION_EDITOR_FULL_WIDTH);
      }
      y += height + gap;
    }
  }

  void LayoutCpuModeButtons() const {
    const ScopedQuestionValue value(state_.Mode);
    const auto count = static_cast<int32_t>(OptionCount(value));
    const int32_t height = GfxScaleY(28);
    const int32_t gap = std::max((Height() - LayoutTop() - count * height) / (count + 1), 0);
    for (int32_t i = 0; i < count; ++i) {
      WndCreate(GUI_WND_CPU_MODE_OPTION + value.Options.Values[i], &window_, (Width() - RowWidth()) / 2,
                LayoutTop() + gap + i * (height + gap), RowWidth(), height, value.Options.StringIds[i],
                GUI_FLAG_CONTROL, GUI_CLASS_CPU_MODE_OPTION_BUTTON);
    }
    SyncCpuModeButtons();
  }

  void SelectCpuModeOption(uint32_t optionValue) const {
    ENGINE_CONTROL_OBJECT* control = state_.Mode != 0 ? FormGetPageControl(state_.Mode) : nullptr;
    if (control == nullptr || control->Record.Type != ENGINE_CONTROL_ONE_OF) return;
    if (IsError(LoadOptionList(control, /*markCurrent=*/true))) return;
    ENGINE_SELECTION_STATE& selection = control->Selection;
    for (uint16_t i = 0; i < selection.OptionCount; ++i) {
      if (static_cast<uint32_t>(selection.Options[i].Value) != optionValue) continue;
      selection.CurrentIndex = i;
      gEngine.Utilities->ApplyCurrentOption(control, selection.Options, /*notify=*/true);
      // Other tiles may show the same question.
      WndPostId(gWindows.Desktop, GUI_MSG_LANGUAGE_CHANGED);
      return;
    }
  }

  void PaintHeading(Painter& painter) const {
    const bool open = static_cast<uint8_t>(GuiGetThemeMetric(THEME_METRIC_CPU_MODE_FRAME_OPEN, 1)) != 0;
    const int32_t margin = GfxScaleX(EasyTileFrameLines());
    const bool stacked = state_.X3d != 0 && GfxFindImage(THEME_IMAGE_CPU_MODE_STACKED_CACHE) != nullptr;
    const THEME_IMAGE art = stacked ? THEME_IMAGE_CPU_MODE_STACKED_CACHE : THEME_IMAGE_CPU_MODE_HEADING;
    const GUI_SIZE size = ScaledSkinSize(art);
    const int32_t width = std::min(size.Width, Width() - 2 * margin);
    const int32_t x = margin + (size.Width < Width() - 2 * margin ? (Width() - width) / 2 : 0);

    if (state_.BoostB == 0) painter.Image(art, GUI_RECT::At(x, open ? 0 : margin, width, size.Height));
    painter.Image(THEME_IMAGE_CPU_MODE_UNDERLINE,
                  GUI_RECT::At(x, size.Height, width, ScaledSkinSize(THEME_IMAGE_CPU_MODE_UNDERLINE).Height));
    const GUI_COLOUR frame = GuiGetThemeColor(THEME_COLOR_SEPARATOR);
    open ? EasyDrawTileFrameOpen(&painter, ClientRect(), frame) : EasyDrawTileFrame(&painter, ClientRect(), frame);
  }
};

GUI_RESULT EasyCpuModeTileProc(GUI_MESSAGE& message) {
  CpuModeTile tile(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: tile.Create(); break;
    case GUI_MSG_PAINT: return tile.Paint(message);
    case GUI_MSG_SCREEN_RESIZED: return tile.Resize(message);
    case GUI_MSG_NOTIFY_CLICKED: tile.Clicked(message.P1.U32()); break;
    case GUI_MSG_REFRESH: tile.SyncCpuModeButtons(); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

// An option's button. Its value word says whether it is the current one.

THEME_COLOR OptionInk(const GUI_WINDOW& button) {
  if (button.Has(GUI_FLAG_DISABLED)) return THEME_COLOR_TEXT_DISABLED;
  if (button.Has(GUI_FLAG_HOVER)) return THEME_COLOR_CPU_MODE_TEXT_HOVER;
  if (button.Has(GUI_FLAG_FOCUS)) return THEME_COLOR_CPU_MODE_TEXT_FOCUSED;
  return button.Value.Bool() ? THEME_COLOR_CPU_MODE_TEXT_CHOSEN : THEME_COLOR_CPU_MODE_TEXT;
}

GUI_RESULT CpuModeOptionButtonProc(GUI_MESSAGE& message) {
  if (message.Id != GUI_MSG_PAINT) return GUI_RESULT_PASS_TO_BASE;
  GUI_WINDOW& button = *message.Target;
  if (Painter painter(message); painter) {
    painter.Text(GfxScaleX(4), GfxScaleY(4), ButtonCaption(button), OptionInk(button));
    const THEME_IMAGE mark = button.Value.Bool() ? THEME_IMAGE_SWITCH_ON : THEME_IMAGE_SWITCH_OFF;
    const GUI_SIZE size = ScaledImageSize(mark);
    painter.Image(mark, button.Width() - size.Width - GfxScaleX(4), (button.Height() - size.Height) / 2);
  }
  return message.Answer();
}

}  // namespace

extern constexpr WindowClass kCpuModeTileClass = DefineClass<CpuModeState, GUI_CLASS_EASY_TILE>(EasyCpuModeTileProc);
extern constexpr WindowClass kCpuModeOptionButtonClass =
    DefineClass<GUI_CLASS_CPU_MODE_OPTION_BUTTON, GUI_CLASS_PUSH_BUTTON>(CpuModeOptionButtonProc);
