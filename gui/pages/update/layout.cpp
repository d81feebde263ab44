// Where the update page's children are, and what the page itself paints.
#include <algorithm>

#include "gui/controls/buttons/check_box.h"
#include "gui/controls/dialogs/page.h"
#include "gui/controls/files/file_manager.h"
#include "gui/controls/files/scan_toggle_button.h"
#include "gui/controls/looks.h"
#include "gui/controls/tabs/tab_button.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/image/images.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/caption_image_button.h"
#include "gui/pages/update/image_info.h"
#include "gui/pages/update/update_window.h"
#include "uefi/file_system.h"

namespace {

constexpr char16_t kBoardIdentifier[] = u"BRONTELLAPRIME";

constexpr int32_t kAreaInset = 16;
constexpr int32_t kFirstPanelHeight = 332;
constexpr int32_t kPanelGap = 4;

// Design pixels.
constexpr GUI_SIZE kScanToggleSize = {200, 56};
constexpr int32_t kScanToggleGap = 32;
constexpr int32_t kTaskTextSize = 32;

bool IsBiosFileSizeAcceptable(const EFI_FILE_INFO* file) { return IsAcceptableImageSize(file->FileSize); }

// Used for the scan, which looks further than one directory and so also asks for the board's name
// in the file name. The case of the letters does not matter: "brontellaprime.f5" passes if its
// size does.
bool IsBiosFileAcceptable(const EFI_FILE_INFO* file) {
  return IsBiosFileSizeAcceptable(file) && UtilStriStr(file->FileName, kBoardIdentifier) != nullptr;
}

// Layout and Paint both start from this rectangle, so an error text is centred in the same area as
// the controls. The inset is taken off after scaling and stays 16 screen pixels at any resolution.
GUI_RECT TabArea() {
  const GUI_BOX& box = CtlTabMetrics(TAB_METRIC_BODY);
  return ScaledRect(box.X, box.Y, box.Width, box.Height).Inflated(-kAreaInset, -kAreaInset);
}

class Layout {
 public:
  explicit Layout(GUI_WINDOW& page) : page_(&page) {}

  GUI_WINDOW* CreateTaskButton() const {
    const GUI_SIZE image = ScaledImageSize(THEME_IMAGE_TASK_UPDATE_ACTIVE);
    // Three quarters of the picture's width, but never wider than the area, with the height in
    // proportion. A 400 x 200 picture gives 300 x 150, or 240 x 120 in an area 240 wide.
    const int32_t width = std::min(image.Width * 3 / 4, area_.Width());
    // A picture of width 0 must not reach the division.
    const GUI_SIZE size = {width, image.Width > 0 ? image.Height * width / image.Width : 0};
    // In a modern theme the button looks the same at rest as when active.
    const uint32_t resting = gTheme.Modern ? THEME_IMAGE_TASK_UPDATE_ACTIVE : THEME_IMAGE_TASK_UPDATE;
    // Only a third of the spare height goes above the button, so it sits higher than the middle.
    return WithFont(
        CtlCreateTabButton(GUI_WND_UPDATE_TASK, page_, CentredX(size.Width),
                           area_.Top + (area_.Height() - size.Height) / 3, size.Width, size.Height, STR_UPDATE_BIOS,
                           resting, THEME_IMAGE_TASK_UPDATE_ACTIVE, resting, GUI_SUB_ID_NONE),
        GfxScaleY(kTaskTextSize));
  }

  void CreateRebootButton() const {
    GUI_SIZE size = ScaledImageSize(THEME_IMAGE_REBOOT);
    size.Height += 2 * ScaledImageSize(THEME_IMAGE_BAR).Height;
    WithFont(CtlCreateTabButton(GUI_WND_UPDATE_REBOOT, page_, CentredX(size.Width), CentredY(size.Height), size.Width,
                                size.Height, STR_REBOOT, THEME_IMAGE_REBOOT, THEME_IMAGE_REBOOT_ACTIVE,
                                THEME_IMAGE_REBOOT, GUI_SUB_ID_UNDERLINED_TAB),
             GfxScaleY(kDefaultTextSize));
  }

