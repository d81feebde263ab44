// A row of text-only buttons with a separator between them. Their clicks reach the parent of the row.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// The creation data of GUI_CLASS_LABEL_BUTTON_ROW.
struct LABEL_BUTTON_ROW_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_LABEL_BUTTON_ROW;
  static constexpr int32_t kMaxButtons = 16;

  char16_t Separator[2]{};
  uint32_t ButtonStyle = 0;  // GUI_WINDOW_FLAG
  int32_t Gap = 0;
  int32_t Count = 0;
  int32_t Widths[kMaxButtons]{};  // the row fills these in
  uint32_t Ids[kMaxButtons]{};
  TextRef Captions[kMaxButtons]{};
  void* OwnedBlock = nullptr;  // freed with the row
};
