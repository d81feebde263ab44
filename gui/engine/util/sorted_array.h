// A growable array of fixed-size elements, kept sorted when it has a comparator.
#pragma once

#include "protocol/gui_helper.h"

// `step` is both the first capacity and what each growth adds.
EFI_STATUS SortedArrayCreate(SORTED_ARRAY** array, uint32_t step, uint32_t elementSize, SORTED_ARRAY_COMPARE compare);
void SortedArrayDestroy(SORTED_ARRAY* array);

// The index is -1 with EFI_NOT_FOUND. Searching needs a comparator.
EFI_STATUS SortedArrayFind(const SORTED_ARRAY* array, const void* key, int32_t* index);
void* SortedArrayGetAt(const SORTED_ARRAY* array, uint32_t index);

EFI_STATUS SortedArrayInsert(SORTED_ARRAY* array, const void* element);
EFI_STATUS SortedArrayAppend(SORTED_ARRAY* array, const void* elements, uint32_t count);
EFI_STATUS SortedArrayRemoveAt(SORTED_ARRAY* array, uint32_t index);
EFI_STATUS SortedArrayRemove(SORTED_ARRAY* array, const void* key);