  // All three browsers get the same path pointer and start hidden in the middle of the area. The
  // open browser comes last because the scan toggle hangs below it, and without that browser there
  // is no toggle.
  void CreateBrowsers(char16_t* path) const {
    Centre(CtlCreateFileBrowser(GUI_WND_UPDATE_SAVE_BROWSER, page_, 0, 0, path, 1, IsBiosFileSizeAcceptable));
    Centre(CtlCreateFileManager(GUI_WND_UPDATE_FILE_MANAGER, page_, 0, 0, path, 0, IsBiosFileAcceptable));
    GUI_WINDOW* browser =
        CtlCreateFileBrowser(GUI_WND_UPDATE_OPEN_BROWSER, page_, 0, 0, path, 0, IsBiosFileSizeAcceptable);
    if (browser == nullptr) return;
    // Must come before the toggle is made, which takes its top from browser->Rect.Bottom.
    Centre(browser);

    const GUI_SIZE size = {GfxScaleX(kScanToggleSize.Width), GfxScaleY(kScanToggleSize.Height)};
    GUI_WINDOW* toggle = CreateCaptionImageButton(GUI_WND_UPDATE_SCAN_TOGGLE, page_, CentredX(size.Width),
                                                  browser->Rect.Bottom + GfxScaleY(kScanToggleGap), size.Width,
                                                  size.Height, STR_AUTO_SCAN);
    CtlMakeScanToggle(toggle, STR_AUTO_SCAN, STR_FILE_MANAGER);
    WndShow(toggle, false);
  }

  // `em` is the margin on either side and the font size.
  void CreateCheckBox(uint32_t id, TextRef caption, bool checked, GUI_SIZE em, int32_t heightsAboveBottom) const {
    // The caption is measured with a style of its own, since the size is needed before the box
    // exists. WithFont below must select the same font size, or the caption no longer fits its
    // box.
    GUI_TEXT_STYLE style = {};
    GfxSelectFont(0, em.Height, GUI_COLOUR_WHITE, &style);
    const GUI_SIZE text = TextSize(caption, &style);
    // With an em of 24 x 24, a text of 200 x 30 gives a box of 248 x 38.
    const GUI_SIZE size = {text.Width + 2 * em.Width, text.Height + em.Height / 3};
    // The distance is counted in the box's own heights and runs to its top edge. Boxes of equal
    // height placed at 3 and 2 therefore stand directly one above the other.
    GUI_WINDOW* box =
        CtlCreateCheckBox(id, page_, CentredX(size.Width), area_.Bottom - heightsAboveBottom * size.Height, size.Width,
                          size.Height, caption, checked);
    WndShow(WithFont(box, em.Height), false);
  }

  void CreateProgressButton() const {
    CreateUpdateProgressButton(GUI_WND_UPDATE_PROGRESS, page_, area_, STR_PRESS_TO_START);
  }

 private:
  int32_t CentredX(int32_t width) const { return area_.Left + (area_.Width() - width) / 2; }
  int32_t CentredY(int32_t height) const { return area_.Top + (area_.Height() - height) / 2; }

  void Centre(GUI_WINDOW* browser) const {
    if (browser == nullptr) return;
    WndShow(browser, false);
    WndSetPosition(browser, CentredX(browser->Width()), CentredY(browser->Height()));
  }

  // Hands the window back, null included, so that it can be wrapped around a create call.
  static GUI_WINDOW* WithFont(GUI_WINDOW* window, int32_t size) {
    if (window != nullptr) GfxSelectFont(0, size, GUI_COLOUR_WHITE, &window->TextStyle);
    return window;
  }

  GUI_WINDOW* page_;
  GUI_RECT area_ = TabArea();
};

}  // namespace

// The engine's check answers 0 for a size it accepts. The browsers' filters go through this
// function too, so what is listed and what is accepted follow one rule.
bool IsAcceptableImageSize(uint64_t size) { return EngineCheck(ENGINE_CHECK_FILE_SIZE, size) == 0; }

