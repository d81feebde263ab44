// Fills the published toolkit from all layers of the driver.
#include "gui/controls/controls.h"
#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/list_popup.h"
#include "gui/controls/dialogs/message_box.h"
#include "gui/controls/dialogs/progress_dialog.h"
#include "gui/controls/dialogs/text_input.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/files/file_access.h"
#include "gui/controls/files/file_browser.h"
#include "gui/controls/questions/setup_item_list.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/capture/capture.h"
#include "gui/engine/image/compose.h"
#include "gui/engine/image/decode.h"
#include "gui/engine/image/header_art.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/image/slices.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/lifecycle/lifecycle.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/blit.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/raster/fill.h"
#include "gui/engine/raster/shapes.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/class_registry.h"
#include "gui/engine/window/focus.h"
#include "gui/engine/window/geometry.h"
#include "gui/engine/window/message_loop.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/paint.h"
#include "gui/engine/window/pointer.h"
#include "gui/engine/window/styles.h"
#include "gui/engine/window/timers.h"
#include "gui/engine/window/tree.h"
#include "gui/engine/window/window_system.h"
#include "gui/forward_declarations.h"

namespace {

// What the driver itself reads straight from the records.
uint32_t GetWindowId(const GUI_WINDOW* window) { return window != nullptr ? window->Id : 0; }
uint16_t GetWindowClassId(const GUI_WINDOW* window) { return window != nullptr ? window->Class : 0; }
uint16_t GetWindowSubId(const GUI_WINDOW* window) { return window != nullptr ? window->SubId : 0; }
GUI_WINDOW* GetParentWindow(const GUI_WINDOW* window) { return window != nullptr ? window->Parent : nullptr; }
int32_t GetBitmapWidth(const GUI_BITMAP* bitmap) { return bitmap != nullptr ? bitmap->Width : 0; }
int32_t GetBitmapHeight(const GUI_BITMAP* bitmap) { return bitmap != nullptr ? bitmap->Height : 0; }

void GetWindowRect(const GUI_WINDOW* window, GUI_RECT* rect) {
  if (window != nullptr && rect != nullptr) *rect = window->Rect;
}

EFI_STATUS SetPlacement(GUI_WINDOW* window, GUI_Z_ORDER order, const GUI_POINT* position, const GUI_SIZE* size) {
  return WndSetPlacement(window, ZOrder{order}, position, size);
}

}  // namespace

