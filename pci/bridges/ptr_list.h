// Changing a PTR_LIST. It owns the blocks that it points to.
#pragma once

#include "lib/pool.h"
#include "protocol/pci_host_bridge_list.h"

template <typename T>
EFI_STATUS PtrListGrow(PTR_LIST<T>& list) {
  constexpr size_t kStep = 10;
  if (list.Count < list.Capacity) return EFI_SUCCESS;
  PoolArray items = TRY(PoolArray<T*>::Allocate(list.Capacity + kStep));
  CopyMem(items.data(), list.Items, list.Count * sizeof(T*));
  FreePool(list.Items);
  list.Capacity = items.size();
  list.Items = items.Release().data();
  return EFI_SUCCESS;
}

// The index may equal the count.
template <typename T>
Result<T*> PtrListInsertAt(PTR_LIST<T>& list, size_t index, PoolPtr<T> item) {
  if (index > list.Count) return Fail(EFI_INVALID_PARAMETER);
  RETURN_IF_ERROR(PtrListGrow(list));
  CopyMem(list.Items + index + 1, list.Items + index, (list.Count++ - index) * sizeof(T*));
  return list.Items[index] = item.Release();
}

template <typename T>
Result<T*> PtrListAppend(PTR_LIST<T>& list, PoolPtr<T> item) {
  return PtrListInsertAt(list, list.Count, std::move(item));
}

template <typename T>
EFI_STATUS PtrListRemoveAt(PTR_LIST<T>& list, size_t index) {
  if (index >= list.Count) return EFI_INVALID_PARAMETER;
  FreePool(list.Items[index]);
  CopyMem(list.Items + index, list.Items + index + 1, (--list.Count - index) * sizeof(T*));
  return EFI_SUCCESS;
}
