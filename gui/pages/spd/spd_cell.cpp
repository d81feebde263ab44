// GUI_CLASS_SPD_CELL: a numeric edit for one value of a writable SPD profile. A range field keeps to its steps, a list
// field to its entries, which '+' and '-' step through.
#include <algorithm>

#include "gui/controls/edit/numeric_edit.h"
#include "gui/engine/window/window.h"
#include "gui/pages/spd/spd_grid.h"
#include "record/gui_keys.h"

namespace {

struct SPD_CELL_STATE {
  static constexpr uint16_t kClass = GUI_CLASS_SPD_CELL;
  const SPD_FIELD_RECORD* Field;
};

std::span<const uint32_t> ListOf(const SPD_FIELD_RECORD& field) {
  return field.List != nullptr ? std::span(field.List, field.ListCount) : std::span<const uint32_t>{};
}

// 0 is an empty cell, as "Clear" leaves it.
uint64_t Corrected(const SPD_FIELD_RECORD& field, uint64_t value) {
  if (value == 0) return value;
  if (field.Kind == SPD_FIELD_LIST) return ListOf(field).empty() ? value : NearestListEntry(ListOf(field), value);
  if (field.Step == 0 || value <= field.Minimum) return value;
  return field.Minimum + (value - field.Minimum) / field.Step * field.Step;
}

class SpdCell : public WindowWith<SPD_CELL_STATE> {
 public:
  using WindowWith::WindowWith;

  void ValueChanged() const {
    if (state_.Field == nullptr) return;
    window_.Value = Corrected(*state_.Field, window_.Value.Raw);
  }

  // True when the key was a step through the list.
  bool Key(GUI_MESSAGE& message) const {
    if (state_.Field == nullptr) return false;
    const uint64_t key = message.P1;
    const bool up = key == u'+' || key == GUI_KEY_PAGE_UP;
    const bool down = key == u'-' || key == GUI_KEY_PAGE_DOWN;
    if (!up && !down) return false;
    if (state_.Field->Kind != SPD_FIELD_LIST) {
      message.P1 = up ? GUI_KEY_PAGE_UP : GUI_KEY_PAGE_DOWN;
      return false;
    }
    const std::span<const uint32_t> list = ListOf(*state_.Field);
    if (list.empty()) return true;
    const uint64_t value = window_.Value.Raw;
    const auto next = up ? std::ranges::upper_bound(list, value) : std::ranges::lower_bound(list, value);
    uint64_t stepped = value;
    if (up && next != list.end()) stepped = *next;
    if (down && next != list.begin()) stepped = *(next - 1);
    if (stepped != value) {
      WndSetValue(&window_, stepped);
      if (window_.Parent != nullptr) WndPostMessage(window_.Parent, GUI_MSG_NOTIFY_ENTER, window_.Id);
    }
    return true;
  }
};

GUI_RESULT SpdCellProc(GUI_MESSAGE& message) {
  SpdCell cell(*message.Target);
  switch (message.Id) {
    case GUI_MSG_VALUE_CHANGED: cell.ValueChanged(); break;
    case GUI_MSG_KEY:
      if (cell.Key(message)) return message.Answer();
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kSpdCellClass = DefineClass<SPD_CELL_STATE, GUI_CLASS_NUMERIC_EDIT>(SpdCellProc);

uint64_t NearestListEntry(std::span<const uint32_t> list, uint64_t value) {
  if (list.empty()) return value;
  const auto upper = std::ranges::lower_bound(list, value);
  if (upper == list.begin()) return list.front();
  if (upper == list.end()) return list.back();
  const uint64_t high = *upper;
  const uint64_t low = *(upper - 1);
  return high - value < value - low ? high : low;
}

void MakeSpdCell(GUI_WINDOW* edit, const SPD_FIELD_RECORD& field) {
  if (edit == nullptr) return;
  WndChangeClass(edit, GUI_CLASS_SPD_CELL);
  StateOf<SPD_CELL_STATE>(*edit).Field = &field;
}
