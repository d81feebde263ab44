// Every window class of the setup. Each is defined, with DefineClass, in the file that implements it; the order here
// does not matter.
#include "gui/engine/window/class_registry.h"

// clang-format off
#define WINDOW_CLASSES(X) \
  /* The engine's own */ \
  X(kDesktopClass) \
  X(kConsoleBoxPopupClass) \
  /* Controls */ \
  X(kBackButtonClass) \
  X(kCheckBoxClass) \
  X(kCheckButtonClass) \
  X(kCheckGlyphButtonClass) \
  X(kDialogButtonClass) \
  X(kImageButtonClass) \
  X(kLabelButtonClass) \
  X(kLabelButtonRowClass) \
  X(kModeSplitButtonClass) \
  X(kPushButtonClass) \
  X(kRadioButtonClass) \
  X(kRadioGroupClass) \
  X(kEditBoxClass) \
  X(kNumericEditClass) \
  X(kListBoxClass) \
  X(kScrollBarClass) \
  X(kScrollThumbClass) \
  X(kFormPanelClass) \
  X(kInfoPopupClass) \
  X(kNullClass) \
  X(kPictureButtonClass) \
  X(kProgressBarClass) \
  X(kStaticPictureClass) \
  X(kTextBlockClass) \
  X(kTabBodyClass) \
  X(kTabButtonClass) \
  X(kTabPageClass) \
  /* Dialogs */ \
  X(kDialogClass) \
  X(kPageClass) \
  X(kMessageBoxClass) \
  X(kKeyPromptClass) \
  X(kListPopupClass) \
  X(kTextInputClass) \
  X(kInputFormClass) \
  X(kProgressDialogClass) \
  X(kQrCodeClass) \
  /* Drop-down lists and files */ \
  X(kDropDownClass) \
  X(kDropDownArrowClass) \
  X(kLabeledDropDownClass) \
  X(kFileDialogClass) \
  X(kFileBrowserClass) \
  X(kFileManagerClass) \
  X(kScanToggleButtonClass) \
  /* Questions and their popups */ \
  X(kHintPopupClass) \
  X(kOptionListPopupClass) \
  X(kOptionPopupClass) \
  X(kQuestionControlClass) \
  X(kQuestionSwitchClass) \
  X(kSetupItemListClass) \
  /* Advanced mode */ \
  X(kHeaderClockClass) \
  X(kModeSelectorClass) \
  X(kMainFrameClass) \
  X(kCardPanelClass) \
  X(kItemCardClass) \
  X(kHelpPanelClass) \
  X(kPageListClass) \
  X(kQuestionRowClass) \
  X(kKeyHintBarClass) \
  X(kOptionSearchClass) \
  X(kSearchResultListClass) \
  X(kSearchHistoryRowClass) \
  X(kSearchPathBarClass) \
  X(kLoadlineChartClass) \
  /* Easy mode */ \
  X(kEasyScreenClass) \
  X(kEasyTileClass) \
  X(kTopRowClass) \
  X(kSystemInfoTileClass) \
  X(kMemoryTileClass) \
  X(kPeripheralsTileClass) \
  X(kFanTileClass) \
  X(kBootTileClass) \
  X(kCpuModeTileClass) \
  X(kCpuModeOptionButtonClass) \
  X(kQuestionTilesPanelClass) \
  X(kQuestionTileClass) \
  X(kStatusTileClass) \
  X(kQuickAccessPanelClass) \
  X(kQuickAccessPopupClass) \
  X(kQuickAccessOrderClass) \
  X(kBootPageClass) \
  X(kBootListClass) \
  X(kBootDeviceTileClass) \
  X(kGeneralHelpClass) \
  X(kCreditsClass) \
  X(kLanguagePageClass) \
  X(kDateTimeEditorClass) \
  /* Fans, memory modules and lighting */ \
  X(kCaptionImageButtonClass) \
  X(kFanPageClass) \
  X(kFanChartClass) \
  X(kFanPointHandleClass) \
  X(kFanPointEditorClass) \
  X(kSpinBoxClass) \
  X(kFanApplyDialogClass) \
  X(kReadoutClass) \
  X(kSensorReadoutClass) \
  X(kFlowReadoutClass) \
  X(kSpdSetupPageClass) \
  X(kSpdGridClass) \
  X(kSpdCellClass) \
  X(kPerformanceIndexChartClass) \
  X(kSpdInfoClass) \
  X(kRgbPageClass) \
  X(kColorKnobClass) \
  X(kColorFieldClass) \
  X(kBrightnessSliderClass) \
  X(kColorReadoutClass) \
  X(kColorSwatchClass) \
  /* Firmware update */ \
  X(kBiosUpdatePageClass) \
  X(kUpdateProgressButtonClass) \

#define DECLARE(name) extern const WindowClass name;
#define LIST(name) &(name),
// clang-format on

WINDOW_CLASSES(DECLARE)

std::span<const WindowClass* const> BuiltinWindowClasses() {
  static constexpr const WindowClass* kClasses[] = {WINDOW_CLASSES(LIST)};
  return kClasses;
}
