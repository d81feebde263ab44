#include "gui/controls/list/list_items.h"

#include <algorithm>

#include "gui/engine/util/memory.h"

namespace {

constexpr int32_t kGrowthStep = 256;
constexpr GUI_WORD* LIST_BOX_DATA::* kArrays[] = {&LIST_BOX_DATA::Values, &LIST_BOX_DATA::FlagWords,
                                                  &LIST_BOX_DATA::DataWords};

constexpr size_t Bytes(int32_t items) { return items * sizeof(GUI_WORD); }

EFI_STATUS Reserve(LIST_BOX_DATA& list, int32_t count) {
  if (count < list.Capacity) return EFI_SUCCESS;
  if (count > INT32_MAX - kGrowthStep) return EFI_OUT_OF_RESOURCES;
  const int32_t capacity = (count + kGrowthStep) / kGrowthStep * kGrowthStep;
  for (const auto array : kArrays) {
    if (UtilRealloc(&(list.*array), Bytes(list.Capacity), Bytes(capacity)) != EFI_SUCCESS) return EFI_OUT_OF_RESOURCES;
  }
  list.Capacity = capacity;
  return EFI_SUCCESS;
}

}  // namespace

void ListAdoptItems(LIST_BOX_DATA& list) {
  const LIST_BOX_DATA given = list;
  for (const auto array : kArrays) list.*array = nullptr;
  list.Count = 0;
  list.Capacity = 0;
  if (ListSetCount(list, given.Count) != EFI_SUCCESS) return;
  for (const auto array : kArrays) {
    if (given.*array != nullptr) UtilCopyMem(list.*array, given.*array, static_cast<ptrdiff_t>(Bytes(list.Count)));
  }
}

void ListFreeItems(LIST_BOX_DATA& list) {
  for (const auto array : kArrays) UtilFreeAndClear(&(list.*array));
  list.Count = 0;
  list.Capacity = 0;
}

EFI_STATUS ListCheckIndex(const LIST_BOX_DATA& list, int32_t index) {
  if (list.HasItem(index)) return EFI_SUCCESS;
  return list.HasItem(0) ? GUI_STATUS_OUT_OF_RANGE : EFI_BAD_BUFFER_SIZE;
}

GUI_RESULT ListInsertItem(LIST_BOX_DATA& list, int32_t index, GUI_WORD value, GUI_WORD flags, GUI_WORD data) {
  if (index == -1) index = list.Count;
  if (index < 0 || index > list.Count) return EFI_INVALID_PARAMETER;
  if (const EFI_STATUS status = Reserve(list, list.Count + 1); status != EFI_SUCCESS) return status;
  for (const auto array : kArrays) {
    GUI_WORD* words = list.*array;
    std::copy_backward(words + index, words + list.Count, words + list.Count + 1);
  }
  list.Values[index] = value;
  list.FlagWords[index] = flags;
  list.DataWords[index] = data;
  ++list.Count;
  return index;
}

EFI_STATUS ListDeleteItem(LIST_BOX_DATA& list, int32_t index) {
  if (!list.HasItem(index)) return ListCheckIndex(list, index);
  for (const auto array : kArrays) {
    GUI_WORD* words = list.*array;
    std::copy(words + index + 1, words + list.Count, words + index);
  }
  --list.Count;
  const bool wasLast = index == list.Count;
  if (index < list.Top || (index == list.Top && wasLast)) list.Top = std::max(list.Top - 1, 0);
  if (wasLast || list.Selection >= list.Count) list.Selection = list.Count - 1;
  return EFI_SUCCESS;
}

EFI_STATUS ListSetCount(LIST_BOX_DATA& list, int32_t count) {
  count = std::max(count, 0);
  if (const EFI_STATUS status = Reserve(list, count); status != EFI_SUCCESS) return status;
  for (const auto array : kArrays) {
    if (count > list.Count) UtilZeroMem(list.*array + list.Count, Bytes(count - list.Count));
  }
  list.Count = count;
  return EFI_SUCCESS;
}

int32_t ListFindItem(const LIST_BOX_DATA& list, GUI_WORD value) {
  for (int32_t i = 0; i < list.Count; ++i) {
    if (list.Values[i].Raw == value.Raw) return i;
  }
  return -1;
}
