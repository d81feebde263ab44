#include "gui/engine/util/sorted_array.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/util/memory.h"
#include "lib/pool.h"

namespace {

size_t BytesFor(const SORTED_ARRAY& array, uint64_t count) { return count * array.ElementSize; }

uint8_t* ElementAt(const SORTED_ARRAY& array, uint32_t index) {
  return static_cast<uint8_t*>(array.Elements) + BytesFor(array, index);
}

struct SearchResult {
  uint32_t Index;  // of an equal element, or else where the key belongs
  bool Found;
};

SearchResult SortedArrayBinarySearch(const SORTED_ARRAY& array, const void* key) {
  int64_t low = 0;
  int64_t high = int64_t{array.Count} - 1;
  while (low <= high) {
    const auto middle = static_cast<uint32_t>(low + (high - low) / 2);
    const intptr_t order = array.Compare(ElementAt(array, middle), key);
    if (order == 0) return {middle, true};
    if (order < 0) {
      low = int64_t{middle} + 1;
    } else {
      high = int64_t{middle} - 1;
    }
  }
  return {static_cast<uint32_t>(low), false};
}

// Grows by whole steps until a slot stays free after `added` more elements. Nothing changes on failure.
EFI_STATUS MakeRoom(SORTED_ARRAY& array, uint32_t added) {
  const uint64_t count = uint64_t{array.Count} + added;
  if (count < array.Capacity) return EFI_SUCCESS;
  const uint64_t capacity = array.Capacity + ((count - array.Capacity) / array.Step + 1) * array.Step;
  if (capacity > INT32_MAX) return EFI_OUT_OF_RESOURCES;
  RETURN_IF_ERROR(UtilRealloc(&array.Elements, BytesFor(array, array.Capacity), BytesFor(array, capacity)));
  array.Capacity = static_cast<uint32_t>(capacity);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS SortedArrayCreate(SORTED_ARRAY** array, uint32_t step, uint32_t elementSize, SORTED_ARRAY_COMPARE compare) {
  if (array == nullptr || step == 0 || elementSize == 0) return EFI_INVALID_PARAMETER;
  *array = nullptr;
  PoolPtr<SORTED_ARRAY> header = TRY(PoolPtr<SORTED_ARRAY>::Allocate());
  *header = {.Compare = compare, .Step = step, .Capacity = step, .ElementSize = elementSize};
  RETURN_IF_ERROR(UtilAllocZeroed(&header->Elements, BytesFor(*header, step)));
  *array = header.Release();
  return EFI_SUCCESS;
}

void SortedArrayDestroy(SORTED_ARRAY* array) {
  if (array == nullptr) return;
  FreePool(array->Elements);
  FreePool(array);
}

EFI_STATUS SortedArrayFind(const SORTED_ARRAY* array, const void* key, int32_t* index) {
  if (array == nullptr || key == nullptr || index == nullptr || array->Compare == nullptr) return EFI_INVALID_PARAMETER;
  const SearchResult result = SortedArrayBinarySearch(*array, key);
  *index = result.Found ? static_cast<int32_t>(result.Index) : -1;
  return result.Found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void* SortedArrayGetAt(const SORTED_ARRAY* array, uint32_t index) {
  return array != nullptr && index < array->Count ? ElementAt(*array, index) : nullptr;
}

EFI_STATUS SortedArrayInsert(SORTED_ARRAY* array, const void* element) {
  if (array == nullptr || element == nullptr) return EFI_INVALID_PARAMETER;
  const uint32_t index = array->Compare != nullptr ? SortedArrayBinarySearch(*array, element).Index : array->Count;
  RETURN_IF_ERROR(MakeRoom(*array, 1));
  CopyMem(ElementAt(*array, index + 1), ElementAt(*array, index), BytesFor(*array, array->Count - index));
  CopyMem(ElementAt(*array, index), element, array->ElementSize);
  ++array->Count;
  return EFI_SUCCESS;
}

EFI_STATUS SortedArrayAppend(SORTED_ARRAY* array, const void* elements, uint32_t count) {
  if (array == nullptr || elements == nullptr || count == 0) return EFI_INVALID_PARAMETER;
  // Sorting is the engine's service, and there is no engine outside a run.
  if (array->Compare != nullptr && gEngine.Services == nullptr) return EFI_NOT_READY;
  RETURN_IF_ERROR(MakeRoom(*array, count));
  CopyMem(ElementAt(*array, array->Count), elements, BytesFor(*array, count));
  array->Count += count;
  if (array->Compare != nullptr)
    gEngine.Services->Sort(array->Elements, array->Count, array->ElementSize, array->Compare);
  return EFI_SUCCESS;
}

EFI_STATUS SortedArrayRemoveAt(SORTED_ARRAY* array, uint32_t index) {
  if (array == nullptr || index >= array->Count) return EFI_INVALID_PARAMETER;
  --array->Count;
  CopyMem(ElementAt(*array, index), ElementAt(*array, index + 1), BytesFor(*array, array->Count - index));
  return EFI_SUCCESS;
}

EFI_STATUS SortedArrayRemove(SORTED_ARRAY* array, const void* key) {
  int32_t index = 0;
  RETURN_IF_ERROR(SortedArrayFind(array, key, &index));
  return SortedArrayRemoveAt(array, static_cast<uint32_t>(index));
}
