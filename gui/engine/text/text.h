// Selecting a font, and measuring and drawing text. A line feed starts a new line. A null style is the default: 24
// design pixels in the theme's text colour.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

struct GUI_PAINT_CONTEXT;

inline constexpr int32_t kDefaultTextSize = 24;  // in design pixels
inline constexpr int32_t kMaxTextSize = 96;

// There is one typeface, so `font` is ignored. A size of 0 or less is the default.
EFI_STATUS GfxSelectFont(uintptr_t font, int32_t size, GUI_COLOUR colour, GUI_TEXT_STYLE* style);

// The ...ById forms take a string id or a text, fetch it into 256 characters and answer EFI_NOT_FOUND for no text.
EFI_STATUS GfxMeasureText(const char16_t* text, const GUI_TEXT_STYLE* style, GUI_SIZE* size);
EFI_STATUS GfxMeasureTextById(TextRef text, const GUI_TEXT_STYLE* style, GUI_SIZE* size);
EFI_STATUS GfxDrawText(GUI_BITMAP* target, int32_t x, int32_t y, const char16_t* text, const GUI_TEXT_STYLE* style,
                       const GUI_RECT* clip);
EFI_STATUS GfxDrawTextById(GUI_BITMAP* target, int32_t x, int32_t y, TextRef text, const GUI_TEXT_STYLE* style,
                           const GUI_RECT* clip);
// The same for a window whose `visible` part (screen coordinates) is all that can show of it, whatever the clip of
// the repaint: a text that reaches beyond it is cut where a person sees it. Null is the clip.
EFI_STATUS GfxDrawTextWithin(GUI_BITMAP* target, int32_t x, int32_t y, const char16_t* text,
                             const GUI_TEXT_STYLE* style, const GUI_RECT* clip, const GUI_RECT* visible);
EFI_STATUS GfxDrawTextByIdWithin(GUI_BITMAP* target, int32_t x, int32_t y, TextRef text, const GUI_TEXT_STYLE* style,
                                 const GUI_RECT* clip, const GUI_RECT* visible);

// GfxMeasureTextById as a value; zero for no text.
GUI_SIZE TextSize(TextRef text, const GUI_TEXT_STYLE* style);

// In a window: client coordinates, and the paint context's style and clip. The setters drop fill and line gap.
EFI_STATUS GfxSetTextStyle(GUI_PAINT_CONTEXT* context, uintptr_t font, int32_t size, GUI_COLOUR colour);
EFI_STATUS GfxSetTextSize(GUI_PAINT_CONTEXT* context, int32_t size);
EFI_STATUS GfxSetTextColour(GUI_PAINT_CONTEXT* context, GUI_COLOUR colour);
EFI_STATUS WndDrawText(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y, const char16_t* text);
EFI_STATUS WndDrawTextById(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y, TextRef text);
EFI_STATUS WndDrawTextClipped(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y, TextRef text, const GUI_RECT* rect);
EFI_STATUS WndMeasureText(GUI_PAINT_CONTEXT* context, const char16_t* text, GUI_SIZE* size);
EFI_STATUS WndMeasureTextById(GUI_PAINT_CONTEXT* context, TextRef text, GUI_SIZE* size);

// Fetches a text into a buffer of `size` characters; of a pointer's text at most size - 2. Returns 0 for no text.
int32_t GuiCopyString(TextRef text, char16_t* buffer, int32_t size);

// Breaks lines in place so that each is narrower than `width`: at blanks where it can, else inside a word. Each break
// inside a word adds a character, and the text is cut where it would outgrow `capacity` characters.
void UtilWrapText(char16_t* text, size_t capacity, int32_t width, const GUI_TEXT_STYLE* style);
