// The functions of the controls and pages that the driver's tables name and that have no header of their own.
#pragma once

#include "protocol/gui_toolkit.h"

// Dialogs and files.
GUI_WINDOW* CtlCreateDropDownPopup(uint32_t id, GUI_WINDOW* anchor, int32_t x, int32_t y, int32_t width, int32_t height,
                                   const TextRef* items, int32_t count, int32_t selected, bool noFocus);
EFI_STATUS ShowOptionPopup(ENGINE_CONTROL_OBJECT* control);

EFI_STATUS OpenOptionListPopup(uint64_t owner, int32_t visibleRows);
void MarkNextPopupAsLanguageChoice();
void CtlShowHintPopup(int32_t x, int32_t y, TextRef hint);

// Controls.
bool CtlHandleWindowDrag(GUI_MESSAGE* message);
GUI_WINDOW* CtlCreatePictureButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t imageId, TextRef caption);
GUI_WINDOW* CtlCreateStaticPicture(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   ImageRef image);
GUI_WINDOW* CtlCreatePushButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                TextRef caption);
GUI_WINDOW* CtlCreateImageButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height);
GUI_WINDOW* CtlCreateTextBlock(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               TextRef text);
GUI_WINDOW* CtlCreateEditBox(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             char16_t* buffer, int32_t maxLength);
GUI_WINDOW* CtlCreateCheckBox(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                              TextRef caption, bool checked);
GUI_WINDOW* CtlCreateRadioButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                 TextRef caption, bool checked);
GUI_WINDOW* CtlCreateRadioGroup(uint32_t id, GUI_WINDOW* parent, TextRef caption, int32_t x, int32_t y, int32_t width,
                                int32_t height, const TextRef* items, int32_t count, int32_t selected);
GUI_WINDOW* CtlCreateListBox(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             const TextRef* items, int32_t count);
GUI_WINDOW* CtlCreateCheckList(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               const TextRef* items, int32_t count, const uint32_t* flags);
GUI_WINDOW* CtlCreateFormPanel(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t labelWidth, TextRef caption, uint32_t layout);
GUI_WINDOW* CtlCreateProgressBar(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height);
GUI_WINDOW* CtlCreateScrollBar(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t length,
                               SCROLL_BAR_DATA* settings);
GUI_WINDOW* CtlShowInfoPopup(const char16_t* text, const char16_t* title);
void CtlApplyButtonSkin(GUI_WINDOW* button);
void CtlSetButtonSkinImage(GUI_WINDOW* button, uint32_t imageId);
GUI_WINDOW* CtlCreateSetupItemList(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                   int32_t height);

// Question rows and the engine's dialogs.
size_t GetControlTextLines(ENGINE_CONTROL_OBJECT* control, char16_t** text, char16_t* separator,
                           const uint32_t** layout, uint32_t* columnCount, uint32_t* lineCount,
                           uint32_t* columnsPerLine);
EFI_STATUS ListSelectHook(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t footerId,
                          const ENGINE_OPTION_RECORD* options, uint16_t count, uint16_t* selected);
EFI_STATUS ReadKeyHook(EFI_KEY_DATA* key);
bool MessageBoxHook(const ENGINE_MESSAGE_BOX* box, uint8_t type);
EFI_STATUS OpenEnginePopupList(ENGINE_LIST* list, ENGINE_INSPECTION what, size_t offset, size_t width);
EFI_STATUS PopupListNavigate(ENGINE_LIST* list, ENGINE_CONTROL_OBJECT* control, ENGINE_NAVIGATION navigation,
                             uint64_t argument);
EFI_STATUS OptionPopupHook(ENGINE_CONTROL_OBJECT* control);
EFI_STATUS CloseEnginePopupList(ENGINE_CONTROL_OBJECT* control, uint64_t first, uint64_t second, uint64_t third);
EFI_STATUS TextInputHook(const ENGINE_CONTROL_RECORD* question, uint16_t titleId, char16_t** text);
EFI_STATUS TextInputExHook(const ENGINE_CONTROL_RECORD* question, uint16_t titleId, char16_t** text);
EFI_STATUS MenuDialogHook(EFI_HII_HANDLE handle, uint16_t titleId, const ENGINE_MENU_ENTRY* entries, uint16_t count,
                          uint64_t mustBeZero);
void BuildDynamicPages();
void FreeDynamicPages();

// Pages.
void MapFavoriteToSourcePage(ENGINE_CONTROL_RECORD* record);
void ClearFavoritesPage();
void RefreshFavoritesPage(ENGINE_ITEM_LIST* page);
void CreateHeaderButtons(GUI_WINDOW* desktop);
void UpdateHeaderButtons(GUI_WINDOW* desktop);
void CreateHeaderClock(GUI_WINDOW* desktop);
const char16_t* GetLanguageLabel();
void CreateAdvTopBar(GUI_WINDOW* screen);
void CreateAdvTopBarCompact(GUI_WINDOW* screen);
void OpenGeneralHelp();
void OpenDateTimeEditor();
void ResetQuickAccessOrder();
EFI_STATUS OpenFanControlPage();
EFI_STATUS OpenRgbLightingPage();
EFI_STATUS OpenBiosUpdatePage(void* pathOrImage, uint64_t imageSize);
EFI_STATUS OpenSpdSetupPage();
void RunSettingsProfileMenu(bool save);
void GoToFavoritesPage();