constinit GUI_TOOLKIT_PROTOCOL gGuiToolkit = {
    // Life cycle and screen
    .GuiInitialize = GuiInitialize,
    .GuiShutdown = GuiShutdown,
    .GuiGetStartMode = GuiGetStartMode,
    .GuiGetScreenResolution = GuiGetScreenResolution,
    .GuiSetScreenResolution = GuiSetScreenResolution,

    // Loop and messages
    .WndRunMessageLoop = WndRunMessageLoop,
    .WndPumpUntilIdle = WndPumpUntilIdle,
    .WndPostMessage = WndPostMessage,
    .WndSendMessage = WndSendMessage,
    .GuiGetVersion = GuiGetVersion,
    .WndPostMessageRecord = WndPostMessageRecord,
    .WndSendMessageRecord = WndDispatch,

    // Dialogs
    .CaptureSaveBuffer = CaptureSaveBuffer,
    .CtlMessageBox = CtlMessageBox,
    .CtlMessageBoxTimeout = CtlMessageBoxTimeout,
    .CtlInputText = CtlInputText,
    .CtlInputTextEx = CtlInputTextEx,
    .CtlSelectFileDialog = CtlSelectFileDialog,
    .CtlSelectFromList = CtlSelectFromList,
    .CtlRunProgressDialog = CtlRunProgressDialog,
    .CtlCreateProgressDialog = CtlCreateProgressDialog,
    .CtlOpenProgressDialog = CtlOpenProgressDialog,

    // Windows
    .WndCreate = WndCreateForModule,
    .WndDestroy = WndDestroy,
    .WndForwardMessage = WndForwardMessage,
    .WndPostMessageTo = WndPostMessageTo,
    .WndPostMessageToLate = WndPostMessageToLate,
    .WndShow = WndShow,
    .WndIsVisible = WndIsVisible,
    .WndSetPlacement = SetPlacement,
    .GetWindowId = GetWindowId,
    .GetWindowClassId = GetWindowClassId,
    .GetWindowSubId = GetWindowSubId,
    .WndSetParent = WndSetParent,
    .GetParentWindow = GetParentWindow,
    .WndExchangeHook = WndExchangeHook,
    .WndSetText = WndSetText,
    .WndGetText = WndGetText,
    .WndEnable = WndEnable,
    .WndSetValue = WndSetValue,
    .WndGetValue = WndGetValue,
    .WndSetData = WndSetData,
    .WndGetData = WndGetData,
    .WndUnlinkChild = WndUnlinkChild,
    .WndBringToTop = WndBringToTop,
    .GetWindowRect = GetWindowRect,
    .WndGetClientRect = WndGetClientRect,
    .WndGetSize = WndGetSize,

    // Painting, input and timers
    .WndAcquirePaintContext = WndAcquirePaintContext,
    .WndReleasePaintContext = WndReleasePaintContext,
    .WndSendToSubtree = WndSendToSubtree,
    .WndPostToChildren = WndPostToChildren,
    .WndDefaultProc = WndDefaultProc,
    .CtlHandleWindowDrag = CtlHandleWindowDrag,
    .WndInvalidate = WndInvalidate,
    .WndMarkDirty = WndMarkDirty,
    .WndClientToScreenXY = WndClientToScreenXY,
    .WndScreenToClientXY = WndScreenToClientXY,
    .WndShowPointer = WndShowPointer,
    .WndGetPointerShape = WndGetPointerShape,
    .WndSetPointerShape = WndSetPointerShape,
    .WndSetPointerPosition = WndSetPointerPosition,
    .WndSetFocus = WndSetFocus,
    .WndIsInteractive = WndIsInteractive,
    .WndGetFocus = WndGetFocus,
    .WndSetTimer = WndSetTimer,
    .WndResetTimer = WndResetTimer,
    .WndKillTimer = WndKillTimer,
    .WndFindChild = WndFindChild,
    .WndFindDescendant = WndFindDescendant,
    .WndRunModal = WndRunModal,

    // Controls
    .CtlGetDialogClientRect = CtlGetDialogClientRect,
    .CtlFitAndCenterDialog = CtlFitAndCenterDialog,
    .CtlCreatePictureButton = CtlCreatePictureButton,
    .CtlCreateStaticPicture = CtlCreateStaticPicture,
    .CtlCreatePushButton = CtlCreatePushButton,
    .CtlCreateImageButton = CtlCreateImageButton,
    .CtlCreateTextBlock = CtlCreateTextBlock,
    .CtlCreateEditBox = CtlCreateEditBox,
    .CtlCreateCheckBox = CtlCreateCheckBox,
    .CtlCreateRadioButton = CtlCreateRadioButton,
    .CtlCreateRadioGroup = CtlCreateRadioGroup,
    .CtlCreateListBox = CtlCreateListBox,
    .CtlCreateDropDownPopup = CtlCreateDropDownPopup,
    .CtlCreateDropDown = CtlCreateDropDown,
    .CtlCreateLabeledDropDown = CtlCreateLabeledDropDown,
    .CtlCreateCheckList = CtlCreateCheckList,
    .CtlCreateFormPanel = CtlCreateFormPanel,
    .CtlCreateProgressBar = CtlCreateProgressBar,
    .CtlCreateScrollBar = CtlCreateScrollBar,
    .CtlShowInfoPopup = CtlShowInfoPopup,
    .CtlCreateSetupItemList = CtlCreateSetupItemList,

    // Sizes, colours and images
    .GetWindowWidth = GetWindowWidth,
    .GetWindowHeight = GetWindowHeight,
    .GuiGetThemeColor = GuiGetThemeColor,
    .GfxGetImage = GfxGetImage,
    .GfxFindImage = GfxFindImage,
    .GfxGetOrCreateImage = GfxGetOrCreateImage,
    .GetBitmapWidth = GetBitmapWidth,
    .GetBitmapHeight = GetBitmapHeight,

    // Bitmaps
    .GfxBitmapInit = GfxBitmapInit,
    .GfxBitmapFreePixels = GfxBitmapFreePixels,
    .GfxBitmapCreate = GfxBitmapCreate,
    .GfxBitmapDestroy = GfxBitmapDestroy,
    .GfxBitmapCopy = GfxBitmapCopy,
    .GfxBitmapRotate = GfxBitmapRotate,
    .GfxBitmapMirror = GfxBitmapMirror,
    .GfxBitmapFlip = GfxBitmapFlip,
    .GfxBitmapResize = GfxBitmapResize,
    .GfxBlit = GfxBlit,
    .GfxStretchBlit = GfxStretchBlit,
    .GfxFillRect = GfxFillRect,
    .GfxFillGradient = GfxFillGradient,
    .GfxDrawLine = GfxDrawLine,
    .GfxDrawFrame = GfxDrawFrame,
    .GfxMakeColourTransparent = GfxMakeColourTransparent,
    .GfxSetAlpha = GfxSetAlpha,
    .GfxGetPixel = GfxGetPixel,
    .GfxSetPixel = GfxSetPixel,
    .GfxBoxBlur = GfxBoxBlur,
    .GfxImageFromIdOrPointer = GfxImageFromIdOrPointer,
    .GfxDrawThreeSlice = GfxDrawThreeSlice,

    // Drawing in a window
    .WndDrawBitmapAt = WndDrawBitmapAt,
    .WndDrawBitmap = WndDrawBitmap,
    .WndStretchBitmapPart = WndStretchBitmapPart,
    .WndStretchBitmap = WndStretchBitmap,
    .WndAdjustBrightness = WndAdjustBrightness,
    .WndDrawLine = WndDrawLine,
    .WndDrawFrame = WndDrawFrame,
    .WndFillRect = WndFillRect,
    .WndFillGradient = WndFillGradient,
    .GfxSetTextStyle = GfxSetTextStyle,
    .GfxSetTextSize = GfxSetTextSize,
    .GfxSetTextColour = GfxSetTextColour,
    .WndDrawText = WndDrawText,
    .WndDrawTextById = WndDrawTextById,
    .WndDrawTextClipped = WndDrawTextClipped,
    .WndMeasureText = WndMeasureText,
    .WndMeasureTextById = WndMeasureTextById,
    .GfxDrawThreeSliceInRect = GfxDrawThreeSliceInRect,
    .GfxDrawStretched = GfxDrawStretched,
    .GfxDrawNineSlice = GfxDrawNineSlice,
    .WndDrawTaperedHLine = WndDrawTaperedHLine,
    .WndDrawTaperedVLine = WndDrawTaperedVLine,
    .GfxDrawThreeSliceInContext = GfxDrawThreeSliceInContext,
    .GfxDrawTiled = GfxDrawTiled,

    // Texts, settings and image sets
    .GuiGetString = GuiGetString,
    .GuiCopyString = GuiCopyString,
    .UiSettingsBackupAccess = UiSettingsBackupAccess,
    .GfxDecodeImage = GfxDecodeImage,
    .GfxLoadImageSet = GfxLoadImageSet,
    .GfxUnloadImageSet = GfxUnloadImageSet,

    // Window classes
    .WndRegisterDynamicClass = WndRegisterDynamicClass,
    .WndUnregisterClass = WndUnregisterClass,
    .WndRegisterClass = WndRegisterClass,
    .WndSubclass = WndSubclass,
    .WndGetBaseClass = WndGetBaseClass,
    .WndGetClassProc = WndGetClassProc,
    .WndGetClassPrivateSize = WndGetClassPrivateSize,
    .WndAllocCreateData = WndAllocCreateData,
    .WndGetClassData = WndGetClassData,
    .WndGetWindowClassData = WndGetWindowClassData,
    .WndCallClassChain = WndCallClassChain,
    .WndCallBaseClass = WndCallBaseClass,

    // Composed images and the screen header
    .GfxComposeRowPadded = GfxComposeRowPadded,
    .GfxComposeColumn = GfxComposeColumn,
    .GfxComposeRow = GfxComposeRow,
    .GfxComposeNineSlice = GfxComposeNineSlice,
    .GfxImageReplaceColour = GfxImageReplaceColour,
    .GfxImageRecolour = GfxImageRecolour,
    .GfxImageShiftChannels = GfxImageShiftChannels,
    .GfxImageTint = GfxImageTint,
    .GfxImageScaleAlpha = GfxImageScaleAlpha,
    .GfxComposeStartupSkins = GfxComposeStartupSkins,
    .GfxDrawHeaderImage = GfxDrawHeaderImage,
    .DrawAdvancedModeTitle = DrawAdvancedModeTitle,
    .GfxDrawModeTitleById = GfxDrawModeTitleById,

    // Styles
    .CtlApplyButtonSkin = CtlApplyButtonSkin,
    .CtlSetButtonSkinImage = CtlSetButtonSkinImage,
    .GuiGetStyleEntry = GuiGetStyleEntry,
    .GfxInternStyle = GfxInternStyle,
    .GuiGetStateStyleSlot = GuiGetStateStyleSlot,
    .WndSetStateStyle = WndSetStateStyle,

    // Plug-ins, files and later additions
    .GuiGetThemeProvider = GuiGetThemeProvider,
    .RunEfiFilesInPath = RunEfiFilesInPath,
    .ReadWholeFile = ReadWholeFile,
    .WriteWholeFile = WriteWholeFile,
    .CtlMessageBoxEx = CtlMessageBoxEx,
    .GuiQueryPlugins = GuiQueryPlugins,
    .GuiRunEngineLoop = GuiRunEngineLoop,
    .GuiRefreshFromEngine = GuiRefreshFromEngine,
    .GfxSelectFont = GfxSelectFont,
    .GfxMeasureText = GfxMeasureText,
    .CtlMessageBoxWithQr = CtlMessageBoxWithQr,
    .GfxDrawEllipse = GfxDrawEllipse,
    .WndDrawEllipse = WndDrawEllipse,
    .GfxDrawRoundedRect = GfxDrawRoundedRect,
    .WndDrawRoundRect = WndDrawRoundRect,
};
