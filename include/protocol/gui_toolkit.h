// The graphical setup's table of functions. The setup engine runs the setup through it; the engine, plug-ins and other
// drivers use its windows, drawing, controls and dialogs. Each slot is documented with the function of the same name
// under gui/. Their order is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/gui_plugin.h"
#include "protocol/setup_engine.h"
#include "record/gui_dialog.h"
#include "record/gui_graphics.h"
#include "record/gui_message.h"
#include "record/gui_status.h"
#include "record/gui_window.h"
#include "uefi/base.h"

struct SCROLL_BAR_DATA;

inline constexpr EFI_GUID gGuiToolkitProtocolGuid = Guid("3B87CD35-0D65-415E-8B35-0DDADA13F30E");

// Any start mode but the normal one runs the stand-alone update tool, without an easy-mode screen.
using GUI_START_MODE = uint32_t;
inline constexpr GUI_START_MODE GUI_START_NORMAL = 0;
inline constexpr GUI_START_MODE GUI_START_UPDATE_TOOL = 1;

// A place among a window's siblings: 0 to keep it, -1 the top, 1 the bottom, or the sibling to lie above.
using GUI_Z_ORDER = GUI_WORD;
using GUI_STOP_PREDICATE = bool (*)(GUI_MESSAGE* message);

struct GUI_TOOLKIT_PROTOCOL {
  // Life cycle and screen
  EFI_STATUS (*GuiInitialize)(ENGINE_HOST_CALLBACK hostCallback, GUI_START_MODE startMode);
  EFI_STATUS (*GuiShutdown)();
  EFI_STATUS (*GuiGetStartMode)(GUI_START_MODE* startMode);
  EFI_STATUS (*GuiGetScreenResolution)(uint32_t* width, uint32_t* height);
  EFI_STATUS (*GuiSetScreenResolution)(uint32_t width, uint32_t height);

  // Loop and messages
  EFI_STATUS (*WndRunMessageLoop)();
  EFI_STATUS (*WndPumpUntilIdle)();
  EFI_STATUS (*WndPostMessage)(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2);
  GUI_RESULT (*WndSendMessage)(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2);
  uint32_t (*GuiGetVersion)();
  EFI_STATUS (*WndPostMessageRecord)(GUI_MESSAGE* message);
  GUI_RESULT (*WndSendMessageRecord)(GUI_MESSAGE* message);

  // Dialogs
  void (*CaptureSaveBuffer)(const void* buffer, uint32_t size);
  int32_t (*CtlMessageBox)(TextRef text, TextRef title, uint32_t flags);
  int32_t (*CtlMessageBoxTimeout)(TextRef text, TextRef title, uint32_t flags, int32_t seconds);
  EFI_STATUS (*CtlInputText)(char16_t* buffer, int32_t size, TextRef title, bool password);
  EFI_STATUS (*CtlInputTextEx)(char16_t* buffer, int32_t size, TextRef title, TextRef help, const char16_t* suggestions,
                               bool password);
  EFI_STATUS (*CtlSelectFileDialog)(char16_t* path, int32_t size, TextRef title, uint32_t mode, GUI_FILE_FILTER filter);
  int32_t (*CtlSelectFromList)(TextRef title, const TextRef* items, int32_t count, int32_t initial, TextRef footer);
  EFI_STATUS (*CtlRunProgressDialog)(TextRef text, TextRef title, GUI_PROGRESS_WORKER worker, void* context);
  GUI_WINDOW* (*CtlCreateProgressDialog)(TextRef text, TextRef title);
  GUI_WINDOW* (*CtlOpenProgressDialog)(TextRef text, TextRef title, TextRef lowerText, TextRef barText);