void BiosUpdatePage::LayoutBiosUpdatePage() const {
  const Layout layout(window_);
  StateOf<PAGE_DATA>(window_).DefaultFocus = layout.CreateTaskButton();
  layout.CreateBrowsers(state_.Texts->BrowsedPath);
  layout.CreateProgressButton();
  if (gEngine.Variant) {
    // Its sizes are those of a 1024 x 768 screen.
    const SCREEN_SIZE screen = CurrentScreenSize();
    // Width and height are scaled apart: a text size of 24 at 1920 x 1080 gives 45 x 33.
    // Multiplying comes first, because 1920 / 1024 alone would be cut down to 1.
    const GUI_SIZE em = {static_cast<int32_t>(screen.Width) * kDefaultTextSize / 1024,
                         static_cast<int32_t>(screen.Height) * kDefaultTextSize / 768};
    layout.CreateCheckBox(GUI_WND_UPDATE_KEEP_DMI, STR_KEEP_DMI_DATA, EngineQuery(ENGINE_QUERY_KEEP_DMI_DEFAULT) != 0,
                          em, 3);
  }
  if (Service().HasBackupFlash()) {
    layout.CreateCheckBox(GUI_WND_UPDATE_BACKUP, STR_ALSO_UPDATE_BACKUP_BIOS, state_.UpdateBackup,
                          {GfxScaleX(kDefaultTextSize), GfxScaleY(kDefaultTextSize)}, 2);
  }
  layout.CreateRebootButton();
}

// On a small screen the two share the column evenly, or the second would lose its last lines.
void BiosUpdatePage::PlaceInfoPanels() const {
  const GUI_BOX& box = CtlTabMetrics(TAB_METRIC_SIDE);
  const GUI_RECT column = ScaledRect(box.X, box.Y, box.Width, box.Height);
  // A column 800 high gives 332 to the first panel and 464 to the second, after the gap of 4. One
  // that is 500 high gives 250 and 246.
  const int32_t first = std::min(kFirstPanelHeight, column.Height() / 2);
  const int32_t second = column.Top + first + kPanelGap;
  WndSetBounds(Find(GUI_WND_TAB_SIDE_BASE), column.Left, column.Top, column.Width(), first);
  WndSetBounds(Find(GUI_WND_TAB_SIDE_BASE + 1), column.Left, second, column.Width(), column.Bottom - second);
}

void BiosUpdatePage::PaintInfoPanel(uint32_t id, GUI_PAINT_CONTEXT& context) const {
  const bool current = id == GUI_WND_TAB_SIDE_BASE;
  // The panel of the chosen image stays blank until an update has its file verified.
  if (!current && !(IsUpdate() && state_.Verified)) return;
  // The service is asked again at each paint. If it fails, not even the heading is drawn.
  if (const auto description = DescribeImage(Service(), current ? FLASH_IMAGE::Current : FLASH_IMAGE::Chosen)) {
    PaintBiosImageInfo(context, current ? STR_CURRENT_FLASH : STR_UPDATE_BIOS, *description);
  }
}

GUI_RESULT BiosUpdatePage::Paint(GUI_MESSAGE& message) const {
  if (!state_.ErrorText) return GUI_RESULT_PASS_TO_BASE;
  // The base paints first, or it would cover the error text.
  CallBase(message);
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return message.Answer();
  const int32_t margin = GfxScaleY(kDefaultTextSize);
  GfxSetTextStyle(&context, 0, margin, GuiGetThemeColor(THEME_COLOR_TEXT));
  const GUI_RECT area = TabArea();
  const GUI_SIZE size = TextSize(state_.ErrorText, &context.TextStyle);
  const GUI_POINT at = {area.Left + (area.Width() - size.Width) / 2, area.Top + (area.Height() - size.Height) / 2};
  WndDrawTextById(&context, at.X, at.Y, state_.ErrorText);
  // One rule lies a margin above the text and one a margin below it. For a text at 300 that is 40
  // high, a margin of 24 puts them at 276 and 364.
  for (const int32_t y : {at.Y - margin, at.Y + size.Height + margin}) {
    WndStretchBitmap(&context, GfxGetImage(THEME_IMAGE_RULE), at.X, y, size.Width, 1, GUI_BLIT_COPY);
  }
  return message.Answer();
}
