#include "gui/pages/boot/boot_page.h"

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/dialogs/page.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/painter.h"

namespace {

constexpr int32_t kArrowGap = 8;

GUI_RECT ContentRect() {
  GUI_RECT rect{};
  GuiGetThemeLayoutRect(THEME_RECT_CONTENT, &rect);
  return rect;
}

// The list shows it when there is something to scroll to.
void CreateArrow(GUI_WINDOW& page, uint32_t id, const GUI_RECT& at, uint32_t image, uint32_t activeImage) {
  GUI_WINDOW* arrow = CtlCreateImageButton(id, &page, at.Left, at.Top, at.Width(), at.Height());
  if (arrow == nullptr) return;
  arrow->SetFlags(GUI_FLAG_CONTROL, false);
  WndSetStateIcon(arrow, GUI_STATE_ALL, image);
  WndSetStateIcon(arrow, GUI_STATE_HOVER, activeImage);
  WndSetStateIcon(arrow, GUI_STATE_FOCUSED, activeImage);
  WndSetStateBorder(arrow, GUI_STATE_ALL, 0, 0);
}

void BuildContent(GUI_WINDOW& page) {
  for (const uint32_t id : {GUI_WND_BOOT_LIST, GUI_WND_BOOT_SCROLL_UP, GUI_WND_BOOT_SCROLL_DOWN})
    WndDestroy(WndFindChild(&page, id));
  GUI_RECT list = ContentRect();
  if (!gTheme.CompactHeader) {
    const auto [width, height] = ImageSize(THEME_IMAGE_BOOT_SCROLL_DOWN);
    list = list.Inflated(-2 * width, -height - 2 * kArrowGap);
    const int32_t x = list.Centre().X - width / 2;
    CreateArrow(page, GUI_WND_BOOT_SCROLL_UP, GUI_RECT::At(x, list.Top - kArrowGap - height, width, height),
                THEME_IMAGE_BOOT_SCROLL_UP, THEME_IMAGE_BOOT_SCROLL_UP_ACTIVE);
    CreateArrow(page, GUI_WND_BOOT_SCROLL_DOWN, GUI_RECT::At(x, list.Bottom + kArrowGap, width, height),
                THEME_IMAGE_BOOT_SCROLL_DOWN, THEME_IMAGE_BOOT_SCROLL_DOWN_ACTIVE);
  }
  StateOf<PAGE_DATA>(page).DefaultFocus = CreateBootList(page, list, page.Value.Bool());
  WndPostId(&page, GUI_MSG_ACTIVATE);
}

GUI_RESULT Paint(GUI_MESSAGE& message) {
  WndCallBaseClass(GUI_CLASS_BOOT_SEQUENCE_PAGE, &message);
  const GUI_RECT content = ContentRect();
  const Look look = CurrentLook(*message.Target);
  if (Painter painter(message); painter) GfxDrawSkin(&painter, &look.Background, &content);
  return message.Answer();
}

GUI_RESULT BootSequencePageProc(GUI_MESSAGE& message) {
  GUI_WINDOW& page = *message.Target;
  switch (message.Id) {
    case GUI_MSG_CREATE:
      WndCallBaseClass(GUI_CLASS_BOOT_SEQUENCE_PAGE, &message);
      WndSetStateImage(&page, GUI_STATE_ALL, THEME_IMAGE_PANEL);
      BuildContent(page);
      return GUI_RESULT_HANDLED;
    case GUI_MSG_VALUE_CHANGED: BuildContent(page); break;
    case GUI_MSG_SCREEN_RESIZED:
      WndSetBounds(&page, 0, 0, message.P1.Int(), message.P2.Int());
      for (GUI_WINDOW& child : ChildrenOf(&page)) WndRescale(&child);
      BuildContent(page);
      break;
    case GUI_MSG_PAINT: return Paint(message);
    case GUI_MSG_NOTIFY_CLICKED:
      if (GUI_WINDOW* list = WndFindChild(&page, GUI_WND_BOOT_LIST);
          list != nullptr && (message.P1 == GUI_WND_BOOT_SCROLL_UP || message.P1 == GUI_WND_BOOT_SCROLL_DOWN))
        WndPostMessageTo(list, &message);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kBootPageClass =
    DefineClass<GUI_CLASS_BOOT_SEQUENCE_PAGE, GUI_CLASS_PAGE>(BootSequencePageProc);

int32_t BootTileIndent() { return gTheme.CompactHeader ? 0 : 40; }

void OpenBootSequencePage() {
  if (WndFindChild(gWindows.Desktop, GUI_WND_BOOT_SEQUENCE_PAGE) != nullptr) return;
  WndCreate(GUI_WND_BOOT_SEQUENCE_PAGE, gWindows.Desktop, 0, 0, 0, 0, STR_BOOT_SEQUENCE, GUI_FLAG_VISIBLE,
            GUI_CLASS_BOOT_SEQUENCE_PAGE);
}