  // Windows
  GUI_WINDOW* (*WndCreate)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                           TextRef text, uint32_t style, uint16_t classId, const void* createData);
  EFI_STATUS (*WndDestroy)(GUI_WINDOW* window);
  GUI_RESULT (*WndForwardMessage)(GUI_WINDOW* window, GUI_MESSAGE* message);
  EFI_STATUS (*WndPostMessageTo)(GUI_WINDOW* window, GUI_MESSAGE* message);
  EFI_STATUS (*WndPostMessageToLate)(GUI_WINDOW* window, GUI_MESSAGE* message);
  EFI_STATUS (*WndShow)(GUI_WINDOW* window, bool show);
  bool (*WndIsVisible)(const GUI_WINDOW* window);
  EFI_STATUS (*WndSetPlacement)(GUI_WINDOW* window, GUI_Z_ORDER order, const GUI_POINT* position, const GUI_SIZE* size);
  uint32_t (*GetWindowId)(const GUI_WINDOW* window);
  uint16_t (*GetWindowClassId)(const GUI_WINDOW* window);
  uint16_t (*GetWindowSubId)(const GUI_WINDOW* window);
  EFI_STATUS (*WndSetParent)(GUI_WINDOW* window, GUI_WINDOW* parent);
  GUI_WINDOW* (*GetParentWindow)(const GUI_WINDOW* window);
  GUI_WINDOW* (*WndExchangeHook)(GUI_WINDOW* capture);
  GUI_RESULT (*WndSetText)(GUI_WINDOW* window, TextRef text);
  EFI_STATUS (*WndGetText)(const GUI_WINDOW* window, char16_t* buffer, int32_t size);
  EFI_STATUS (*WndEnable)(GUI_WINDOW* window, bool enable);
  GUI_WORD (*WndSetValue)(GUI_WINDOW* window, GUI_WORD value);
  GUI_WORD (*WndGetValue)(const GUI_WINDOW* window);
  GUI_WORD (*WndSetData)(GUI_WINDOW* window, GUI_WORD data);
  GUI_WORD (*WndGetData)(const GUI_WINDOW* window);
  GUI_WINDOW* (*WndUnlinkChild)(GUI_WINDOW* parent, GUI_WINDOW* child);
  EFI_STATUS (*WndBringToTop)(GUI_WINDOW* window);
  void (*GetWindowRect)(const GUI_WINDOW* window, GUI_RECT* rect);
  void (*WndGetClientRect)(const GUI_WINDOW* window, GUI_RECT* rect);
  void (*WndGetSize)(const GUI_WINDOW* window, GUI_SIZE* size);

  // Painting, input and timers
  GUI_PAINT_CONTEXT* (*WndAcquirePaintContext)(const GUI_MESSAGE* message);
  EFI_STATUS (*WndReleasePaintContext)(GUI_PAINT_CONTEXT* context);
  EFI_STATUS (*WndSendToSubtree)(GUI_MESSAGE* message, GUI_STOP_PREDICATE stop, bool visibleOnly);
  EFI_STATUS (*WndPostToChildren)(GUI_MESSAGE* message);
  GUI_RESULT (*WndDefaultProc)(GUI_MESSAGE& message);
  bool (*CtlHandleWindowDrag)(GUI_MESSAGE* message);
  EFI_STATUS (*WndInvalidate)(GUI_WINDOW* window, const GUI_RECT* rect, bool now);
  void (*WndMarkDirty)(GUI_WINDOW* window);
  void (*WndClientToScreenXY)(const GUI_WINDOW* window, int32_t x, int32_t y, GUI_POINT* point);
  void (*WndScreenToClientXY)(const GUI_WINDOW* window, int32_t x, int32_t y, GUI_POINT* point);
  void (*WndShowPointer)(bool show);
  uint32_t (*WndGetPointerShape)();
  uint32_t (*WndSetPointerShape)(uint32_t shape);
  EFI_STATUS (*WndSetPointerPosition)(int32_t x, int32_t y);
  GUI_RESULT (*WndSetFocus)(GUI_WINDOW* window);
  bool (*WndIsInteractive)(const GUI_WINDOW* window);
  GUI_WINDOW* (*WndGetFocus)();
  uint32_t (*WndSetTimer)(GUI_WINDOW* window, uint32_t milliseconds);
  EFI_STATUS (*WndResetTimer)(uint32_t timer, uint32_t milliseconds);
  EFI_STATUS (*WndKillTimer)(uint32_t timer);
  GUI_WINDOW* (*WndFindChild)(const GUI_WINDOW* window, uint32_t id);
  GUI_WINDOW* (*WndFindDescendant)(const GUI_WINDOW* window, uint32_t id);
  GUI_RESULT (*WndRunModal)(GUI_WINDOW* window);

  // Controls
  GUI_RESULT (*CtlGetDialogClientRect)(GUI_WINDOW* dialog, GUI_RECT* rect);
  EFI_STATUS (*CtlFitAndCenterDialog)(GUI_WINDOW* dialog, GUI_SIZE content);
  GUI_WINDOW* (*CtlCreatePictureButton)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                        int32_t height, uint32_t imageId, TextRef caption);
  GUI_WINDOW* (*CtlCreateStaticPicture)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                        int32_t height, ImageRef image);
  GUI_WINDOW* (*CtlCreatePushButton)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                     int32_t height, TextRef caption);
  GUI_WINDOW* (*CtlCreateImageButton)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                      int32_t height);
  GUI_WINDOW* (*CtlCreateTextBlock)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                    int32_t height, TextRef text);
  GUI_WINDOW* (*CtlCreateEditBox)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                  char16_t* buffer, int32_t maxLength);
  GUI_WINDOW* (*CtlCreateCheckBox)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   TextRef caption, bool checked);
  GUI_WINDOW* (*CtlCreateRadioButton)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                      int32_t height, TextRef caption, bool checked);
  GUI_WINDOW* (*CtlCreateRadioGroup)(uint32_t id, GUI_WINDOW* parent, TextRef caption, int32_t x, int32_t y,
                                     int32_t width, int32_t height, const TextRef* items, int32_t count,
                                     int32_t selected);
  GUI_WINDOW* (*CtlCreateListBox)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                  const TextRef* items, int32_t count);
  GUI_WINDOW* (*CtlCreateDropDownPopup)(uint32_t id, GUI_WINDOW* anchor, int32_t x, int32_t y, int32_t width,
                                        int32_t height, const TextRef* items, int32_t count, int32_t selected,
                                        bool noFocus);
  GUI_WINDOW* (*CtlCreateDropDown)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   const TextRef* items, int32_t count, int32_t selected, bool editable);
  GUI_WINDOW* (*CtlCreateLabeledDropDown)(uint32_t id, GUI_WINDOW* parent, TextRef caption, int32_t x, int32_t y,
                                          int32_t width, int32_t minFieldWidth, const TextRef* items, int32_t count,
                                          int32_t selected);
  GUI_WINDOW* (*CtlCreateCheckList)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                    int32_t height, const TextRef* items, int32_t count, const uint64_t* flags);
  GUI_WINDOW* (*CtlCreateFormPanel)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t labelWidth, TextRef caption, uint32_t layout);
  GUI_WINDOW* (*CtlCreateProgressBar)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                      int32_t height);
  GUI_WINDOW* (*CtlCreateScrollBar)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t length,
                                    SCROLL_BAR_DATA* settings);
  GUI_WINDOW* (*CtlShowInfoPopup)(const char16_t* text, const char16_t* title);
  GUI_WINDOW* (*CtlCreateSetupItemList)(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                        int32_t height);

  // Sizes, colours and images
  int32_t (*GetWindowWidth)(const GUI_WINDOW* const* record);
  int32_t (*GetWindowHeight)(const GUI_WINDOW* const* record);
  uint32_t (*GuiGetThemeColor)(uint32_t index, uint64_t argument1, uint64_t argument2, uint64_t argument3);
  GUI_BITMAP* (*GfxGetImage)(uint32_t id);
  GUI_BITMAP* (*GfxFindImage)(uint32_t id);
  GUI_BITMAP* (*GfxGetOrCreateImage)(uint32_t id);
  int32_t (*GetBitmapWidth)(const GUI_BITMAP* bitmap);
  int32_t (*GetBitmapHeight)(const GUI_BITMAP* bitmap);

  // Bitmaps
  EFI_STATUS (*GfxBitmapInit)(GUI_BITMAP* bitmap, int32_t width, int32_t height);
  EFI_STATUS (*GfxBitmapFreePixels)(GUI_BITMAP* bitmap);
  GUI_BITMAP* (*GfxBitmapCreate)(int32_t width, int32_t height);
  EFI_STATUS (*GfxBitmapDestroy)(GUI_BITMAP* bitmap);
  EFI_STATUS (*GfxBitmapCopy)(GUI_BITMAP* destination, const GUI_BITMAP* source);
  EFI_STATUS (*GfxBitmapRotate)(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t angle);
  EFI_STATUS (*GfxBitmapMirror)(GUI_BITMAP* destination, const GUI_BITMAP* source);
  EFI_STATUS (*GfxBitmapFlip)(GUI_BITMAP* destination, const GUI_BITMAP* source);
  EFI_STATUS (*GfxBitmapResize)(GUI_BITMAP* bitmap, int32_t width, int32_t height);
  EFI_STATUS (*GfxBlit)(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t x, int32_t y, int32_t sourceX,
                        int32_t sourceY, int32_t width, int32_t height, GUI_BLIT_MODE mode, const GUI_RECT* clip);
  EFI_STATUS (*GfxStretchBlit)(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                               int32_t sourceHeight, GUI_BLIT_MODE mode, const GUI_RECT* clip);
  void (*GfxFillRect)(GUI_BITMAP* bitmap, const GUI_RECT* rect, GUI_COLOUR colour);
  void (*GfxFillGradient)(GUI_BITMAP* bitmap, const GUI_RECT* extent, GUI_COLOUR first, GUI_COLOUR second,
                          const GUI_RECT* clip, GUI_GRADIENT type);
  void (*GfxDrawLine)(GUI_BITMAP* bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, GUI_COLOUR colour,
                      const GUI_RECT* clip);
  void (*GfxDrawFrame)(GUI_BITMAP* bitmap, const GUI_RECT* rect, GUI_COLOUR colour);
  void (*GfxMakeColourTransparent)(GUI_BITMAP* bitmap, GUI_COLOUR colour);
  void (*GfxSetAlpha)(GUI_BITMAP* bitmap, uint8_t alpha);
  GUI_COLOUR (*GfxGetPixel)(const GUI_BITMAP* bitmap, int32_t x, int32_t y);
  void (*GfxSetPixel)(GUI_BITMAP* bitmap, int32_t x, int32_t y, GUI_COLOUR colour);
  EFI_STATUS (*GfxBoxBlur)(GUI_BITMAP* bitmap, const GUI_BITMAP* source, const GUI_RECT* rect, int32_t radius);
  GUI_BITMAP* (*GfxImageFromIdOrPointer)(ImageRef image);
  EFI_STATUS (*GfxDrawThreeSlice)(GUI_BITMAP* target, const GUI_BITMAP* image, int32_t endSize, const GUI_RECT* rect,
                                  const GUI_RECT* clip, GUI_BLIT_MODE mode);

  // Drawing in a window
  EFI_STATUS (*WndDrawBitmapAt)(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y,
                                int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, GUI_BLIT_MODE mode);
  EFI_STATUS (*WndDrawBitmap)(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y,
                              GUI_BLIT_MODE mode);
  EFI_STATUS (*WndStretchBitmapPart)(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int32_t sourceX, int32_t sourceY,
                                     int32_t sourceWidth, int32_t sourceHeight, GUI_BLIT_MODE mode);
  EFI_STATUS (*WndStretchBitmap)(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y,
                                 int32_t width, int32_t height, GUI_BLIT_MODE mode);
  void (*WndAdjustBrightness)(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_BLIT_MODE mode);
  void (*WndDrawLine)(GUI_PAINT_CONTEXT* context, int32_t x1, int32_t y1, int32_t x2, int32_t y2, GUI_COLOUR colour);
  void (*WndDrawFrame)(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_COLOUR colour);
  void (*WndFillRect)(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_COLOUR colour);
  void (*WndFillGradient)(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_COLOUR first, GUI_COLOUR second,
                          GUI_GRADIENT type);
  EFI_STATUS (*GfxSetTextStyle)(GUI_PAINT_CONTEXT* context, uintptr_t font, int32_t size, GUI_COLOUR colour);
  EFI_STATUS (*GfxSetTextSize)(GUI_PAINT_CONTEXT* context, int32_t size);
  EFI_STATUS (*GfxSetTextColour)(GUI_PAINT_CONTEXT* context, GUI_COLOUR colour);
  EFI_STATUS (*WndDrawText)(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y, const char16_t* text);
  EFI_STATUS (*WndDrawTextById)(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y, TextRef text);
  EFI_STATUS (*WndDrawTextClipped)(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y, TextRef text,
                                   const GUI_RECT* rect);
  EFI_STATUS (*WndMeasureText)(GUI_PAINT_CONTEXT* context, const char16_t* text, GUI_SIZE* size);
  EFI_STATUS (*WndMeasureTextById)(GUI_PAINT_CONTEXT* context, TextRef text, GUI_SIZE* size);
  EFI_STATUS (*GfxDrawThreeSliceInRect)(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect,
                                        GUI_BLIT_MODE mode);
  EFI_STATUS (*GfxDrawStretched)(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect,
                                 const GUI_RECT* source, GUI_BLIT_MODE mode);
  void (*GfxDrawNineSlice)(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect,
                           GUI_BLIT_MODE mode);
  void (*WndDrawTaperedHLine)(GUI_PAINT_CONTEXT* context, int32_t x1, int32_t x2, int32_t y, GUI_COLOUR colour,
                              int32_t width);
  void (*WndDrawTaperedVLine)(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y1, int32_t y2, GUI_COLOUR colour,
                              int32_t width);
  EFI_STATUS (*GfxDrawThreeSliceInContext)(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, int32_t endSize,
                                           const GUI_RECT* rect, GUI_BLIT_MODE mode);
  void (*GfxDrawTiled)(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect);

  // Texts, settings and image sets
  size_t (*GuiGetString)(uint64_t id, char16_t* buffer, size_t size);
  int32_t (*GuiCopyString)(TextRef text, char16_t* buffer, int32_t size);
  EFI_STATUS (*UiSettingsBackupAccess)(uint64_t slot, bool write, uint64_t size, void* buffer);
  EFI_STATUS (*GfxDecodeImage)(uint32_t type, uint32_t length, const void* data, GUI_BITMAP* bitmap);
  EFI_STATUS (*GfxLoadImageSet)(GUI_PLUGIN_PROTOCOL* provider);
  EFI_STATUS (*GfxUnloadImageSet)(GUI_PLUGIN_PROTOCOL* provider);

  // Window classes
  EFI_STATUS (*WndRegisterDynamicClass)(GUI_WINDOW_PROC procedure, uint16_t base, uint16_t privateBytes, uint16_t* id);
  EFI_STATUS (*WndUnregisterClass)(uint16_t classId);
  EFI_STATUS (*WndRegisterClass)(GUI_WINDOW_PROC procedure, uint16_t base, uint16_t privateBytes, uint16_t id);
  EFI_STATUS (*WndSubclass)(GUI_WINDOW_PROC procedure, uint16_t classId, uint16_t privateBytes, uint16_t* id);
  uint16_t (*WndGetBaseClass)(uint16_t classId);
  GUI_WINDOW_PROC (*WndGetClassProc)(uint16_t classId);
  uint32_t (*WndGetClassPrivateSize)(uint16_t classId);
  void* (*WndAllocCreateData)(uint16_t classId);
  void* (*WndGetClassData)(void* area, uint16_t classId);
  void* (*WndGetWindowClassData)(GUI_WINDOW* window, uint16_t classId);
  GUI_RESULT (*WndCallClassChain)(uint16_t classId, GUI_MESSAGE* message);
  GUI_RESULT (*WndCallBaseClass)(uint16_t classId, GUI_MESSAGE* message);

  // Composed images and the screen header
  EFI_STATUS (*GfxComposeRowPadded)(uint32_t target, uint32_t left, uint32_t middle, uint32_t right);
  EFI_STATUS (*GfxComposeColumn)(uint32_t target, uint32_t top, uint32_t middle, uint32_t bottom, int32_t width);
  EFI_STATUS (*GfxComposeRow)(uint32_t target, uint32_t left, uint32_t middle, uint32_t right, int32_t height);
  EFI_STATUS (*GfxComposeNineSlice)(uint32_t target, uint32_t first, bool alternateBottom);
  void (*GfxImageReplaceColour)(uint32_t id, GUI_COLOUR key, GUI_COLOUR value);
  void (*GfxImageRecolour)(uint32_t id, GUI_COLOUR key, GUI_COLOUR colour);
  void (*GfxImageShiftChannels)(uint32_t id, int32_t delta);
  void (*GfxImageTint)(uint32_t id, GUI_COLOUR colour);
  void (*GfxImageScaleAlpha)(uint32_t id, uint64_t numerator, uint64_t denominator);
  void (*GfxComposeStartupSkins)();
  void (*GfxDrawHeaderImage)(GUI_PAINT_CONTEXT* context);
  void (*DrawAdvancedModeTitle)(GUI_PAINT_CONTEXT* context);
  void (*GfxDrawModeTitleById)(GUI_PAINT_CONTEXT* context, TextRef title);

  // Styles
  void (*CtlApplyButtonSkin)(GUI_WINDOW* button);
  void (*CtlSetButtonSkinImage)(GUI_WINDOW* button, uint32_t imageId);
  const GUI_STYLE_ENTRY* (*GuiGetStyleEntry)(uint16_t index);
  uint16_t (*GfxInternStyle)(GUI_BITMAP* image, GUI_COLOUR colour, uint32_t variant);
  GUI_STYLE_SLOT* (*GuiGetStateStyleSlot)(GUI_WINDOW* window, uint32_t state);
  EFI_STATUS (*WndSetStateStyle)(GUI_WINDOW* window, uint32_t state, const GUI_STYLE_SLOT* words);

  // Plug-ins, files and later additions
  uintptr_t (*GuiGetThemeProvider)();
  EFI_STATUS (*RunEfiFilesInPath)(const char16_t* directories);
  EFI_STATUS (*ReadWholeFile)(const char16_t* path, void** buffer, size_t* size);
  EFI_STATUS (*WriteWholeFile)(const char16_t* path, const void* buffer, size_t size);
  int32_t (*CtlMessageBoxEx)(TextRef text, TextRef title, uint32_t flags, uint32_t captionCount,
                             const TextRef* captions, int32_t seconds);
  uint64_t (*GuiQueryPlugins)(uint64_t metric);
  void (*GuiRunEngineLoop)();
  void (*GuiRefreshFromEngine)(bool reloadSettings);
  EFI_STATUS (*GfxSelectFont)(uintptr_t font, int32_t size, GUI_COLOUR colour, GUI_TEXT_STYLE* style);
  EFI_STATUS (*GfxMeasureText)(const char16_t* text, const GUI_TEXT_STYLE* style, GUI_SIZE* size);
  int32_t (*CtlMessageBoxWithQr)(TextRef text, TextRef title, uint32_t flags, TextRef subCaption, TextRef footer,
                                 const char* qrText);
  EFI_STATUS (*GfxDrawEllipse)(GUI_BITMAP* bitmap, int32_t radiusX, int32_t radiusY, int32_t centreX, int32_t centreY,
                               int32_t thickness, GUI_COLOUR colour, const GUI_RECT* clip);
  EFI_STATUS (*WndDrawEllipse)(GUI_PAINT_CONTEXT* context, int32_t radiusX, int32_t radiusY, int32_t centreX,
                               int32_t centreY, int32_t thickness, GUI_COLOUR colour);
  EFI_STATUS (*GfxDrawRoundedRect)(GUI_BITMAP* bitmap, const GUI_RECT* rect, int32_t thickness, int32_t radius,
                                   GUI_COLOUR colour, const GUI_RECT* clip);
  EFI_STATUS (*WndDrawRoundRect)(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, int32_t thickness, int32_t radius,
                                 GUI_COLOUR colour);
};
static_assert(offsetof(GUI_TOOLKIT_PROTOCOL, WndSendMessage) == 8 * sizeof(void*));
static_assert(offsetof(GUI_TOOLKIT_PROTOCOL, WndCreate) == 22 * sizeof(void*));
static_assert(offsetof(GUI_TOOLKIT_PROTOCOL, WndAcquirePaintContext) == 48 * sizeof(void*));
static_assert(offsetof(GUI_TOOLKIT_PROTOCOL, CtlGetDialogClientRect) == 71 * sizeof(void*));
static_assert(offsetof(GUI_TOOLKIT_PROTOCOL, GfxBitmapInit) == 100 * sizeof(void*));
static_assert(offsetof(GUI_TOOLKIT_PROTOCOL, WndDrawBitmapAt) == 122 * sizeof(void*));
static_assert(offsetof(GUI_TOOLKIT_PROTOCOL, GuiGetString) == 146 * sizeof(void*));
static_assert(offsetof(GUI_TOOLKIT_PROTOCOL, GfxComposeRowPadded) == 164 * sizeof(void*));
static_assert(offsetof(GUI_TOOLKIT_PROTOCOL, GuiRunEngineLoop) == 189 * sizeof(void*));
static_assert(sizeof(GUI_TOOLKIT_PROTOCOL) == 198 * sizeof(void*));
