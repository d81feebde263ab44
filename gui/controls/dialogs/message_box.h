// The modal notice and question window. Flags and results are in record/gui_dialog.h; texts are copied, up to 8192
// characters each.
#pragma once

#include <cstdint>

#include "record/gui_dialog.h"
#include "record/gui_graphics.h"

inline constexpr uint32_t GUI_WND_MESSAGE_BOX = 0x1201000;
inline constexpr uint32_t MESSAGE_BOX_MAX_CAPTIONS = 8;
// What a box with custom captions answers to Esc and the close button.
inline constexpr int32_t MESSAGE_BOX_RESULT_DISMISSED = -1;

int32_t CtlMessageBox(TextRef text, TextRef title, uint32_t flags);
// Closes by itself, as if cancelled. In the text, "%d" stands for the seconds left and "%%" for a percent sign.
int32_t CtlMessageBoxTimeout(TextRef text, TextRef title, uint32_t flags, int32_t seconds);
// With captions, those are the buttons and the answer is an index. 0 seconds is no countdown.
int32_t CtlMessageBoxEx(TextRef text, TextRef title, uint32_t flags, uint32_t captionCount, const TextRef* captions,
                        int32_t seconds);
// The sub-caption, the QR code and the footer follow the text; each may be missing.
int32_t CtlMessageBoxWithQr(TextRef text, TextRef title, uint32_t flags, TextRef subCaption, TextRef footer,
                            const char* qrText);
