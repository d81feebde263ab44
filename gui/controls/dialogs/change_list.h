// The panel of a message box that lists the settings changed since the setup was entered.
#pragma once

#include <cstddef>

#include "lib/pool.h"
#include "record/gui_window.h"

// Holds the texts of its list box, so it must outlive that.
class ChangeList {
 public:
  // Null when nothing has changed, or memory is short.
  static PoolPtr<ChangeList> FromJournal(bool withCaption);

  GUI_SIZE Size() const;
  // Centred on the stretch of `width` that starts at `origin`.
  void BuildChangeListPanel(GUI_WINDOW& box, GUI_POINT origin, int32_t width) const;

 private:
  static constexpr size_t kTextSize = 0x8000;
  static constexpr size_t kMaxLines = 128;

  void SplitAndMeasure();
  GUI_SIZE ListSize() const;
  int32_t ListTop() const;

  char16_t text_[kTextSize];
  TextRef lines_[kMaxLines];
  int32_t lineCount_;
  int32_t leftWidth_;  // of the settings' names; their changes follow
  int32_t rightWidth_;
  bool withCaption_;
};
