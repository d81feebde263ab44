#include "gui/pages/shared/header_buttons.h"

#include "gui/controls/alignment.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/strings.h"

namespace {

constexpr GUI_POINT kFirstIcon = {1355, 31};
constexpr int32_t kIconSide = 26;
constexpr int32_t kIconPitch = 50;
constexpr int32_t kLanguageY = 16;
constexpr GUI_SIZE kLanguageSize = {103, 59};
constexpr int32_t kLanguageContentX = 48;

struct HeaderIcon {
  uint32_t Id;
  THEME_IMAGE Image;
  uint32_t Flags = 0;
};

constexpr HeaderIcon kIcons[] = {
    {GUI_CMD_HEADER_HELP, THEME_IMAGE_HEADER_HELP},
    {GUI_CMD_HEADER_CAPTURE, THEME_IMAGE_HEADER_CAPTURE, GUI_FLAG_BESIDE_MODAL},
    {GUI_CMD_HEADER_SEARCH, THEME_IMAGE_HEADER_SEARCH},
};

constexpr StateLook kLanguageLooks[] = {
    {.State = GUI_STATE_ALL, .Image = THEME_IMAGE_HEADER_LANGUAGE_BACKGROUND, .Icon = THEME_IMAGE_HEADER_LANGUAGE},
    {.State = GUI_STATE_FOCUSED,
     .Image = THEME_IMAGE_HEADER_LANGUAGE_BACKGROUND_FOCUSED,
     .Icon = THEME_IMAGE_HEADER_LANGUAGE_FOCUSED},
    {.State = GUI_STATE_HOVER,
     .Image = THEME_IMAGE_HEADER_LANGUAGE_BACKGROUND_HOVER,
     .Icon = THEME_IMAGE_HEADER_LANGUAGE_HOVER},
};

constexpr size_t kLongestLanguageCode = 7;
constinit char16_t gLanguageLabel[kLongestLanguageCode + 1] = u"EN";

GUI_WINDOW* CreateHeaderButton(uint32_t id, GUI_WINDOW* parent, const GUI_BOX& box, TextRef caption, GUI_SUB_ID subId) {
  GUI_WINDOW* button = CtlCreateImageButtonEx(id, parent, box.X, box.Y, box.Width, box.Height, caption);
  if (button == nullptr) return nullptr;
  button->SubId = subId;
  button->SetFlags(GUI_FLAG_TOPMOST, true);
  button->Styles[GUI_STATE_FOCUSED].Border = 0;
  WndBringToTop(button);
  return button;
}

void CreateLanguageButton(GUI_WINDOW* desktop, int32_t x) {
  const GUI_BOX box = {x, GfxScaleY(kLanguageY), GfxScaleX(kLanguageSize.Width), GfxScaleY(kLanguageSize.Height)};
  GUI_WINDOW* button =
      CreateHeaderButton(GUI_CMD_HEADER_LANGUAGE, desktop, box, GetLanguageLabel(), GUI_SUB_ID_HEADER_LANGUAGE);
  if (button == nullptr) return;
  ApplyLooks(button, kLanguageLooks);
  WndSendMessage(button, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_TOGETHER, GUI_ALIGN_TOGETHER);
  WndSendMessage(button, GUI_MSG_BUTTON_SET_OFFSET, GfxScaleX(kLanguageContentX), 0);
}

std::string_view CurrentLanguageCode() {
  const uint64_t index = EngineQuery(ENGINE_QUERY_LANGUAGE_INDEX);
  const char* code = index < gEngine.Languages.size() ? gEngine.Languages[index].AsciiCode : nullptr;
  return code != nullptr && *code != 0 ? BoundedView(code, kLongestLanguageCode) : "en-US";
}

}  // namespace

GUI_WINDOW* CreateHeaderIconButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t image) {
  GUI_WINDOW* button = CreateHeaderButton(id, parent, {x, y, width, height}, nullptr, GUI_SUB_ID_HEADER_ICON);
  if (button == nullptr) return nullptr;
  WndSendMessage(button, GUI_MSG_IMAGE_BUTTON_SET_ICON_MODE, GUI_ICON_FILL);
  WndSetStateIcon(button, GUI_STATE_ALL, image);
  for (const GUI_STATE state : {GUI_STATE_FOCUSED, GUI_STATE_HOVER, GUI_STATE_DISABLED}) {
    WndSetStateIcon(button, state, ++image);
  }
  return button;
}

void CreateHeaderButtons(GUI_WINDOW* desktop) {
  if (!gTheme.CompactHeader) return;
  // Square on every screen, as their pictures are.
  const int32_t side = GfxScaleY(kIconSide);
  int32_t x = GfxScaleX(kFirstIcon.X);
  for (const HeaderIcon& icon : kIcons) {
    WndDestroy(WndFindChild(desktop, icon.Id));
    GUI_WINDOW* button = CreateHeaderIconButton(icon.Id, desktop, x, GfxScaleY(kFirstIcon.Y), side, side, icon.Image);
    if (button != nullptr) button->SetFlags(icon.Flags, true);
    x += GfxScaleX(kIconPitch);
  }
  WndDestroy(WndFindChild(desktop, GUI_CMD_HEADER_LANGUAGE));
  CreateLanguageButton(desktop, x);
}

void UpdateHeaderButtons(GUI_WINDOW* desktop) {
  const uint32_t page = WndPageOrDesktop()->Id;
  const bool onMainScreen = page == GUI_WND_ADVANCED_SCREEN || page == GUI_WND_EASY_SCREEN;
  for (const uint32_t id : {GUI_CMD_HEADER_HELP, GUI_CMD_HEADER_SEARCH, GUI_CMD_HEADER_LANGUAGE}) {
    WndEnable(WndFindChild(desktop, id), onMainScreen);
  }
}

const char16_t* GetLanguageLabel() {
  const std::string_view code = CurrentLanguageCode();
  const size_t dash = code.find('-');
  if (dash == code.npos) return gLanguageLabel;
  const std::string_view language = code.substr(0, dash);
  StrCopy(gLanguageLabel, language == "zh" ? code.substr(dash + 1) : language);
  for (char16_t& character : gLanguageLabel) character = ToUpper(character);
  return gLanguageLabel;
}
