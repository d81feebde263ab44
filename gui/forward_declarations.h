// The functions of the controls and pages that the driver's tables name and that have no header of their own.
#pragma once

#include "protocol/gui_toolkit.h"

// Dialogs and files.
GUI_WINDOW* CtlCreateDropDownPopup(uint32_t id, GUI_WINDOW* anchor, int32_t x, int32_t y, int32_t width, int32_t height,
                                   const TextRef* items, int32_t count, int32_t selected, bool noFocus);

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
